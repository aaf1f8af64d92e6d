#pragma once

#include <QString>

// Whoever opened the selection list and hears what the user chose: the
// contact list (filter again, the assignment target), the mailing window
// ("groupsChanged", "aonChanged"), the export and print windows
// ("fieldsChanged", "addressesChanged").
class FilterDelegate
{
public:
    virtual ~FilterDelegate() = default;

    virtual void applyFilter() = 0;
    virtual void controlBackWithValue(const QString &word, const QString &value) = 0;
    virtual void controlBackWithParam(const QString &word, const QString &param) = 0;
    // "canceledFilter".
    virtual void controlBack(const QString &word) = 0;
    // Mode 6: the contact list counts the mailing states for the list.
    virtual void filterMailingCount() = 0;
};

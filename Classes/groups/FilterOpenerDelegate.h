#pragma once

#include "groups/FilterDelegate.h"

#include <QPointer>

class ToolBox;

// The receiver of a mode's results as the shared services object knows it
// at the moment of each call: the contact list (modes 2, 4, 6), the mailing
// window (3, 5), the export window (9, 10) or the print window (12, 13). A
// receiver that has gone in the meantime hears nothing.
class FilterOpenerDelegate : public FilterDelegate
{
public:
    FilterOpenerDelegate(ToolBox *toolBox, qint64 mode);

    void applyFilter() override;
    void controlBackWithValue(const QString &word, const QString &value) override;
    void controlBackWithParam(const QString &word, const QString &param) override;
    void controlBack(const QString &word) override;
    void filterMailingCount() override;

private:
    ToolBox *m_toolBox = nullptr;
    qint64 m_mode;
};

#pragma once

#include <QString>

// The order of the cache's key (contact identifier, then container
// identifier) as the database sorts it: SQLite compares texts by their
// UTF-8 bytes, which is the order of the code points. QString's own compare
// goes by UTF-16 units and puts characters above the surrogate range
// (U+E000 to U+FFFF) after those beyond U+FFFF; the contact refresh walks the
// store and the table side by side, and one such mismatch would take rows
// for vanished.
class CacheKeyOrder
{
public:
    // <0, 0 or >0 like strcmp, in code point order.
    static int compareTexts(const QString &a, const QString &b);
    static int compareKeys(const QString &contactA, const QString &containerA, const QString &contactB,
                           const QString &containerB);

    // A "less than" for sorting records with contactId() and containerId().
    template<typename Record>
    static bool lessThan(const Record &a, const Record &b)
    {
        return compareKeys(a.contactId(), a.containerId(), b.contactId(), b.containerId()) < 0;
    }
};

#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

// The letters of the contact list: which section a sort name falls under,
// and the order of the entries that the lettered build walks.
class SectionKeys
{
public:
    // The first character of the sort name, upper-cased and folded onto the
    // base letter for the accented capitals the list groups with it ("É"
    // under "E"); a blank or an empty name is listed under "?". Every other
    // character is its own key, so "ß" stays one key and digits and other
    // scripts keep theirs.
    static QString currentKeyFromSortName(const QString &sortName);
    // The same key as one code point ("?" for a blank or empty name).
    static char32_t keyOfSortName(const QString &sortName);

    // The collation the list sorts by: the user's locale, punctuation
    // counting, digits compared as text.
    static QCollator listCollator();

    struct Entry
    {
        QString sortName;
        QString personId;
        qint32 position = 0;
    };
    // The positions of the entries in list order: by the locale's order of
    // the sort names, equal names by person identifier, then by position.
    // Each name's collation key is computed once, so the sort itself only
    // compares bytes. A set cancel flag ends the work early with an empty
    // answer.
    static QList<qint32> sortedPositions(const QList<Entry> &entries, const QCollator &collator,
                                         const std::atomic<bool> *cancel = nullptr);
    // The same order from keys computed beforehand, one per entry in entry
    // order (a key list of another length, or a missing key, gives an empty
    // answer).
    static QList<qint32> sortedPositions(const QList<Entry> &entries,
                                         const std::vector<std::optional<QCollatorSortKey>> &keys,
                                         const std::atomic<bool> *cancel = nullptr);
    // A collator of its own with the same locale and options, for another
    // thread.
    static QCollator collatorLike(const QCollator &collator);
};

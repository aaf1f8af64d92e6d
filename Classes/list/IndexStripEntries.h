#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the index strip beside the contact list shows. When every section key
// fits, one entry per key; when not, the keys are folded: the first and the
// last key stay, keys spread evenly between them remain, and a bullet stands
// for each run of left-out keys, leading to the section in the middle of
// that run. Without folding the keys at the foot would be cut off.
class IndexStripEntries
{
public:
    struct Entry
    {
        QString text;
        // The shown section the entry leads to (its index among the keys).
        qint64 section = 0;

        bool operator==(const Entry &) const = default;
    };

    static inline const QString bullet = QStringLiteral("\u2022");

    // `capacity`: how many entries fit into the strip; a negative capacity
    // (not known yet) shows every key.
    static QList<Entry> entries(const QStringList &keys, qint64 capacity);
};

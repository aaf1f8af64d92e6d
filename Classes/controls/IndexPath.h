/*
 * A small value type ordered by section and then row, with equality and hash built on the same two
 * fields, so it can be a key in sorted and hashed containers.
 */
#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// A row of a sectioned list: (section, row). The default value is "no row".
struct IndexPath
{
    qint64 section = -1;
    qint64 row = -1;

    constexpr IndexPath() = default;
    // The row comes first in the arguments, although section is compared first.
    static constexpr IndexPath indexPathForRow(qint64 row, qint64 section)
    {
        IndexPath path;
        path.section = section;
        path.row = row;
        return path;
    }

    // One negative field is enough, so two null paths need not be equal.
    constexpr bool isNull() const { return section < 0 || row < 0; }
    constexpr bool operator==(const IndexPath &) const = default;
    constexpr bool operator<(const IndexPath &other) const
    {
        return section != other.section ? section < other.section : row < other.row;
    }
};

inline size_t qHash(const IndexPath &path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.row);
}

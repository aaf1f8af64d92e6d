#pragma once

#include <QString>

#include <span>
#include <vector>

class ListRows;

// The texts of a run of rows made into strings that all share one block of
// memory, each a part of it ending in a 0 of its own. Only the row that
// begins each contact is packed: the others merge into its record. The
// records hold a dozen texts each that are only ever read; one block for
// the run instead of one for each text is a few large blocks, among the
// temporaries of the load, that live as long as the list. A string that is
// changed later detaches from the block as any shared string does.
class PackedTexts
{
public:
    PackedTexts(const ListRows &rows, std::span<const int> columns);

    // The text of columns[index] in `row`, equal to rows.text(row, column).
    QString text(qsizetype row, std::size_t index) const;

    // A string of the `length` units at `at` of `block`, sharing the block;
    // the unit after them must be a 0 for the string to end as any does.
    static QString partOf(const QString &block, qsizetype at, qsizetype length);

private:
    bool beginsContact(qsizetype row) const;

    const ListRows &m_rows;
    std::span<const int> m_columns;
    QString m_block;
    // Per row and column: where its text starts in the block; -1 for a
    // text read from the rows instead (NULL, empty or of a merged row).
    std::vector<qint32> m_at;
    std::vector<qint32> m_length;
};

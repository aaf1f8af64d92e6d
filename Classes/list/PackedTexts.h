#pragma once

#include <QString>

#include <array>
#include <span>

class ListRows;

// The texts of one contact's row made into strings that all share one
// block of memory, each a part of it ending in a 0 of its own. A record
// holds a dozen texts that are only ever read; one block instead of one
// each is fewer and larger blocks that live as long as the list, among the
// temporaries of the load. A string that is changed later detaches from the
// block as any shared string does.
class PackedTexts
{
public:
    static constexpr std::size_t maxTexts = 16;

    // The texts of `columns` (at most maxTexts) of `row`.
    PackedTexts(const ListRows &rows, qsizetype row, std::span<const int> columns);

    // The text of columns[index], equal to rows.text(row, columns[index]).
    QString text(std::size_t index) const;

private:
    struct Part
    {
        qsizetype at = 0;
        // -1 for a text read from the rows instead (NULL or empty).
        qsizetype length = -1;
    };

    const ListRows &m_rows;
    qsizetype m_row;
    std::span<const int> m_columns;
    QString m_block;
    std::array<Part, maxTexts> m_parts{};
};

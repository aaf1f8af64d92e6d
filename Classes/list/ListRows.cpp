/*
 * Packs statement rows into flat arrays: append() writes one cell per column plus the row's
 * position, and the readers find a cell again by row and column. The text bytes of all rows share
 * one string and the integers one vector, so a cell holds just an offset or an index. Appending
 * may move that storage, so views from utf8() are to be taken once the rows are complete.
 */
#include "list/ListRows.h"

#include "core/SqlStatement.h"

#include <bit>

ListRows::ListRows(int columnCount, std::uint64_t integerColumns)
    : m_columnCount(columnCount)
    , m_integerColumns(integerColumns)
{
}

void ListRows::reserve(qsizetype rows, qsizetype textBytes)
{
    m_text.reserve(std::size_t(textBytes));
    m_cells.reserve(std::size_t(rows) * std::size_t(m_columnCount));
    m_integers.reserve(std::size_t(rows) * std::size_t(std::popcount(m_integerColumns)));
    m_positions.reserve(std::size_t(rows));
}

void ListRows::append(const SqlStatement &statement, qint32 position)
{
    m_positions.push_back(position);
    for (int column = 0; column < m_columnCount; ++column) {
        if (m_integerColumns & (std::uint64_t(1) << column)) {
            // The index is taken before the push, so the first integer gets 0.
            m_cells.push_back(Cell{qint32(m_integers.size()), 0});
            m_integers.push_back(statement.integer(column));
            continue;
        }
        const QByteArrayView bytes = statement.utf8(column);
        if (bytes.isNull()) {
            m_cells.push_back(Cell{0, -1});
            continue;
        }
        // With 5 bytes already held, a 3-byte text gets {5, 3}; an empty text gets length 0, which
        // keeps it apart from NULL's -1.
        m_cells.push_back(Cell{qint32(m_text.size()), qint32(bytes.size())});
        m_text.append(bytes.data(), std::size_t(bytes.size()));
    }
}

QString ListRows::text(qsizetype row, int column) const
{
    const QByteArrayView bytes = utf8(row, column);
    // A NULL reads as "". Any other view is never null, so that an empty
    // text stays an empty (not a null) string, as the statement gives it.
    return bytes.isNull() ? QStringLiteral("") : QString::fromUtf8(bytes);
}

QByteArrayView ListRows::utf8(qsizetype row, int column) const
{
    const Cell &at = cell(row, column);
    return at.length < 0 ? QByteArrayView() : QByteArrayView(m_text.data() + at.at, at.length);
}

qint64 ListRows::integer(qsizetype row, int column) const
{
    // Valid only for columns marked in m_integerColumns: a text cell holds an offset into m_text
    // here.
    return m_integers[std::size_t(cell(row, column).at)];
}

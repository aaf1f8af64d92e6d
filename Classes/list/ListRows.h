#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class SqlStatement;

// Rows of a statement copied as the database holds them (UTF-8 texts and
// integers), so that the thread stepping the statement only copies bytes
// and the texts are made into strings elsewhere, by several threads at once.
// Each row carries the position of the record it belongs to.
class ListRows
{
public:
    // `integerColumns` has bit c set for each column c read as an integer;
    // every other column is read as text. At most 64 columns.
    ListRows(int columnCount, std::uint64_t integerColumns);

    // Room for `rows` rows with `textBytes` bytes of text in all.
    void reserve(qsizetype rows, qsizetype textBytes);
    qsizetype textBytes() const { return qsizetype(m_text.size()); }

    // Copies the statement's current row.
    void append(const SqlStatement &statement, qint32 position);

    qsizetype size() const { return qsizetype(m_positions.size()); }
    qint32 position(qsizetype row) const { return m_positions[std::size_t(row)]; }
    // As SqlStatement reads them: NULL reads as "" and 0.
    QString text(qsizetype row, int column) const;
    qint64 integer(qsizetype row, int column) const;
    // A text column's UTF-8 bytes, valid as long as these rows; a null view
    // for NULL.
    QByteArrayView utf8(qsizetype row, int column) const;

private:
    struct Cell
    {
        // Text: offset into m_text and length, length -1 for NULL.
        // Integer: the value's index in m_integers.
        qint32 at = 0;
        qint32 length = 0;
    };
    const Cell &cell(qsizetype row, int column) const
    {
        return m_cells[std::size_t(row) * std::size_t(m_columnCount) + std::size_t(column)];
    }

    int m_columnCount;
    std::uint64_t m_integerColumns;
    std::string m_text;
    std::vector<Cell> m_cells;
    std::vector<qint64> m_integers;
    std::vector<qint32> m_positions;
};

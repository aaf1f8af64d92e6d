/*
 * Holds the cells of one sheet in rows sorted by column and writes them out as BIFF records. label
 * and number both pass through accepts, which checks the grid limits, and cellAt, which finds or
 * makes the cell and keeps the row sorted with one cell per column. write relies on that order
 * when it takes a row's first and last cell as its bounds. collectStrings must have run on the
 * same table before write, and no text may change in between, since write only looks indexes up.
 */
#include "xls/XlsWorksheet.h"

#include "xls/BiffBuffer.h"
#include "xls/SharedStrings.h"

#include <algorithm>

namespace {

constexpr quint16 recordEof = 0x000A;
constexpr quint16 recordDimensions = 0x0200;
constexpr quint16 recordColInfo = 0x007D;
constexpr quint16 recordRow = 0x0208;
constexpr quint16 recordLabelSst = 0x00FD;
constexpr quint16 recordNumber = 0x0203;
constexpr quint16 recordWindow2 = 0x023E;

} // namespace

XlsWorksheet::XlsWorksheet(const QString &name)
    : m_name(name)
{
}

// More than a test: each refusal is counted, so it is called once for each cell written. It must
// come before cellAt, which uses row and column unchecked.
bool XlsWorksheet::accepts(int row, int column)
{
    if (row >= 0 && row < maxRows && column >= 0 && column < maxColumns)
        return true;
    ++m_refusedCells;
    return false;
}

// Returns a cell with default contents apart from its column. The reference holds only until the
// next cell is added, as the vectors may move their contents.
XlsWorksheet::Cell &XlsWorksheet::cellAt(int row, int column)
{
    // Rows up to the one asked for are created empty: row 10 on a new sheet makes eleven rows.
    if (size_t(row) >= m_rows.size())
        m_rows.resize(size_t(row) + 1);
    Row &cells = m_rows[size_t(row)];
    // Rows are mostly filled left to right, so appending is the common case.
    if (cells.empty() || cells.back().column < column) {
        cells.push_back(Cell{});
        cells.back().column = quint16(column);
        return cells.back();
    }
    // Finds the first cell not left of the column. With cells in columns 1, 4 and 7, asking for 5
    // finds 7, and the new cell goes in before it.
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const Cell &cell, int c) { return cell.column < c; });
    // An existing cell is reset first; otherwise a number written over a text would still be
    // marked as text, because number does not touch isText.
    if (at != cells.end() && at->column == column) {
        *at = Cell{};
        at->column = quint16(column);
        return *at;
    }
    at = cells.insert(at, Cell{});
    at->column = quint16(column);
    return *at;
}

void XlsWorksheet::label(int row, int column, const QString &text, int xf)
{
    if (!accepts(row, column))
        return;
    Cell &cell = cellAt(row, column);
    cell.xf = quint16(xf);
    cell.isText = true;
    if (text.size() > maxTextLength) {
        // Counted for each call, so a text that is cut and later replaced still counts.
        ++m_truncatedTexts;
        qsizetype cut = maxTextLength;
        // Never leave half of a surrogate pair behind.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        cell.text = text.left(cut);
    } else {
        cell.text = text;
    }
}

void XlsWorksheet::number(int row, int column, double value, int xf)
{
    if (!accepts(row, column))
        return;
    Cell &cell = cellAt(row, column);
    cell.xf = quint16(xf);
    cell.number = value;
}

void XlsWorksheet::setColumnWidth(int column, int width, int xf)
{
    if (column < 0 || column >= maxColumns)
        return;
    m_columns.insert(column, ColumnInfo{qBound(0, width, 0xFFFF), xf});
}

void XlsWorksheet::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= maxRows)
        return;
    // At least 1, because write takes a height of 0 to mean that none was set.
    m_rowHeights.insert(row, qBound(1, twips, maxRowHeightTwips));
}

bool XlsWorksheet::hasCell(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return false;
    const Row &cells = m_rows[size_t(row)];
    return std::any_of(cells.begin(), cells.end(), [column](const Cell &c) { return c.column == column; });
}

// Returns the text as stored, after any cut. A number cell and a missing cell both give a null
// string.
QString XlsWorksheet::textAt(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return QString();
    for (const Cell &cell : m_rows[size_t(row)]) {
        if (cell.column == column && cell.isText)
            return cell.text;
    }
    return QString();
}

// Counts line breaks only; lines that arise from a narrow column are not foreseen. Three lines
// give 3 * 255 = 765, while 33 lines would give 8415 and are held at 8190. The result 0 means that
// the default height will do.
int XlsWorksheet::fittingHeight(const Row &cells, const QList<bool> &wrapXfs) const
{
    qsizetype lines = 1;
    for (const Cell &cell : cells) {
        if (cell.isText && wrapXfs.value(cell.xf))
            lines = std::max(lines, cell.text.count(QLatin1Char('\n')) + 1);
    }
    return lines > 1 ? int(std::min<qsizetype>(lines * lineHeightTwips, maxRowHeightTwips)) : 0;
}

qsizetype XlsWorksheet::cellCount() const
{
    qsizetype count = 0;
    for (const Row &cells : m_rows)
        count += qsizetype(cells.size());
    return count;
}

// Each text cell adds one reference, repeated texts included, so this runs once per sheet for a
// table.
void XlsWorksheet::collectStrings(SharedStrings &strings) const
{
    for (const Row &cells : m_rows) {
        for (const Cell &cell : cells) {
            if (cell.isText)
                strings.indexOf(cell.text);
        }
    }
}

void XlsWorksheet::write(BiffBuffer &out, const SharedStrings &strings, const QList<bool> &wrapXfs) const
{
    out.beginSubstream(BiffBuffer::worksheetSubstream);

    // Each column gets a record of its own, with the same number as first and last column; the map
    // yields them in ascending order.
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        BiffBuffer b;
        b.u16(quint16(it.key()));
        b.u16(quint16(it.key()));
        b.u16(quint16(it.value().width));
        b.u16(quint16(it.value().xf));
        b.u16(0); // visible, no outline
        b.u16(0);
        out.record(recordColInfo, b.bytes());
    }

    // The record holds the first used row and column and one past the last: cells in rows 2 to 5
    // give 2 and 6. On an empty sheet the -1 start values turn into 0, and firstColumn, still 256,
    // is replaced by 0.
    int firstRow = -1;
    int lastRow = -1;
    int firstColumn = maxColumns;
    int lastColumn = -1;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row &cells = m_rows[r];
        if (cells.empty())
            continue;
        if (firstRow < 0)
            firstRow = int(r);
        lastRow = int(r);
        firstColumn = std::min(firstColumn, int(cells.front().column));
        lastColumn = std::max(lastColumn, int(cells.back().column));
    }
    {
        BiffBuffer b;
        b.u32(firstRow < 0 ? 0 : quint32(firstRow));
        b.u32(quint32(lastRow + 1));
        b.u16(quint16(firstRow < 0 ? 0 : firstColumn));
        b.u16(quint16(lastColumn + 1));
        b.u16(0);
        out.record(recordDimensions, b.bytes());
    }

    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row &cells = m_rows[r];
        const int explicitHeight = m_rowHeights.value(int(r), 0);
        if (cells.empty() && explicitHeight == 0)
            continue;
        // A height that was set wins over the one worked out from the texts.
        const int height = explicitHeight > 0 ? explicitHeight : fittingHeight(cells, wrapXfs);
        BiffBuffer b;
        b.u16(quint16(r));
        b.u16(cells.empty() ? 0 : cells.front().column);
        b.u16(cells.empty() ? 0 : quint16(cells.back().column + 1));
        // Bit 15 marks the default height; a custom height also sets the
        // "height differs from the font" flag so readers keep it.
        b.u16(height > 0 ? quint16(height) : quint16(0x8000 | lineHeightTwips));
        b.u16(0);
        b.u16(0);
        b.u32(height > 0 ? 0x0140 : 0x0100);
        out.record(recordRow, b.bytes());
    }

    // Cells are the bulk of the file: written straight into the stream.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (const Cell &cell : m_rows[r]) {
            out.u16(cell.isText ? recordLabelSst : recordNumber);
            // The body length must match the fields below: row, column and format take 6 bytes,
            // then 4 for a text's index or 8 for a number.
            out.u16(cell.isText ? 10 : 14);
            out.u16(quint16(r));
            out.u16(cell.column);
            out.u16(cell.xf);
            // find gives 0 for a text it does not know, which is also the index of the first
            // entry, so a text not collected would show that entry instead.
            if (cell.isText)
                out.u32(strings.find(cell.text));
            else
                out.f64(cell.number);
        }
    }

    {
        BiffBuffer b;
        b.u16(0x06B6); // grid lines, headers, zeros, outline symbols, selected
        b.u16(0);      // top row
        b.u16(0);      // left column
        b.u32(0x40);   // grid line colour: automatic
        b.u16(0);      // zoom in page break preview
        b.u16(0);      // zoom in normal view
        b.u32(0);
        out.record(recordWindow2, b.bytes());
    }
    // Closes the substream begun at the top; the next sheet starts right behind it.
    out.record(recordEof, QByteArray());
}

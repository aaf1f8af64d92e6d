#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <vector>

class BiffBuffer;
class SharedStrings;

// One worksheet of a workbook: text and number cells, column widths and row
// heights, all kept in memory until the workbook is written. Writing a cell
// a second time at the same row and column replaces the first.
//
// The format's limits hold: rows 0 to 65,535, columns 0 to 255, texts of at
// most 32,767 characters. A longer text is cut there (and counted); a cell
// outside the grid is not written (and counted).
class XlsWorksheet
{
public:
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;
    static constexpr int maxTextLength = 32767;
    // Line height of the default 10-point font, in twentieths of a point.
    static constexpr int lineHeightTwips = 255;
    static constexpr int maxRowHeightTwips = 8190;

    explicit XlsWorksheet(const QString &name);

    QString name() const { return m_name; }

    // xf is the index of a cell format of the workbook.
    void label(int row, int column, const QString &text, int xf);
    void number(int row, int column, double value, int xf);
    // Width in 1/256 of a character.
    void setColumnWidth(int column, int width, int xf);
    // An explicit height; rows without one whose wrapping cells hold several
    // lines are made as high as their longest cell.
    void setRowHeight(int row, int twips);

    bool hasCell(int row, int column) const;
    QString textAt(int row, int column) const;
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    qsizetype cellCount() const;

    int truncatedTexts() const { return m_truncatedTexts; }
    int refusedCells() const { return m_refusedCells; }

    // Adds every text of the sheet to the workbook's table; the table is
    // written before the sheets, so it must be complete first.
    void collectStrings(SharedStrings &strings) const;
    // The worksheet's records; wrapXfs tells which cell formats wrap.
    void write(BiffBuffer &out, const SharedStrings &strings, const QList<bool> &wrapXfs) const;

private:
    struct Cell
    {
        quint16 column = 0;
        quint16 xf = 0;
        bool isText = false;
        double number = 0;
        QString text;
    };
    using Row = std::vector<Cell>;
    struct ColumnInfo
    {
        int width = 0;
        int xf = 0;
    };

    bool accepts(int row, int column);
    Cell &cellAt(int row, int column);
    int fittingHeight(const Row &cells, const QList<bool> &wrapXfs) const;

    QString m_name;
    std::vector<Row> m_rows;
    QMap<int, ColumnInfo> m_columns;
    QMap<int, int> m_rowHeights;
    int m_truncatedTexts = 0;
    int m_refusedCells = 0;
};

#pragma once

#include "xls/XlsWorkbook.h"

#include <QHash>
#include <QString>

// The workbook of an Excel export and the rules its two layouts share: the
// one worksheet named after the profile, the bold "Verdana" header format,
// wrapping cells, date cells, and the append rule that gathers several
// values in one cell, one per line.
class ExcelExportSheet
{
public:
    explicit ExcelExportSheet(const QString &sheetName);

    XlsWorkbook &workbook() { return m_workbook; }
    const XlsWorkbook &workbook() const { return m_workbook; }
    XlsWorksheet &sheet() { return *m_sheet; }

    void header(int column, const QString &text) { m_sheet->label(0, column, text, m_headerXf); }
    void text(int row, int column, const QString &text, bool wrap = false);
    void columnWidth(int column, int width) { m_sheet->setColumnWidth(column, width, XlsWorkbook::defaultXf); }

    // A date value "YYYY-MM-DD£§-<formatted>": a number cell in the short
    // date format; a date without year is a text of day and month; a date
    // before 1904, which the workbook's date system cannot show, is the text
    // "YYYY-MM-DD". A value of another shape writes nothing.
    void dateCell(int row, int column, const QString &value);

    // Starts a row for the append rule.
    void beginRow() { m_concat.clear(); }
    // Appends a line to the cell (first line: the text itself); a cell of
    // several lines wraps.
    void append(int row, int column, const QString &added);
    bool holdsText(int column) const { return m_concat.contains(column); }

    // Days since 1 January 1904 of a date text "YYYY-MM-DD" read at
    // midnight UTC.
    static double dayNumber1904(const QString &dateText);

private:
    XlsWorkbook m_workbook;
    XlsWorksheet *m_sheet = nullptr;
    int m_headerXf = XlsWorkbook::defaultXf;
    int m_wrapXf = XlsWorkbook::defaultXf;
    int m_dateXf = XlsWorkbook::defaultXf;
    QHash<int, QString> m_concat;
};

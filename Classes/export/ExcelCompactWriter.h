#pragma once

#include "export/ExportPlan.h"

#include <QList>

class ExcelExportSheet;
class ExportRecord;
struct ExportRunCounters;

// The compact Excel layouts: one row per contact, all values of a field
// (layout 1) or of a kind (layout 2) in one cell, one value per line. Values
// beyond the fields' cells go to the cell of their field, except dates,
// which take pairs of columns right of an empty column after the fields.
class ExcelCompactWriter
{
public:
    ExcelCompactWriter(const ExportPlan &plan, ExcelExportSheet &sheet);

    void writeHeaderCompact();
    // The record in row `row`; the counters tell which overflow kinds the
    // run has met so far.
    void writeToExcelCompact(const ExportRecord &record, int row, const ExportRunCounters &counters);

    // The column of item i, -1 beyond the items.
    int columnOfItem(qsizetype index) const { return m_itemColumns.value(index, -1); }
    // Number of field columns; column fieldColumns stays empty.
    int fieldColumns() const { return m_fieldColumns; }

private:
    bool isLayout2() const { return m_plan.outputFormat == 2; }
    int columnOfKey(const QString &key) const;
    void writeItem(const ExportRecord &record, const QString &item, int column, int row);
    void writeMailing(const ExportRecord &record, int column, int row);
    void writeOverflow(const ExportRecord &record, int row, const ExportRunCounters &counters);
    void writeOverflowTexts(const QString &text, const QString &kind, int row);
    void writeOverflowAddresses(const ExportRecord &record, int row);
    void writeOverflowDates(const QString &text, int row);

    const ExportPlan &m_plan;
    ExcelExportSheet &m_sheet;
    QList<int> m_itemColumns;
    int m_fieldColumns = 0;
};

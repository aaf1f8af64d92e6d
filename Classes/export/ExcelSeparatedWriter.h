#pragma once

#include "export/ExportPlan.h"

class ExcelExportSheet;
class ExportRecord;
class SeparatedLayout;
struct ExportRunCounters;

// The separated layout in a workbook: the header row with its column widths,
// then one row per record, every value in its own column; a value the
// contact lacks leaves its columns empty so later columns stay in place.
class ExcelSeparatedWriter
{
public:
    ExcelSeparatedWriter(const ExportPlan &plan, ExcelExportSheet &sheet);

    void writeHeaderSeparated(const SeparatedLayout &layout);
    void writeToExcelSeparated(const ExportRecord &record, int row, const ExportRunCounters &counters);

private:
    void writeItem(const ExportRecord &record, const ExportPlan::Item &item, int row, int &column);
    void writeOverflowTexts(const QString &text, qint64 counter, int row, int &column);
    void writeOverflowAddresses(const ExportRecord &record, qint64 counter, int row, int &column);
    void writeOverflowDates(const QString &text, qint64 counter, int row, int &column);
    void writeAddressParts(const struct ExportAddress &address, int row, int &column);

    const ExportPlan &m_plan;
    const QList<ExportPlan::Item> m_items;
    ExcelExportSheet &m_sheet;
    qint64 m_maxMailing = 0;
};

#pragma once

#include "export/ExportPlan.h"
#include "export/ExportRunCounters.h"

#include <QSet>
#include <QStringList>

// The columns of the separated layout, shared by its Excel and CSV forms:
// every value in a column of its own, and numbered groups of columns for
// values a contact may hold several times (mailing addresses, overflow
// values), as many as the largest number met in the run. So the header can
// only be made once every record is built.
class SeparatedLayout
{
public:
    SeparatedLayout(const ExportPlan &plan, const ExportRunCounters &counters);

    // The header texts in column order.
    const QStringList &header() const { return m_header; }
    // Columns of the notes and of formatted postal addresses (Excel only).
    bool isWide(int column) const { return m_wide.contains(column); }

    // Number of columns a formatted address takes: five lines in CSV, one
    // wrapping cell in Excel.
    int formattedColumns() const { return m_plan.isExcel() ? 1 : 5; }
    int mailingColumns() const { return m_plan.isEmailMailing() ? 3 : 2; }

private:
    void addItem(const QString &item);
    void addOverflow();
    void add(const QString &text, bool wide = false);
    static QString suffix(qint64 n);

    const ExportPlan &m_plan;
    const ExportRunCounters &m_counters;
    QStringList m_header;
    QSet<int> m_wide;
};

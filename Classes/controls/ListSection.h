#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class KitView;

// The list view's record of one section: its heights, header and footer
// views and titles. Row offsets are kept as running sums, so a row's place is
// found without adding up the rows before it; when every row has the same
// height (most lists) they are computed instead, so a long list keeps no
// array of its rows.
class ListSection
{
public:
    double rowsHeight = 0;
    double headerHeight = 0;
    double footerHeight = 0;
    QPointer<KitView> headerView;
    QPointer<KitView> footerView;
    QString headerTitle;
    QString footerTitle;

    qint64 numberOfRows() const { return m_rows; }
    // Replaces the rows and their heights (rows beyond the heights given
    // have none).
    void setNumberOfRows(qint64 rows, const QList<double> &heights);
    double sectionHeight() const { return headerHeight + rowsHeight + footerHeight; }

    // Offset of a row's top from the top of the section's rows.
    double rowOffset(qint64 row) const { return m_uniform ? double(row) * m_rowHeight : m_offsets.at(row); }
    double rowHeight(qint64 row) const { return m_uniform ? m_rowHeight : m_heights.at(row); }
    // The first row whose bottom lies below the offset (from the top of the
    // rows); numberOfRows() when there is none.
    qint64 firstRowEndingAfter(double offset) const;

private:
    qint64 m_rows = 0;
    bool m_uniform = true;
    double m_rowHeight = 0;
    // Only when the heights differ.
    QList<double> m_heights;
    QList<double> m_offsets; // m_rows + 1 running sums
};

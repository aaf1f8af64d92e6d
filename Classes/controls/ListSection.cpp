#include "controls/ListSection.h"

#include <algorithm>

void ListSection::setNumberOfRows(qint64 rows, const QList<double> &heights)
{
    m_rows = std::max<qint64>(0, rows);
    m_heights = heights;
    m_heights.resize(m_rows, 0.0);
    m_offsets.resize(m_rows + 1);
    double sum = 0;
    for (qint64 i = 0; i < m_rows; ++i) {
        m_offsets[i] = sum;
        sum += m_heights.at(i);
    }
    m_offsets[m_rows] = sum;
    rowsHeight = sum;
}

qint64 ListSection::firstRowEndingAfter(double offset) const
{
    // Offsets are non-decreasing; the first row whose end (the next offset)
    // is beyond the point.
    auto it = std::upper_bound(m_offsets.cbegin() + 1, m_offsets.cend(), offset);
    return qint64(it - (m_offsets.cbegin() + 1));
}

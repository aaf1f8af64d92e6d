#include "controls/ListSection.h"

#include <algorithm>
#include <cmath>

void ListSection::setNumberOfRows(qint64 rows, const QList<double> &heights)
{
    m_rows = std::max<qint64>(0, rows);
    const qsizetype given = std::min<qsizetype>(heights.size(), m_rows);
    const double first = given > 0 ? heights.at(0) : 0;
    // Rows without a height of their own count as 0, like the first when
    // none is given.
    m_uniform = (given == m_rows || first == 0)
                && std::all_of(heights.cbegin(), heights.cbegin() + given, [first](double h) { return h == first; });
    m_heights.clear();
    m_offsets.clear();
    if (m_uniform) {
        m_rowHeight = first;
        rowsHeight = double(m_rows) * first;
        return;
    }
    m_heights = heights.first(given);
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
    if (m_uniform) {
        // Row i ends at (i + 1) × height.
        if (m_rowHeight <= 0)
            return offset < 0 ? std::min<qint64>(0, m_rows) : m_rows;
        return qint64(std::clamp(std::floor(offset / m_rowHeight), 0.0, double(m_rows)));
    }
    // Offsets are non-decreasing; the first row whose end (the next offset)
    // is beyond the point.
    auto it = std::upper_bound(m_offsets.cbegin() + 1, m_offsets.cend(), offset);
    return qint64(it - (m_offsets.cbegin() + 1));
}

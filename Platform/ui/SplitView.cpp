/*
 * A horizontal splitter whose first pane is held to limits. Drags, setPosition and resizes of the
 * view all end in reportResize, which runs the callback if one is set.
 */
#include "ui/SplitView.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

SplitView::SplitView(QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
    setHandleWidth(1);
    connect(this, &QSplitter::splitterMoved, this, [this] { reportResize(); });
}

double SplitView::position() const
{
    const QList<int> panes = sizes();
    return panes.isEmpty() ? 0 : panes.first();
}

double SplitView::constrained(double proposed) const
{
    double result = proposed;
    if (m_maximum > 0)
        result = std::min(result, m_maximum);
    // The minimum is applied last and wins over a smaller maximum: with limits 200 and 150, a
    // proposed 180 becomes 150 and then 200.
    if (m_minimum > 0)
        result = std::max(result, m_minimum);
    return result;
}

void SplitView::setPosition(double position)
{
    QList<int> panes = sizes();
    if (panes.size() < 2)
        return;
    // Only the first two panes trade width: 200, 600, 100 moved to 300 gives 300, 500, 100.
    const int total = panes.at(0) + panes.at(1);
    const int first = int(std::lround(constrained(position)));
    panes[0] = first;
    panes[1] = std::max(0, total - first);
    setSizes(panes);
    // QSplitter sends splitterMoved for drags but not for setSizes, so the change is reported
    // here.
    reportResize();
}

void SplitView::setConstraints(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    applyConstraints();
}

void SplitView::applyConstraints()
{
    QWidget *first = widget(0);
    if (!first)
        return;
    // Rounded inwards, so that whole pixels stay within the limits: 150.4 becomes 151, and a
    // maximum of 300.6 becomes 300.
    first->setMinimumWidth(m_minimum > 0 ? int(std::ceil(m_minimum)) : 0);
    first->setMaximumWidth(m_maximum > 0 ? int(std::floor(m_maximum)) : QWIDGETSIZE_MAX);
    // The first pane keeps its width; the others take what the view gains.
    setStretchFactor(0, 0);
    for (int i = 1; i < count(); ++i)
        setStretchFactor(i, 1);
}

void SplitView::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    reportResize();
}

void SplitView::reportResize()
{
    if (m_resized)
        m_resized();
}

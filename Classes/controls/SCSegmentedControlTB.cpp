/*
 * Lays out a row of tool buttons and keeps their checked state in step with a selected index and a
 * tracking mode. Changes to the count, a label, a width or the font, and a resize, all end in
 * placeSegments(), which computes the geometry afresh from naturalWidth(). A click goes through
 * pressed(), which updates the selection before segmentChosen() is emitted, so a receiver reads
 * the new state.
 */
#include "controls/SCSegmentedControlTB.h"

#include <QToolButton>

#include <cmath>

SCSegmentedControlTB::SCSegmentedControlTB(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    // Sets the geometry directly, so a height of 24 is accepted here, unlike in setFrame().
    setGeometry(frame.toRect());
}

void SCSegmentedControlTB::setSegmentCount(int count)
{
    while (m_segments.size() > count)
        delete m_segments.takeLast().button;
    while (m_segments.size() < count) {
        auto *button = new QToolButton(this);
        button->setFont(font());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The captured index stays right because segments are added and removed only at the end of
        // the list.
        const int index = int(m_segments.size());
        connect(button, &QToolButton::clicked, this, [this, index] { pressed(index); });
        button->show();
        m_segments.append(Segment{button, 0});
    }
    if (m_selected >= count)
        m_selected = -1;
    // Gives buttons just added the checkable state of the current mode.
    setTrackingMode(m_trackingMode);
    placeSegments();
}

QString SCSegmentedControlTB::label(int segment) const
{
    return valid(segment) ? m_segments[segment].button->text() : QString();
}

void SCSegmentedControlTB::setLabel(const QString &label, int segment)
{
    if (!valid(segment))
        return;
    m_segments[segment].button->setText(label);
    placeSegments();
}

// The index must be valid; unlike the public accessors this does not check it.
double SCSegmentedControlTB::naturalWidth(int segment) const
{
    const Segment &s = m_segments[segment];
    return s.fixedWidth > 0 ? s.fixedWidth : s.button->sizeHint().width();
}

double SCSegmentedControlTB::width(int segment) const
{
    return valid(segment) ? m_segments[segment].button->width() : 0;
}

void SCSegmentedControlTB::setWidth(double width, int segment)
{
    if (!valid(segment))
        return;
    // A negative width becomes 0, which makes the segment size itself.
    m_segments[segment].fixedWidth = std::max(0.0, width);
    placeSegments();
}

bool SCSegmentedControlTB::isEnabledForSegment(int segment) const
{
    return valid(segment) && m_segments[segment].button->isEnabled();
}

void SCSegmentedControlTB::setEnabled(bool enabled, int segment)
{
    if (valid(segment))
        m_segments[segment].button->setEnabled(enabled);
}

void SCSegmentedControlTB::setTrackingMode(TrackingMode mode)
{
    m_trackingMode = mode;
    for (const Segment &s : m_segments)
        s.button->setCheckable(mode != TrackingMode::Momentary);
}

int SCSegmentedControlTB::selectedSegment() const
{
    return m_selected;
}

void SCSegmentedControlTB::setSelectedSegment(int segment)
{
    m_selected = valid(segment) ? segment : -1;
    // Here segments are checked independently, so the others keep their state, and an invalid
    // index unchecks nothing.
    if (m_trackingMode == TrackingMode::SelectAny) {
        if (valid(segment))
            m_segments[segment].button->setChecked(true);
        return;
    }
    // A click on the segment already checked has just toggled it off; this pass checks it again,
    // so SelectOne keeps its choice. In Momentary mode the index is remembered but no button is
    // checked.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i].button->setChecked(i == m_selected && m_trackingMode == TrackingMode::SelectOne);
}

bool SCSegmentedControlTB::isSelectedForSegment(int segment) const
{
    if (!valid(segment))
        return false;
    if (m_trackingMode == TrackingMode::SelectAny)
        return m_segments[segment].button->isChecked();
    return segment == m_selected;
}

void SCSegmentedControlTB::setSegmentFont(const QFont &font)
{
    setFont(font);
    for (const Segment &s : m_segments)
        s.button->setFont(font);
    placeSegments();
}

void SCSegmentedControlTB::pressed(int segment)
{
    // The button has already toggled itself, so only the last segment clicked is recorded, even if
    // the click switched it off.
    if (m_trackingMode == TrackingMode::SelectAny)
        m_selected = segment;
    else
        setSelectedSegment(segment);
    Q_EMIT segmentChosen(segment);
}

void SCSegmentedControlTB::setFrame(const QRectF &frame)
{
    // Segments 0 to 3 are kept at least minWidth wide; a segment already
    // wider keeps its width.
    for (int segment = 0; segment < std::min(4, segmentCount()); ++segment) {
        // Each setWidth() lays the row out again, so later segments are measured after the earlier
        // ones were widened. A widened segment has a fixed width from then on and takes no share
        // of spare room.
        if (double(m_minWidth) > width(segment))
            setWidth(double(m_minWidth), segment);
    }
    if (frame.height() == 24)
        return;
    setGeometry(frame.toRect());
}

QSize SCSegmentedControlTB::sizeHint() const
{
    double total = 0;
    int height = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        total += naturalWidth(i);
        height = std::max(height, m_segments[i].button->sizeHint().height());
    }
    return QSize(int(std::ceil(total)), height);
}

void SCSegmentedControlTB::sizeToFit()
{
    resize(sizeHint());
}

void SCSegmentedControlTB::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSegments();
}

void SCSegmentedControlTB::placeSegments()
{
    double needed = 0;
    int autosized = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        needed += naturalWidth(i);
        if (m_segments[i].fixedWidth <= 0)
            ++autosized;
    }
    // With 200 of room, one segment fixed at 50 and two needing 40 and 60, the spare 50 is split
    // into 25 each, giving widths 50, 65 and 85. When the room is too small the spare is 0 and the
    // row runs past the edge. QWidget::width() is spelled out because width(int) hides it.
    const double spare = autosized > 0 ? std::max(0.0, QWidget::width() - needed) / autosized : 0;
    double x = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        const Segment &s = m_segments[i];
        const double w = naturalWidth(i) + (s.fixedWidth <= 0 ? spare : 0);
        // x is summed unrounded, so rounding errors do not build up along the row.
        s.button->setGeometry(int(std::lround(x)), 0, int(std::lround(w)), QWidget::height());
        x += w;
    }
}

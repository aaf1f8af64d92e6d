/*
 * Maps a scroll position given as a fraction onto a Qt scroll bar with a fixed integer range, and
 * turns the user's actions on it back into content offsets. followArea() and followView() pass
 * their measurements to follow(), which sets the knob and the value. In the other direction
 * userAction() records the part hit and emits scrollerAction(), from which scrollArea() or
 * scrollView() can be called to move the content. setValue() raises no actionTriggered, so
 * following the content is not reported as a user action.
 */
#include "controls/SCScroller.h"

#include "kit/KitScrollView.h"

#include <QAbstractScrollArea>

#include <algorithm>
#include <cmath>

SCScroller::SCScroller(const QRectF &frame, QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
    , m_back(new QWidget)
{
    m_back->setAttribute(Qt::WA_StyledBackground);
    setRange(0, range);
    setFrame(frame);
    applyKnobProportion();
    connect(this, &QAbstractSlider::actionTriggered, this, &SCScroller::userAction);
}

SCScroller::~SCScroller()
{
    // The owner gave the backing view a parent; it still goes with the bar.
    delete m_back.data();
}

void SCScroller::setFrame(const QRectF &frame)
{
    // A hidden widget hears of its new geometry only when shown; the backing
    // view must follow at once.
    if (m_back)
        m_back->setGeometry(frame.toRect());
    setGeometry(frame.toRect());
}

void SCScroller::setVisible(bool visible)
{
    // Without a parent the backing view would open as a window of its own, so it is left alone
    // until it has one.
    if (m_back && m_back->parentWidget())
        m_back->setVisible(visible);
    QScrollBar::setVisible(visible);
}

void SCScroller::moveEvent(QMoveEvent *event)
{
    if (m_back)
        m_back->setGeometry(geometry());
    QScrollBar::moveEvent(event);
}

void SCScroller::resizeEvent(QResizeEvent *event)
{
    if (m_back)
        m_back->setGeometry(geometry());
    QScrollBar::resizeEvent(event);
}

double SCScroller::doubleValue() const
{
    // While an action is reported the slider has moved but not yet taken its
    // new value.
    return double(m_reporting ? sliderPosition() : value()) / range;
}

void SCScroller::setDoubleValue(double value)
{
    setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * range)));
}

void SCScroller::setKnobProportion(double proportion)
{
    m_knobProportion = std::clamp(proportion, 0.0, 1.0);
    applyKnobProportion();
}

void SCScroller::applyKnobProportion()
{
    // The knob covers pageStep / (range + pageStep) of the track.
    constexpr double largest = 1e9;
    // Solves the knob formula for pageStep: a proportion of 0.25 gives 100000 * 0.25 / 0.75 =
    // 33333, and 33333 / 133333 is 0.25 again. A proportion of 1 would divide by zero, and one
    // close to it would overflow an int, hence the cap.
    const double step = m_knobProportion >= 1 ? largest
                                              : std::min(largest, range * m_knobProportion / (1 - m_knobProportion));
    const int page = std::max(1, int(std::lround(step)));
    setPageStep(page);
    setSingleStep(std::max(1, std::min(range / 20, page / 10)));
}

void SCScroller::userAction(int action)
{
    switch (action) {
    case SliderPageStepSub:
        m_hitPart = Part::DecrementPage;
        break;
    case SliderPageStepAdd:
        m_hitPart = Part::IncrementPage;
        break;
    case SliderSingleStepSub:
        m_hitPart = Part::DecrementLine;
        break;
    case SliderSingleStepAdd:
        m_hitPart = Part::IncrementLine;
        break;
    case SliderMove:
    case SliderToMinimum:
    case SliderToMaximum:
        m_hitPart = Part::Knob;
        break;
    default:
        return;
    }
    // Holds only while the signal is out, so that doubleValue() reads the slider position;
    // afterwards the slider takes that position as its value.
    m_reporting = true;
    Q_EMIT scrollerAction(this);
    m_reporting = false;
}

SCScroller::Display SCScroller::displayFor(double contentHeight, double visibleHeight, double offset)
{
    Display display;
    // Past this test the scrollable height is above zero, so both divisions are sound. Content
    // 1000 seen through 250 at offset 300 gives value 300 / 750 = 0.4 and proportion 0.25.
    if (contentHeight <= visibleHeight || contentHeight <= 0)
        return display;
    display.hidden = false;
    display.value = offset / (contentHeight - visibleHeight);
    display.knobProportion = visibleHeight / contentHeight;
    return display;
}

void SCScroller::follow(double contentHeight, double visibleHeight, double offset)
{
    const Display display = displayFor(contentHeight, visibleHeight, offset);
    setHidden(display.hidden);
    // The knob and value keep their last settings while the bar is hidden.
    if (display.hidden)
        return;
    setKnobProportion(display.knobProportion);
    setDoubleValue(display.value);
}

std::optional<double> SCScroller::offsetForPart(Part part, double value, double contentHeight, double visibleHeight,
                                                double offset)
{
    const double scrollable = contentHeight - visibleHeight;
    switch (part) {
    case Part::DecrementPage:
        if (offset > 0)
            return std::max(0.0, offset - visibleHeight);
        return std::nullopt;
    case Part::IncrementPage:
        // The last page is cut short: with content 1000 and height 250, offset 600 goes to 750,
        // not 850. At 750 there is no move.
        if (offset < scrollable)
            return std::min(offset + visibleHeight, scrollable);
        return std::nullopt;
    case Part::KnobSlot:
    case Part::None:
        return std::nullopt;
    case Part::Knob:
    case Part::DecrementLine:
    case Part::IncrementLine:
        break;
    }
    return scrollable * value;
}

void SCScroller::followArea(const QAbstractScrollArea *area)
{
    const QScrollBar *own = area->verticalScrollBar();
    const double visible = area->viewport()->height();
    // The area's maximum is its content height less the viewport, so adding the viewport back
    // gives the content height.
    follow(own->maximum() + visible, visible, own->value());
}

void SCScroller::scrollArea(QAbstractScrollArea *area) const
{
    QScrollBar *own = area->verticalScrollBar();
    const double visible = area->viewport()->height();
    const std::optional<double> offset =
        offsetForPart(m_hitPart, doubleValue(), own->maximum() + visible, visible, own->value());
    if (offset)
        own->setValue(qRound(*offset));
}

void SCScroller::followView(const KitScrollView *view)
{
    follow(view->contentSize().height(), view->frame().height(), view->contentOffset().y());
}

void SCScroller::scrollView(KitScrollView *view) const
{
    const std::optional<double> offset = offsetForPart(m_hitPart, doubleValue(), view->contentSize().height(),
                                                       view->frame().height(), view->contentOffset().y());
    if (!offset)
        return;
    // Only the vertical offset changes; the horizontal one is carried over.
    const QPointF target(view->contentOffset().x(), *offset);
    view->setContentOffset(target, false);
    // A view still settling its content size clamps the first move; the
    // second lands where the user pointed.
    if (view->contentOffset() != target)
        view->setContentOffset(target, false);
}

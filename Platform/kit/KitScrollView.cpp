/*
 * Scrolls subviews by a content offset, driven by callers, by an optional animation or by the
 * wheel. All of these end in applyContentOffset(), which moves the subviews, lays out, shows the
 * indicator and then signals. Wheel scrolling and scrollRectToVisible() clamp to the offset limits
 * first, while setContentOffset() takes its argument as it is. At most one animation is current,
 * and each new offset request replaces it.
 */
#include "kit/KitScrollView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {
class Indicator : public QWidget
{
public:
    explicit Indicator(QWidget *parent)
        : QWidget(parent)
    {
        // Presses on the bar reach the content beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(0.5, 0, width() - 1, height());
        path.addRoundedRect(r, r.width() / 2, r.width() / 2);
        painter.fillPath(path, QColor(0, 0, 0, 90));
    }
};

constexpr double WheelStep = 48; // points per notch of an ordinary wheel
} // namespace

KitScrollView::KitScrollView(const QRectF &frame)
    : KitView(frame)
{
    m_indicator = new Indicator(this);
    m_indicatorTimer = new QTimer(this);
    m_indicatorTimer->setSingleShot(true);
    m_indicatorTimer->setInterval(900);
    connect(m_indicatorTimer, &QTimer::timeout, m_indicator, &QWidget::hide);
}

void KitScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    if (m_indicator->isVisible())
        placeIndicator();
}

void KitScrollView::setContentInset(const KitEdgeInsets &inset)
{
    m_inset = inset;
}

QPointF KitScrollView::minimumContentOffset() const
{
    return QPointF(-m_inset.left, -m_inset.top);
}

QPointF KitScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    const QSizeF size = frame().size();
    // Content 500 high with a bottom inset of 20 in a 400 high frame gives a maximum of 120.
    // Content that fits yields the minimum instead, which keeps the range valid for std::clamp.
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right - size.width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom - size.height()));
}

void KitScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    if (m_animation) {
        m_animation->stop();
        // Deletion is deferred because this can run inside the animation's own valueChanged
        // signal, when a didScroll listener sets another offset.
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    if (!animated || offset == m_offset) {
        applyContentOffset(offset);
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(offset);
    m_animation->setDuration(220);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyContentOffset(value.toPointF()); });
    QVariantAnimation *animation = m_animation;
    connect(m_animation, &QVariantAnimation::finished, this, [this, animation] {
        // The captured pointer ensures that only the current animation clears the member, not one
        // that has been replaced.
        if (m_animation == animation) {
            m_animation = nullptr;
            animation->deleteLater();
        }
    });
    m_animation->start();
}

// The offset where a running animation will end, so that wheel steps add to the destination and
// not to a point on the way.
QPointF KitScrollView::targetContentOffset() const
{
    return m_animation ? m_animation->endValue().toPointF() : m_offset;
}

bool KitScrollView::isScrollAnimating() const
{
    return m_animation != nullptr;
}

void KitScrollView::applyContentOffset(const QPointF &offset)
{
    // An unchanged offset causes no layout and no signal.
    if (offset == m_offset)
        return;
    m_offset = offset;
    applySubviewGeometry();
    // The content in view changes with the offset, so lay it out at once,
    // before anything is painted.
    setNeedsLayout();
    layoutIfNeeded();
    if (m_showsVertical && m_contentSize.height() > frame().height())
        showIndicator();
    // Sent last, so listeners find the new offset and the finished layout.
    Q_EMIT didScroll();
}

void KitScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    const QSizeF size = frame().size();
    QPointF target = m_offset;
    // Finds the smallest move along one axis. With 100 to 300 visible, a row at 280 of length 40
    // gives 320 - 200 = 120. A row of length 250 there can't fit, so min() picks its start, 280.
    auto axis = [](double start, double length, double visibleStart, double visibleLength) {
        if (start < visibleStart)
            return start;
        if (start + length > visibleStart + visibleLength)
            return std::min(start, start + length - visibleLength);
        return visibleStart;
    };
    target.setY(axis(rect.y(), rect.height(), m_offset.y(), size.height()));
    // Content no wider than the view is not moved sideways to reach the rectangle.
    if (m_contentSize.width() > size.width())
        target.setX(axis(rect.x(), rect.width(), m_offset.x(), size.width()));
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    target.setX(std::clamp(target.x(), min.x(), max.x()));
    target.setY(std::clamp(target.y(), min.y(), max.y()));
    setContentOffset(target, animated);
}

void KitScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVertical = shows;
    if (!shows)
        m_indicator->hide();
}

void KitScrollView::flashScrollIndicators()
{
    if (m_showsVertical && m_contentSize.height() > frame().height())
        showIndicator();
}

bool KitScrollView::isShowingScrollIndicator() const
{
    return m_indicator->isVisible();
}

void KitScrollView::showIndicator()
{
    placeIndicator();
    m_indicator->show();
    m_indicator->raise();
    // Restarts a running countdown, so the bar hides 900 ms after the last scroll step.
    m_indicatorTimer->start();
}

void KitScrollView::placeIndicator()
{
    const double height = frame().height();
    const double content = std::max(m_contentSize.height(), 1.0);
    if (height <= 0)
        return;
    // For a height of 400 and content of 1600 the bar is 100 long. At offset 600 of the range 1200
    // the fraction is 0.5, so y is 2 + 0.5 * 296 = 150. The minimum of 24 keeps the bar visible
    // for very long content.
    const double length = std::max(24.0, height * height / content);
    const double range = std::max(1.0, content - height);
    // At least 1, to avoid dividing by zero when the content just fits.
    const double fraction = std::clamp(m_offset.y() / range, 0.0, 1.0);
    const double y = 2 + fraction * std::max(0.0, height - length - 4);
    m_indicator->setGeometry(int(frame().width()) - 6, int(y), 4, int(std::min(length, height - 4)));
    m_indicator->update();
}

void KitScrollView::resizeEvent(QResizeEvent *event)
{
    KitView::resizeEvent(event);
    if (m_indicator->isVisible())
        placeIndicator();
}

void KitScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    QPointF delta = event->pixelDelta();
    // Devices without pixel deltas report angles, 120 units per notch, so one notch moves 48
    // points.
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * WheelStep;
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    // A positive delta means scrolling up, which lowers the offset.
    QPointF target = targetContentOffset() - delta;
    target.setX(std::clamp(target.x(), min.x(), max.x()));
    target.setY(std::clamp(target.y(), min.y(), max.y()));
    // With nothing left to scroll, the ignored event can go on to the parent widget, such as an
    // enclosing scroll view.
    if (target == m_offset) {
        event->ignore();
        return;
    }
    event->accept();
    setContentOffset(target, false);
}

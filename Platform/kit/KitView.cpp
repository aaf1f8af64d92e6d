/*
 * Keeps a fractional frame for each view and derives the integer widget geometry from it, while
 * Qt's child list serves as the subview hierarchy and stacking order. A change of size marks the
 * view for layout and posts one event, which later runs layoutSubviews() from the view down
 * through its subviews. Appearance setters store a value and repaint, and paintEvent() fills the
 * background before calling drawRect(). Mouse events become touches that climb the superviews,
 * with one shared pointer naming the view that owns the current touch.
 */
#include "kit/KitView.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {
const QEvent::Type LayoutEvent = QEvent::Type(QEvent::registerEventType());

// Shared by all views, since one touch is tracked at a time. The QPointer turns null if that view
// is deleted in mid-touch, so a later cancel cannot reach a dead object.
QPointer<KitView> &touchView()
{
    static QPointer<KitView> view;
    return view;
}

int roundEdge(double v)
{
    return int(std::lround(v));
}
} // namespace

KitView::KitView(const QRectF &frame)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFrame(frame);
}

KitView::~KitView() = default;

void KitView::setFrame(const QRectF &frame)
{
    // A pure move keeps the subviews' layout valid, because their frames are relative to this
    // view.
    const bool resized = frame.size() != m_frame.size();
    m_frame = frame;
    applyGeometry();
    if (resized)
        setNeedsLayout();
}

// Rounds edges rather than sizes so that neighbours stay joined: frames spanning 0 to 10.4 and
// 10.4 to 20.8 become 0 to 10 and 10 to 21, with no gap between them.
void KitView::applyGeometry()
{
    const KitView *parent = superview();
    const QRectF r = parent ? m_frame.translated(-parent->boundsOrigin()) : m_frame;
    const int left = roundEdge(r.left());
    const int top = roundEdge(r.top());
    int width = std::max(0, roundEdge(r.right()) - left);
    int height = std::max(0, roundEdge(r.bottom()) - top);
    // A hairline of less than half a point still shows as one pixel.
    if (width == 0 && r.width() > 0)
        width = 1;
    if (height == 0 && r.height() > 0)
        height = 1;
    const QRect target(left, top, width, height);
    if (geometry() != target)
        setGeometry(target);
}

void KitView::applySubviewGeometry()
{
    for (QObject *child : children()) {
        if (auto *view = qobject_cast<KitView *>(child)) {
            // Hidden views are skipped here; setHidden(false) places them again before they show.
            if (!view->m_hidden)
                view->applyGeometry();
        }
    }
}

KitView *KitView::viewWithTag(qint64 tag)
{
    if (m_tag == tag)
        return this;
    for (QObject *child : children()) {
        if (auto *view = qobject_cast<KitView *>(child)) {
            if (KitView *found = view->viewWithTag(tag))
                return found;
        }
    }
    return nullptr;
}

KitView *KitView::superview() const
{
    return qobject_cast<KitView *>(parentWidget());
}

QList<KitView *> KitView::subviews() const
{
    QList<KitView *> views;
    for (QObject *child : children()) {
        if (auto *view = qobject_cast<KitView *>(child))
            views.append(view);
    }
    return views;
}

void KitView::addSubview(KitView *view)
{
    if (!view || view == this)
        return;
    if (view->parentWidget() != this) {
        // Changing the parent hides a widget, so visibility is set again from m_hidden, which also
        // applies a setHidden() made while the view had no superview.
        view->setParent(this);
        view->applyGeometry();
        view->QWidget::setVisible(!view->m_hidden);
    }
    view->raise();
}

void KitView::insertSubviewAtIndex(KitView *view, qsizetype index)
{
    if (!view || view == this)
        return;
    addSubview(view);
    // The view is already on top and counted in this list. Inserting D at 1 into A, B, C gives A,
    // B, C, D here; D then goes under B, for A, D, B, C. An index of 3 or more leaves it on top.
    const QList<KitView *> views = subviews();
    if (index < 0)
        index = 0;
    if (index >= views.size() - 1)
        return;
    KitView *above = views.at(index);
    if (above != view)
        view->stackUnder(above);
}

void KitView::insertSubviewBelow(KitView *view, KitView *sibling)
{
    if (!view || view == this)
        return;
    addSubview(view);
    if (sibling && sibling != view && sibling->parentWidget() == this)
        view->stackUnder(sibling);
}

void KitView::bringSubviewToFront(KitView *view)
{
    if (view && view->parentWidget() == this)
        view->raise();
}

void KitView::sendSubviewToBack(KitView *view)
{
    if (view && view->parentWidget() == this)
        view->lower();
}

void KitView::removeFromSuperview()
{
    if (parentWidget()) {
        // Calls QWidget directly so m_hidden keeps its value and the view reappears when added
        // again. Hiding comes first because a widget without a parent is a window.
        QWidget::setVisible(false);
        setParent(nullptr);
    }
}

void KitView::removeAndRelease()
{
    removeFromSuperview();
    // The guarded pointer covers a view deleted by someone else before the timer fires.
    QPointer<KitView> self(this);
    QTimer::singleShot(0, [self] {
        if (self && !self->parentWidget())
            delete self.data();
    });
}

bool KitView::isDescendantOfView(const KitView *view) const
{
    // The walk starts at this view, so a view counts as its own descendant.
    for (const KitView *v = this; v; v = v->superview()) {
        if (v == view)
            return true;
    }
    return false;
}

void KitView::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    if (!hidden)
        applyGeometry();
    // Without a superview only the flag changes, as showing the widget would open it as a window.
    if (parentWidget())
        QWidget::setVisible(!hidden);
}

void KitView::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    if (alpha >= 1.0) {
        // Removing the effect makes Qt delete it, so a later lower alpha creates a new one.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

void KitView::setBackgroundColor(const KitColor &color)
{
    if (!m_hasFirstBackground) {
        m_hasFirstBackground = true;
        m_firstBackground = color;
    }
    m_background = color;
    // Every change repaints, so views whose colour follows a selection
    // (tags 777 and 778 in list rows) show it at once.
    update();
}

void KitView::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    updateClipMask();
    update();
}

void KitView::setMaskedCorners(int corners)
{
    if (corners == m_corners)
        return;
    m_corners = corners;
    updateClipMask();
    update();
}

void KitView::setClipsToBounds(bool clips)
{
    if (clips == m_clips)
        return;
    m_clips = clips;
    updateClipMask();
    update();
}

void KitView::setUserInteractionEnabled(bool enabled)
{
    m_interaction = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void KitView::setNeedsLayout()
{
    // Repeated requests share one posted event. The two flags are separate because
    // layoutIfNeeded() may do the work early while the event is still queued.
    m_needsLayout = true;
    if (!m_layoutPosted) {
        m_layoutPosted = true;
        QCoreApplication::postEvent(this, new QEvent(LayoutEvent));
    }
}

void KitView::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before the call so that a request made inside layoutSubviews() stays pending.
        // Subviews follow their superview, which may just have resized them.
        m_needsLayout = false;
        layoutSubviews();
    }
    for (QObject *child : children()) {
        if (auto *view = qobject_cast<KitView *>(child))
            view->layoutIfNeeded();
    }
}

QSizeF KitView::sizeThatFits(const QSizeF &) const
{
    return m_frame.size();
}

void KitView::sizeToFit()
{
    setFrame(QRectF(m_frame.topLeft(), sizeThatFits(m_frame.size())));
}

void KitView::setHighlighted(bool) {}

QPointF KitView::convertPointToView(const QPointF &point, const KitView *view) const
{
    // Subtracting the origin turns bounds coordinates into widget ones: with a bounds origin of
    // (0, 100), the point (0, 120) lies at (0, 20) in the widget.
    const QPointF global = mapToGlobal(point - boundsOrigin());
    if (!view)
        return global;
    return view->mapFromGlobal(global) + view->boundsOrigin();
}

void KitView::touchesBegan(const KitTouch &touch)
{
    // An override that does not call the base version stops the touch from climbing further.
    if (KitView *s = superview())
        s->touchesBegan(touch);
}

void KitView::touchesMoved(const KitTouch &touch)
{
    if (KitView *s = superview())
        s->touchesMoved(touch);
}

void KitView::touchesEnded(const KitTouch &touch)
{
    if (KitView *s = superview())
        s->touchesEnded(touch);
}

void KitView::touchesCancelled(const KitTouch &touch)
{
    if (KitView *s = superview())
        s->touchesCancelled(touch);
}

void KitView::rightClick(const KitTouch &touch)
{
    if (KitView *s = superview())
        s->rightClick(touch);
}

void KitView::cancelAllTouches()
{
    // The shared pointer is cleared before the call, so a nested cancel finds nothing and later
    // moves or the release of this press are ignored.
    QPointer<KitView> view = touchView();
    touchView() = nullptr;
    if (view)
        view->touchesCancelled(KitTouch(QCursor::pos(), 1));
}

void KitView::drawRect(QPainter &, const QRectF &) {}

QPainterPath KitView::outlinePath() const
{
    QPainterPath path;
    const QRectF r(0, 0, width(), height());
    // Limited to half the shorter side so that arcs cannot overlap: a 100 by 20 view with radius
    // 30 uses 10.
    const double radius = std::min({m_cornerRadius, r.width() / 2, r.height() / 2});
    if (radius <= 0 || m_corners == 0) {
        path.addRect(r);
        return path;
    }
    const double d = radius * 2;
    auto corner = [this](Corner c) { return (m_corners & c) != 0; };
    // Traced clockwise from the top left. arcTo() first draws a line to the start of its arc,
    // which supplies the straight edges.
    path.moveTo(r.left() + (corner(TopLeftCorner) ? radius : 0), r.top());
    if (corner(TopRightCorner))
        path.arcTo(r.right() - d, r.top(), d, d, 90, -90);
    else
        path.lineTo(r.topRight());
    if (corner(BottomRightCorner))
        path.arcTo(r.right() - d, r.bottom() - d, d, d, 0, -90);
    else
        path.lineTo(r.bottomRight());
    if (corner(BottomLeftCorner))
        path.arcTo(r.left(), r.bottom() - d, d, d, 270, -90);
    else
        path.lineTo(r.bottomLeft());
    if (corner(TopLeftCorner))
        path.arcTo(r.left(), r.top(), d, d, 180, -90);
    else
        path.lineTo(r.topLeft());
    path.closeSubpath();
    return path;
}

bool KitView::event(QEvent *event)
{
    if (event->type() == LayoutEvent) {
        // Reset first, so a layout request made during this pass can post a new event.
        m_layoutPosted = false;
        layoutIfNeeded();
        return true;
    }
    return QWidget::event(event);
}

void KitView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool rounded = m_cornerRadius > 0 && m_corners != 0;
    if (rounded)
        painter.setRenderHint(QPainter::Antialiasing);
    if (!m_background.isNull()) {
        if (rounded)
            painter.fillPath(outlinePath(), m_background.brushForPainter(painter));
        else
            m_background.fillRect(painter, QRectF(0, 0, width(), height()));
    }
    if (rounded && m_clips)
        painter.setClipPath(outlinePath());
    drawRect(painter, QRectF(0, 0, width(), height()));
}

void KitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateClipMask();
}

void KitView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // Gaining a first child or losing the last one changes whether a mask is needed.
    if (m_clips && m_cornerRadius > 0 && (event->added() || event->removed()))
        updateClipMask();
}

void KitView::updateClipMask()
{
    // Subviews are clipped by a widget mask; the view's own drawing is
    // clipped by an antialiased path instead, so a mask is only needed once
    // there are subviews to cut.
    bool hasChildren = false;
    for (QObject *child : children()) {
        if (child->isWidgetType()) {
            hasChildren = true;
            break;
        }
    }
    if (m_clips && m_cornerRadius > 0 && m_corners != 0 && hasChildren)
        setMask(QRegion(outlinePath().toFillPolygon().toPolygon()));
    else if (!mask().isEmpty())
        clearMask();
}

void KitView::mousePressEvent(QMouseEvent *event)
{
    // Accepting stops Qt from also offering the event to the parent widget, which would deliver
    // the touch twice, since touchesBegan() already forwards it.
    event->accept();
    const KitTouch touch(event->globalPosition(), 1);
    if (event->button() == Qt::RightButton) {
        rightClick(touch);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    touchView() = this;
    touchesBegan(touch);
}

void KitView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if ((event->buttons() & Qt::LeftButton) && touchView() == this)
        touchesMoved(KitTouch(event->globalPosition(), 1));
}

void KitView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || touchView() != this)
        return;
    // Cleared before the handler runs, so a cancelAllTouches() made inside it does not also cancel
    // the touch that has just ended.
    touchView() = nullptr;
    touchesEnded(KitTouch(event->globalPosition(), 1));
}

/*
 * Turns the start and each movement of a touch into the tag of the entry under it, which goes to
 * the delegate.
 */
#include "list/RegisterView.h"

#include "list/RegisterViewDelegate.h"

RegisterView::RegisterView(const QRectF &frame)
    : KitView(frame)
{
}

void RegisterView::touchesBegan(const KitTouch &touch)
{
    report(touch);
}

void RegisterView::touchesMoved(const KitTouch &touch)
{
    report(touch);
}

void RegisterView::report(const KitTouch &touch)
{
    if (!m_delegate)
        return;
    const QPointF point = touch.locationInView(this);
    // The first entry that contains the point wins; a point between entries reports nothing, and
    // so does a view without a delegate.
    for (const KitView *entry : subviews()) {
        const QRectF f = entry->frame();
        // Half-open, so a point on the border of two entries picks one.
        if (point.x() >= f.left() && point.x() < f.right() && point.y() >= f.top() && point.y() < f.bottom()) {
            m_delegate->indexPressedForSection(entry->tag());
            return;
        }
    }
}

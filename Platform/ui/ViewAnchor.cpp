/*
 * Ties a child view to its parent's size. pin() makes the anchor a QObject child of the view and
 * an event filter on the parent, so a resize of the parent reaches eventFilter(), which has
 * apply() compute the geometry afresh from the parent's current size.
 */
#include "ui/ViewAnchor.h"

#include <QEvent>
#include <QWidget>

ViewAnchor::ViewAnchor(QWidget *view, const QMargins &constants)
    : QObject(view), m_view(view), m_constants(constants)
{
}

ViewAnchor *ViewAnchor::pin(QWidget *view, const QMargins &constants)
{
    if (!view || !view->parentWidget())
        return nullptr;
    // One anchor per view: a new pin replaces the old one.
    delete view->findChild<ViewAnchor *>(QString(), Qt::FindDirectChildrenOnly);
    auto *anchor = new ViewAnchor(view, constants);
    view->parentWidget()->installEventFilter(anchor);
    anchor->apply();
    return anchor;
}

QRect ViewAnchor::geometryInParent(const QSize &parentSize, const QMargins &constants)
{
    const int left = constants.left();
    const int top = constants.top();
    const int right = parentSize.width() + constants.right();
    const int bottom = parentSize.height() + constants.bottom();
    // A 200 x 100 parent with constants 10, 10, -10, -10 gives 180 x 80 at (10, 10). Constants
    // that leave no room give size 0, not a negative one.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool ViewAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_view->parentWidget())
        apply();
    return QObject::eventFilter(watched, event);
}

void ViewAnchor::apply()
{
    if (const QWidget *parent = m_view->parentWidget())
        m_view->setGeometry(geometryInParent(parent->size(), m_constants));
}

/*
 * Fills a widget with one child KitWindow, sized at construction and, while following is on, at
 * every resize; turning following on again catches up with the current size at once.
 */
#include "kit/KitHostView.h"

#include "kit/KitWindow.h"

#include <QResizeEvent>

KitHostView::KitHostView(QWidget *parent)
    : QWidget(parent)
{
    m_window = new KitWindow(QRectF(QPointF(), QSizeF(size())));
    m_window->setParent(this);
    m_window->show();
}

void KitHostView::setWindowFollowsSize(bool follows)
{
    m_follows = follows;
    if (follows)
        m_window->setFrame(QRectF(QPointF(), QSizeF(size())));
}

void KitHostView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_follows)
        m_window->setFrame(QRectF(QPointF(), QSizeF(event->size())));
}

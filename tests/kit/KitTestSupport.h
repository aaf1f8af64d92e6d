#pragma once

#include "EventLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace kittest {

using vendaro::test::spin;

// Sends a mouse press or release to the deepest widget at a point of the
// root widget, the way the window system would deliver it.
inline QWidget *mouse(QWidget *root, QEvent::Type type, const QPointF &point,
                      Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *target = root->childAt(point.toPoint());
    if (!target)
        target = root;
    const QPointF local = target->mapFrom(root, point);
    const QPointF global = root->mapToGlobal(point);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return target;
}

inline void click(QWidget *root, const QPointF &point, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *target = mouse(root, QEvent::MouseButtonPress, point, button);
    if (button != Qt::LeftButton)
        return;
    const QPointF local = target->mapFrom(root, point);
    QMouseEvent release(QEvent::MouseButtonRelease, local, root->mapToGlobal(point), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The widget as drawn, at one pixel per point.
inline QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace kittest

#include "ui/PopupWindow.h"

PopupWindow::PopupWindow(QWidget *over)
    : QWidget(over ? over->window() : nullptr, windowFlagsOfPopup())
{
    // A window of the tool-tip kind stays on top and is never activated, on
    // every platform plugin; these keep showing it from moving the
    // activation or the keyboard away from the field as well.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Rounded corners are drawn by the content; the rest stays see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PopupWindow::setGlobalFrame(const QPoint &topLeft, const QSize &size)
{
    // Without decorations, the widget's geometry is the frame on screen.
    setGeometry(QRect(topLeft, size));
}

QRect PopupWindow::globalFrame() const
{
    return geometry();
}

Qt::WindowFlags PopupWindow::windowFlagsOfPopup()
{
    return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}

bool PopupWindow::neverActivates(const QWidget *window)
{
    return window && window->windowType() == Qt::ToolTip && window->testAttribute(Qt::WA_ShowWithoutActivating)
           && window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
           && window->focusPolicy() == Qt::NoFocus;
}

void PopupWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
}

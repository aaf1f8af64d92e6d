#include "ui/WindowOrder.h"

#include <QWidget>

void WindowOrder::makeKeyAndOrderFront(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void WindowOrder::orderFront(QWidget *window)
{
    if (window && window->isVisible())
        window->raise();
}

void WindowOrder::orderOut(QWidget *window)
{
    if (window)
        window->hide();
}

/*
 * Shows, raises and hides top-level windows, each call guarded against null.
 */
#include "ui/WindowOrder.h"

#include <QWidget>

void WindowOrder::makeKeyAndOrderFront(QWidget *window)
{
    if (!window)
        return;
    // show() alone would leave a minimised window minimised.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // Its open sheet stays in front of it.
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only visible window-modal children count, raised last because raising the window itself
        // may have covered them.
        if (child->isWindow() && child->isVisible() && child->windowModality() == Qt::WindowModal)
            child->raise();
    }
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

/*
 * Puts a root controller's view into the window and fits it to the window's bounds again whenever
 * layoutSubviews() runs.
 */
#include "kit/KitWindow.h"

#include "kit/KitViewController.h"

KitWindow::KitWindow(const QRectF &frame)
    : KitView(frame)
{
}

void KitWindow::setRootViewController(KitViewController *controller)
{
    m_root = controller;
    if (controller) {
        KitView *view = controller->view();
        view->setFrame(bounds());
        addSubview(view);
    }
}

void KitWindow::makeKeyAndVisible()
{
    setHidden(false);
    if (parentWidget())
        QWidget::setVisible(true);
    if (m_root)
        m_root->view()->setFocus();
}

void KitWindow::layoutSubviews()
{
    // isViewLoaded() comes first because view() would make a missing view in the middle of a
    // layout.
    if (m_root && m_root->isViewLoaded() && m_root->view()->superview() == this)
        m_root->view()->setFrame(bounds());
}

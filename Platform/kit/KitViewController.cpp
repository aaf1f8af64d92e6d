/*
 * Makes the view on the first view() call through loadView(), then runs viewDidLoad(), and deletes
 * a view only while it has no parent widget.
 */
#include "kit/KitViewController.h"

#include "kit/KitView.h"

KitViewController::KitViewController(QObject *parent)
    : QObject(parent)
{
}

KitViewController::~KitViewController()
{
    if (m_view && !m_view->parentWidget())
        delete m_view;
}

KitView *KitViewController::view()
{
    if (!m_view) {
        loadView();
        // An overriding loadView() may set no view, so a plain one stands in before viewDidLoad().
        if (!m_view)
            m_view = new KitView(QRectF(0, 0, 320, 480));
        viewDidLoad();
    }
    return m_view;
}

void KitViewController::setView(KitView *view)
{
    if (m_view == view)
        return;
    if (m_view && !m_view->parentWidget())
        delete m_view;
    m_view = view;
}

void KitViewController::loadView()
{
    setView(new KitView(QRectF(0, 0, 320, 480)));
}

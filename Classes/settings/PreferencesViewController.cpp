/*
 * Makes a pane's view on demand and turns the pane's edit mode into toolbar items of the
 * preferences window. Without a window controller the edit helpers do nothing; with one they
 * change the items first and refresh the touch bar last, because the strip is built from the
 * button left in place.
 */
#include "settings/PreferencesViewController.h"

#include "settings/PreferencesWindowController.h"

#include <QWidget>

PreferencesViewController::PreferencesViewController(QObject *parent)
    : QObject(parent)
{
}

PreferencesViewController::~PreferencesViewController()
{
    // A view that a window still shows goes with that window.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

QWidget *PreferencesViewController::view()
{
    if (!m_view) {
        // m_view turns null when a window destroys the view, so the next call builds a new one and
        // runs viewDidLoad() again.
        m_view = loadView();
        viewDidLoad();
    }
    return m_view;
}

QWidget *PreferencesViewController::loadView()
{
    auto *view = new QWidget;
    view->resize(int(usedWidth()), int(usedHeight()));
    return view;
}

void PreferencesViewController::showEditButton()
{
    if (!m_windowController)
        return;
    m_windowController->addTabBarItemWithIdentifier(PreferencesWindowController::flexibleSpaceIdentifier);
    m_windowController->addTabBarItemWithIdentifier(PreferencesWindowController::buttonEditIdentifier);
    m_windowController->refreshTouchBarPref();
}

void PreferencesViewController::switchToDoneButton()
{
    if (!m_windowController)
        return;
    // Removing disables the right button the window holds at that moment, so it comes first; after
    // the addition it would hit the new button.
    m_windowController->removeTabBarItemWithIdentifier(PreferencesWindowController::buttonEditIdentifier);
    m_windowController->addTabBarItemWithIdentifier(PreferencesWindowController::buttonDoneIdentifier);
    m_windowController->refreshTouchBarPref();
}

void PreferencesViewController::switchToEditButton()
{
    if (!m_windowController)
        return;
    m_windowController->removeTabBarItemWithIdentifier(PreferencesWindowController::buttonDoneIdentifier);
    m_windowController->addTabBarItemWithIdentifier(PreferencesWindowController::buttonEditIdentifier);
    m_windowController->refreshTouchBarPref();
}

void PreferencesViewController::removeEditButtons()
{
    if (!m_windowController)
        return;
    // Both buttons are named because the pane can be left in either mode.
    m_windowController->removeTabBarItemWithIdentifier(PreferencesWindowController::flexibleSpaceIdentifier);
    m_windowController->removeTabBarItemWithIdentifier(PreferencesWindowController::buttonDoneIdentifier);
    m_windowController->removeTabBarItemWithIdentifier(PreferencesWindowController::buttonEditIdentifier);
    m_windowController->refreshTouchBarPref();
}

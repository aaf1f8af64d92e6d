/*
 * Shows a tray icon with the given menu and turns activations of the icon into reopenRequested().
 */
#include "ui/TrayMenu.h"

#include <QMenu>
#include <QSystemTrayIcon>

TrayMenu::TrayMenu(std::unique_ptr<QMenu> menu, const QIcon &icon, const QString &toolTip, QObject *parent)
    : QObject(parent)
    , m_menu(std::move(menu))
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(toolTip);
    // The icon does not take ownership of its context menu; m_menu keeps it alive.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the context-menu request, do not ask for the windows.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT reopenRequested();
    });
    m_icon->show();
}

TrayMenu::~TrayMenu()
{
    // The icon refers to the menu; it goes first.
    delete m_icon;
    m_icon = nullptr;
}

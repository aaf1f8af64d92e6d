#pragma once

#include <QIcon>
#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The menu the desktop offers for the running program beside its windows: a
// notification-area (tray) icon carrying the menu. A click on the icon asks
// for the program's windows back. Desktops without a notification area show
// nothing; isShown() then reports false and the program has to quit when its
// main window closes, as nothing would bring it back.
class TrayMenu : public QObject
{
    Q_OBJECT
public:
    // Takes the menu; shows the icon when the desktop has a notification area.
    TrayMenu(std::unique_ptr<QMenu> menu, const QIcon &icon, const QString &toolTip, QObject *parent = nullptr);
    ~TrayMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    bool isShown() const { return m_icon != nullptr; }

Q_SIGNALS:
    void reopenRequested();

private:
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
};

#pragma once

#include <QObject>

// Keeps every window of the program on screen: each top-level window that is
// shown is fitted into the usable area of its screen first
// (WindowPlacement::keepOnScreen), whichever code made and placed it.
// Menus, pop-ups and tool tips are left alone. Main thread.
class ScreenKeeper : public QObject
{
    Q_OBJECT
public:
    // Watches the application's windows from now on; once per application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

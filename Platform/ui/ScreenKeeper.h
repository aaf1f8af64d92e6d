#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Keeps every window of the program on screen: each top-level window that is
// shown is fitted into the usable area of its screen first
// (WindowPlacement::keepOnScreen), whichever code made and placed it.
// Menus, pop-ups and tool tips are left alone. Main thread.
//
// A window manager frames a window only after it was shown, so the first fit
// of the first window cannot know the title bar's height. Such a window is
// fitted once more as soon as its frame is known (its next expose, move or
// resize); later moves are the user's and are left alone.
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

    void windowShown(QWidget *widget);
    void fitIfFramed(QWindow *handle);

    // Windows shown before their frame was known, by their native window.
    QHash<QWindow *, QPointer<QWidget>> m_awaitingFrame;
};

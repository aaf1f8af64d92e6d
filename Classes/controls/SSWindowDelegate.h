#pragma once

class QObject;

// What a window tells the object that looks after it (the application
// delegate for the main window). Every notice has a default that does nothing;
// a window may close unless its delegate says otherwise.
class SSWindowDelegate
{
public:
    virtual ~SSWindowDelegate() = default;

    virtual bool windowShouldClose(QObject *sender);
    virtual void windowWillClose() {}
    virtual void windowDidBecomeKey() {}
    virtual void windowDidBecomeMain() {}
    virtual void windowDidResignMain() {}
    // Sent once the window has been minimised; the desktop announces no
    // minimising in advance.
    virtual void windowWillMiniaturize() {}
    virtual void windowDidResize() {}
    virtual void windowDidMove() {}
};

inline bool SSWindowDelegate::windowShouldClose(QObject *)
{
    return true;
}

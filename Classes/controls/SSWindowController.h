#pragma once

#include <optional>

class QMouseEvent;
class QObject;
class QWidget;

// What the program's windows ask of the controller that owns them. The
// window finds its controller through controllerOf(); a controller attaches
// itself once it has made its window. Every hook has a default that means
// "this controller does not answer it", so a controller implements only what
// it needs. Main thread only.
class SSWindowController
{
public:
    virtual ~SSWindowController();

    virtual QWidget *window() const = 0;
    virtual void close() = 0;

    // Whether the window may close; none when the controller leaves the
    // decision to the window.
    virtual std::optional<bool> windowShouldClose(QObject *sender);
    // Places the window again relative to the main window; false when the
    // controller has no rule for it.
    virtual bool resetWindowPos();
    // Left-button events of the window, seen before any view handles them.
    virtual void mouseDown(QMouseEvent *event);
    virtual void mouseUp(QMouseEvent *event);
    virtual void mouseDragged(QMouseEvent *event);
    // Escape pressed in the window; false when the controller does not take it.
    virtual bool handleEscape();

    // The controller attached to the window; none for a window without one.
    static SSWindowController *controllerOf(const QWidget *window);

protected:
    // Makes this the window's controller until either of them ends.
    void attachToWindow(QWidget *window);
};

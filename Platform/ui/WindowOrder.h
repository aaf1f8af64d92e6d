#pragma once

class QWidget;

// Bringing windows forward and putting them away, as the program's window
// rules need it. None of them does anything for no window.
class WindowOrder
{
public:
    // Shows the window (restoring it when minimised), raises it and gives it
    // the keyboard focus.
    static void makeKeyAndOrderFront(QWidget *window);
    // Raises a shown window without giving it the focus.
    static void orderFront(QWidget *window);
    // Takes the window off the screen without closing it.
    static void orderOut(QWidget *window);
};

#pragma once

#include "controls/SSWindowDelegate.h"

#include <functional>

// Hands a window's notices to functions of its controller. A window
// controller that is also the window's SSWindowController has hooks that
// share names with the delegate's; the relay keeps the two apart.
class WindowDelegateRelay : public SSWindowDelegate
{
public:
    std::function<bool()> shouldClose;
    std::function<void()> willClose;
    std::function<void()> didMove;
    std::function<void()> didResize;

    bool windowShouldClose(QObject *) override { return shouldClose ? shouldClose() : true; }
    void windowWillClose() override
    {
        if (willClose)
            willClose();
    }
    void windowDidMove() override
    {
        if (didMove)
            didMove();
    }
    void windowDidResize() override
    {
        if (didResize)
            didResize();
    }
};

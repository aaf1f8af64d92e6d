#pragma once

#include <Qt>

// The keyboard state as the program reads it at launch, when no key event
// has arrived yet.
class KeyboardModifiers
{
public:
    // Asks the window system for the modifier keys held right now.
    static Qt::KeyboardModifiers current();

    // Whether an Alt key is among the modifiers. Either Alt key counts; on
    // many layouts the right one is AltGr, which the window system reports
    // as a group switch.
    static bool isOptionKeyDown(Qt::KeyboardModifiers modifiers);
};

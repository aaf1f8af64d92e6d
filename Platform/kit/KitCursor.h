#pragma once

// The mouse pointer while the keyboard drives a list.
class KitCursor
{
public:
    // Hides the pointer until the mouse next moves.
    static void hideUntilMouseMoves();
    static bool isHidden();
};

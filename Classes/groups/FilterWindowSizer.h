#pragma once

#include "groups/FilterGeometry.h"

class QWidget;

// Applies heights that the selection list's rules give in whole-frame
// points (decorations and toolbar included) to a Qt window, whose size and
// limits count without the decorations. The top edge stays where it is.
class FilterWindowSizer
{
public:
    // Frame height minus height of the window's content (its central view).
    static double chrome(const QWidget *window, const QWidget *content);
    static double frameHeight(const QWidget *window);
    // The main screen's height (900 without a screen, as a sane stand-in).
    static double screenHeight();

    // Sets the limits and, when the frame says so, the height.
    static void apply(QWidget *window, const FilterGeometry::Frame &frame, double width);

private:
    static double decorations(const QWidget *window);
};

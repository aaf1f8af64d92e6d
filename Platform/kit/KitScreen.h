#pragma once

#include <QRectF>

// The main screen as the touch-style views see it.
class KitScreen
{
public:
    // Device pixels per point (1 on ordinary screens, 2 on high-density ones).
    static double scale();
    // The part of the main screen that windows may use, in points.
    static QRectF visibleFrame();
};

/*
 * Measures the window's frame, decorations and chrome from its current Qt geometry and keeps no
 * state; apply takes the decoration height off the limits and the height alike, so all three are
 * compared in the same measure.
 */
#include "groups/FilterWindowSizer.h"

#include "ui/UiCoordinates.h"
#include "ui/WindowPlacement.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

double FilterWindowSizer::decorations(const QWidget *window)
{
    return window ? std::max(0, window->frameGeometry().height() - window->geometry().height()) : 0;
}

double FilterWindowSizer::frameHeight(const QWidget *window)
{
    return window ? window->frameGeometry().height() : 0;
}

double FilterWindowSizer::chrome(const QWidget *window, const QWidget *content)
{
    if (!window || !content)
        return 0;
    return frameHeight(window) - content->height();
}

double FilterWindowSizer::screenHeight()
{
    const double height = UiCoordinates::mainScreenFrame().height();
    return height > 0 ? height : 900;
}

void FilterWindowSizer::apply(QWidget *window, const FilterGeometry::Frame &frame, double width)
{
    if (!window)
        return;
    const double deco = decorations(window);
    const int w = int(std::lround(width));
    // std::clamp below needs a low bound no higher than the high one, so the minimum is at least 1
    // and the maximum is raised to it. With 28 of decorations, a frame minimum of 228 and maximum
    // of 200 both become 200.
    const int minHeight = std::max(1, int(std::lround(frame.minHeight - deco)));
    const int maxHeight = std::max(minHeight, int(std::lround(frame.maxHeight - deco)));
    window->setMinimumSize(w, minHeight);
    window->setMaximumSize(w, maxHeight);
    if (frame.applyHeight)
        window->resize(w, std::clamp(int(std::lround(frame.height - deco)), minHeight, maxHeight));
    // Grown while shown (edit mode lists more rows): its foot stays on screen.
    if (window->isVisible())
        WindowPlacement::keepOnScreen(window);
}

/*
 * Asks Qt for the primary screen at each call; without one, the scale is 1 and the frame is empty.
 */
#include "kit/KitScreen.h"

#include <QGuiApplication>
#include <QScreen>

double KitScreen::scale()
{
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

QRectF KitScreen::visibleFrame()
{
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? QRectF(screen->availableGeometry()) : QRectF();
}

/*
 * Converts between a window's geometry, which Qt counts without decorations, and bottom-up frames
 * or their text. The text methods go through frame() and setFrame(), so a null window is handled
 * there.
 */
#include "ui/WindowFrame.h"

#include "ui/GeometryText.h"
#include "ui/UiCoordinates.h"

#include <QWidget>

QRectF WindowFrame::frame(const QWidget *window)
{
    if (!window)
        return {};
    return UiCoordinates::toBottomUp(QRectF(window->geometry()));
}

void WindowFrame::setFrame(QWidget *window, const QRectF &bottomUpFrame)
{
    if (!window)
        return;
    window->setGeometry(UiCoordinates::toTopDown(bottomUpFrame).toRect());
}

QString WindowFrame::frameText(const QWidget *window)
{
    return GeometryText::stringFromRect(frame(window));
}

void WindowFrame::setFrameFromText(QWidget *window, const QString &text)
{
    setFrame(window, GeometryText::rectFromString(text));
}

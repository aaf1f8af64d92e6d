#pragma once

#include <QRectF>
#include <QString>

class QWidget;

// The frame of a top-level window as the program stores it: bottom-up
// (UiCoordinates) and without the decorations the window manager adds. The
// decorations are known only once the window is shown; a stored frame that
// included them would make the window grow by their height at every start.
class WindowFrame
{
public:
    // Zero for no window.
    static QRectF frame(const QWidget *window);
    static void setFrame(QWidget *window, const QRectF &bottomUpFrame);

    // The stored text "{{x, y}, {w, h}}" of a window's frame, and back.
    static QString frameText(const QWidget *window);
    static void setFrameFromText(QWidget *window, const QString &text);
};

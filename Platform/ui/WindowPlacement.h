#pragma once

#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QWidget;

// Places auxiliary windows relative to the main window and remembers their
// places in the settings. A place is the offset of the child's frame from the
// main window: x from the main window's left edge plus the list panel's
// width, y downwards from the main window's top edge to the child's top edge.
//
// The two formulas work in the program's bottom-up coordinates
// (UiCoordinates); the widget helpers convert once and then check that the
// result can be seen, because a layout stored with another set of screens may
// put the window where no screen is.
class WindowPlacement
{
public:
    // The bottom-up origin for a child of the size at the offset; an x
    // outside -5000...5000 or a y outside -1000...3000 becomes 0.
    static QPointF positionForSize(const QSizeF &size, const QPointF &addPoint, const QRectF &mainFrame,
                                   double leftWidth);
    // The offset of a child's bottom-up frame; no limits, so that
    // positionForSize() of the result gives the frame's origin back.
    static QPointF pointForFrame(const QRectF &frame, const QRectF &mainFrame, double leftWidth);

    // A top-down frame moved the least so that it lies within the usable area
    // of a screen: the screen it overlaps most, else the nearest one. A frame
    // larger than the area keeps its top left corner inside it. Unchanged
    // without screens.
    static QRect onScreen(const QRect &topDownFrame);

    // Keeps a top-level window wholly inside the usable area of the screen it
    // overlaps most (else the nearest): shrunk first (when it may be) as far
    // as its minimum size lets it, then moved the least. Decorations not
    // known yet (before the window manager framed it) are taken from a window
    // that has them. Returns whether the window was changed.
    static bool keepOnScreen(QWidget *window, bool mayShrink = true);
    // Whether the window still stands where keepOnScreen() moved it instead
    // of where it was put: that place is not the user's and is not stored.
    static bool standsClamped(const QWidget *window);
    // Whether the window still has the size keepOnScreen() shrank it to:
    // that size is not the user's and is not stored.
    static bool standsShrunk(const QWidget *window);
    // Whether the window manager has framed the window (its decorations are
    // known).
    static bool isFramed(const QWidget *window);

    // Puts the window at the offset from the main window and then on screen
    // (moved only: the window's size is its controller's business).
    static void placeAtOffset(QWidget *window, const QWidget *mainWindow, double leftWidth,
                              const QPointF &addPoint);
    // The window's current offset from the main window.
    static QPointF offsetOf(const QWidget *window, const QWidget *mainWindow, double leftWidth);

    // Stores the window's offset as a point text under pointKey and, when
    // sizeKey is not empty, its size as a size text under sizeKey; neither a
    // place nor a size that keepOnScreen() chose. The settings are not
    // synchronised here.
    static void savePlace(const QWidget *window, const QWidget *mainWindow, double leftWidth,
                          const QString &pointKey, const QString &sizeKey = QString());
    // Restores a stored size (when sizeKey is given and a positive size is
    // stored) and a stored offset. Returns whether an offset was stored; the
    // window is not moved otherwise, so the caller can choose a default place.
    static bool restorePlace(QWidget *window, const QWidget *mainWindow, double leftWidth,
                             const QString &pointKey, const QString &sizeKey = QString());
};

#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

// The program's formulas place windows bottom-up: y grows upwards from the
// foot of the main screen, and a frame's origin is its lower left corner.
// Qt is top-down. Every conversion between the two happens here, against the
// primary screen, so both directions use the same reference.
class UiCoordinates
{
public:
    // A global frame from Qt's top-down coordinates to the program's, and back.
    static QRectF toBottomUp(const QRectF &topDownFrame);
    static QRectF toTopDown(const QRectF &bottomUpFrame);

    // The frame of a top-level window including its decorations, bottom-up.
    // A zero rectangle for no window.
    static QRectF frameOfWindow(const QWidget *window);
    // Moves a top-level window so that its frame's lower left corner lands on
    // the bottom-up point.
    static void setFrameOrigin(QWidget *window, const QPointF &bottomUpOrigin);
    // The size of a window's frame, also before it was shown (then without
    // decorations, which are not known yet).
    static QSizeF frameSize(const QWidget *window);

    // Frames inside a view: the program places the bars of a window's
    // content bottom-up (y from the foot of the view they lie in), Qt places
    // child widgets top-down. Both directions against the view's height.
    static QRectF toTopDownInView(const QRectF &bottomUpFrame, double viewHeight);
    static QRectF toBottomUpInView(const QRectF &topDownFrame, double viewHeight);
    // Places a child widget by its bottom-up frame in its parent; nothing
    // for a widget without a parent.
    static void setFrameInParent(QWidget *view, const QRectF &bottomUpFrame);
    static QRectF frameInParent(const QWidget *view);

    // The main (primary) screen, bottom-up: its whole frame and the part that
    // panels and docks leave to windows. Zero rectangles without a screen.
    static QRectF mainScreenFrame();
    static QRectF mainScreenVisibleFrame();
    // The main screen's frame as stored text, the per-layout part of window
    // place keys; the zero rectangle's text without a screen.
    static QString mainScreenFrameText();

    // Height of the panel along the top edge of the main screen, and of the
    // panels along its foot; 0 without a screen.
    static double heightOfMenuBar();
    static double heightOfDock();

private:
    // Top-down y of the primary screen's foot, the line where bottom-up y is 0.
    static double referenceBottom();
    static double referenceLeft();
};

/*
 * Converts between Qt's coordinates, where y grows downwards, and frames whose y grows upwards
 * from the lower left corner of the primary screen. Window and screen functions go through
 * toBottomUp() and toTopDown(), which read the primary screen on each call, so converted values
 * should not be kept across a screen change. The functions for child views use the same flip
 * against the parent's height instead. A missing window, parent or screen gives empty or zero
 * results.
 */
#include "ui/UiCoordinates.h"

#include "ui/GeometryText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

double UiCoordinates::referenceBottom()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // The sum is used because QRect::bottom() is one less than y plus height: a screen 1080 tall
    // at y 0 gives 1080 here, not 1079.
    const QRect geometry = screen->geometry();
    return double(geometry.y()) + geometry.height();
}

double UiCoordinates::referenceLeft()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? double(screen->geometry().x()) : 0.0;
}

QRectF UiCoordinates::toBottomUp(const QRectF &topDownFrame)
{
    // On a 1080 tall screen at the origin, a frame at y 50 with height 300 gets y 1080 - 50 - 300
    // = 730, the distance of its lower edge from the bottom.
    return QRectF(topDownFrame.x() - referenceLeft(),
                  referenceBottom() - topDownFrame.y() - topDownFrame.height(),
                  topDownFrame.width(), topDownFrame.height());
}

QRectF UiCoordinates::toTopDown(const QRectF &bottomUpFrame)
{
    // The flip is its own inverse apart from the horizontal shift.
    return QRectF(bottomUpFrame.x() + referenceLeft(),
                  referenceBottom() - bottomUpFrame.y() - bottomUpFrame.height(),
                  bottomUpFrame.width(), bottomUpFrame.height());
}

QSizeF UiCoordinates::frameSize(const QWidget *window)
{
    if (!window)
        return {};
    return QSizeF(window->frameGeometry().size());
}

QRectF UiCoordinates::frameOfWindow(const QWidget *window)
{
    if (!window)
        return {};
    return toBottomUp(QRectF(window->frameGeometry()));
}

void UiCoordinates::setFrameOrigin(QWidget *window, const QPointF &bottomUpOrigin)
{
    if (!window)
        return;
    // The origin is the lower left corner, so the frame's height is needed to find the top: y 730
    // and height 300 on a 1080 tall screen give 50.
    const QRectF topDown = toTopDown(QRectF(bottomUpOrigin, frameSize(window)));
    // For a top-level window, move() places the outer corner of its frame.
    window->move(topDown.topLeft().toPoint());
}

QRectF UiCoordinates::mainScreenFrame()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toBottomUp(QRectF(screen->geometry())) : QRectF();
}

QRectF UiCoordinates::mainScreenVisibleFrame()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toBottomUp(QRectF(screen->availableGeometry())) : QRectF();
}

QString UiCoordinates::mainScreenFrameText()
{
    return GeometryText::stringFromRect(mainScreenFrame());
}

double UiCoordinates::heightOfMenuBar()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return double(screen->availableGeometry().top() - screen->geometry().top());
}

double UiCoordinates::heightOfDock()
{
    // Whatever height is reserved beyond the top band counts. With 1080 in full, 1000 available
    // and 25 at the top, 55 remains; space reserved at the sides does not show up.
    return mainScreenFrame().height() - mainScreenVisibleFrame().height() - heightOfMenuBar();
}

QRectF UiCoordinates::toTopDownInView(const QRectF &bottomUpFrame, double viewHeight)
{
    // In a view 200 high, a frame at y 10 with height 30 lands at 200 - 10 - 30 = 160.
    return QRectF(bottomUpFrame.x(), viewHeight - bottomUpFrame.y() - bottomUpFrame.height(), bottomUpFrame.width(),
                  bottomUpFrame.height());
}

QRectF UiCoordinates::toBottomUpInView(const QRectF &topDownFrame, double viewHeight)
{
    // The same reflection in both directions.
    return toTopDownInView(topDownFrame, viewHeight);
}

void UiCoordinates::setFrameInParent(QWidget *view, const QRectF &bottomUpFrame)
{
    if (!view || !view->parentWidget())
        return;
    // The parent's height is taken at this moment, so a later resize of the parent changes the
    // bottom-up position unless the frame is set again.
    view->setGeometry(toTopDownInView(bottomUpFrame, view->parentWidget()->height()).toRect());
}

QRectF UiCoordinates::frameInParent(const QWidget *view)
{
    if (!view || !view->parentWidget())
        return {};
    return toBottomUpInView(QRectF(view->geometry()), view->parentWidget()->height());
}

/*
 * Turns stored offsets into window positions and back, and keeps the result on a screen.
 * restorePlace() sets the size, then placeAtOffset() computes the position, moves the window and
 * lets keepOnScreen() correct it. keepOnScreen() leaves its choice in two dynamic properties on
 * the window; standsClamped() and standsShrunk() compare these with the window's present state,
 * and savePlace() skips whatever still matches. Formulas run bottom-up, while everything that
 * touches screens or widgets runs top-down.
 */
#include "ui/WindowPlacement.h"

#include "foundation/Defaults.h"
#include "ui/GeometryText.h"
#include "ui/UiCoordinates.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

QPointF WindowPlacement::positionForSize(const QSizeF &size, const QPointF &addPoint, const QRectF &mainFrame,
                                         double leftWidth)
{
    double x = mainFrame.x() + addPoint.x() + leftWidth;
    // The offset runs down from the main window's top edge, but the origin is the child's lower
    // edge, hence its height is taken off too. With a main frame of 800 x 600 at (100, 200),
    // leftWidth 150, offset (20, 30) and size 300 x 200, the origin is (270, 570).
    double y = mainFrame.y() + mainFrame.height() - size.height() - addPoint.y();
    // Each coordinate is checked and reset by itself, so a bad x leaves a good y as it is.
    if (x < -5000 || x > 5000)
        x = 0;
    if (y < -1000 || y > 3000)
        y = 0;
    return QPointF(x, y);
}

QPointF WindowPlacement::pointForFrame(const QRectF &frame, const QRectF &mainFrame, double leftWidth)
{
    // Solves the formula above for the offset: the frame 300 x 200 at (270, 570) gives (20, 30)
    // again.
    return QPointF(frame.x() - mainFrame.x() - leftWidth,
                   mainFrame.y() + mainFrame.height() - frame.y() - frame.height());
}

namespace {

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    // Widened before the multiplication, so that the product is not computed in int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 squaredDistance(const QRect &frame, const QRect &area)
{
    // The gap along each axis, 0 where the two ranges meet. QRect's right() is the last pixel
    // inside, so an area 1920 wide from 0 ends at 1919 and a frame starting at 2000 is 81 away.
    // Squares order the same as distances, so no root is needed.
    const qint64 dx = std::max({qint64(area.left()) - frame.right(), qint64(frame.left()) - area.right(), qint64(0)});
    const qint64 dy = std::max({qint64(area.top()) - frame.bottom(), qint64(frame.top()) - area.bottom(), qint64(0)});
    return dx * dx + dy * dy;
}

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    // Too long a frame starts at the area's start. This also keeps the upper bound below from
    // falling under the lower one, which std::clamp does not allow. Otherwise a start of 1800 with
    // length 300 in an area of 1920 from 0 becomes 1620.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// The usable area of the screen a frame overlaps most, else of the nearest
// one; empty without screens.
QRect usableAreaFor(const QRect &topDownFrame)
{
    QRect best;
    qint64 bestOverlap = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
        const qint64 overlap = overlapArea(topDownFrame, area);
        const qint64 distance = squaredDistance(topDownFrame, area);
        // Distance decides only as long as no screen overlaps the frame; the first overlap beats
        // any distance. On a tie the screen listed earlier stays.
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            best = area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

// The frame keepOnScreen() last gave a window (top left corner and size).
const char *const clampedAtProperty = "vdClampedAt";
// The size keepOnScreen() last shrank a window to.
const char *const shrunkToProperty = "vdShrunkTo";

// The decorations the window manager gave the window; none before it framed
// the window. Of a shown window asked of the native window, which learns of
// its frame before the widget does.
QMargins ownDecorations(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (handle && window->isVisible())
        return handle->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

bool decorated(const QWidget *window)
{
    return !ownDecorations(window).isNull();
}

// The decorations a window will get: its own once framed, else those of a
// framed window of the same kind (all normal windows share them).
QMargins decorationsOf(const QWidget *window)
{
    // A frameless window must not borrow margins from another one, since it will not get any.
    if (decorated(window) || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return ownDecorations(window);
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && decorated(other)
            && !other->windowFlags().testFlag(Qt::FramelessWindowHint))
            return ownDecorations(other);
    }
    return {};
}

} // namespace

QRect WindowPlacement::onScreen(const QRect &topDownFrame)
{
    if (QGuiApplication::screens().isEmpty())
        return topDownFrame;
    const QRect best = usableAreaFor(topDownFrame);
    return QRect(clampedStart(topDownFrame.x(), topDownFrame.width(), best.x(), best.width()),
                 clampedStart(topDownFrame.y(), topDownFrame.height(), best.y(), best.height()),
                 topDownFrame.width(), topDownFrame.height());
}

bool WindowPlacement::keepOnScreen(QWidget *window, bool mayShrink)
{
    // A maximised or full-screen window fills its screen by its state, so it is left alone.
    if (!window || !window->isWindow() || QGuiApplication::screens().isEmpty()
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const QMargins margins = decorationsOf(window);
    // Framed, the frame lies around the window; not framed yet, the window's
    // position is where its frame will begin.
    const QRect frame = decorated(window) ? window->geometry().marginsAdded(margins)
                                          : QRect(window->geometry().topLeft(), window->size().grownBy(margins));
    const QRect area = usableAreaFor(frame);
    if (area.isEmpty())
        return false;

    // Shrunk as far as the window lets itself be, never below its minimum.
    QSize size = window->size();
    // The window's size excludes decorations, so they come off the area before the two are
    // compared.
    const QSize room = area.size().shrunkBy(margins);
    // A window already at its minimum width is not touched. If the minimum is wider than the room,
    // the frame stays too wide and clampedStart() puts its left edge at the area's.
    if (mayShrink && size.width() > room.width() && window->minimumWidth() < size.width())
        size.setWidth(std::max(window->minimumWidth(), room.width()));
    if (mayShrink && size.height() > room.height() && window->minimumHeight() < size.height())
        size.setHeight(std::max(window->minimumHeight(), room.height()));
    const bool shrunk = size != window->size();
    if (shrunk)
        window->resize(size);

    // Measured again after shrinking, because a smaller frame may need less moving or none.
    const QSize frameSize = size.grownBy(margins);
    const QPoint corner(clampedStart(frame.x(), frameSize.width(), area.x(), area.width()),
                        clampedStart(frame.y(), frameSize.height(), area.y(), area.height()));
    const bool moved = corner != frame.topLeft();
    if (moved) {
        // For a top-level window, move() places the outer corner of its frame.
        window->move(corner);
        // Written only on a move. A later call that finds the window in place keeps the earlier
        // mark, so the position still counts as clamped.
        window->setProperty(clampedAtProperty, corner);
    }
    if (shrunk)
        window->setProperty(shrunkToProperty, size);
    return shrunk || moved;
}

bool WindowPlacement::standsClamped(const QWidget *window)
{
    if (!window)
        return false;
    const QVariant at = window->property(clampedAtProperty);
    // The mark is not removed when the user drags the window; it merely stops matching the frame's
    // corner.
    return at.isValid() && at.toPoint() == window->frameGeometry().topLeft();
}

bool WindowPlacement::standsShrunk(const QWidget *window)
{
    if (!window)
        return false;
    const QVariant to = window->property(shrunkToProperty);
    return to.isValid() && to.toSize() == window->size();
}

bool WindowPlacement::isFramed(const QWidget *window)
{
    return window && window->isWindow() && decorated(window);
}

void WindowPlacement::placeAtOffset(QWidget *window, const QWidget *mainWindow, double leftWidth,
                                    const QPointF &addPoint)
{
    if (!window)
        return;
    const QSizeF size = UiCoordinates::frameSize(window);
    const QPointF origin = positionForSize(size, addPoint, UiCoordinates::frameOfWindow(mainWindow), leftWidth);
    const QRect wanted = UiCoordinates::toTopDown(QRectF(origin, size)).toRect();
    // A new place is being asked for, so the old mark goes. Otherwise a window put on the former
    // corner on purpose would count as clamped and not be saved.
    window->setProperty(clampedAtProperty, QVariant());
    // The move comes first because keepOnScreen() starts from the window's current geometry.
    window->move(wanted.topLeft());
    keepOnScreen(window, false);
}

QPointF WindowPlacement::offsetOf(const QWidget *window, const QWidget *mainWindow, double leftWidth)
{
    return pointForFrame(UiCoordinates::frameOfWindow(window), UiCoordinates::frameOfWindow(mainWindow), leftWidth);
}

void WindowPlacement::savePlace(const QWidget *window, const QWidget *mainWindow, double leftWidth,
                                const QString &pointKey, const QString &sizeKey)
{
    if (!window)
        return;
    // A place or size chosen to fit the screen is not the user's.
    if (!standsClamped(window))
        Defaults::setString(pointKey, GeometryText::stringFromPoint(offsetOf(window, mainWindow, leftWidth)));
    // Judged apart from the place: a window that was moved but not shrunk still has its size
    // stored.
    if (!sizeKey.isEmpty() && !standsShrunk(window))
        Defaults::setString(sizeKey, GeometryText::stringFromSize(QSizeF(window->size())));
}

bool WindowPlacement::restorePlace(QWidget *window, const QWidget *mainWindow, double leftWidth,
                                   const QString &pointKey, const QString &sizeKey)
{
    if (!window)
        return false;
    if (!sizeKey.isEmpty()) {
        // The size comes before the place, because placeAtOffset() uses it to compute the position
        // and to fit the frame on screen.
        const QSize size = GeometryText::sizeFromString(Defaults::string(sizeKey)).toSize();
        if (size.width() > 0 && size.height() > 0)
            window->resize(size);
    }
    const QString point = Defaults::string(pointKey);
    // The stored size may already have been applied here; false speaks of the place alone.
    if (point.isEmpty())
        return false;
    placeAtOffset(window, mainWindow, leftWidth, GeometryText::pointFromString(point));
    return true;
}

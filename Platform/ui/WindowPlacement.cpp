#include "ui/WindowPlacement.h"

#include "foundation/Defaults.h"
#include "ui/GeometryText.h"
#include "ui/UiCoordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

QPointF WindowPlacement::positionForSize(const QSizeF &size, const QPointF &addPoint, const QRectF &mainFrame,
                                         double leftWidth)
{
    double x = mainFrame.x() + addPoint.x() + leftWidth;
    double y = mainFrame.y() + mainFrame.height() - size.height() - addPoint.y();
    if (x < -5000 || x > 5000)
        x = 0;
    if (y < -1000 || y > 3000)
        y = 0;
    return QPointF(x, y);
}

QPointF WindowPlacement::pointForFrame(const QRectF &frame, const QRectF &mainFrame, double leftWidth)
{
    return QPointF(frame.x() - mainFrame.x() - leftWidth,
                   mainFrame.y() + mainFrame.height() - frame.y() - frame.height());
}

namespace {

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 squaredDistance(const QRect &frame, const QRect &area)
{
    const qint64 dx = std::max({qint64(area.left()) - frame.right(), qint64(frame.left()) - area.right(), qint64(0)});
    const qint64 dy = std::max({qint64(area.top()) - frame.bottom(), qint64(frame.top()) - area.bottom(), qint64(0)});
    return dx * dx + dy * dy;
}

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect WindowPlacement::onScreen(const QRect &topDownFrame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return topDownFrame;

    QRect best;
    qint64 bestOverlap = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
        const qint64 overlap = overlapArea(topDownFrame, area);
        const qint64 distance = squaredDistance(topDownFrame, area);
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            best = area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return QRect(clampedStart(topDownFrame.x(), topDownFrame.width(), best.x(), best.width()),
                 clampedStart(topDownFrame.y(), topDownFrame.height(), best.y(), best.height()),
                 topDownFrame.width(), topDownFrame.height());
}

void WindowPlacement::placeAtOffset(QWidget *window, const QWidget *mainWindow, double leftWidth,
                                    const QPointF &addPoint)
{
    if (!window)
        return;
    const QSizeF size = UiCoordinates::frameSize(window);
    const QPointF origin = positionForSize(size, addPoint, UiCoordinates::frameOfWindow(mainWindow), leftWidth);
    const QRect wanted = UiCoordinates::toTopDown(QRectF(origin, size)).toRect();
    window->move(onScreen(wanted).topLeft());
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
    Defaults::setString(pointKey, GeometryText::stringFromPoint(offsetOf(window, mainWindow, leftWidth)));
    if (!sizeKey.isEmpty())
        Defaults::setString(sizeKey, GeometryText::stringFromSize(QSizeF(window->size())));
}

bool WindowPlacement::restorePlace(QWidget *window, const QWidget *mainWindow, double leftWidth,
                                   const QString &pointKey, const QString &sizeKey)
{
    if (!window)
        return false;
    if (!sizeKey.isEmpty()) {
        const QSize size = GeometryText::sizeFromString(Defaults::string(sizeKey)).toSize();
        if (size.width() > 0 && size.height() > 0)
            window->resize(size);
    }
    const QString point = Defaults::string(pointKey);
    if (point.isEmpty())
        return false;
    placeAtOffset(window, mainWindow, leftWidth, GeometryText::pointFromString(point));
    return true;
}

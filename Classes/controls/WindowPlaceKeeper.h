#pragma once

#include <QPoint>
#include <QPointF>

#include <climits>
#include <QString>

class QWidget;
class ToolBox;

// Where one auxiliary window sits, relative to the main window, per screen
// layout: its offset under "<point key>-<main screen frame>" and, for
// resizable windows, its size under "<size key>-...". Sizes are stored and
// restored as the window's own size, so a window that is opened and closed
// again keeps its size to the point.
class WindowPlaceKeeper
{
public:
    enum class Size { Ignored, Whole, HeightOnly };

    WindowPlaceKeeper(QString pointKey, QString sizeKey = QString(), Size size = Size::Ignored);

    // The full keys for the current screen layout.
    QString pointKey() const;
    QString sizeKey() const;

    // Restores the stored size (as far as this window keeps it) and puts the
    // window at its stored offset, or at the default offset when none is
    // stored for this layout.
    void place(const ToolBox &box, QWidget *window, const QPointF &defaultOffset) const;
    // Stores the window's offset (windowDidMove). The notice of a move this
    // keeper made itself is passed over: the offset it placed the window at
    // is the stored one already, and the main window may have moved on
    // since, which would store a stale offset.
    void storeOffset(const ToolBox &box, const QWidget *window) const;
    // Stores the window's size (windowDidResize).
    void storeSize(const QWidget *window) const;
    // The main window moved: back to the stored offset, or, without one, the
    // present offset is stored.
    void reset(const ToolBox &box, QWidget *window) const;

    // The window's present offset from the main window.
    static QPointF offsetOf(const ToolBox &box, const QWidget *window);
    // The window the offsets are measured from.
    static QWidget *mainWindow(const ToolBox &box);

private:
    void writeOffset(const ToolBox &box, const QWidget *window) const;
    void placeAt(const ToolBox &box, QWidget *window, const QPointF &offset) const;

    QString m_pointKey;
    QString m_sizeKey;
    Size m_size;
    mutable QPoint m_placedAt{INT_MIN, INT_MIN};
};

/*
 * Restores and records where an auxiliary window stands relative to the main window, in text
 * settings whose keys belong to the current screen layout. place() and reset() both end in
 * placeAt(), which remembers the resulting position so that storeOffset() can tell its own move
 * from a later one. Placing and measuring must use the same main window and left width, or a
 * stored offset would not lead back to the same spot.
 */
#include "controls/WindowPlaceKeeper.h"

#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "ui/GeometryText.h"
#include "ui/WindowPlacement.h"

#include <QWidget>

WindowPlaceKeeper::WindowPlaceKeeper(QString pointKey, QString sizeKey, Size size)
    : m_pointKey(std::move(pointKey))
    , m_sizeKey(std::move(sizeKey))
    , m_size(size)
{
}

QString WindowPlaceKeeper::pointKey() const
{
    return MacBox::placeKey(m_pointKey);
}

QString WindowPlaceKeeper::sizeKey() const
{
    return m_sizeKey.isEmpty() ? QString() : MacBox::placeKey(m_sizeKey);
}

QWidget *WindowPlaceKeeper::mainWindow(const ToolBox &box)
{
    if (KitHostView *host = box.kitView())
        return host->window();
    return box.nsWindow();
}

void WindowPlaceKeeper::place(const ToolBox &box, QWidget *window, const QPointF &defaultOffset) const
{
    if (!window)
        return;
    if (m_size != Size::Ignored) {
        const QSize stored = GeometryText::sizeFromString(Defaults::string(sizeKey())).toSize();
        // Both sides must be positive even for HeightOnly, which then takes just the height: a
        // stored 300 by 500 makes a 400 wide window 400 by 500.
        if (stored.width() > 0 && stored.height() > 0)
            window->resize(m_size == Size::Whole ? stored.width() : window->width(), stored.height());
    }
    const QString point = Defaults::string(pointKey());
    placeAt(box, window, point.isEmpty() ? defaultOffset : GeometryText::pointFromString(point));
}

void WindowPlaceKeeper::placeAt(const ToolBox &box, QWidget *window, const QPointF &offset) const
{
    WindowPlacement::placeAtOffset(window, mainWindow(box), box.leftWidth(), offset);
    // Read back from the window, so that storeOffset() compares with the position it really got.
    m_placedAt = window->pos();
}

QPointF WindowPlaceKeeper::offsetOf(const ToolBox &box, const QWidget *window)
{
    return WindowPlacement::offsetOf(window, mainWindow(box), box.leftWidth());
}

void WindowPlaceKeeper::storeOffset(const ToolBox &box, const QWidget *window) const
{
    // A clamped position is not stored either, so the earlier offset survives.
    if (window && window->pos() != m_placedAt && !WindowPlacement::standsClamped(window))
        writeOffset(box, window);
}

void WindowPlaceKeeper::writeOffset(const ToolBox &box, const QWidget *window) const
{
    Defaults::setString(pointKey(), GeometryText::stringFromPoint(offsetOf(box, window)));
}

void WindowPlaceKeeper::storeSize(const QWidget *window) const
{
    if (window && m_size != Size::Ignored)
        Defaults::setString(sizeKey(), GeometryText::stringFromSize(QSizeF(window->size())));
}

void WindowPlaceKeeper::reset(const ToolBox &box, QWidget *window) const
{
    if (!window)
        return;
    const QString point = Defaults::string(pointKey());
    if (point.isEmpty()) {
        // Written directly, because the checks in storeOffset() could skip it and leave this
        // layout without an offset.
        writeOffset(box, window);
        return;
    }
    placeAt(box, window, GeometryText::pointFromString(point));
}

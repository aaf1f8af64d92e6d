#pragma once

#include <QRectF>

// Insets of a rectangle's four edges, in points.
struct KitEdgeInsets
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    QRectF inset(const QRectF &rect) const
    {
        return QRectF(rect.x() + left, rect.y() + top, rect.width() - left - right,
                      rect.height() - top - bottom);
    }
    bool operator==(const KitEdgeInsets &) const = default;
};

#pragma once

#include <QPointF>

class KitView;

// One mouse interaction as the touch-style views receive it.
class KitTouch
{
public:
    KitTouch() = default;
    KitTouch(QPointF globalPosition, int clickCount)
        : m_global(globalPosition), m_clicks(clickCount)
    {
    }

    QPointF globalPosition() const { return m_global; }
    int tapCount() const { return m_clicks; }
    // The location in the view's own coordinates (its bounds, so content
    // coordinates for a scrolled view).
    QPointF locationInView(const KitView *view) const;

private:
    QPointF m_global;
    int m_clicks = 1;
};

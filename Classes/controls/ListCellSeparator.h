#pragma once

#include "kit/KitView.h"

// The line at the foot of a list cell: style 0 none, 1 full width, 2
// indented 15 points (the cell places it). Hidden while the style is 0.
class ListCellSeparator : public KitView
{
    Q_OBJECT
public:
    explicit ListCellSeparator(const QRectF &frame = QRectF());

    qint64 style() const { return m_style; }
    const KitColor &color() const { return m_color; }
    void setSeparatorStyle(qint64 style, const KitColor &color);

protected:
    void drawRect(QPainter &painter, const QRectF &rect) override;

private:
    qint64 m_style = 0;
    KitColor m_color;
};

/*
 * Draws a line one point high along the top of its own rectangle, for a non-zero style with a
 * colour; the view starts hidden and takes no user interaction.
 */
#include "controls/ListCellSeparator.h"

ListCellSeparator::ListCellSeparator(const QRectF &frame)
    : KitView(frame)
{
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ListCellSeparator::setSeparatorStyle(qint64 style, const KitColor &color)
{
    if (style != m_style || !color.sameAs(m_color)) {
        m_style = style;
        m_color = color;
        update();
    }
    setHidden(m_style == 0);
}

void ListCellSeparator::drawRect(QPainter &painter, const QRectF &rect)
{
    if (m_style != 0 && !m_color.isNull())
        m_color.fillRect(painter, QRectF(rect.left(), rect.top(), rect.width(), 1));
}

/*
 * Paints one of two borders from the widget's current size, chosen by a flag whose setter asks for
 * the repaint.
 */
#include "controls/SCPhotoFrameView.h"

#include <QPainter>

SCPhotoFrameView::SCPhotoFrameView(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SCPhotoFrameView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SCPhotoFrameView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (m_selected) {
        const QColor blue = QColor::fromRgbF(0, 0.5f, 1, 1);
        painter.fillRect(0, 0, w, 3, blue);
        painter.fillRect(0, 0, 3, h, blue);
        painter.fillRect(0, h - 3, w, 3, blue);
        painter.fillRect(w - 3, 0, 3, h, blue);
        return;
    }
    // Drawn top-down: the darker line is the top edge.
    const QColor dark = QColor::fromRgbF(0.5568f, 0.5568f, 0.5568f, 1);
    const QColor light = QColor::fromRgbF(0.7451f, 0.7451f, 0.7451f, 1);
    // At 100 by 80 the top line is row 2, columns 2 to 97; the sides fill rows 3 to 76 and the
    // bottom line is row 76.
    painter.fillRect(2, 2, w - 4, 1, dark);
    painter.fillRect(2, 3, 1, h - 6, light);
    painter.fillRect(2, h - 4, w - 4, 1, light);
    painter.fillRect(w - 3, 3, 1, h - 6, light);
}

/*
 * Paints a two-state switch from its state, tint and background image; the setters store a value
 * and request a repaint.
 */
#include "kit/KitSwitch.h"

#include <QPainter>
#include <QPainterPath>

KitSwitch::KitSwitch(const QRectF &frame)
    : KitControl(frame), m_onTint(KitColor::fromComponents(0.2039, 0.7804, 0.349, 1))
{
}

void KitSwitch::setOn(bool on, bool)
{
    if (on == m_on)
        return;
    m_on = on;
    update();
}

void KitSwitch::setOnTintColor(const KitColor &color)
{
    m_onTint = color;
    update();
}

void KitSwitch::drawRect(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage background = currentBackgroundImage();
    const double radius = rect.height() / 2;
    // The image replaces the track only while the switch is off; when on, the tinted track is
    // drawn.
    if (!m_on && !background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, background);
    } else {
        QPainterPath track;
        track.addRoundedRect(rect, radius, radius);
        const QBrush fill = m_on ? m_onTint.brushForPainter(painter)
                                 : QBrush(QColor(120, 120, 128, isHighlighted() ? 80 : 50));
        painter.fillPath(track, fill);
    }
    // The gap grows with the height but never drops below 1.5. A height of 30 gives a gap of 2.1
    // and a 25.8 knob; a height of 20 would give 1.4, so 1.5 applies and the knob is 17.
    const double inset = std::max(1.5, rect.height() * 0.07);
    const double knob = rect.height() - 2 * inset;
    const double x = m_on ? rect.right() - inset - knob : rect.left() + inset;
    QPainterPath knobPath;
    knobPath.addEllipse(QRectF(x, rect.top() + inset, knob, knob));
    painter.fillPath(knobPath, QColor(0, 0, 0, 40));
    painter.fillPath(knobPath.translated(0, -0.5), isEnabled() ? QColor(Qt::white) : QColor(235, 235, 235));
    painter.restore();
}

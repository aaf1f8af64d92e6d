/*
 * Draws a ring of spokes whose opacities move on by one spoke at each tick of a timer. The tick
 * only advances a counter and asks for a repaint; drawRect() turns the counter into opacities.
 * Whether the wheel is running is read from the timer itself, so there is no separate flag to keep
 * in step.
 */
#include "kit/KitActivityIndicator.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
constexpr int Spokes = 12;
}

KitActivityIndicator::KitActivityIndicator(const QRectF &frame, int style)
    : KitView(frame), m_color(QColor(Qt::gray)), m_style(style)
{
    m_timer = new QTimer(this);
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Spokes;
        update();
    });
    setHidden(true);
}

void KitActivityIndicator::setStyle(int style)
{
    m_style = style;
    update();
}

void KitActivityIndicator::setColor(const KitColor &color)
{
    m_color = color;
    update();
}

void KitActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // A running wheel stays visible; the new choice then takes effect when it stops.
    if (!isAnimating())
        setHidden(hides);
}

void KitActivityIndicator::startAnimating()
{
    setHidden(false);
    m_timer->start();
}

void KitActivityIndicator::stopAnimating()
{
    m_timer->stop();
    if (m_hidesWhenStopped)
        setHidden(true);
}

bool KitActivityIndicator::isAnimating() const
{
    return m_timer->isActive();
}

void KitActivityIndicator::drawRect(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(rect.width(), rect.height());
    const QPointF centre = rect.center();
    const QColor base = m_color.isNull() ? QColor(Qt::gray) : m_color.toQColor();
    for (int i = 0; i < Spokes; ++i) {
        QColor c = base;
        // Adding Spokes keeps the remainder from going negative. At step 3, spoke 3 is the
        // faintest with 0.25 and spoke 2 the strongest with 0.25 + 0.75 * 11 / 12 = 0.9375, each
        // times the colour's own alpha.
        c.setAlphaF(float(base.alphaF() * (0.25 + 0.75 * ((i + Spokes - m_step) % Spokes) / double(Spokes))));
        painter.save();
        painter.translate(centre);
        painter.rotate(i * 360.0 / Spokes);
        painter.setPen(QPen(c, side / 10, Qt::SolidLine, Qt::RoundCap));
        // With a side of 20 the line runs from 5 to 9 above the centre, and the round cap of the
        // pen, 2 wide, reaches the edge at 10.
        painter.drawLine(QPointF(0, -side / 4), QPointF(0, -side / 2 + side / 20));
        painter.restore();
    }
    painter.restore();
}

/*
 * Paints a gradient bar with optional lines along its top, sides and foot and one freely placed
 * line. The setters store their value and ask for a repaint; paintEvent() then decides on dark or
 * light anew and passes the result to drawBar(). That method flips the painter, so its geometry
 * counts from the foot, and paints in layers, so later lines cover earlier ones.
 */
#include "controls/SCGradiantView.h"

#include "foundation/Defaults.h"
#include "kit/KitAppearance.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
QColor white(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level), 1);
}

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b), 1);
}

// A gradient from the start colour at the rectangle's foot to the end colour
// at its top (bottom-up coordinates).
void fillUpwards(QPainter &painter, const QRectF &rect, const QColor &start, const QColor &end)
{
    // Under the flipped painter rect.top(), the smaller y, lies at the foot, which is why the
    // start colour sits at position 0. With an unflipped painter the gradient would run the other
    // way.
    QLinearGradient gradient(rect.left(), rect.top(), rect.left(), rect.bottom());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(rect, gradient);
}
} // namespace

SCGradiantView::SCGradiantView(QWidget *parent)
    : QWidget(parent)
{
    // Qt does not erase the widget before painting; drawBar() covers the surface itself unless
    // clearBackground is set.
    setAttribute(Qt::WA_NoSystemBackground);
}

void SCGradiantView::setClearBackground(bool clear)
{
    m_clearBackground = clear;
    update();
}

void SCGradiantView::setTopLine(bool line)
{
    m_topLine = line;
    update();
}

void SCGradiantView::setNoFrame(bool noFrame)
{
    m_noFrame = noFrame;
    update();
}

void SCGradiantView::setLineRect(const QRectF &rect)
{
    m_lineRect = rect;
    update();
}

bool SCGradiantView::barIsDark()
{
    const qint64 choice = Defaults::integer(QStringLiteral("UiAppearance"));
    // Any value other than 0 and 2, such as 1, gives the light look whatever the desktop uses.
    return choice == 2 || (choice == 0 && KitAppearance::systemIsDark());
}

void SCGradiantView::drawBar(QPainter &painter, const QSizeF &size, bool dark) const
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    // Bottom-up: y grows from the bar's foot.
    painter.translate(0, h);
    // With h = 22 a point at y lands on 22 - y, so the strip from 21 to 22 becomes the widget's
    // top row. The save and restore around the drawing keep this flip from the caller's painter.
    painter.scale(1, -1);

    if (!m_clearBackground) {
        if (dark)
            fillUpwards(painter, QRectF(0, 0, w, h), rgb(0.2941, 0.2941, 0.298), rgb(0.2392, 0.2392, 0.2431));
        else
            fillUpwards(painter, QRectF(0, 0, w, h), white(0.75), white(0.9));
    }
    if (m_topLine)
        painter.fillRect(QRectF(0, h - 1, w, 1), dark ? rgb(0.3941, 0.3941, 0.398) : white(0.69));
    if (!m_noFrame) {
        // Two strips one unit wide, at the left edge and at the right edge.
        for (double x : {0.0, w - 1}) {
            if (dark)
                fillUpwards(painter, QRectF(x, 0, 1, h), rgb(0.3941, 0.3941, 0.398), rgb(0.3392, 0.3392, 0.3431));
            else
                fillUpwards(painter, QRectF(x, 0, 1, h), white(0.7), white(0.85));
        }
    }
    // The default rectangle has width 0 and draws nothing. The grey is the same in both looks.
    if (m_lineRect.width() > 0)
        painter.fillRect(m_lineRect, white(0.52));
    // Painted last, so the foot line runs unbroken over the lower ends of the side lines.
    if (!m_noFrame)
        painter.fillRect(QRectF(0, 0, w, 1), dark ? rgb(0.3392, 0.3392, 0.3431) : white(0.69));
    painter.restore();
}

void SCGradiantView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawBar(painter, QSizeF(size()), barIsDark());
}

/*
 * Lays text out into lines and paints them, keeping the result until the text, font, line settings
 * or size change. Painting and the queries about displayed lines and scale share that cached
 * layout, which is built on first demand, so they agree. Measuring uses the same layout routine
 * with a box given by the caller, but doesn't touch the cache or shrink the font.
 */
#include "kit/KitLabel.h"

#include "kit/KitFont.h"

#include "foundation/ShownText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {
// Used as the line width when the box sets none, so that only explicit line breaks end a line.
constexpr double Unlimited = 1.0e7;

Qt::TextElideMode elideMode(KitLabel::LineBreakMode mode)
{
    switch (mode) {
    case KitLabel::TruncateHead:
        return Qt::ElideLeft;
    case KitLabel::TruncateMiddle:
        return Qt::ElideMiddle;
    case KitLabel::TruncateTail:
        return Qt::ElideRight;
    default:
        return Qt::ElideNone;
    }
}
} // namespace

KitLabel::KitLabel(const QRectF &frame)
    : KitView(frame), m_font(KitFont::systemFont(17)), m_textColor(QColor(Qt::black))
{
}

void KitLabel::setText(const QString &text)
{
    // Only what can be shown is kept: laying out a huge text (a note of
    // megabytes) would hold the window.
    const QString shown = ShownText::cut(text);
    // QString treats null and empty as equal, so nullness is compared separately to let text()
    // return the kind that was set.
    if (shown == m_text && shown.isNull() == m_text.isNull())
        return;
    m_text = shown;
    invalidate();
}

void KitLabel::setFont(const QFont &font)
{
    m_font = font;
    invalidate();
}

void KitLabel::setTextColor(const KitColor &color)
{
    m_textColor = color;
    update();
}

void KitLabel::setHighlightedTextColor(const KitColor &color)
{
    m_highlightedTextColor = color;
    update();
}

void KitLabel::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void KitLabel::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void KitLabel::setNumberOfLines(int lines)
{
    // Negative counts become 0, which leaves the box height as the only limit.
    m_lines = std::max(0, lines);
    invalidate();
}

void KitLabel::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreak = mode;
    invalidate();
}

void KitLabel::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjusts = adjusts;
    invalidate();
}

void KitLabel::setMinimumScaleFactor(double scale)
{
    m_minimumScale = std::clamp(scale, 0.0, 1.0);
    invalidate();
}

// For changes that alter line breaks or widths. Colour, highlight and alignment setters call
// update() alone, because those are applied while painting.
void KitLabel::invalidate()
{
    m_layoutValid = false;
    update();
}

void KitLabel::resizeEvent(QResizeEvent *event)
{
    KitView::resizeEvent(event);
    // Both the wrapping width and the number of lines that fit depend on the frame, so the old
    // layout can't be reused.
    m_layoutValid = false;
}

// Breaks the text into at most the allowed number of lines, all measured at the unscaled font.
// "complete" turns false when text is cut off or wider than the box; currentLayout() uses that to
// decide on shrinking. Empty text gives no lines but still has valid metrics.
KitLabel::Layout KitLabel::layoutText(const QString &source, const QFont &font,
                                      LineBreakMode mode, int numberOfLines, const QSizeF &box)
{
    Layout result;
    const QFontMetricsF metrics(font);
    result.lineHeight = metrics.lineSpacing();
    result.ascent = metrics.ascent();
    if (source.isEmpty())
        return result;

    const double width = box.width() > 0 ? box.width() : Unlimited;
    int allowed = numberOfLines > 0 ? numberOfLines : std::numeric_limits<int>::max();
    if (box.height() > 0) {
        // A height of 40 with a line height of 19 fits 2 lines. The small addend keeps an exact
        // multiple from rounding down a line, and one line is allowed even in a box too low for
        // it.
        const int fit = std::max(1, int(std::floor(box.height() / result.lineHeight + 1e-6)));
        allowed = std::min(allowed, fit);
    }

    QString text = source;
    // QTextLayout breaks at the line separator character, not at a newline. Dropping carriage
    // returns makes a CR LF pair a single break.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1String("\r"), QString());
    const Qt::TextElideMode elide = elideMode(mode);

    // A single unwrapped line shows breaks as spaces, so "a", newline, "b" reads "a b". Clip keeps
    // the whole string and only caps the reported width; the truncating modes shorten the string
    // itself. The wrapping modes go through the layout below even for one line.
    if (allowed == 1 && mode != WordWrap && mode != CharWrap) {
        QString flat = text;
        flat.replace(QChar::LineSeparator, QLatin1Char(' '));
        const double natural = metrics.horizontalAdvance(flat);
        Line line;
        if (natural <= width || elide == Qt::ElideNone) {
            line.text = flat;
            line.width = std::min(natural, width);
            result.complete = natural <= width;
        } else {
            line.text = metrics.elidedText(flat, elide, width);
            line.width = metrics.horizontalAdvance(line.text);
            result.complete = false;
        }
        result.lines.append(line);
        return result;
    }

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode == CharWrap ? QTextOption::WrapAnywhere
                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
        // One line beyond the limit is created on purpose: it proves there is overflow without
        // laying out the remaining text.
        if (int(lines.size()) > allowed)
            break;
    }
    layout.endLayout();

    const bool overflow = int(lines.size()) > allowed;
    const int count = std::min(int(lines.size()), allowed);
    for (int i = 0; i < count; ++i) {
        const QTextLine &tl = lines.at(i);
        Line line;
        line.text = text.mid(tl.textStart(), tl.textLength());
        // The separator belongs to the line it ends and must not be drawn.
        line.text.replace(QChar::LineSeparator, QString());
        line.width = std::min(double(tl.naturalTextWidth()), width);
        if (i == count - 1 && overflow) {
            result.complete = false;
            if (elide != Qt::ElideNone) {
                // Elision gets everything from the start of the last line to the end of the text,
                // so the hidden lines count and not just this line's own characters.
                QString rest = text.mid(tl.textStart());
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
                line.text = metrics.elidedText(rest, elide, width);
                line.width = std::min(metrics.horizontalAdvance(line.text), width);
            }
        }
        // A single character can be wider than a narrow box even after wrapping. Half a point is
        // tolerated as rounding.
        if (tl.naturalTextWidth() > width + 0.5)
            result.complete = false;
        result.lines.append(line);
    }
    return result;
}

QSizeF KitLabel::textSize(const QString &text, const QFont &font, LineBreakMode mode,
                          int numberOfLines, const QSizeF &box)
{
    // Measured as a label would show it.
    const Layout layout = layoutText(ShownText::cut(text), font, mode, numberOfLines, box);
    double width = 0;
    for (const Line &line : layout.lines)
        width = std::max(width, line.width);
    // Rounded up, so 40.2 is reported as 41 and a label given this size has room for its text.
    return QSizeF(std::ceil(width), std::ceil(layout.lines.size() * layout.lineHeight));
}

// Measured at the full font size; the permitted shrinking is not taken into account.
QSizeF KitLabel::textSizeWithin(const QSizeF &box) const
{
    return textSize(m_text, m_font, m_lineBreak, m_lines, box);
}

QSizeF KitLabel::sizeThatFits(const QSizeF &size) const
{
    return textSizeWithin(size);
}

const KitLabel::Layout &KitLabel::currentLayout() const
{
    if (m_layoutValid)
        return m_layout;
    const QSizeF box = frame().size();
    m_layout = layoutText(m_text, m_font, m_lineBreak, m_lines, box);
    // Shrinking needs a minimum strictly between 0 and 1, so with the default minimum of 0 it
    // stays off even when adjusting is enabled.
    if (m_adjusts && m_minimumScale > 0 && m_minimumScale < 1 && !m_layout.complete
        && box.width() > 0) {
        // Shrink in small steps until everything fits or the minimum is
        // reached; the font is drawn scaled, so fractional sizes work.
        for (double scale = 0.95;; scale -= 0.05) {
            // With a minimum of 0.88 the scales tried are 0.95, 0.90 and 0.88. Clamping to the
            // minimum guarantees that the loop ends.
            const double s = std::max(scale, m_minimumScale);
            // The box is enlarged instead of the font being reduced: at scale 0.5 a 100 point
            // width is laid out as 200, then painted at half size.
            Layout candidate = layoutText(m_text, m_font, m_lineBreak, m_lines,
                                          QSizeF(box.width() / s, box.height() / s));
            candidate.scale = s;
            m_layout = candidate;
            if (candidate.complete || s <= m_minimumScale)
                break;
        }
    }
    m_layoutValid = true;
    return m_layout;
}

double KitLabel::fontScaleInBounds() const
{
    return currentLayout().scale;
}

QStringList KitLabel::displayedLines() const
{
    QStringList lines;
    for (const Line &line : currentLayout().lines)
        lines.append(line.text);
    return lines;
}

void KitLabel::drawRect(QPainter &painter, const QRectF &rect)
{
    const Layout &layout = currentLayout();
    if (layout.lines.isEmpty())
        return;
    const KitColor &color = m_highlighted && !m_highlightedTextColor.isNull()
                                ? m_highlightedTextColor
                                : m_textColor;
    if (color.isNull())
        return;
    const double s = layout.scale;
    const double blockHeight = layout.lines.size() * layout.lineHeight * s;
    // Negative when the block is taller than the rectangle; the text then sticks out equally above
    // and below.
    const double top = (rect.height() - blockHeight) / 2;

    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(QPen(color.brushForPainter(painter), 1));
    painter.translate(rect.left(), rect.top() + top);
    painter.scale(s, s);
    // The painter is scaled from here on, so the width is converted to the layout's unscaled units
    // before aligning.
    const double width = rect.width() / s;
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const Line &line = layout.lines.at(i);
        double x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width - line.width) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width - line.width;
        // drawText() takes the baseline position, hence the ascent added to the line's top.
        painter.drawText(QPointF(x, i * layout.lineHeight + layout.ascent), line.text);
    }
    painter.restore();
}

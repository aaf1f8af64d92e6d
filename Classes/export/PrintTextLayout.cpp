/*
 * Breaks text into lines of a given width, measured in points. lineCount() lays out one paragraph
 * and counts its lines, and textHeight() adds up the paragraph heights from it. lines() goes
 * through the same layout but keeps the text, top and glyphs. Both share the device, the wrapping
 * rule and the one line given to an empty paragraph; if they differed, measured heights would not
 * match what is drawn.
 */
#include "export/PrintTextLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

namespace {

// A device of 72 dots per inch, so that every measure is in points.
QPaintDevice *pointDevice()
{
    // One image per thread, set up on the thread's first call, so layouts on different threads do
    // not share a paint device.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

PrintTextLayout::PrintTextLayout(const QFont &font, double width)
    : m_font(font), m_width(width), m_lineSpacing(QFontMetricsF(font, pointDevice()).lineSpacing())
{
}

int PrintTextLayout::lineCount(const QString &paragraph) const
{
    if (paragraph.isEmpty())
        return 1;
    QTextLayout layout(paragraph, m_font, pointDevice());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_width);
        ++count;
    }
    layout.endLayout();
    return std::max(1, count);
}

double PrintTextLayout::textHeight(const QString &text) const
{
    double height = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        height += paragraphHeight(paragraph);
    return height;
}

QList<PrintTextLayout::Line> PrintTextLayout::lines(const QString &text) const
{
    QList<Line> out;
    double top = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            out.append(Line{QString(), top, {}});
            top += m_lineSpacing;
            continue;
        }
        QTextLayout layout(paragraph, m_font, pointDevice());
        layout.setTextOption(wrapping());
        layout.beginLayout();
        QList<QTextLine> made;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_width);
            // With the line at the origin its glyphs are relative to its own top left; the height
            // on the page is carried separately in top.
            line.setPosition(QPointF(0, 0));
            made.append(line);
        }
        layout.endLayout();
        for (const QTextLine &line : made) {
            Line entry{paragraph.mid(line.textStart(), line.textLength()), top, {}};
            entry.glyphs = layout.glyphRuns(line.textStart(), line.textLength());
            out.append(entry);
            top += m_lineSpacing;
        }
    }
    return out;
}

// The text grows by one character until it wraps: if the fourth makes a second line, the result is
// 3.
int PrintTextLayout::charactersPerLine(QChar c, int maxSteps) const
{
    QString text;
    for (int n = 1; n <= maxSteps; ++n) {
        text.append(c);
        if (lineCount(text) > 1)
            return n - 1;
    }
    return maxSteps;
}

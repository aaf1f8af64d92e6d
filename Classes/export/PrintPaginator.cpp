#include "export/PrintPaginator.h"

#include "export/PrintComposition.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

PrintPaginator::PrintPaginator(const QFont &font, qint64 columns, const QString &left, const QString &right)
    : m_font(font)
{
    const double width = PrintComposition::columnWidth(columns);
    const PrintTextLayout layout(font, width);
    m_lineSpacing = layout.lineSpacing();
    m_columns.append(Laid{0, width, layout.lines(left)});
    if (columns == 2)
        m_columns.append(Laid{width, width, layout.lines(right)});
}

QList<double> PrintPaginator::pageTops(double pageHeight) const
{
    double end = 0;
    for (const Laid &column : m_columns) {
        if (!column.lines.isEmpty())
            end = std::max(end, column.lines.last().top + m_lineSpacing);
    }
    QList<double> tops{0};
    // Each page ends before the first line, in any column, that would cross
    // its foot; a line taller than a whole page is let through rather than
    // never printed.
    while (tops.last() + pageHeight < end) {
        const double top = tops.last();
        double next = top + pageHeight;
        for (const Laid &column : m_columns) {
            for (const PrintTextLayout::Line &line : column.lines) {
                if (line.top >= top && line.top + m_lineSpacing > top + pageHeight) {
                    next = std::min(next, line.top);
                    break;
                }
            }
        }
        if (next <= top)
            next = top + pageHeight;
        tops.append(next);
    }
    return tops;
}

void PrintPaginator::drawPage(QPainter &painter, double top, double bottom, double scale) const
{
    for (const Laid &column : m_columns) {
        painter.save();
        painter.scale(scale, scale);
        // Wide lines are cut at the column's edge.
        painter.setClipRect(QRectF(column.x, 0, column.width, bottom - top));
        for (const PrintTextLayout::Line &line : column.lines) {
            if (line.top < top || line.top >= bottom)
                continue;
            for (const QGlyphRun &run : line.glyphs)
                painter.drawGlyphRun(QPointF(column.x, line.top - top), run);
        }
        painter.restore();
    }
}

QString PrintPaginator::firstTextOfPage(double top, double bottom) const
{
    const PrintTextLayout::Line *first = nullptr;
    for (const Laid &column : m_columns) {
        for (const PrintTextLayout::Line &line : column.lines) {
            if (line.top >= top && line.top < bottom && !line.text.trimmed().isEmpty()) {
                if (!first || line.top < first->top)
                    first = &line;
                break;
            }
        }
    }
    return first ? first->text : QString();
}

QPageLayout PrintPaginator::withPrintMargins(QPageLayout paper)
{
    // As on the device: margins below the paper's minimum are refused there
    // too, and the paper keeps the margins it had.
    paper.setUnits(QPageLayout::Point);
    paper.setMargins(QMarginsF(margin, margin, margin, margin));
    return paper;
}

bool PrintPaginator::print(QPagedPaintDevice *device) const
{
    device->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
    const QRectF paintRect = device->pageLayout().paintRect(QPageLayout::Point);
    const double pageHeight = paintRect.height();
    const QList<double> tops = pageTops(pageHeight);

    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setPen(Qt::black);
    // The painter's origin is the paint rectangle's corner; one point is this
    // many device units.
    const double scale = device->logicalDpiX() / 72.0;
    for (qsizetype page = 0; page < tops.size(); ++page) {
        if (page > 0)
            device->newPage();
        const double top = tops.at(page);
        const double bottom = page + 1 < tops.size() ? tops.at(page + 1) : top + pageHeight;
        drawPage(painter, top, bottom, scale);
    }
    return painter.end();
}

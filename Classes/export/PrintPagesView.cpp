/*
 * Draws the printed pages as a vertical stack of paper sheets at a chosen scale. setContent()
 * measures in points and computes the page tops; setScale() changes only the pixel size, so it
 * needs no new pagination. A change through either ends in relayout(), which fits the widget to
 * the stack and asks for a repaint. Painting and firstLines() use the same page tops, so both work
 * on the same stretch of text for a page.
 */
#include "export/PrintPagesView.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

PrintPagesView::PrintPagesView(QWidget *parent)
    : QWidget(parent)
{
}

PrintPagesView::~PrintPagesView() = default;

void PrintPagesView::setContent(const QFont &font, qint64 columns, const QString &left, const QString &right,
                                const QPageLayout &paper)
{
    m_font = font;
    m_columns = columns;
    m_left = left;
    m_right = right;
    const QPageLayout layout = PrintPaginator::withPrintMargins(paper);
    m_paper = layout.fullRect(QPageLayout::Point);
    m_print = layout.paintRect(QPageLayout::Point);
    m_paginator = std::make_unique<PrintPaginator>(font, columns, left, columns == 2 ? right : QString());
    m_tops = m_paginator->pageTops(m_print.height());
    relayout();
}

void PrintPagesView::setScale(double scale)
{
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    relayout();
}

QStringList PrintPagesView::firstLines() const
{
    QStringList lines;
    for (qsizetype page = 0; page < m_tops.size(); ++page) {
        const double top = m_tops.at(page);
        // A page ends where the next begins, and the last one is given the full print height: tops
        // of 0 and 690 with a height of 700 give 0 to 690 and 690 to 1390.
        const double bottom = page + 1 < m_tops.size() ? m_tops.at(page + 1) : top + m_print.height();
        lines.append(m_paginator ? m_paginator->firstTextOfPage(top, bottom) : QString());
    }
    return lines;
}

QRect PrintPagesView::sheetRect(qsizetype page) const
{
    const int width = int(std::lround(m_paper.width() * m_scale));
    const int height = int(std::lround(m_paper.height() * m_scale));
    // Each sheet is followed by room for its page number and a gap, so a sheet 421 pixels high
    // puts the next one 421 + numberHeight + gap lower.
    return QRect(gap, gap + int(page) * (height + gap + numberHeight), width, height);
}

void PrintPagesView::relayout()
{
    const qsizetype pages = std::max<qsizetype>(1, m_tops.size());
    const QRect last = sheetRect(pages - 1);
    // QRect's right() and bottom() are one less than the true edge, hence the added ones. With no
    // pages yet, the size is worked out for one sheet.
    resize(last.right() + 1 + gap, last.bottom() + 1 + numberHeight + gap);
    update();
}

void PrintPagesView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const QColor marginGuide(170, 190, 215);
    for (qsizetype page = 0; page < m_tops.size(); ++page) {
        const QRect sheet = sheetRect(page);
        // The tested area is larger than the sheet, since the shadow and the page number lie
        // partly or wholly outside it.
        if (!event->rect().intersects(sheet.adjusted(0, 0, 4, 4 + numberHeight)))
            continue;
        // Paper is white in either appearance: it is what comes out.
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(sheet, Qt::white);
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));

        const QRectF print(sheet.x() + (m_print.x() - m_paper.x()) * m_scale,
                           sheet.y() + (m_print.y() - m_paper.y()) * m_scale, m_print.width() * m_scale,
                           m_print.height() * m_scale);
        painter.setPen(QPen(marginGuide, 1, Qt::DashLine));
        painter.drawRect(print);

        const double top = m_tops.at(page);
        const double bottom = page + 1 < m_tops.size() ? m_tops.at(page + 1) : top + m_print.height();
        // The saved state keeps the shift to the print area and the antialiasing from reaching the
        // page number and the next sheet.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.translate(print.topLeft());
        painter.setPen(Qt::black);
        m_paginator->drawPage(painter, top, bottom, m_scale);
        painter.restore();

        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(sheet.x(), sheet.bottom() + 3, sheet.width(), numberHeight), Qt::AlignCenter,
                         QStringLiteral("%1 / %2").arg(page + 1).arg(m_tops.size()));
    }
}

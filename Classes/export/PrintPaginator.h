#pragma once

#include "export/PrintTextLayout.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Lays out the composed columns for paper and prints them: the columns side
// by side on a width of 528 points inside 20-point margins, broken into
// pages together and only between lines, so no line is ever cut across two
// pages and the columns stay level from page to page. A line wider than its
// column is clipped, never scaled.
class PrintPaginator
{
public:
    static constexpr double margin = 20;

    // right is ignored with one column.
    PrintPaginator(const QFont &font, qint64 columns, const QString &left, const QString &right);

    // Where each page begins, as the top of the text that page shows, for
    // pages of this content height (points).
    QList<double> pageTops(double pageHeight) const;

    // Prints on the device (a printer or PDF writer), whose margins are set
    // to 20 points here. Returns false when nothing could be drawn.
    bool print(QPagedPaintDevice *device) const;

    // The paper's layout with the print margins, as print() uses it.
    static QPageLayout withPrintMargins(QPageLayout paper);
    // The text of one page from its top to its bottom (both in points, from
    // pageTops()), drawn with its corner at the painter's origin and scale
    // device units per point. The painter's pen draws the text.
    void drawPage(QPainter &painter, double top, double bottom, double scale) const;
    // The topmost non-empty line a page shows (the left column's at a tie).
    QString firstTextOfPage(double top, double bottom) const;

private:
    struct Laid
    {
        double x = 0;
        double width = 0;
        QList<PrintTextLayout::Line> lines;
    };

    QFont m_font;
    double m_lineSpacing = 0;
    QList<Laid> m_columns;
};

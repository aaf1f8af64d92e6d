#pragma once

#include "export/PrintTextLayout.h"

#include <QFont>
#include <QList>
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

private:
    struct Laid
    {
        double x = 0;
        double width = 0;
        QList<PrintTextLayout::Line> lines;
    };
    void drawPage(QPainter &painter, double top, double bottom, double scale) const;

    QFont m_font;
    double m_lineSpacing = 0;
    QList<Laid> m_columns;
};

/*
 * Counts and draws PDF pages through a QPdfDocument local to each call, so no state passes between
 * calls.
 */
#include "web/PdfPages.h"

#include <QPdfDocument>
#include <QtMath>

std::optional<int> PdfPages::pageCount(const QString &path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return std::nullopt;
    return document.pageCount();
}

QImage PdfPages::renderPage(const QString &path, int index, qint64 maxPixels)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || index < 0 || index >= document.pageCount())
        return QImage();
    QSizeF size = document.pagePointSize(index) * 2;
    if (size.isEmpty())
        return QImage();
    // Scaling both sides by the square root shrinks the area by the full ratio: 2000 x 2000 with
    // maxPixels 1,000,000 gives 0.5, hence 1000 x 1000.
    const double pixels = size.width() * size.height();
    if (pixels > double(maxPixels))
        size *= qSqrt(double(maxPixels) / pixels);
    return document.render(index, size.toSize());
}

#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The pages of a PDF file as images. Any thread: each call opens the file
// on its own.
class PdfPages
{
public:
    // The number of pages; none when the file is no readable PDF.
    static std::optional<int> pageCount(const QString &path);
    // Page index (from 0) rendered at twice its size in points, at most
    // maxPixels in all; a null image when it cannot be rendered.
    static QImage renderPage(const QString &path, int index, qint64 maxPixels);
};

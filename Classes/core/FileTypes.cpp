/*
 * Answers questions about files from their names and from the file system, and redraws images at a
 * new size. The name lookups rest on tables built once, at their first use, and only read
 * afterwards; the MIME lookup takes its key from extensionFromFile(), while the bitmap lookup
 * expects the caller to bring one. The two image functions share a pattern: unusable or needless
 * requests give the input back as it is, everything else is painted onto a new transparent canvas.
 * Nothing is kept between calls but the tables.
 */
#include "core/FileTypes.h"

#include "core/DateUtils.h"
#include "core/TextUtils.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>

// The lookup is exact and does not change case, so a key from extensionFromFile(), which is
// already in lower case, fits the table.
qint64 FileTypes::fileTypeForExtension(const QString &extension)
{
    static const QHash<QString, qint64> types = {
        {QStringLiteral("jpeg"), JPEG}, {QStringLiteral("jfif"), JPEG}, {QStringLiteral("jpg"), JPEG},
        {QStringLiteral("jp2"), JPEG2000}, {QStringLiteral("gif"), GIF},   {QStringLiteral("bmp"), BMP},
        {QStringLiteral("tiff"), TIFF},    {QStringLiteral("tif"), TIFF},
    };
    return types.value(extension, PNG);
}

QStringList FileTypes::infoForFile(const QString &path)
{
    const QFileInfo info(path);
    // The four places are filled with their fallbacks first, so callers can index all of them
    // whatever is found.
    QStringList result = {QStringLiteral("0"), QString(), QString(), QString()};
    if (!info.exists())
        return result;
    // A folder exists but is no regular file: it keeps "0" and an empty size text, yet still gets
    // its dates below.
    if (info.isFile()) {
        result[0] = QString::number(info.size());
        result[1] = bytesToString(info.size());
    }
    QDateTime date = info.lastModified();
    if (!date.isValid())
        date = info.birthTime();
    if (date.isValid()) {
        result[2] = DateUtils::stringFromDate(date, 0);
        result[3] = DateUtils::stringFromDate(date, 11);
    }
    return result;
}

// Fractions are cut off, not rounded, by the conversion to an integer, which commaForInt() then
// gets with the number of decimal places.
QString FileTypes::bytesToString(qint64 bytes)
{
    // Dividing by 10.24 gives hundredths of a kilobyte: 512 bytes become 50, shown as 0.50, and
    // 1023 bytes become 99, so this branch never shows a full kilobyte.
    if (bytes <= 1023)
        return TextUtils::commaForInt(qint64(double(bytes) / 10.24), 2) + QStringLiteral(" KB");
    if (bytes <= 1048575)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    // Whole kilobytes divided by 102.4 are tenths of a megabyte: 1572864 bytes are 1536 KB, which
    // gives 15 and so 1.5 MB.
    const qint64 kilobytes = bytes / 1024;
    return TextUtils::commaForInt(qint64(double(kilobytes) / 102.4), 1) + QStringLiteral(" MB");
}

QString FileTypes::extensionFromFile(const QString &fileName)
{
    // Only the last dot counts: "a.tar.gz" gives "gz".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return fileName.mid(dot + 1).toLower();
}

QString FileTypes::mimeTypeForFile(const QString &fileName)
{
    // The lambda runs once, under the language's guard for static locals, so concurrent first
    // calls are no problem. Keys must be in lower case, as extensionFromFile() delivers them; an
    // entry with capitals would never be found.
    static const QHash<QString, QString> types = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char *> extensions, const char *type) {
            for (const char *extension : extensions)
                t.insert(QString::fromLatin1(extension), QString::fromLatin1(type));
        };
        add({"pdf"}, "application/pdf");
        add({"doc", "dot"}, "application/msword");
        add({"docm"}, "application/vnd.ms-word.document.macroEnabled.12");
        add({"docx"}, "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        add({"dotm"}, "application/vnd.ms-word.template.macroEnabled.12");
        add({"dotx"}, "application/vnd.openxmlformats-officedocument.wordprocessingml.template");
        add({"one", "onetoc2", "onetmp", "onepkg"}, "application/msonenote");
        add({"pot", "pps", "ppt"}, "application/vnd.ms-powerpoint");
        add({"potm"}, "application/vnd.ms-powerpoint.template.macroEnabled.12");
        add({"potx"}, "application/vnd.openxmlformats-officedocument.presentationml.template");
        add({"ppam"}, "application/vnd.ms-powerpoint.addin.macroEnabled.12");
        add({"ppsm"}, "application/vnd.ms-powerpoint.slideshow.macroEnabled.12");
        add({"ppsx"}, "application/vnd.openxmlformats-officedocument.presentationml.slideshow");
        add({"pptm"}, "application/vnd.ms-powerpoint.presentation.macroEnabled.12");
        add({"pptx"}, "application/vnd.openxmlformats-officedocument.presentationml.presentation");
        add({"sldx"}, "application/vnd.openxmlformats-officedocument.presentationml.slide");
        add({"sldm"}, "application/vnd.ms-powerpoint.slide.macroEnabled.12");
        add({"thmx"}, "application/vnd.ms-officetheme");
        add({"xla", "xlc", "xlm", "xls", "xlt"}, "application/vnd.ms-excel");
        add({"xlam"}, "application/vnd.ms-excel.addin.macroEnabled.12");
        add({"xlsb"}, "application/vnd.ms-excel.sheet.binary.macroEnabled.12");
        add({"xlsm"}, "application/vnd.ms-excel.sheet.macroEnabled.12");
        add({"xlsx"}, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        add({"xltm"}, "application/vnd.ms-excel.template.macroEnabled.12");
        add({"xltx"}, "application/vnd.openxmlformats-officedocument.spreadsheetml.template");
        add({"bmp"}, "image/x-bmp");
        add({"jpg", "jpeg"}, "image/jpeg");
        add({"jp2"}, "image/jp2");
        add({"mac", "pntg", "pnt"}, "image/x-macpaint");
        add({"png"}, "image/png");
        add({"qif", "qtif"}, "image/x-quicktime");
        add({"tiff"}, "image/tiff");
        add({"tif"}, "image/tif");
        add({"gif"}, "image/gif");
        add({"pict"}, "image/pict");
        add({"pic", "pct"}, "image/x-pict");
        add({"ico"}, "image/x-icon");
        add({"mov"}, "video/quicktime");
        add({"mp4"}, "video/mp4");
        add({"mp3"}, "audio/x-mp3");
        add({"htm", "html"}, "text/html");
        add({"xhtml"}, "application/xhtml+xml");
        add({"xml"}, "application/xml");
        add({"txt"}, "text/plain");
        add({"rtf"}, "text/rtf");
        add({"csv"}, "text/csv");
        add({"7z"}, "application/x-7z-compressed");
        add({"bin"}, "application/x-macbinary");
        add({"gzip"}, "application/x-gzip");
        add({"rar"}, "application/x-rar-compressed");
        add({"tar"}, "application/tar");
        add({"tgz"}, "application/x-compressed");
        add({"zip", "zipx"}, "application/zip");
        return t;
    }();
    const QString extension = extensionFromFile(fileName);
    if (extension.isNull())
        return QString();
    return types.value(extension);
}

QImage FileTypes::scaleImage(const QImage &image, const QSizeF &toSize, const QString &extension, bool isAspect)
{
    // Besides needless work, this keeps out zero and negative sizes, so the factors below are
    // positive and the divisions have a non-zero divisor. The image returned here keeps its own
    // pixel format, unlike a redrawn one.
    if (image.isNull() || QSizeF(image.size()) == toSize || toSize.width() <= 0 || toSize.height() <= 0)
        return image;
    const double w = image.width();
    const double h = image.height();
    const double rw = toSize.width() / w;
    const double rh = toSize.height() / h;
    // The smaller factor lets both sides fit. For 400 x 200 into 100 x 100 the factors are 0.25
    // and 0.5; 0.25 wins and the picture becomes 100 x 50.
    const double r = qMin(rw, rh);
    const QSizeF scaled(w * r, h * r);

    // Without isAspect the canvas stays at the target size and the spare room is split evenly: the
    // 100 x 50 picture in 100 x 100 starts at y = 25. Equal factors leave no spare room, so the
    // origin stays at 0, 0.
    QSizeF canvas = toSize;
    QPointF origin(0, 0);
    if (isAspect)
        canvas = scaled;
    else if (rw < rh)
        origin.setY((toSize.height() - scaled.height()) / 2);
    else if (rw > rh)
        origin.setX((toSize.width() - scaled.width()) / 2);

    // A very flat or narrow picture can round to a side of 0, which would make a null image; at
    // least one pixel is kept. 1000 x 1 scaled to a width of 100 is only 0.1 high.
    QImage result(qMax(1, qRound(canvas.width())), qMax(1, qRound(canvas.height())), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Source mode writes the picture's pixels, alpha included, in place of the transparent ones
    // instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Pixel art and screenshots in PNG keep their hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, extension != QLatin1String("png"));
    painter.drawImage(QRectF(origin, scaled), image);
    painter.end();
    return result;
}

// Scales the shorter side to the full square and lets the longer one run over the edges, where the
// painter clips it. Small images are enlarged the same way.
QImage FileTypes::makeImageQuadratic(const QImage &image, qint64 maxResolution)
{
    // The upper bound limits the memory of the square and keeps the later cast to int within
    // range.
    if (image.isNull() || maxResolution <= 0 || maxResolution > 16384)
        return image;
    const double s = double(maxResolution);
    const double w = image.width();
    const double h = image.height();
    if (w == h && s == h)
        return image;

    // This target stands for an image that is already square but of another size: it fills the
    // canvas with nothing cut off.
    QRectF target(0, 0, s, s);
    if (w < h) {
        // For 300 x 400 and a side of 150 the height becomes 200, an overhang of 50; starting at y
        // = -10 cuts 10 at the top and 40 at the bottom.
        const double scaledHeight = h * s / w;
        target = QRectF(0, -0.2 * (scaledHeight - s), s, scaledHeight);
    } else if (w > h) {
        // For 400 x 300 and a side of 150 the width becomes 200, and x = -25 cuts 25 on either
        // side.
        const double scaledWidth = w * s / h;
        target = QRectF(-(scaledWidth - s) / 2, 0, scaledWidth, s);
    }

    const int side = static_cast<int>(maxResolution);
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image);
    painter.end();
    return result;
}

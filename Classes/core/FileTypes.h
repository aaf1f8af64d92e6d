#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Describing files (size and dates), bitmap file types and MIME types from
// file name extensions, and scaling and cropping of images, for mail
// attachments, the photo import and the person card.
class FileTypes
{
public:
    // Bitmap file type codes.
    enum BitmapType { TIFF = 0, BMP = 1, GIF = 2, JPEG = 3, PNG = 4, JPEG2000 = 5 };

    // For a lower-case extension; anything unknown (upper case included) is PNG.
    static qint64 fileTypeForExtension(const QString &extension);

    // Size in bytes ("%ld", "0" when unknown), size text, and the modification
    // date (else the creation date) in stored format 0 and display format 11;
    // missing values are empty texts.
    static QStringList infoForFile(const QString &path);

    // "0.50 KB" below 1024 bytes, "12 KB" up to 1 MB, then "1.5 MB".
    static QString bytesToString(qint64 bytes);

    // The text after the last "." in lower case; a null text when the name has no ".".
    static QString extensionFromFile(const QString &fileName);

    // The MIME type of the name's extension; a null text for one not known.
    static QString mimeTypeForFile(const QString &fileName);

    // The image drawn into the target size, scaled to fit whole. With isAspect
    // the result has the scaled size; without, the target size with the
    // picture centred along the longer side. PNG images are scaled without
    // smoothing.
    static QImage scaleImage(const QImage &image, const QSizeF &toSize, const QString &extension, bool isAspect);

    // A square image of the given side: a portrait loses 20 % of its overhang
    // at the top and 80 % at the bottom (faces sit high), a landscape is
    // centred.
    static QImage makeImageQuadratic(const QImage &image, qint64 maxResolution);
};

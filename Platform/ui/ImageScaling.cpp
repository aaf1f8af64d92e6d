/*
 * Widens one-bit images to ARGB32 before Qt's smooth scaling; other formats go in as they are.
 */
#include "ui/ImageScaling.h"

QImage ImageScaling::smoothScaled(const QImage &image, const QSize &size, Qt::AspectRatioMode mode)
{
    const bool oneBit = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    const QImage source = oneBit ? image.convertToFormat(QImage::Format_ARGB32) : image;
    return source.scaled(size, mode, Qt::SmoothTransformation);
}

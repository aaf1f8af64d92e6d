#pragma once

#include <QImage>
#include <QSize>

// Smooth scaling of images from outside (photos of cards, images chosen for a
// mailing). The toolkit's smooth scaling of a one-bit image keeps one bit and
// drops the image's own two colours for black and white, so such images are
// widened to full colour first.
class ImageScaling
{
public:
    static QImage smoothScaled(const QImage &image, const QSize &size, Qt::AspectRatioMode mode);
};

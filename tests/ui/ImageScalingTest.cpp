#include "ui/ImageScaling.h"

#include <QColor>

#include <gtest/gtest.h>

// A one-bit image with two colours of its own (as a PNG of two blues is
// stored) keeps them when scaled; other formats scale as before.
TEST(ImageScaling, OneBitImagesKeepTheirColours)
{
    const QRgb blue = qRgb(0x46, 0x82, 0xb4);
    const QRgb lighter = qRgb(0x4a, 0x86, 0xb8);
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
        QImage image(200, 150, format);
        image.setColorTable({blue, lighter});
        image.fill(0);
        const QImage scaled = ImageScaling::smoothScaled(image, QSize(94, 74), Qt::KeepAspectRatio);
        EXPECT_EQ(scaled.size(), QSize(94, 70)) << format;
        EXPECT_EQ(QColor(scaled.pixel(10, 10)).rgb(), blue) << format;
    }
    QImage colour(40, 20, QImage::Format_RGB32);
    colour.fill(blue);
    const QImage scaled = ImageScaling::smoothScaled(colour, QSize(20, 20), Qt::KeepAspectRatioByExpanding);
    EXPECT_EQ(scaled.size(), QSize(40, 20));
    EXPECT_EQ(QColor(scaled.pixel(5, 5)).rgb(), blue);
}

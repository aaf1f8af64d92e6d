/*
 * Checks the text form of points, sizes and rectangles in both directions.
 */
#include "ui/GeometryText.h"

#include <gtest/gtest.h>

TEST(GeometryText, WritesShortestNumbers)
{
    EXPECT_EQ(GeometryText::stringFromRect(QRectF(220, 160, 1000, 700)), "{{220, 160}, {1000, 700}}");
    EXPECT_EQ(GeometryText::stringFromPoint(QPointF(-12.5, 0)), "{-12.5, 0}");
    // Negative zero equals zero but carries a sign that number formatting can print; the text must
    // not show it.
    EXPECT_EQ(GeometryText::stringFromPoint(QPointF(-0.0, 3)), "{0, 3}");
    EXPECT_EQ(GeometryText::stringFromSize(QSizeF(480, 367)), "{480, 367}");
}

TEST(GeometryText, ReadsLeniently)
{
    struct Case
    {
        const char *text;
        QRectF rect;
    };
    // Missing numbers read as zero: "{{1, 2}}" keeps its origin and gets a 0 by 0 size, and text
    // without numbers gives the empty rectangle.
    const Case cases[] = {
        {"{{220, 160}, {1000, 700}}", QRectF(220, 160, 1000, 700)},
        {"{{-1440, 0.5}, {1440, 900}}", QRectF(-1440, 0.5, 1440, 900)},
        {"{{1, 2}}", QRectF(1, 2, 0, 0)},
        {"", QRectF()},
        {"garbage", QRectF()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeometryText::rectFromString(QString::fromUtf8(c.text)), c.rect) << c.text;

    EXPECT_EQ(GeometryText::pointFromString("{30, -45}"), QPointF(30, -45));
    EXPECT_EQ(GeometryText::sizeFromString("{1e3, 2}"), QSizeF(1000, 2));
}

TEST(GeometryText, RoundTrips)
{
    // The fractions .25 and .5 are exact in binary, so the comparison does not hinge on rounding.
    const QRectF rect(-17.25, 3, 640.5, 480);
    EXPECT_EQ(GeometryText::rectFromString(GeometryText::stringFromRect(rect)), rect);
}

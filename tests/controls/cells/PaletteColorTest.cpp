/*
 * Checks the colours a palette hands out, some of which depend on a static dark mode switch. That
 * switch outlives a test, so the fixture returns it to light mode after each one. Expected values
 * pass through expectRgb, which compares red, green and blue within 1e-9, and f, which turns a
 * channel from 0 to 255 into a fraction. The later tests leave the switch alone and cover
 * equality, alpha, null colours, descriptions and image patterns.
 */
#include "controls/PaletteColor.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Alpha must be exactly 1, so translucent colours need their own checks.
void expectRgb(const PaletteColor &c, double r, double g, double b)
{
    const auto k = c.components();
    EXPECT_NEAR(k[0], r, 1e-9);
    EXPECT_NEAR(k[1], g, 1e-9);
    EXPECT_NEAR(k[2], b, 1e-9);
    EXPECT_EQ(k[3], 1);
}

double f(int n)
{
    return PaletteColor::floatColor(n);
}

class Palette : public ::testing::Test
{
protected:
    void TearDown() override { PaletteColor::darkMode(false); }
};

TEST_F(Palette, DarkModeRemakesTheFlagColoursOnly)
{
    PaletteColor::darkMode(false);
    const PaletteColor grayBefore = PaletteColor::grayColor();
    // Held as a value across the switch, to show below that remaking the palette does not reach
    // into copies.
    const PaletteColor gray4Light = PaletteColor::systemGray4Color();
    expectRgb(gray4Light, f(209), f(209), f(214));
    expectRgb(PaletteColor::systemPinkColor(), f(255), f(45), f(85));

    PaletteColor::darkMode(true);
    // Written as decimals because f would not match: 58/255 is about 0.22745, which misses 0.2275
    // by far more than 1e-9.
    expectRgb(PaletteColor::systemGray4Color(), 0.2275, 0.2275, 0.2353);
    expectRgb(PaletteColor::systemPinkColor(), f(255), f(55), f(95));
    expectRgb(PaletteColor::systemGray3Color(), f(72), f(72), f(74));
    EXPECT_TRUE(PaletteColor::grayColor().isEqual(grayBefore));
    // Colours handed out earlier keep their value.
    expectRgb(gray4Light, f(209), f(209), f(214));
}

TEST_F(Palette, TheLightGreyFiveHasItsOwnSlot)
{
    PaletteColor::darkMode(true);
    expectRgb(PaletteColor::systemGray5Color(), 0.1725, 0.1725, 0.1804);
    // The light variant must read 229, 229, 234 under both settings, while systemGray5Color
    // changes with the switch.
    expectRgb(PaletteColor::systemGray5ColorLight(), f(229), f(229), f(234));
    PaletteColor::darkMode(false);
    expectRgb(PaletteColor::systemGray5ColorLight(), f(229), f(229), f(234));
    expectRgb(PaletteColor::systemGray5Color(), f(229), f(229), f(234));
}

TEST_F(Palette, SettingTheSameFlagRemakesEqualColours)
{
    PaletteColor::darkMode(true);
    const PaletteColor first = PaletteColor::systemGray6Color();
    PaletteColor::darkMode(true);
    EXPECT_TRUE(PaletteColor::systemGray6Color().isEqual(first));
    expectRgb(first, 0.1098, 0.1098, 0.11764);
}

TEST_F(Palette, ComponentsEqualityAndAlpha)
{
    EXPECT_EQ(PaletteColor::floatColor(255), 1);
    EXPECT_EQ(PaletteColor::floatColor(0), 0);
    const PaletteColor white = PaletteColor::whiteColor();
    // A plain QColor is not equal to a PaletteColor even when both are white.
    EXPECT_FALSE(white.isEqual(QColor(Qt::white)));
    EXPECT_TRUE(white.isEqual(PaletteColor::colorWithWhite(1, 1)));
    // The alpha change yields a new colour; whiteColor itself must still report 1 afterwards.
    const PaletteColor half = white.colorWithAlphaComponent(0.5);
    EXPECT_EQ(half.alpha(), 0.5);
    EXPECT_EQ(PaletteColor::whiteColor().alpha(), 1);
    EXPECT_FALSE(half.isEqual(white));
    // An invalid QColor becomes a null colour, and a null colour stays null when given an alpha.
    EXPECT_TRUE(PaletteColor::colorWithNSColor(QColor()).isNull());
    EXPECT_TRUE(PaletteColor().colorWithAlphaComponent(0.5).isNull());
    EXPECT_EQ(PaletteColor::clearColor().alpha(), 0);
    EXPECT_NEAR(PaletteColor::lightTextColor().alpha(), 0.6, 1e-9);
    expectRgb(PaletteColor::systemGrayColor(), 0.55686, 0.55686, 0.57647);
}

TEST_F(Palette, ConstructorsEndInSrgbComponents)
{
    expectRgb(PaletteColor::colorWithHue(0, 1, 1, 1), 1, 0, 0);
    expectRgb(PaletteColor::colorWithNSColor(QColor(0, 255, 0)), 0, 1, 0);
    // The text after 0x can differ between runs, so just the start and the end are compared.
    const QString description = PaletteColor::colorWithRed(0.5, 0.25, 1, 1).description();
    EXPECT_TRUE(description.startsWith("<PaletteColor: 0x")) << description.toStdString();
    EXPECT_TRUE(description.endsWith("components = {0.5, 0.25, 1, 1}>")) << description.toStdString();
}

TEST_F(Palette, PatternsPickTheImageForTheDrawingScale)
{
    QImage one(2, 2, QImage::Format_ARGB32);
    one.fill(Qt::red);
    QImage two(4, 4, QImage::Format_ARGB32);
    two.fill(Qt::blue);
    // Four pixels at ratio 2 cover the same 2 by 2 logical area as the first image, so the two
    // differ in scale and not in size.
    two.setDevicePixelRatio(2);
    const PaletteColor pattern = PaletteColor::colorWithPatternImage(QList<QImage>{one, two});
    ASSERT_EQ(pattern.representations().size(), 2);
    QImage target(4, 4, QImage::Format_ARGB32);
    target.setDevicePixelRatio(2);
    target.fill(Qt::white);
    QPainter painter(&target);
    pattern.setFill(painter);
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(0, 0, 2, 2));
    painter.end();
    // pixelColor counts device pixels. Blue means the ratio 2 image was chosen; red would be the
    // other image and white an unpainted target.
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::blue));
}

} // namespace

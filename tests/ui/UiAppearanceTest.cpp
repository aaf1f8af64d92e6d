/*
 * Switches the application between the desktop's own look and forced light or dark ones, and
 * checks palette, style, change reports and image choice after each switch. The tests share one
 * appearance object and the application-wide palette, so the fixture puts both back after each
 * test. Setting the application palette by hand stands in for a change of the desktop's scheme,
 * which is reported once the event loop has run.
 */
#include "ui/NamedImage.h"
#include "ui/UiAppearance.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Every test leaves the desktop's own appearance in force.
class UiAppearanceTest : public ::testing::Test
{
protected:
    UiAppearance *appearance = UiAppearance::instance();
    void TearDown() override
    {
        appearance->applyChoice(UiAppearance::Choice::System);
        // A default-constructed palette drops the one a test has set. The event pass after it lets
        // the resulting change notices arrive here and not in the next test.
        QApplication::setPalette(QPalette());
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(UiAppearanceTest, ChoiceFromSetting)
{
    EXPECT_EQ(UiAppearance::choiceFromSetting(0), UiAppearance::Choice::System);
    EXPECT_EQ(UiAppearance::choiceFromSetting(1), UiAppearance::Choice::Light);
    EXPECT_EQ(UiAppearance::choiceFromSetting(2), UiAppearance::Choice::Dark);
    // A number outside 0 to 2 falls back to following the desktop.
    EXPECT_EQ(UiAppearance::choiceFromSetting(7), UiAppearance::Choice::System);
}

TEST_F(UiAppearanceTest, ForcedAppearancesUseFusionPalettesAndComeBack)
{
    const QString desktopStyle = QApplication::style()->name();
    // The test needs a light desktop to start from, because the last expectation takes the
    // restored palette to be light.
    ASSERT_FALSE(appearance->isDark());

    appearance->applyChoice(UiAppearance::Choice::Dark);
    EXPECT_TRUE(appearance->isDark());
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_TRUE(UiAppearance::paletteIsDark(QApplication::palette()));

    appearance->applyChoice(UiAppearance::Choice::Light);
    EXPECT_FALSE(appearance->isDark());
    EXPECT_FALSE(UiAppearance::paletteIsDark(QApplication::palette()));

    appearance->applyChoice(UiAppearance::Choice::System);
    EXPECT_EQ(QApplication::style()->name(), desktopStyle);
    EXPECT_FALSE(UiAppearance::paletteIsDark(QApplication::palette()));
}

TEST_F(UiAppearanceTest, ReportsTheDesktopsSchemeOnlyWhileFollowingIt)
{
    QSignalSpy spy(appearance, &UiAppearance::systemAppearanceChanged);

    // The desktop turns dark: one report, however many windows heard of it.
    QApplication::setPalette(UiAppearance::darkPalette());
    QApplication::processEvents();
    // The second pass gives a repeated report the chance to arrive before the count is taken.
    QApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(appearance->systemIsDark());
    EXPECT_TRUE(appearance->isDark());

    // Forcing an appearance is no change of the desktop's scheme.
    appearance->applyChoice(UiAppearance::Choice::Light);
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(appearance->isDark());
}

TEST_F(UiAppearanceTest, NamedImagesResolveByNameAndAppearance)
{
    const QString light = NamedImage::resourcePath(QStringLiteral("checkmarkAccessory"), false);
    EXPECT_EQ(light, ":/images/checkmarkAccessory.svg");
    EXPECT_EQ(NamedImage::resourcePath(QStringLiteral("checkmarkAccessory.svg"), false), light);
    // Without a dark variant the dark appearance takes the light image.
    EXPECT_EQ(NamedImage::resourcePath(QStringLiteral("checkmarkAccessory"), true), light);
    EXPECT_TRUE(NamedImage::resourcePath(QStringLiteral("no-such-image"), false).isEmpty());
    // A name that climbs out of the image folder resolves to nothing, although the image it points
    // at exists under its plain name.
    EXPECT_TRUE(NamedImage::resourcePath(QStringLiteral("../checkmarkAccessory"), false).isEmpty());
    EXPECT_FALSE(NamedImage::icon(QStringLiteral("checkmarkAccessory")).isNull());
}

// A toolbar icon made before a switch shows the image of the new appearance:
// addTB is a dark stroke in the light image and a light one in the dark.
TEST_F(UiAppearanceTest, IconsMadeEarlierFollowTheAppearance)
{
    // Renders the icon and returns the lightness of its darkest and lightest pixels. Pixels with
    // alpha below 200 are left out, since the faint edges of a stroke say little about its colour.
    // An image without any solid pixel gives {255, 0}, which fails the checks for a dark stroke as
    // well as the one for a light stroke.
    const auto lightness = [](const QIcon &icon) {
        const QImage image = icon.pixmap(QSize(24, 24)).toImage();
        int darkest = 255;
        int lightest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 200)
                    continue;
                darkest = std::min(darkest, c.lightness());
                lightest = std::max(lightest, c.lightness());
            }
        }
        return std::pair{darkest, lightest};
    };
    appearance->applyChoice(UiAppearance::Choice::Light);
    // This one icon object is kept and rendered again after each switch; making a new one would
    // not show that existing icons follow.
    const QIcon made = NamedImage::icon(QStringLiteral("addTB"));
    EXPECT_LT(lightness(made).first, 110);
    appearance->applyChoice(UiAppearance::Choice::Dark);
    EXPECT_GT(lightness(made).second, 180);
    // The darkest solid pixel must be light as well, so no part of the dark stroke is left in the
    // picture.
    EXPECT_GT(lightness(made).first, 110);
    appearance->applyChoice(UiAppearance::Choice::Light);
    EXPECT_LT(lightness(made).first, 110);
}

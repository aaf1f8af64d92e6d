/*
 * Checks how light or dark is decided and which colours and sizes follow, first on the plain
 * tables and then on a live tool box. The ThemeTables tests pass fixed inputs and compare the
 * results. The tool box tests change the UiAppearance setting, the application palette or the size
 * step, let a call or the event loop carry the change through, and then look at colours, sizes and
 * the appearanceChanged signal. Setting and palette lie outside the tool box, so a change made
 * before it exists takes part in its first decision.
 */
#include "foundation/Defaults.h"
#include "kit/KitAppearance.h"
#include "kit/KitFont.h"
#include "controls/PaletteColor.h"
#include "core/ThemeTables.h"
#include "ToolBoxFixture.h"
#include "ui/UiAppearance.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class AppearanceTest : public ToolBoxFixture
{
};

// Components are fractions of one, and the tolerance covers expected values rounded to four
// decimals. Alpha must be 1, so a translucent colour fails.
void expectComponents(const KitColor &color, double red, double green, double blue)
{
    const auto c = color.components();
    EXPECT_NEAR(c[0], red, 1e-4);
    EXPECT_NEAR(c[1], green, 1e-4);
    EXPECT_NEAR(c[2], blue, 1e-4);
    EXPECT_NEAR(c[3], 1, 1e-4);
}

// One step of 16 bits is 1/65535, about 0.000015, well inside the tolerance. Alpha is not compared
// here.
void expectComponents(const QColor &color, double red, double green, double blue)
{
    // Qt keeps 16 bits per component.
    EXPECT_NEAR(color.redF(), red, 1e-4);
    EXPECT_NEAR(color.greenF(), green, 1e-4);
    EXPECT_NEAR(color.blueF(), blue, 1e-4);
}

// Takes red, green and blue from a. As b goes through the check above it must also be opaque,
// while the alpha of a is not looked at.
void expectSameColor(const KitColor &a, const KitColor &b)
{
    const auto ca = a.components();
    expectComponents(b, ca[0], ca[1], ca[2]);
}

void setAppearanceSetting(qint64 choice)
{
    // Stores the number and no more; a tool box takes it up in determineTheme or when it is made.
    // In these tests 0 follows the desktop, 1 forces light and 2 asks for dark.
    Defaults::setInteger(QStringLiteral("UiAppearance"), choice);
}

} // namespace

TEST(ThemeTables, DecisionFromSchemeSettingAndSystemVersion)
{
    struct Case
    {
        bool systemDark;
        qint64 choice;
        qint64 os;
        bool dark;
    };
    // The order is desktop dark, choice, system version, expected result. Choice 2 on a light
    // desktop gives dark at 101400 but not at 101300, which marks the border. The unknown choice 7
    // gives light even on a dark desktop, so it does not fall back to following the desktop.
    const Case cases[] = {
        {true, 0, 130000, true},   {false, 0, 130000, false}, {true, 1, 130000, false},
        {false, 2, 130000, true},  {true, 2, 130000, true},   {false, 2, 101300, false},
        {true, 0, 101300, true},   {false, 2, 101400, true},  {true, 7, 130000, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThemeTables::decideDark(c.systemDark, c.choice, c.os), c.dark)
            << c.systemDark << " " << c.choice << " " << c.os;
}

TEST(ThemeTables, DefaultSizesFollowTheListSize)
{
    struct Case
    {
        qint64 step;
        ThemeTables::DefaultSizes sizes;
    };
    // Steps 1 to 7 have sizes of their own, with 5 and 6 alike. Outside that range the two sides
    // differ: 0 and -3 give the row of step 4, not that of the smallest step, while 9 gives the
    // row of step 7.
    const Case cases[] = {
        {-3, {16, 17, 37, 78}}, {0, {16, 17, 37, 78}}, {1, {14, 14, 27, 65}}, {2, {15, 16, 31, 65}},
        {3, {15, 16, 35, 78}},  {4, {16, 17, 37, 78}}, {5, {17, 18, 37, 78}}, {6, {17, 18, 37, 78}},
        {7, {18, 19, 37, 78}},  {9, {18, 19, 37, 78}},
    };
    for (const Case &c : cases) {
        const ThemeTables::DefaultSizes got = ThemeTables::defaultSizes(c.step);
        EXPECT_EQ(got.fontDefault, c.sizes.fontDefault) << c.step;
        EXPECT_EQ(got.fontContent, c.sizes.fontContent) << c.step;
        EXPECT_EQ(got.heightFilterRow, c.sizes.heightFilterRow) << c.step;
        EXPECT_EQ(got.usageHeightBig, c.sizes.usageHeightBig) << c.step;
    }
}

TEST(ThemeTables, ColoursOfBothAppearances)
{
    const ThemeTables::ThemeColors light = ThemeTables::themeColors(false);
    expectComponents(light.colorBackground, 0.9373, 0.9373, 0.9569);
    expectComponents(light.titleColor, 0, 0.4784, 1);
    expectComponents(light.highlightedTitleColor, 0, 0.4784, 1);
    expectComponents(light.textColorDefault, 0, 0, 0);
    expectComponents(light.colorLabel, 0, 0, 0);

    const double grey = 225.0 / 255.0;
    const ThemeTables::ThemeColors dark = ThemeTables::themeColors(true);
    expectComponents(dark.colorBackground, 0, 0, 0);
    expectSameColor(dark.titleColor, PaletteColor::systemGrayColor());
    // Pins the grey by number as well, since the comparison before it would still pass if both
    // colours changed together.
    expectComponents(dark.titleColor, 142.0 / 255, 142.0 / 255, 147.0 / 255);
    expectComponents(dark.textColorDefault, grey, grey, grey);
    expectComponents(dark.textColorUiDefault, grey, grey, grey);

    const ThemeTables::StateColors lightStates = ThemeTables::stateColors(false);
    expectComponents(lightStates.colorOKnormUI, 0.6157, 0.7647, 1);
    expectComponents(lightStates.colorNOKnorm, 1, 0.5451, 0.5451);
    // In the dark, the components below one are lower by 0.1: 0.6157 becomes 0.5157, 0.7647
    // becomes 0.6647 and 0.5451 becomes 0.4451, while a full component stays 1.
    const ThemeTables::StateColors darkStates = ThemeTables::stateColors(true);
    expectComponents(darkStates.colorOKnorm, 0.5157, 0.6647, 1);
    expectComponents(darkStates.colorNOKnormUI, 1, 0.4451, 0.4451);

    expectComponents(ThemeTables::backgroundUiDark(), 0.1529, 0.1529, 0.1569);
    expectComponents(ThemeTables::backgroundDarkLight(), 0.2314, 0.2314, 0.2314);
    expectComponents(ThemeTables::colorBlue7(), 0, 122.0 / 255, 1);
}

TEST_F(AppearanceTest, SwitchingTheSettingRecoloursOnceAndNotifies)
{
    makeToolBox();
    ASSERT_FALSE(box->darkMode());
    QSignalSpy spy(box.get(), &SharedBox::appearanceChanged);

    setAppearanceSetting(2);
    box->determineTheme();
    ASSERT_EQ(spy.count(), 1);
    // The first index picks the emission, the second its argument: whether the appearance is dark
    // now.
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(box->darkMode());
    // The decision has to reach the kit, the palette colours and the application palette too; one
    // left behind would mix both appearances on screen.
    EXPECT_TRUE(KitAppearance::isDark());
    EXPECT_TRUE(PaletteColor::isDarkMode());
    EXPECT_TRUE(UiAppearance::paletteIsDark(QApplication::palette()));
    expectSameColor(box->titleColor(), PaletteColor::systemGrayColor());
    expectComponents(box->colorBackground(), 0, 0, 0);
    expectComponents(box->colorOKnormUI(), 0.5157, 0.6647, 1);

    // No change of the decision: nothing is re-coloured or reported.
    box->determineTheme();
    EXPECT_EQ(spy.count(), 1);

    setAppearanceSetting(1);
    box->determineTheme();
    // The spy counts from its creation, so 2 means one more signal for the switch back.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(box->darkMode());
    expectComponents(box->titleColor(), 0, 0.4784, 1);
    expectComponents(box->colorBackground(), 0.9373, 0.9373, 0.9569);
    expectComponents(box->colorNOKnormUI(), 1, 0.5451, 0.5451);
    EXPECT_FALSE(KitAppearance::isDark());
}

TEST_F(AppearanceTest, FollowsTheDesktopsSchemeWhenTheSettingSaysSo)
{
    makeToolBox();
    QSignalSpy spy(box.get(), &SharedBox::appearanceChanged);
    // Setting the palette plays the part of the desktop changing its scheme. The test does not
    // call determineTheme, so the tool box has to notice by itself once events are served. It
    // writes no setting either and relies on a starting value that follows the desktop.
    QApplication::setPalette(UiAppearance::darkPalette());
    settle();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(box->darkMode());

    // A default-constructed QPalette puts the default palette back, which is expected to be light.
    QApplication::setPalette(QPalette());
    settle();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(box->darkMode());
}

TEST_F(AppearanceTest, ForcedLightWinsOverADarkDesktop)
{
    makeToolBox();
    QApplication::setPalette(UiAppearance::darkPalette());
    settle();
    // Asserted first, because the light result below proves nothing unless the tool box was dark
    // before.
    ASSERT_TRUE(box->darkMode());

    setAppearanceSetting(1);
    box->determineTheme();
    EXPECT_FALSE(box->darkMode());
    // The dark palette set above has to be replaced too, or widgets would stay dark beside light
    // colours from the tool box.
    EXPECT_FALSE(UiAppearance::paletteIsDark(QApplication::palette()));
    expectComponents(box->titleColor(), 0, 0.4784, 1);
}

TEST_F(AppearanceTest, LaunchInTheDarkGivesTheSameColoursAsSwitching)
{
    // Stored before the tool box is made, so the dark colours must come from its construction,
    // without a call of determineTheme or a change to react to.
    setAppearanceSetting(2);
    makeToolBox();
    EXPECT_TRUE(box->darkMode());
    const ThemeTables::ThemeColors dark = ThemeTables::themeColors(true);
    expectSameColor(box->titleColor(), dark.titleColor);
    expectSameColor(box->highlightedTitleColor(), dark.highlightedTitleColor);
    expectSameColor(box->colorBackground(), dark.colorBackground);
    expectComponents(box->colorOKnormUI(), 0.5157, 0.6647, 1);
    expectComponents(box->colorBlue7(), 0, 122.0 / 255, 1);
}

TEST_F(AppearanceTest, DefaultSizesFollowTheZoomStep)
{
    makeToolBox();
    box->setSizeValueList(0);
    // Called after each new step, as it works the sizes out from the step. Step 0 gives 16 and 17,
    // and step 9 gives 18 and 19, as step 7 does in the table.
    box->arrangeDefaultSizes();
    EXPECT_DOUBLE_EQ(KitFont::pointSize(box->fontDefault()), 16);
    EXPECT_DOUBLE_EQ(KitFont::pointSize(box->fontContent()), 17);
    box->setSizeValueList(9);
    box->arrangeDefaultSizes();
    EXPECT_DOUBLE_EQ(KitFont::pointSize(box->fontDefault()), 18);
    EXPECT_DOUBLE_EQ(KitFont::pointSize(box->fontContent()), 19);
    box->setSizeValueList(1);
    box->arrangeDefaultSizes();
    EXPECT_DOUBLE_EQ(box->heightFilterRow(), 27);
    EXPECT_DOUBLE_EQ(box->usageHeightBig(), 65);
}

TEST_F(AppearanceTest, ButtonTitleColourCoversTheWholeTitle)
{
    makeToolBox();
    QPushButton button(QStringLiteral("Send &all"));
    MacBox::button(&button, Qt::red);
    EXPECT_EQ(button.palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
    // The inactive group is checked as well; otherwise the title could lose its colour as soon as
    // another window is active.
    EXPECT_EQ(button.palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(Qt::red));
}

/*
 * Lookups that turn an appearance flag or a list step into colours and sizes. Nothing is kept
 * between calls, so a caller holds the result and asks again when the appearance or the step
 * changes. decideDark yields the flag that the functions with a dark parameter expect, and the
 * small helpers at the top build opaque toolkit colours from components between 0 and 1.
 */
#include "core/ThemeTables.h"

namespace {

constexpr qint64 forcedDarkSince = 101400;

// Scales a channel value of 0 to 255 to a component of 0 to 1; 225 gives about 0.882.
double fraction(qint64 n)
{
    return double(n) / 255.0;
}

KitColor rgb(double red, double green, double blue)
{
    return KitColor::fromComponents(red, green, blue, 1);
}

KitColor white(double level)
{
    return KitColor::fromComponents(level, level, level, 1);
}

// The toolkit's system grey; the same in both appearances.
KitColor systemGray()
{
    return rgb(0.55686, 0.55686, 0.57647);
}

} // namespace

// With setting 0 a dark desktop is enough on any version; the version counts only for the forced
// setting 2. Setting 1 gives false even on a dark desktop.
bool ThemeTables::decideDark(bool systemDark, qint64 uiAppearance, qint64 os)
{
    if (systemDark && uiAppearance == 0)
        return true;
    return os >= forcedDarkSince && uiAppearance == 2;
}

ThemeTables::ThemeColors ThemeTables::themeColors(bool dark)
{
    ThemeColors colors;
    if (dark) {
        const double grey = fraction(225);
        colors.colorBackground = white(0);
        colors.textColorDefault = QColor::fromRgbF(grey, grey, grey);
        colors.textColorUiDefault = white(grey);
        colors.colorLabel = white(grey);
        colors.titleColor = systemGray();
    } else {
        colors.colorBackground = rgb(0.9373, 0.9373, 0.9569);
        colors.textColorDefault = QColor(Qt::black);
        colors.textColorUiDefault = white(0);
        colors.colorLabel = white(0);
        colors.titleColor = rgb(0, 0.4784, 1);
    }
    colors.highlightedTitleColor = colors.titleColor;
    return colors;
}

// Dark lowers the two weaker channels by 0.1, for example 0.6157 to 0.5157, and leaves the full
// ones at 1.
ThemeTables::StateColors ThemeTables::stateColors(bool dark)
{
    const double okRed = dark ? 0.5157 : 0.6157;
    const double okGreen = dark ? 0.6647 : 0.7647;
    const double nokGreenBlue = dark ? 0.4451 : 0.5451;
    StateColors colors;
    colors.colorOKnorm = QColor::fromRgbF(okRed, okGreen, 1);
    colors.colorOKnormUI = rgb(okRed, okGreen, 1);
    colors.colorNOKnorm = QColor::fromRgbF(1, nokGreenBlue, nokGreenBlue);
    colors.colorNOKnormUI = rgb(1, nokGreenBlue, nokGreenBlue);
    return colors;
}

// Each row follows the field order of DefaultSizes, so reordering the fields would silently swap
// sizes. Step 4, 0 and negative steps reach the last return.
ThemeTables::DefaultSizes ThemeTables::defaultSizes(qint64 sizeValueList)
{
    switch (sizeValueList) {
    case 1:
        return {14, 14, 27, 65};
    case 2:
        return {15, 16, 31, 65};
    case 3:
        return {15, 16, 35, 78};
    case 5:
    case 6:
        return {17, 18, 37, 78};
    default:
        break;
    }
    if (sizeValueList >= 7)
        return {18, 19, 37, 78};
    return {16, 17, 37, 78};
}

QColor ThemeTables::backgroundDarkLight()
{
    return QColor::fromRgbF(0.2314, 0.2314, 0.2314);
}

KitColor ThemeTables::backgroundUiDark()
{
    return rgb(0.1529, 0.1529, 0.1569);
}

KitColor ThemeTables::backgroundUiDarkLight()
{
    return white(0.2314);
}

KitColor ThemeTables::colorBlue7()
{
    return rgb(0, fraction(122), fraction(255));
}

QColor ThemeTables::legacyAccentColor(bool dark)
{
    if (dark)
        return QColor::fromRgbF(0, fraction(88), fraction(208));
    const double grey = fraction(217);
    return QColor::fromRgbF(grey, grey, grey);
}

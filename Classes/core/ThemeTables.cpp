#include "core/ThemeTables.h"

namespace {

constexpr qint64 forcedDarkSince = 101400;

double fraction(qint64 n)
{
    return PaletteColor::floatColor(n);
}

} // namespace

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
        colors.colorBackground = PaletteColor::blackColor();
        colors.textColorDefault = QColor::fromRgbF(grey, grey, grey);
        colors.textColorUiDefault = PaletteColor::colorWithWhite(grey, 1);
        colors.colorLabel = PaletteColor::colorWithWhite(grey, 1);
        colors.titleColor = PaletteColor::systemGrayColor();
    } else {
        colors.colorBackground = PaletteColor::colorWithRed(0.9373, 0.9373, 0.9569, 1);
        colors.textColorDefault = QColor(Qt::black);
        colors.textColorUiDefault = PaletteColor::blackColor();
        colors.colorLabel = PaletteColor::blackColor();
        colors.titleColor = PaletteColor::colorWithRed(0, 0.4784, 1, 1);
    }
    colors.highlightedTitleColor = colors.titleColor;
    return colors;
}

ThemeTables::StateColors ThemeTables::stateColors(bool dark)
{
    const double okRed = dark ? 0.5157 : 0.6157;
    const double okGreen = dark ? 0.6647 : 0.7647;
    const double nokGreenBlue = dark ? 0.4451 : 0.5451;
    StateColors colors;
    colors.colorOKnorm = QColor::fromRgbF(okRed, okGreen, 1);
    colors.colorOKnormUI = PaletteColor::colorWithRed(okRed, okGreen, 1, 1);
    colors.colorNOKnorm = QColor::fromRgbF(1, nokGreenBlue, nokGreenBlue);
    colors.colorNOKnormUI = PaletteColor::colorWithRed(1, nokGreenBlue, nokGreenBlue, 1);
    return colors;
}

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

PaletteColor ThemeTables::backgroundUiDark()
{
    return PaletteColor::colorWithRed(0.1529, 0.1529, 0.1569, 1);
}

PaletteColor ThemeTables::backgroundUiDarkLight()
{
    return PaletteColor::colorWithWhite(0.2314, 1);
}

PaletteColor ThemeTables::colorBlue7()
{
    return PaletteColor::colorWithRed(0, fraction(122), fraction(255), 1);
}

QColor ThemeTables::legacyAccentColor(bool dark)
{
    if (dark)
        return QColor::fromRgbF(0, fraction(88), fraction(208));
    const double grey = fraction(217);
    return QColor::fromRgbF(grey, grey, grey);
}

#pragma once

#include "kit/KitColor.h"

#include <QColor>

// The colours of the light and dark appearance and the sizes that follow the
// list's zoom step, as tables. Desktop widgets take Qt colours, touch-style
// views toolkit colours; where both carry a value they are the same colour.
class ThemeTables
{
public:
    struct ThemeColors
    {
        KitColor colorBackground;
        QColor textColorDefault;
        KitColor textColorUiDefault;
        KitColor colorLabel;
        KitColor titleColor;
        KitColor highlightedTitleColor;
    };

    // The good and bad states of mailing recipients.
    struct StateColors
    {
        QColor colorOKnorm;
        KitColor colorOKnormUI;
        QColor colorNOKnorm;
        KitColor colorNOKnormUI;
    };

    struct DefaultSizes
    {
        double fontDefault = 16;
        double fontContent = 17;
        double heightFilterRow = 37;
        double usageHeightBig = 78;
    };

    // The appearance for the desktop's scheme and the setting "UiAppearance"
    // (0 follow the system, 1 light, 2 dark). A forced dark appearance needs
    // system version 10.14 (101400) or later.
    static bool decideDark(bool systemDark, qint64 uiAppearance, qint64 os);

    static ThemeColors themeColors(bool dark);
    static StateColors stateColors(bool dark);
    // Any step below 1 reads as 4; 7 and above read as 7.
    static DefaultSizes defaultSizes(qint64 sizeValueList);

    // Backgrounds that do not change with the appearance.
    static QColor backgroundDarkLight();
    static KitColor backgroundUiDark();
    static KitColor backgroundUiDarkLight();
    static KitColor colorBlue7();
    // The selection colour before 10.14, when the desktop offered none.
    static QColor legacyAccentColor(bool dark);
};

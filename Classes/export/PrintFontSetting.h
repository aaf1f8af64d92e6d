#pragma once

#include <QFont>
#include <QString>

// The print font, stored in the setting "printFont" as a dictionary of
// "familyName", "size" (points), "weight" (100 to 900) and "italic". Without
// a stored font, or with one that cannot be made (a family the system does
// not have, a size that is no size), the system font of 10 points is used;
// the stored dictionary stays as it is.
class PrintFontSetting
{
public:
    static inline const QString key = QStringLiteral("printFont");
    static constexpr double defaultSize = 10;

    static QFont load();
    // Whether a usable font is stored.
    static bool isStored();
    static void store(const QFont &font);
    static QFont systemFont();
    // The font button's caption: "family, size".
    static QString description(const QFont &font);
};

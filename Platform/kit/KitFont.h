#pragma once

#include <QFont>
#include <QString>

// Fonts of the touch-style views. Sizes are in points, and a point is one
// device-independent pixel, so layouts measured in points keep their sizes
// whatever the desktop's font DPI is.
class KitFont
{
public:
    enum Weight { Regular, Medium, Bold };

    static QFont systemFont(double size, Weight weight = Regular);
    static QFont boldSystemFont(double size);
    static QFont monospacedSystemFont(double size, Weight weight = Regular);

    // The size in points a font was made with.
    static double pointSize(const QFont &font);
    static QFont withSize(const QFont &font, double size);

    // Families used for the system fonts; an empty name (the default) means
    // the application's default family. Only set a family that exists.
    static void setSystemFontName(const QString &family);
    static void setBoldSystemFontName(const QString &family);
    static QString systemFontName();
    static QString boldSystemFontName();
    // True when a font of that family is installed.
    static bool familyExists(const QString &family);
};

/*
 * Builds fonts whose sizes are whole pixels, from two process-wide family names that may be empty.
 * The system font functions pass through one helper, which falls back to the application's family
 * for an empty name. Changing a name affects fonts made afterwards; a QFont already handed out
 * keeps its family.
 */
#include "kit/KitFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

namespace {
QString g_systemName;
QString g_boldName;

QString defaultFamily()
{
    return qGuiApp ? QGuiApplication::font().family() : QStringLiteral("DejaVu Sans");
}

QFont make(const QString &family, double size, KitFont::Weight weight)
{
    QFont font(family.isEmpty() ? defaultFamily() : family);
    // Pixel sizes are integers in Qt; fractional point sizes are rounded,
    // which is what text measured in whole points expects.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    switch (weight) {
    case KitFont::Regular:
        font.setWeight(QFont::Normal);
        break;
    case KitFont::Medium:
        font.setWeight(QFont::Medium);
        break;
    case KitFont::Bold:
        font.setWeight(QFont::Bold);
        break;
    }
    return font;
}
} // namespace

QFont KitFont::systemFont(double size, Weight weight)
{
    // The bold family serves the Bold weight alone; Medium stays with the regular family. Without
    // a bold family, Bold is the regular family at bold weight.
    return make(weight == Bold && !g_boldName.isEmpty() ? g_boldName : g_systemName, size, weight);
}

QFont KitFont::boldSystemFont(double size)
{
    return systemFont(size, Bold);
}

QFont KitFont::monospacedSystemFont(double size, Weight weight)
{
    QFont font = make(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), size, weight);
    font.setStyleHint(QFont::Monospace);
    return font;
}

double KitFont::pointSize(const QFont &font)
{
    // Qt reports a pixel size of -1 for a font that was set up in points, so its point size is
    // returned instead.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

QFont KitFont::withSize(const QFont &font, double size)
{
    QFont copy(font);
    // 12.5 becomes 13, and 0.3 rounds to 0 but is raised to 1, because Qt rejects pixel sizes of
    // zero or less.
    copy.setPixelSize(std::max(1, int(std::lround(size))));
    return copy;
}

void KitFont::setSystemFontName(const QString &family)
{
    g_systemName = family;
}

void KitFont::setBoldSystemFontName(const QString &family)
{
    g_boldName = family;
}

QString KitFont::systemFontName()
{
    return g_systemName.isEmpty() ? defaultFamily() : g_systemName;
}

QString KitFont::boldSystemFontName()
{
    return g_boldName.isEmpty() ? systemFontName() : g_boldName;
}

bool KitFont::familyExists(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

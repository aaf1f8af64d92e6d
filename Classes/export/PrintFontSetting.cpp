/*
 * Keeps one font in the defaults as a map and reads it back only when the family is installed and
 * the size usable; load() and isStored() share that check, so they agree on what counts as stored.
 */
#include "export/PrintFontSetting.h"

#include "foundation/Defaults.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QVariantMap>

namespace {

std::optional<QFont> storedFont()
{
    const QVariantMap map = Defaults::object(PrintFontSetting::key).toMap();
    const QString family = map.value(QStringLiteral("familyName")).toString();
    const double size = map.value(QStringLiteral("size")).toDouble();
    // Written as a negation so that NaN fails too; a missing size reads as 0 and is refused.
    if (family.isEmpty() || !(size > 0) || size > 400)
        return std::nullopt;
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return std::nullopt;
    QFont font(family);
    font.setPointSizeF(size);
    const int weight = map.value(QStringLiteral("weight"), 400).toInt();
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    font.setItalic(map.value(QStringLiteral("italic")).toBool());
    return font;
}

} // namespace

QFont PrintFontSetting::systemFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(defaultSize);
    return font;
}

QFont PrintFontSetting::load()
{
    return storedFont().value_or(systemFont());
}

bool PrintFontSetting::isStored()
{
    return storedFont().has_value();
}

void PrintFontSetting::store(const QFont &font)
{
    QVariantMap map;
    map.insert(QStringLiteral("familyName"), font.family());
    // The size must have been set in points: a font sized in pixels reports -1, which loading
    // refuses.
    map.insert(QStringLiteral("size"), font.pointSizeF());
    map.insert(QStringLiteral("weight"), int(font.weight()));
    map.insert(QStringLiteral("italic"), font.italic());
    Defaults::setObject(key, map);
    Defaults::synchronize();
}

QString PrintFontSetting::description(const QFont &font)
{
    // QFontInfo gives the family really in use, which may differ from the one requested.
    return QStringLiteral("%1, %2").arg(QFontInfo(font).family()).arg(font.pointSizeF());
}

#include "core/GlobalLoc.h"

#include "core/Translations.h"

#include <QCoreApplication>

QString GlobalLoc::lookup(const char *table, const QString &key)
{
    return QCoreApplication::translate(table, key.toUtf8().constData());
}

QString GlobalLoc::text(const QString &key)
{
    // "Global" of the chosen language first, so English beneath cannot hide
    // its default table; then the default table (the chosen language's, else
    // English); English "Global" last.
    const QString global = Translations::chosenText(globalTable, key);
    if (!global.isEmpty())
        return global;
    // These keys mean something else in the default table and must never be
    // taken from it.
    if (key == u"app" || key == u"ask-video" || key == u"ask-help")
        return lookup(globalTable, key);
    const QString fromDefault = lookup(defaultTable, key);
    return fromDefault != key ? fromDefault : lookup(globalTable, key);
}

bool GlobalLoc::exists(const QString &key)
{
    return !Translations::chosenText(globalTable, key).isEmpty();
}

QString GlobalLoc::localized(const QString &key)
{
    return lookup(defaultTable, key);
}

QString GlobalLoc::translatedTitle(const QString &title)
{
    if (title.isEmpty())
        return QStringLiteral("");
    QString result;
    if (title == u"more-feedback") {
        result = QStringLiteral("%1 (%2)").arg(localized(title), localized(QStringLiteral("Email")));
    } else {
        result = localized(title);
        if (result == title)
            result = text(title);
    }
    return result.replace(QStringLiteral("XY"), QStringLiteral("Vendaro"));
}

/*
 * Turns a JSON table of products into the entries to list: each product passes filters for
 * language, desktop edition and, if it asks for one, a description, and those left keep the
 * table's order. The text lookup is a parameter, so bundledEntries only adds the bundled table and
 * the string table.
 */
#include "settings/AppsCatalog.h"

#include "core/GlobalLoc.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QList<AppsObj> AppsCatalog::entries(const QByteArray &table, const QString &language, const Lookup &lookup)
{
    QList<AppsObj> out;
    // Malformed JSON or a missing "products" array ends as an empty list, not as an error.
    const QJsonArray products = QJsonDocument::fromJson(table).object().value(QLatin1String("products")).toArray();
    for (const QJsonValue &value : products) {
        const QJsonObject product = value.toObject();
        const QString only = product.value(QLatin1String("onlyLanguage")).toString();
        const QString except = product.value(QLatin1String("exceptLanguage")).toString();
        // An empty limit lets the product through; the match is exact, so "de" does not cover
        // "de-AT".
        if ((!only.isEmpty() && only != language) || (!except.isEmpty() && except == language))
            continue;
        // A product without a desktop edition has only mobile store pages,
        // which are not offered here: its row could do nothing.
        if (product.value(QLatin1String("mac")).toInteger() == AppsObj::None)
            continue;
        const QString code = product.value(QLatin1String("code")).toString();
        const QString key = descriptionKey(code);
        const QString description = lookup(key);
        // The key coming back unchanged is the sign for no text; the product then stays with a
        // null description unless needsDescription is set.
        const bool described = description != key;
        if (product.value(QLatin1String("needsDescription")).toBool() && !described)
            continue;
        out.append(AppsObj::objWithTitle(product.value(QLatin1String("title")).toString(),
                                         product.value(QLatin1String("icon")).toString(),
                                         product.value(QLatin1String("ios")).toInteger(),
                                         product.value(QLatin1String("mac")).toInteger(), code,
                                         described ? description : QString(),
                                         product.value(QLatin1String("page")).toString()));
    }
    return out;
}

QList<AppsObj> AppsCatalog::bundledEntries(const QString &language)
{
    QFile file(QStringLiteral(":/data/products.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return entries(file.readAll(), language, [](const QString &key) {
        return GlobalLoc::exists(key) ? GlobalLoc::text(key) : key;
    });
}

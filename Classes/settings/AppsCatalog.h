#pragma once

#include "settings/AppsObj.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The maker's products as the product list shows them, read from the
// program's own table (":/data/products.json"). Which entries appear depends
// on the interface language: an entry may be limited to one language or
// left out for one, and may need the text of its description
// ("more-desc-<code>" in the Global table) to appear at all. Products with
// no desktop edition are left out.
class AppsCatalog
{
public:
    // The description of a key, or the key itself when it has none.
    using Lookup = std::function<QString(const QString &key)>;

    static QList<AppsObj> entries(const QByteArray &table, const QString &language, const Lookup &lookup);
    // The bundled table and the Global string table.
    static QList<AppsObj> bundledEntries(const QString &language);
    static QString descriptionKey(const QString &code) { return QStringLiteral("more-desc-") + code; }
};

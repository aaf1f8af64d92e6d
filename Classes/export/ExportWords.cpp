/*
 * Looks up localised words by key; the Bcc word relies on a lookup that hands the key itself back
 * when no translation exists, and then takes the longer key.
 */
#include "export/ExportWords.h"

#include "core/GlobalLoc.h"

QString ExportWords::text(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QString ExportWords::bccWord()
{
    const QString shortKey = QStringLiteral("person-bcc-short");
    const QString shortWord = GlobalLoc::localized(shortKey);
    return shortWord == shortKey ? text("person-bcc") : shortWord;
}

QString ExportWords::sendTypeWord(qint64 sendType)
{
    switch (sendType) {
    case 1:
        return text("person-to");
    case 2:
        return text("person-cc");
    case 3:
        return bccWord();
    default:
        return QString();
    }
}

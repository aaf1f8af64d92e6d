/*
 * Loads up to two QTranslator tables, English and the chosen language, and hands them to the
 * application object in that order. Qt searches the translator installed last first, so the chosen
 * language wins and English fills its gaps. Both stay owned by function-local statics, which
 * install() refills and chosenText() reads without going through the application's own lookup.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

const QString tableFolder = QStringLiteral(":/translations");
const QString tablePrefix = QStringLiteral("vendaro");

std::unique_ptr<QTranslator> &englishTables()
{
    static std::unique_ptr<QTranslator> tables;
    return tables;
}

std::unique_ptr<QTranslator> &chosenTables()
{
    static std::unique_ptr<QTranslator> tables;
    return tables;
}

// Takes a translator out of the application before destroying it; empty slots are skipped, so a
// first install() passes through.
void removeInstalled()
{
    for (auto *slot : {&chosenTables(), &englishTables()}) {
        if (*slot) {
            QCoreApplication::removeTranslator(slot->get());
            slot->reset();
        }
    }
}

// The language code of a loaded file ":/translations/vendaro_pt_BR.qm".
QString languageOf(const QTranslator &tables)
{
    const QString file = tables.filePath().section(QLatin1Char('/'), -1);
    // Skips the prefix and its underscore, then cuts at the first dot: "vendaro_pt_BR.qm" gives
    // "pt_BR".
    return file.mid(tablePrefix.size() + 1).section(QLatin1Char('.'), 0, 0);
}

} // namespace

QString Translations::install(const QString &language)
{
    removeInstalled();

    auto english = std::make_unique<QTranslator>();
    if (!english->load(tablePrefix + QStringLiteral("_en"), tableFolder))
        return QString();
    QCoreApplication::installTranslator(english.get());
    englishTables() = std::move(english);

    const QLocale locale = language.isEmpty() ? QLocale::system() : QLocale(language);
    auto chosen = std::make_unique<QTranslator>();
    // QTranslator walks the locale's UI languages and their shorter forms
    // ("pt_BR", "pt"); only a file other than English counts as a choice.
    if (!chosen->load(locale, tablePrefix, QStringLiteral("_"), tableFolder)
        || languageOf(*chosen) == u"en")
        return QStringLiteral("en");
    QCoreApplication::installTranslator(chosen.get());
    const QString chosenLanguage = languageOf(*chosen);
    chosenTables() = std::move(chosen);
    return chosenLanguage;
}

QString Translations::chosenText(const char *context, const QString &key)
{
    // Falls back to English without a chosen table, and to null when nothing is installed.
    const QTranslator *top = chosenTables() ? chosenTables().get() : englishTables().get();
    return top ? top->translate(context, key.toUtf8().constData()) : QString();
}

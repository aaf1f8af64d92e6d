/*
 * Reads the translation sources of each language folder and fails when a key occurs more than once
 * within a language. keysOfLanguage gathers the keys and reports files it cannot read or parse;
 * the test turns both results into messages per language, so one bad language does not hide the
 * next.
 */
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Every key of one language, with the files that define it. All files of a
// language compile into one table, where a key defined twice keeps only one
// of its texts, and which one is not the author's choice.
QHash<QString, QStringList> keysOfLanguage(const QDir &folder, QStringList *errors)
{
    QHash<QString, QStringList> keys;
    for (const QString &name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            errors->append(name + QStringLiteral(": cannot be read"));
            continue;
        }
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // A context's name comes before its messages, so it is remembered until the next one.
            // Context Dialog with source Open gives the key Dialog::Open. The file is added once
            // per occurrence, so a repeat inside one file counts too.
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                keys[context + QStringLiteral("::") + xml.readElementText()].append(name);
        }
        // A parse error also ends the loop above; keys read before it stay in the result.
        if (xml.hasError())
            errors->append(QStringLiteral("%1:%2: %3").arg(name).arg(xml.lineNumber()).arg(xml.errorString()));
    }
    return keys;
}

TEST(TranslationTablesTest, EveryKeyIsDefinedOncePerLanguage)
{
    const QDir root(QStringLiteral(VD_TRANSLATIONS_DIR));
    const QStringList languages = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this check a wrong or empty folder would pass, since the loop would have nothing to
    // test.
    ASSERT_TRUE(languages.contains(QStringLiteral("en"))) << root.path().toStdString();
    for (const QString &language : languages) {
        QStringList errors;
        const QHash<QString, QStringList> keys = keysOfLanguage(QDir(root.filePath(language)), &errors);
        EXPECT_TRUE(errors.isEmpty()) << language.toStdString() << ": " << errors.join(QStringLiteral("; ")).toStdString();
        EXPECT_FALSE(keys.isEmpty()) << language.toStdString();
        QStringList twice;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (it.value().size() > 1)
                twice.append(QStringLiteral("%1 (%2)").arg(it.key(), it.value().join(QStringLiteral(", "))));
        }
        // QHash has no fixed order, so sorting keeps the message the same from run to run.
        twice.sort();
        EXPECT_TRUE(twice.isEmpty()) << language.toStdString() << ": " << twice.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace

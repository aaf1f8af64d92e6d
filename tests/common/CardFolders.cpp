/*
 * Writes and reads the card files of test address books, each found at root/container/file.
 * vCardText builds the text that writeContainerFile stores, and groupNames finds group cards
 * through cardLines.
 */
#include "CardFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vendaro::test {

// A failed ASSERT_TRUE records the failure and leaves only this function; the calling test runs on
// unless it checks for it.
void writeContainerFile(const QString &root, const QString &container, const QString &file, const QString &text,
                        FileWrite how)
{
    QDir().mkpath(root + QLatin1Char('/') + container);
    const QString path = root + QLatin1Char('/') + container + QLatin1Char('/') + file;
    if (how == FileWrite::InPlace) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
        return;
    }
    QFile out(path + QStringLiteral(".part"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    // Flushes the buffered text, so that the file is complete before it gets its final name.
    out.close();
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".part"), path));
}

QString vCardText(const QString &version, const QString &uid, const QStringList &lines)
{
    QStringList card{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:") + version};
    card += lines;
    // The empty last entry makes the join end the text with a line break after END:VCARD.
    card += {QStringLiteral("UID:") + uid, QStringLiteral("END:VCARD"), QString()};
    return card.join(QStringLiteral("\r\n"));
}

QStringList cardLines(const QString &root, const QString &container, const QString &fileName)
{
    QFile in(root + QLatin1Char('/') + container + QLatin1Char('/') + fileName);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Takes both CRLF and bare LF; blank lines are dropped, and folded lines stay separate
    // entries.
    QStringList lines = QString::fromUtf8(in.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    lines.removeAll(QString());
    return lines;
}

QStringList groupNames(const QString &root, const QString &container)
{
    QStringList names;
    const QDir dir(root + QLatin1Char('/') + container);
    for (const QString &file : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name)) {
        const QStringList lines = cardLines(root, container, file);
        if (!lines.contains(QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group"))
            && !lines.contains(QStringLiteral("KIND:group")))
            continue;
        // Only a plain "FN:" counts, not one with parameters; a card with several such lines adds
        // several names.
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("FN:")))
                names.append(line.mid(3));
        }
    }
    names.sort();
    return names;
}

} // namespace vendaro::test

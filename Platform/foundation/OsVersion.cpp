/*
 * Supplies a fixed version for gates and, separately, the real system release for texts.
 * versionText reads the os-release files through releaseName and falls back to the numbers of
 * releaseParts, which itself falls back to the kernel version. partsFromText parses the release
 * text in both cases. Nothing is cached, so each call asks the system again.
 */
#include "foundation/OsVersion.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QSysInfo>

OsVersion::Parts OsVersion::gateParts()
{
    return Parts{13, 0, 0};
}

qint64 OsVersion::versionInteger()
{
    const Parts p = gateParts();
    // Minor and patch must stay below 100, or they would spill into the next field.
    return p.major * 10000 + p.minor * 100 + p.patch;
}

OsVersion::Parts OsVersion::releaseParts()
{
    const QString product = QSysInfo::productVersion();
    if (!product.isEmpty() && product != QLatin1String("unknown")) {
        const Parts parts = partsFromText(product);
        // A product version that does not start with a number parses to major 0 and gives way to
        // the kernel version.
        if (parts.major > 0)
            return parts;
    }
    return partsFromText(QSysInfo::kernelVersion());
}

namespace {

// One value of an os-release line: quoted as in a shell, or bare.
QString unquoted(QByteArrayView value)
{
    value = value.trimmed();
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const char quote = value.front();
        value = value.sliced(1, value.size() - 2);
        if (quote == '\'')
            return QString::fromUtf8(value);
        QByteArray out;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // Inside double quotes a backslash is dropped and the character after it kept, so \"
            // gives a plain quote. A backslash at the very end stays.
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            out.append(value[i]);
        }
        return QString::fromUtf8(out);
    }
    return QString::fromUtf8(value);
}

} // namespace

QString OsVersion::releaseName(const QByteArray &osRelease)
{
    QHash<QByteArray, QString> values;
    for (const QByteArray &line : osRelease.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Skips lines without a key as well as comments. If a key occurs twice, the later line
        // wins.
        if (equals <= 0 || line.trimmed().startsWith('#'))
            continue;
        values.insert(line.first(equals).trimmed(), unquoted(QByteArrayView(line).sliced(equals + 1)));
    }
    const QString name = values.value("NAME");
    const QString version = values.value("VERSION_ID");
    if (!name.isEmpty() && !version.isEmpty())
        return name + QLatin1Char(' ') + version;
    const QString pretty = values.value("PRETTY_NAME");
    return pretty.isEmpty() ? name : pretty;
}

QString OsVersion::versionText()
{
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString name = releaseName(file.read(64 * 1024));
        // A file that names no system does not end the search; the next path is tried.
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Linux ") + versionText(releaseParts());
}

QString OsVersion::versionText(const Parts &parts)
{
    if (parts.patch < 1)
        return QStringLiteral("%1.%2").arg(parts.major).arg(parts.minor);
    return QStringLiteral("%1.%2.%3").arg(parts.major).arg(parts.minor).arg(parts.patch);
}

QString OsVersion::deviceModel()
{
    QString kernel = QSysInfo::kernelType();
    if (kernel.isEmpty())
        return QStringLiteral("Linux");
    kernel[0] = kernel[0].toUpper();
    return kernel;
}

OsVersion::Parts OsVersion::partsFromText(const QString &text)
{
    qint64 numbers[3] = {0, 0, 0};
    int index = 0;
    bool inNumber = false;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give wrong
        // values.
        if (c.isDigit() && c.unicode() < 128) {
            numbers[index] = numbers[index] * 10 + (c.unicode() - '0');
            // Capping at every digit keeps a long run of digits from overflowing.
            if (numbers[index] > 99999)
                numbers[index] = 99999;
            inNumber = true;
        } else if (c == QLatin1Char('.') && inNumber && index < 2) {
            // The index stops at 2, the last slot, so a third dot ends the parse.
            ++index;
            inNumber = false;
        } else {
            // "6.1.0-18-amd64" stops at the hyphen with 6, 1, 0, and "22.04" gives 22, 4, 0.
            break;
        }
    }
    return Parts{numbers[0], numbers[1], numbers[2]};
}

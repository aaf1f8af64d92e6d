#include "foundation/OsVersion.h"

#include <QStringList>
#include <QSysInfo>

OsVersion::Parts OsVersion::gateParts()
{
    return Parts{13, 0, 0};
}

qint64 OsVersion::versionInteger()
{
    const Parts p = gateParts();
    return p.major * 10000 + p.minor * 100 + p.patch;
}

OsVersion::Parts OsVersion::releaseParts()
{
    const QString product = QSysInfo::productVersion();
    if (!product.isEmpty() && product != QLatin1String("unknown")) {
        const Parts parts = partsFromText(product);
        if (parts.major > 0)
            return parts;
    }
    return partsFromText(QSysInfo::kernelVersion());
}

QString OsVersion::versionText()
{
    return versionText(releaseParts());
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
        if (c.isDigit() && c.unicode() < 128) {
            numbers[index] = numbers[index] * 10 + (c.unicode() - '0');
            if (numbers[index] > 99999)
                numbers[index] = 99999;
            inNumber = true;
        } else if (c == QLatin1Char('.') && inNumber && index < 2) {
            ++index;
            inNumber = false;
        } else {
            break;
        }
    }
    return Parts{numbers[0], numbers[1], numbers[2]};
}

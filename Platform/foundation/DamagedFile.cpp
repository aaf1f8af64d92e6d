#include "foundation/DamagedFile.h"

#include <QDate>
#include <QFileInfo>

QString DamagedFile::setAsideName(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    QString name = base;
    // A dangling link counts as taken: renaming onto it would replace it.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

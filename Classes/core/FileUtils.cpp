/*
 * Turns names into paths inside the data folder and deletes, moves or creates what lies there.
 * Each operation gets its path from dataFilePath(), which cleans the name part by part.
 */
#include "core/FileUtils.h"

#include "foundation/DataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

QString FileUtils::safeRelativePath(const QString &name)
{
    // Leading, doubled and trailing slashes and "." parts vanish, so "/" or "." leaves an empty
    // result.
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        parts.append(DataPaths::safeFileName(part));
    }
    return parts.join(QLatin1Char('/'));
}

QString FileUtils::dataFilePath(const QString &name)
{
    const QString folder = DataPaths::dataFolder();
    const QString relative = safeRelativePath(name);
    if (name.isEmpty())
        return folder + QLatin1Char('/');
    if (relative.isEmpty())
        return folder;
    return folder + QLatin1Char('/') + relative;
}

void FileUtils::deleteFile(const QString &name)
{
    // An empty name would stand for the data folder itself.
    if (name.isEmpty())
        return;
    const QString path = dataFilePath(name);
    // isFile() follows links, so a link whose target is gone needs the second test. Folders are
    // left alone.
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        QFile::remove(path);
}

void FileUtils::renameFile(const QString &oldName, const QString &to)
{
    if (oldName.isEmpty() || to.isEmpty())
        return;
    const QString from = dataFilePath(oldName);
    if (QFileInfo::exists(from))
        QFile::rename(from, dataFilePath(to));
}

bool FileUtils::createDirectory(const QString &name)
{
    const QString path = dataFilePath(name);
    // The data folder is the user's alone; so is every folder in it.
    if (QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir())
        return true;
    qWarning("ERROR:%s", qPrintable(QStringLiteral("cannot create the folder %1").arg(path)));
    return false;
}

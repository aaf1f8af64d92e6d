/*
 * Works out where the program's files live. Folder paths start from dataFolderPath(), which takes
 * the override when one is set and the standard location otherwise. dataFolder(), subfolder() and
 * fileInDataFolder() create folders as they go and return the path even when that fails;
 * makeDataFolder() reports the failure.
 */
#include "foundation/DataPaths.h"

#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace {
std::mutex overrideMutex;
QString overridePath;
}

QString DataPaths::dataFolderPath()
{
    QString path;
    {
        // The text is copied under the lock, since another thread may be setting it.
        std::lock_guard lock(overrideMutex);
        path = overridePath;
    }
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vendaro");
    return path;
}

QString DataPaths::dataFolder()
{
    const QString path = dataFolderPath();
    PrivateFiles::makeFolder(path);
    return path;
}

bool DataPaths::makeDataFolder(QString *reason)
{
    return PrivateFiles::makeFolder(dataFolderPath(), reason);
}

QString DataPaths::subfolder(const QString &name)
{
    const QString path = dataFolder() + QLatin1Char('/') + safeFileName(name);
    PrivateFiles::makeFolder(path);
    return path;
}

QString DataPaths::fileInDataFolder(const QString &name, const QString &subfolderName)
{
    const QString folder = subfolderName.isEmpty() ? dataFolder() : subfolder(subfolderName);
    return folder + QLatin1Char('/') + safeFileName(name);
}

QString DataPaths::safeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            out.append(QLatin1Char('_'));
        else
            out.append(c);
    }
    // One replacement ends the loop, as the name then starts with an underscore: "../x" is ".._x"
    // by now and becomes "_._x".
    while (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out.left(200);
}

void DataPaths::setDataFolderOverride(const QString &path)
{
    std::lock_guard lock(overrideMutex);
    overridePath = path;
}

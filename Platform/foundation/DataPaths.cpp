#include "foundation/DataPaths.h"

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
    QDir().mkpath(path);
    return path;
}

bool DataPaths::makeDataFolder(QString *reason)
{
    const std::filesystem::path path(QFile::encodeName(dataFolderPath()).toStdString());
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!error && std::filesystem::is_directory(path, error) && !error)
        return true;
    if (!error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (reason)
        *reason = QString::fromLocal8Bit(error.message());
    return false;
}

QString DataPaths::subfolder(const QString &name)
{
    const QString path = dataFolder() + QLatin1Char('/') + safeFileName(name);
    QDir().mkpath(path);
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

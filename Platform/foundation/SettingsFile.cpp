#include "foundation/SettingsFile.h"

#include "foundation/DamagedFile.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <mutex>
#include <utility>

#include <sys/statvfs.h>

Q_LOGGING_CATEGORY(lcSettingsFile, "vendaro.settings")

namespace {

std::mutex damagedMutex;
QString damagedCopy;

// Every QSettings of one file in a process shares what the run read of it,
// so the file is judged by a copy of its own.
bool isDamaged(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    QTemporaryDir scratch;
    QFile copy(scratch.filePath(QStringLiteral("judged.ini")));
    if (!scratch.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(file.readAll()) < 0)
        return false;
    copy.close();
    // The sections are parsed when their keys are first asked for; only then
    // is a format error known.
    const QSettings judged(copy.fileName(), QSettings::IniFormat);
    judged.allKeys();
    return judged.status() == QSettings::FormatError;
}

} // namespace

QString SettingsFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Vendaro/Vendaro.ini");
}

void SettingsFile::prepare(const QString &path)
{
    PrivateFiles::makeFolder(QFileInfo(path).path());
    PrivateFiles::makeEmptyFile(path);
    if (!isDamaged(path))
        return;
    const QString copy = DamagedFile::setAsideName(path);
    if (!QFile::rename(path, copy)) {
        qCWarning(lcSettingsFile).noquote() << "the damaged settings file" << path << "cannot be set aside";
        return;
    }
    qCWarning(lcSettingsFile).noquote() << "the settings file" << path << "was damaged; kept as" << copy;
    PrivateFiles::makeEmptyFile(path);
    std::lock_guard lock(damagedMutex);
    damagedCopy = copy;
}

QString SettingsFile::takeDamagedCopy()
{
    std::lock_guard lock(damagedMutex);
    return std::exchange(damagedCopy, QString());
}

bool SettingsFile::hasRoomToSave(const QString &path)
{
    constexpr qint64 spare = 64 * 1024;
    struct statvfs fs;
    if (::statvfs(FileNameCodec::encode(QFileInfo(path).path()).constData(), &fs) != 0)
        return true; // the save itself will tell
    const qint64 available = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    return available >= QFileInfo(path).size() + spare;
}

void SettingsFile::mendModes(const QString &path)
{
    PrivateFiles::makeFilePrivate(path);
    // A file put elsewhere may share its folder with others.
    if (path == defaultPath())
        PrivateFiles::mendTree(QFileInfo(path).path());
}

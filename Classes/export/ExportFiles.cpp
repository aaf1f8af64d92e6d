#include "export/ExportFiles.h"

#include "core/FileUtils.h"
#include "foundation/AtomicFile.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ExportFiles::temporaryPath()
{
    return DataPaths::subfolder(QStringLiteral("export")) + QStringLiteral("/temp.data");
}

bool ExportFiles::writeTemporary(const QByteArray &bytes, QString *error)
{
    // The setting may hold any text; a name that is not the program's own
    // temporary file must never make it delete something else.
    if (Defaults::string(lastExportFileKey) == temporaryName)
        FileUtils::deleteFile(temporaryName);
    return AtomicFile::writeFile(temporaryPath(), bytes, error);
}

bool ExportFiles::copyToTarget(const QString &target, QString *error, QString *failedPath)
{
    QFile source(temporaryPath());
    const auto failed = [&](const QString &path, const QString &reason) {
        if (error)
            *error = reason;
        if (failedPath)
            *failedPath = path;
        return false;
    };
    if (!source.open(QIODevice::ReadOnly))
        return failed(source.fileName(), source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return failed(source.fileName(), source.errorString());
    QString reason;
    // The user's own file keeps the mode it had, or gets the user's usual one.
    if (!AtomicFile::writeFile(target, bytes, &reason, AtomicFile::Access::Shared))
        return failed(target, reason);
    return true;
}

QString ExportFiles::lastSaveFolder()
{
    const QString path = Defaults::string(lastExportFilePathKey);
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    return QFileInfo(folder).isDir() ? folder : QString();
}

void ExportFiles::rememberSavedFile(const QString &path)
{
    Defaults::setString(lastExportFilePathKey, QFileInfo(path).absoluteFilePath());
    Defaults::synchronize();
}

#pragma once

#include <QByteArray>
#include <QString>

// The files of an export: the temporary file "export/temp.data" in the data
// folder that a completed run writes, and the copy the user saves. Both are
// written atomically, so a failed or cancelled save leaves the file that was
// there before untouched.
//
// Settings: "lastExportFile", the temporary file of the last completed
// export (empty when it could not be written); "lastExportFilePath", the
// plain path of the file the user last saved an export to.
class ExportFiles
{
public:
    static inline const QString temporaryName = QStringLiteral("export/temp.data");
    static inline const QString lastExportFileKey = QStringLiteral("lastExportFile");
    static inline const QString lastExportFilePathKey = QStringLiteral("lastExportFilePath");

    // Replaces the temporary file with the bytes; on failure the system's
    // description. Only the program's own temporary file is ever deleted
    // first, whatever the setting names.
    static bool writeTemporary(const QByteArray &bytes, QString *error);
    static QString temporaryPath();

    // Copies the temporary file to the chosen file, replacing it atomically.
    // On failure the system's description and the file it concerns (the
    // temporary file when it could not be read, else the target).
    static bool copyToTarget(const QString &target, QString *error, QString *failedPath = nullptr);

    // The folder of the last saved export when it still exists, else empty.
    static QString lastSaveFolder();
    static void rememberSavedFile(const QString &path);
};

#pragma once

#include <QString>

// Where the program keeps its own files: $XDG_DATA_HOME/Vendaro with the
// subfolders photos/, attach/, import/ and export/.
class DataPaths
{
public:
    static QString dataFolder();
    // Where the data folder is, without making it.
    static QString dataFolderPath();
    // Makes the data folder where it is missing. False when it cannot be
    // made (or a file stands in its way), with the reason in `reason`.
    static bool makeDataFolder(QString *reason);
    // A subfolder of the data folder, created when missing.
    static QString subfolder(const QString &name);
    // The path of a file in the data folder (or one of its subfolders); the
    // name is reduced by safeFileName() so it cannot leave the folder.
    static QString fileInDataFolder(const QString &name, const QString &subfolderName = QString());
    // A file name built from outside data (a contact identifier, a user's
    // file name) reduced to one that stays inside its folder: no path
    // separators, no leading dots, no control characters, never empty.
    static QString safeFileName(const QString &name);
    // Tests point the data folder elsewhere; an empty path restores the default.
    static void setDataFolderOverride(const QString &path);
};

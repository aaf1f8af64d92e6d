#pragma once

#include <QString>

// Small file operations on names relative to the program's home folder (the
// data folder). A name may hold subfolders ("photos/x.dat"); every part of it
// is reduced to a safe file name, so no name can reach outside the folder.
class FileUtils
{
public:
    // The home folder with the name appended as a path component; without a
    // name, the home folder followed by "/".
    static QString dataFilePath(const QString &name = QString());

    // Removes the file when it exists; nothing for an empty name. Errors are
    // ignored: callers only tidy up.
    static void deleteFile(const QString &name);

    // Moves the file when it exists; nothing when either name is empty or the
    // new name is taken. Errors are ignored.
    static void renameFile(const QString &oldName, const QString &to);

    // Creates the folder, not its parents. A folder that exists already is no
    // failure; any other failure is reported and the program goes on.
    // Returns whether the folder exists afterwards.
    static bool createDirectory(const QString &name);

private:
    static QString safeRelativePath(const QString &name);
};

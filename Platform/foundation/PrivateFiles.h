#pragma once

#include <QString>

// The program's own folders (data and settings) are the user's alone: the
// folders 0700 and every file in them 0600, whatever the umask. Folders and
// files made by an earlier version, or by a tool the user ran, are mended at
// start.
class PrivateFiles
{
public:
    static constexpr unsigned folderMode = 0700;
    static constexpr unsigned fileMode = 0600;

    // Makes the folder with its missing parents, each made 0700; folders
    // that exist are left as they are. False when it cannot be made or a
    // file stands in its way, with the reason.
    static bool makeFolder(const QString &path, QString *reason = nullptr);

    // Takes from the folder, every folder below it and every file in them
    // whatever group and others may do (folders 0700 at most, files 0600).
    // Links are neither followed nor changed. Returns how many modes were
    // changed.
    static int mendTree(const QString &folder);

    // Sets an existing file 0600; false when it cannot be changed.
    static bool makeFilePrivate(const QString &path);

    // Makes an empty 0600 file where none is, so that whoever writes it
    // first keeps that mode. True when the file exists afterwards.
    static bool makeEmptyFile(const QString &path);
};

#pragma once

#include "contactstore/FileStamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct stat;

// File-system reads of the store: listing containers and card files with
// their stamps (readdir and fstatat, no per-file objects), reading a file
// together with the stamp of exactly what was read, and running the parsing
// of many files on all cores.
class FolderScanner
{
public:
    struct Entry
    {
        QString name;
        FileStamp stamp;
    };

    // Visible subfolders of the root, by name.
    static QStringList listSubfolders(const QString &folder);
    // Visible ".vcf" files of a folder; false when the folder cannot be read.
    // Without stamps, a file the folder lists as a regular file comes with
    // no stamp (its read takes one), which spares a call per file when
    // every file is read anyway.
    enum class Stamps { Take, SkipWhereKnownRegular };
    static bool listCardFiles(const QString &folder, QList<Entry> *entries, Stamps stamps = Stamps::Take);
    static std::optional<FileStamp> stampOf(const QString &path);
    static FileStamp stampFromStat(const struct stat &st);
    // Whether anything is there (a folder, a file, a dangling link).
    static bool exists(const QString &path);
    // Makes the folder and any missing folder above it.
    static bool makeFolders(const QString &path);
    static bool readFile(const QString &path, QByteArray *bytes, FileStamp *stamp, QString *error);

    // Whether the folder's permission bits let this process write into it.
    // Bits are read rather than asked for access, so that a folder the user
    // made read-only stays read-only for a process running as root too. A
    // folder on a read-only mount is never writable.
    static bool isWritableFolder(const QString &folder);
    static bool isReadableWritableFolder(const QString &folder);

    static bool isCardFileName(const QString &name);
    static bool isHiddenName(const QString &name);

    // Calls work(i) for every i below count, spread over the cores. The
    // calling thread takes part; the helpers only run work and never wait
    // for any other thread.
    static void parallelFor(qsizetype count, const std::function<void(qsizetype)> &work);
};

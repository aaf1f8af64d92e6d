#pragma once

#include <QtGlobal>

// What tells two versions of a file apart without reading it: modification
// time in nanoseconds, size and inode (a file replaced by rename has a new
// inode even when time and size match).
struct FileStamp
{
    qint64 mtimeNs = 0;
    qint64 size = -1;
    quint64 inode = 0;

    bool isValid() const { return size >= 0; }
    bool operator==(const FileStamp &) const = default;
};

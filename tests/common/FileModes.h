#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace vendaro::test {

// The permission bits of a file or folder as it stands (a link's own, not
// its target's); 0 when there is nothing.
inline unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace vendaro::test

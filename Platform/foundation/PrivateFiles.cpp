#include "foundation/PrivateFiles.h"

#include "foundation/FileNameCodec.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encodedPath(const QString &path)
{
    return FileNameCodec::encode(path);
}

// Takes away what others may do; what the user allowed themselves (a folder
// made read-only on purpose) stays as it is.
bool setModeIfOther(const std::filesystem::path &path, mode_t mode)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    const mode_t current = st.st_mode & 07777;
    const mode_t wanted = current & mode;
    if (current == wanted)
        return false;
    return ::chmod(path.c_str(), wanted) == 0;
}

} // namespace

bool PrivateFiles::makeFolder(const QString &path, QString *reason)
{
    const std::filesystem::path target(encodedPath(path).toStdString());
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    // Each missing part is made 0700 at once: made with the usual mode and
    // changed afterwards, its files could be opened by others in between.
    // Folders that exist are left as they are (mendTree() mends the
    // program's own ones).
    std::filesystem::path built;
    for (const auto &part : target) {
        built /= part;
        if (::mkdir(built.c_str(), folderMode) == 0 || errno == EEXIST)
            continue;
        if (reason)
            *reason = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    if (::stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (reason)
            *reason = QString::fromLocal8Bit(strerror(ENOTDIR));
        return false;
    }
    return true;
}

int PrivateFiles::mendTree(const QString &folder)
{
    const std::filesystem::path root(encodedPath(folder).toStdString());
    int changed = setModeIfOther(root, folderMode) ? 1 : 0;
    std::error_code error;
    // A link is listed but not entered.
    std::filesystem::recursive_directory_iterator it(root, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::filesystem::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (std::filesystem::is_directory(status))
            changed += setModeIfOther(it->path(), folderMode) ? 1 : 0;
        else if (std::filesystem::is_regular_file(status))
            changed += setModeIfOther(it->path(), fileMode) ? 1 : 0;
    }
    return changed;
}

bool PrivateFiles::makeFilePrivate(const QString &path)
{
    const QByteArray name = encodedPath(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & 07777) == fileMode || ::chmod(name.constData(), fileMode) == 0;
}

bool PrivateFiles::makeEmptyFile(const QString &path)
{
    const QByteArray name = encodedPath(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileMode);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

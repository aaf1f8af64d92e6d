/*
 * Writes a file through a temporary sibling that is renamed onto the target once its bytes are
 * flushed. The order is open(), write() as often as needed, then commit(); m_fd and
 * m_temporaryPath hold the unfinished file in between. Failing steps go through fail(), which also
 * cancels, so later steps find no descriptor and fail too. The destructor cancels whatever was not
 * committed.
 */
#include "foundation/AtomicFile.h"

#include "foundation/FileNameCodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return FileNameCodec::encode(path);
}

// The sibling shares the target's folder because rename() cannot move a file across file systems.
QString hiddenSibling(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 16);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".vdtmp-") + suffix;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Some file systems cannot sync a folder; the rename is done anyway.
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFile::AtomicFile(const QString &path, Access access)
    : m_path(path), m_access(access)
{
}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::fail(const char *what, int code)
{
    // The first error wins: a write() after a failed one comes here again with code 0, which must
    // not hide the real cause.
    if (m_error.isEmpty()) {
        m_error = QCoreApplication::translate("AtomicFile", "Cannot %1 %2: %3")
                      .arg(QCoreApplication::translate("AtomicFile", what),
                           FileNameCodec::printable(m_path), QString::fromLocal8Bit(strerror(code)));
    }
    cancel();
    return false;
}

bool AtomicFile::open()
{
    cancel();
    m_error.clear();
    struct stat existing;
    const bool exists = ::stat(native(m_path).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return fail(QT_TR_NOOP("write"), EISDIR);
    // Private files never pass through a mode others could read; shared ones
    // are made with the user's umask applied by the system.
    const mode_t createMode = m_access == Access::Private ? 0600 : 0666;
    // O_EXCL refuses a name that is taken, and the loop then tries another random suffix, up to 16
    // times. Other errors end it at once.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temporaryPath = hiddenSibling(m_path);
        m_fd = ::open(native(m_temporaryPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (m_fd < 0 && errno != EEXIST) {
            const int code = errno;
            m_temporaryPath.clear();
            return fail(QT_TR_NOOP("create"), code);
        }
    }
    if (m_fd < 0) {
        // Cleared before fail(), whose cancel() would otherwise unlink a file that this object did
        // not make.
        m_temporaryPath.clear();
        return fail(QT_TR_NOOP("create"), EEXIST);
    }
    // fchmod() ignores the umask, so a replaced shared file of mode 0664 stays 0664 where a umask
    // of 022 would have made it 0644. The 0 for a new shared file is never applied.
    const mode_t mode = m_access == Access::Private ? 0600 : (exists ? existing.st_mode & 07777 : 0);
    if ((m_access == Access::Private || exists) && ::fchmod(m_fd, mode) != 0)
        return fail(QT_TR_NOOP("write"), errno);
    return true;
}

bool AtomicFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return fail(QT_TR_NOOP("write"), m_error.isEmpty() ? EBADF : 0);
    qint64 done = 0;
    while (done < size) {
        // The system may take less than asked: if 4096 of 10000 bytes go out, the next round
        // offers the other 5904.
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QT_TR_NOOP("write"), n < 0 ? errno : ENOSPC);
        done += n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return fail(QT_TR_NOOP("write"), m_error.isEmpty() ? EBADF : 0);
    // A file system may take the bytes into its cache and learn only at the
    // flush or the close that it has no room for them.
    if (::fsync(m_fd) != 0)
        return fail(QT_TR_NOOP("write"), errno);
    const int fd = m_fd;
    // Given up before the close, so that cancel() cannot close the same number again after another
    // thread was handed it.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(QT_TR_NOOP("write"), errno);
    if (::rename(native(m_temporaryPath).constData(), native(m_path).constData()) != 0)
        return fail(QT_TR_NOOP("replace"), errno);
    m_temporaryPath.clear();
    // The new name is an entry in the folder, which needs its own flush to outlast a power loss.
    syncFolder(QFileInfo(m_path).path());
    return true;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(native(m_temporaryPath).constData());
        m_temporaryPath.clear();
    }
}

bool AtomicFile::writeFile(const QString &path, const QByteArray &bytes, QString *error, Access access)
{
    AtomicFile file(path, access);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

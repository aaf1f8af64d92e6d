#include "contactstore/FileTransaction.h"

#include "foundation/FileNameCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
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

QString hiddenSibling(const QString &path, const char *kind)
{
    const QFileInfo info(path);
    const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 16);
    return info.path() + QLatin1Char('/') + QLatin1Char('.') + info.fileName() + QLatin1Char('.')
           + QLatin1String(kind) + QLatin1Char('-') + suffix;
}

QString systemError(const QString &path)
{
    return QCoreApplication::translate("ContactStore", "%1: %2")
        .arg(FileNameCodec::printable(QFileInfo(path).fileName()), QString::fromLocal8Bit(strerror(errno)));
}

void syncFolder(const QString &folder)
{
    const int fd = open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

void FileTransaction::write(const QString &path, const QByteArray &bytes)
{
    m_ops.append({path, bytes, false, {}, {}, false, false});
}

void FileTransaction::remove(const QString &path)
{
    m_ops.append({path, {}, true, {}, {}, false, false});
}

bool FileTransaction::prepare(Op &op, QString *error)
{
    struct stat st;
    op.existed = ::stat(native(op.path).constData(), &st) == 0;
    if (op.existed && !S_ISREG(st.st_mode)) {
        errno = EISDIR;
        *error = systemError(op.path);
        return false;
    }
    if (op.remove)
        return true;
    op.temp = hiddenSibling(op.path, "vdtmp");
    const mode_t mode = op.existed ? (st.st_mode & 07777) : 0644;
    const int fd = open(native(op.temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = systemError(op.path);
        op.temp.clear();
        return false;
    }
    if (op.existed)
        fchmod(fd, mode);
    qsizetype done = 0;
    while (done < op.bytes.size()) {
        const ssize_t n = ::write(fd, op.bytes.constData() + done, static_cast<size_t>(op.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = systemError(op.path);
            close(fd);
            return false;
        }
        done += n;
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        *error = systemError(op.path);
        return false;
    }
    return true;
}

bool FileTransaction::apply(Op &op, QString *error)
{
    const QByteArray target = native(op.path);
    if (op.existed) {
        op.backup = hiddenSibling(op.path, "vdbak");
        const QByteArray backup = native(op.backup);
        if (op.remove) {
            if (rename(target.constData(), backup.constData()) != 0) {
                *error = systemError(op.path);
                op.backup.clear();
                return false;
            }
            op.done = true;
            return true;
        }
        // A hard link keeps the old file in place until the new one replaces it.
        if (link(target.constData(), backup.constData()) != 0 && rename(target.constData(), backup.constData()) != 0) {
            *error = systemError(op.path);
            op.backup.clear();
            return false;
        }
    } else if (op.remove) {
        op.done = true;
        return true;
    }
    if (rename(native(op.temp).constData(), target.constData()) != 0) {
        *error = systemError(op.path);
        if (!op.backup.isEmpty()) {
            struct stat st;
            if (::stat(target.constData(), &st) != 0)
                rename(native(op.backup).constData(), target.constData());
            else
                unlink(native(op.backup).constData());
            op.backup.clear();
        }
        return false;
    }
    op.temp.clear();
    op.done = true;
    return true;
}

void FileTransaction::undo(Op &op)
{
    if (!op.done)
        return;
    const QByteArray target = native(op.path);
    if (!op.backup.isEmpty())
        rename(native(op.backup).constData(), target.constData());
    else if (!op.remove)
        unlink(target.constData());
    op.backup.clear();
    op.done = false;
}

void FileTransaction::discardTemps()
{
    for (Op &op : m_ops) {
        if (!op.temp.isEmpty()) {
            unlink(native(op.temp).constData());
            op.temp.clear();
        }
    }
}

bool FileTransaction::commit(QString *error)
{
    QString message;
    for (Op &op : m_ops) {
        if (!prepare(op, &message)) {
            discardTemps();
            if (error)
                *error = message;
            return false;
        }
    }
    for (qsizetype i = 0; i < m_ops.size(); ++i) {
        if (!apply(m_ops[i], &message)) {
            for (qsizetype k = i - 1; k >= 0; --k)
                undo(m_ops[k]);
            discardTemps();
            if (error)
                *error = message;
            return false;
        }
    }
    QSet<QString> folders;
    for (Op &op : m_ops) {
        if (!op.backup.isEmpty())
            unlink(native(op.backup).constData());
        op.backup.clear();
        folders.insert(QFileInfo(op.path).path());
    }
    for (const QString &folder : std::as_const(folders))
        syncFolder(folder);
    return true;
}

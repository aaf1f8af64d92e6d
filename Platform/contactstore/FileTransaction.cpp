/*
 * Writes, replaces and removes a group of files so that either all the changes take effect or
 * those already made are rolled back. write and remove only queue operations; commitChecked
 * prepares all of them, putting new content into hidden temporary files, before it applies the
 * first. Applying keeps each replaced or removed file as a hidden backup, from which undo restores
 * it when a later operation fails. An operation may name the version it expects to find, and if
 * the file turns out to be another one, the result is Changed and that other version is kept.
 * Backups are deleted and folders synced only after the last operation has succeeded.
 */
#include "contactstore/FileTransaction.h"

#include "contactstore/FolderScanner.h"
#include "foundation/FileNameCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return FileNameCodec::encode(path);
}

// The name lies in the same folder, so that a rename stays within one file system and is atomic.
// For /c/anna.vcf and "vdtmp" it is /c/.anna.vcf.vdtmp- followed by a random hexadecimal number.
QString hiddenSibling(const QString &path, const char *kind)
{
    const QFileInfo info(path);
    const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 16);
    return info.path() + QLatin1Char('/') + QLatin1Char('.') + info.fileName() + QLatin1Char('.')
           + QLatin1String(kind) + QLatin1Char('-') + suffix;
}

// Reads errno, so it has to be called right after the failing call, before close or unlink can
// change it.
QString systemError(const QString &path)
{
    return QCoreApplication::translate("ContactStore", "%1: %2")
        .arg(FileNameCodec::printable(QFileInfo(path).fileName()), QString::fromLocal8Bit(strerror(errno)));
}

// Syncing a file does not make its name durable; the folder that holds the name has to be synced
// as well. A folder that cannot be opened is passed over, since the changes are already in place
// by then.
void syncFolder(const QString &folder)
{
    const int fd = open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Whether the file at a path is the version expected: its stamp and its bytes.
bool holdsVersion(const QString &path, const FileTransaction::Expected &expected)
{
    QByteArray bytes;
    FileStamp stamp;
    if (!FolderScanner::readFile(path, &bytes, &stamp, nullptr) || stamp != expected.stamp)
        return false;
    // The bytes are compared too, because a file rewritten in place within one tick of the file
    // system's clock can keep its time, size and inode.
    return bytes == expected.content;
}

// These errors mean that the kernel or the file system does not know the flag passed to renameat2,
// so another way is worth trying; other errors are real failures.
bool exchangeUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Puts a file back under its name unless another one has taken the name
// meanwhile: that one is newer, and the file being put back is dropped.
void putBackUnlessReplaced(const QByteArray &from, const QByteArray &to)
{
    // link refuses a name that is taken, so a newer file is not overwritten. Either way the old
    // name is no longer needed afterwards.
    if (link(from.constData(), to.constData()) == 0 || errno == EEXIST) {
        unlink(from.constData());
        return;
    }
    // A file system without hard links.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EEXIST) {
        unlink(from.constData());
        return;
    }
    rename(from.constData(), to.constData());
}

} // namespace

// Touches nothing on disk; operations are carried out at commit in the order they were queued.
void FileTransaction::write(const QString &path, const QByteArray &bytes, const Expected &expected)
{
    Op op;
    op.path = path;
    op.bytes = bytes;
    op.expected = expected;
    m_ops.append(op);
}

void FileTransaction::remove(const QString &path, const Expected &expected)
{
    Op op;
    op.path = path;
    op.remove = true;
    op.expected = expected;
    m_ops.append(op);
}

// Gives nothing for a path that is only removed or whose new content was not completely written.
std::optional<FileStamp> FileTransaction::writtenStamp(const QString &path) const
{
    for (const Op &op : m_ops) {
        if (op.path == path && !op.remove && op.written.isValid())
            return op.written;
    }
    return std::nullopt;
}

FileTransaction::Placement FileTransaction::placement(const QString &path) const
{
    for (const Op &op : m_ops) {
        if (op.path == path)
            return op.placement;
    }
    return Placement::None;
}

// Leaves the target itself alone. Committed here means only that the operation is ready to apply.
// When writing fails, op.temp stays set so that discardTemps deletes the partial file.
FileTransaction::Result FileTransaction::prepare(Op &op, QString *error)
{
    struct stat st;
    op.existed = ::stat(native(op.path).constData(), &st) == 0;
    if (op.existed && !S_ISREG(st.st_mode)) {
        // stat succeeded, so errno is set by hand to give systemError something to report.
        errno = EISDIR;
        *error = systemError(op.path);
        return Result::Failed;
    }
    // Checked once more at the moment of replacing; most changes show here
    // already, before anything is written.
    if (op.expected.kind == Expected::Kind::Missing && op.existed)
        return Result::Changed;
    if (op.expected.kind == Expected::Kind::Stamp
        && (!op.existed || FolderScanner::stampFromStat(st) != op.expected.stamp))
        return Result::Changed;
    if (op.remove)
        return Result::Committed;
    op.temp = hiddenSibling(op.path, "vdtmp");
    // A replacement takes over the permissions of the file it replaces; a new file asks for 0644.
    const mode_t mode = op.existed ? (st.st_mode & 07777) : 0644;
    const int fd = open(native(op.temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = systemError(op.path);
        op.temp.clear();
        return Result::Failed;
    }
    // open reduces the mode by the umask: with umask 022, a file of mode 0666 would come back as
    // 0644. fchmod sets it exactly.
    if (op.existed)
        fchmod(fd, mode);
    qsizetype done = 0;
    // A write may take fewer bytes than asked: if the first of 10000 bytes takes 4096, the next
    // starts at offset 4096. An interrupted call is repeated.
    while (done < op.bytes.size()) {
        const ssize_t n = ::write(fd, op.bytes.constData() + done, static_cast<size_t>(op.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = systemError(op.path);
            close(fd);
            return Result::Failed;
        }
        done += n;
    }
    struct stat written;
    // The content must be on disk before the file gets its final name, or a crash could leave that
    // name on an incomplete file. The stamp is taken after the last write.
    if (fsync(fd) != 0 || fstat(fd, &written) != 0) {
        *error = systemError(op.path);
        close(fd);
        return Result::Failed;
    }
    // close can still report a failed write, so its result counts too.
    if (close(fd) != 0) {
        *error = systemError(op.path);
        return Result::Failed;
    }
    // Renaming and linking keep the inode, size and modification time, so this stamp also fits the
    // file once it is in place.
    op.written = FolderScanner::stampFromStat(written);
    return Result::Committed;
}

// Checks the old version after the swap, not before it, which leaves no gap in which another
// program's change could be overwritten unnoticed.
FileTransaction::Result FileTransaction::exchangeChecked(Op &op, QString *error)
{
    const QByteArray target = native(op.path);
    const QByteArray temp = native(op.temp);
    // One atomic step swaps the new file in and the old one out under the
    // temporary name, where it shows which version was replaced.
    if (renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0) {
        // The target existed in prepare and has since been removed by another program.
        if (errno == ENOENT)
            return Result::Changed;
        if (!exchangeUnsupported(errno)) {
            *error = systemError(op.path);
            return Result::Failed;
        }
        // Without the exchange the check and the replacement are two steps.
        if (!holdsVersion(op.path, op.expected))
            return Result::Changed;
        return replaceKeepingBackup(op, error);
    }
    if (holdsVersion(op.temp, op.expected)) {
        // The temporary name now holds the old file. It becomes the backup, and op.temp is cleared
        // so that discardTemps cannot delete it.
        op.backup = op.temp;
        op.temp.clear();
        op.placement = Placement::Exchanged;
        op.done = true;
        return Result::Committed;
    }
    putBackExchanged(op);
    return Result::Changed;
}

// Another version had arrived since the read and is now under the temporary
// name: it goes back in place. Should yet another version take the name
// while it does, each exchange brings that newer one out, and it goes in
// place in turn; the older ones and the new file are dropped.
void FileTransaction::putBackExchanged(Op &op)
{
    const QByteArray target = native(op.path);
    const QByteArray temp = native(op.temp);
    // Say our file N is in place and B lies under the temporary name. The exchange brings N out,
    // which matches inPlace, so N is deleted and B stays. Had C replaced N meanwhile, C comes out
    // instead; the next round puts C in place, brings out B, which now matches, and deletes B.
    std::optional<FileStamp> inPlace = op.written;
    for (int round = 0; round < 8; ++round) {
        // Has to be read before the exchange, after which the temporary name stands for another
        // file.
        const std::optional<FileStamp> goingIn = FolderScanner::stampOf(op.temp);
        if (renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0) {
            // Removed by the other program after the version it replaced;
            // otherwise the other program's version replaces what is there.
            if (errno == ENOENT)
                unlink(temp.constData());
            else
                rename(temp.constData(), target.constData());
            op.temp.clear();
            return;
        }
        const std::optional<FileStamp> cameOut = FolderScanner::stampOf(op.temp);
        if (cameOut == inPlace) {
            unlink(temp.constData());
            op.temp.clear();
            return;
        }
        inPlace = goingIn;
    }
    // Still racing after that many turns: what came out last is the newest.
    rename(temp.constData(), target.constData());
    op.temp.clear();
}

FileTransaction::Result FileTransaction::replaceKeepingBackup(Op &op, QString *error)
{
    const QByteArray target = native(op.path);
    op.backup = hiddenSibling(op.path, "vdbak");
    const QByteArray backup = native(op.backup);
    // A hard link keeps the old file in place until the new one replaces it.
    if (link(target.constData(), backup.constData()) != 0 && rename(target.constData(), backup.constData()) != 0) {
        *error = systemError(op.path);
        op.backup.clear();
        return Result::Failed;
    }
    if (rename(native(op.temp).constData(), target.constData()) != 0) {
        *error = systemError(op.path);
        struct stat st;
        // If the backup was made by a link, the target is still there and only the extra name
        // goes. If it was made by a rename, the target's name is empty and the old file moves
        // back.
        if (::stat(target.constData(), &st) != 0)
            rename(backup.constData(), target.constData());
        else
            unlink(backup.constData());
        op.backup.clear();
        return Result::Failed;
    }
    op.temp.clear();
    op.placement = Placement::Renamed;
    op.done = true;
    return Result::Committed;
}

// The file is moved aside first and checked there, so the version checked is exactly the one
// removed.
FileTransaction::Result FileTransaction::removeChecked(Op &op, QString *error)
{
    const QByteArray target = native(op.path);
    op.backup = hiddenSibling(op.path, "vdbak");
    const QByteArray backup = native(op.backup);
    if (rename(target.constData(), backup.constData()) != 0) {
        // Kept because clearing the string may change errno before the message is built.
        const int failure = errno;
        op.backup.clear();
        if (failure == ENOENT)
            return Result::Changed;
        errno = failure;
        *error = systemError(op.path);
        return Result::Failed;
    }
    if (holdsVersion(op.backup, op.expected)) {
        op.placement = Placement::Removed;
        op.done = true;
        return Result::Committed;
    }
    putBackUnlessReplaced(backup, target);
    op.backup.clear();
    return Result::Changed;
}

FileTransaction::Result FileTransaction::createNew(Op &op, QString *error)
{
    const QByteArray target = native(op.path);
    const QByteArray temp = native(op.temp);
    // Linking fails when the name is taken, where a rename would replace.
    bool placed = link(temp.constData(), target.constData()) == 0;
    // Recorded because the two ways cause different folder events: a link shows as a created file,
    // a rename as one moved in.
    op.placement = placed ? Placement::Linked : Placement::Renamed;
    if (placed) {
        // Both names refer to the same file by now; removing the temporary one leaves the target
        // whole.
        unlink(temp.constData());
    } else if (errno == EEXIST) {
        return Result::Changed;
    } else {
        placed = renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
        if (!placed && errno == EEXIST)
            return Result::Changed;
        if (!placed && exchangeUnsupported(errno)) {
            // The file system offers neither hard links nor a rename that refuses to replace, so
            // looking and renaming are two steps here.
            if (FolderScanner::exists(op.path))
                return Result::Changed;
            placed = rename(temp.constData(), target.constData()) == 0;
        }
    }
    if (!placed) {
        *error = systemError(op.path);
        return Result::Failed;
    }
    op.temp.clear();
    op.done = true;
    return Result::Committed;
}

// The expected version picks the way: a stamp leads to the checked exchange or removal, Missing to
// createNew. Without an expectation, what prepare found decides between replacing and plain
// renaming.
FileTransaction::Result FileTransaction::apply(Op &op, QString *error)
{
    const QByteArray target = native(op.path);
    if (op.remove) {
        // Removing a file that is not there succeeds. It leaves no backup, and undo then has
        // nothing to do for it.
        if (!op.existed) {
            op.done = true;
            return Result::Committed;
        }
        if (op.expected.kind == Expected::Kind::Stamp)
            return removeChecked(op, error);
        op.backup = hiddenSibling(op.path, "vdbak");
        if (rename(target.constData(), native(op.backup).constData()) != 0) {
            *error = systemError(op.path);
            op.backup.clear();
            return Result::Failed;
        }
        op.placement = Placement::Removed;
        op.done = true;
        return Result::Committed;
    }
    if (op.expected.kind == Expected::Kind::Missing)
        return createNew(op, error);
    if (op.expected.kind == Expected::Kind::Stamp)
        return exchangeChecked(op, error);
    if (op.existed)
        return replaceKeepingBackup(op, error);
    if (rename(native(op.temp).constData(), target.constData()) != 0) {
        *error = systemError(op.path);
        return Result::Failed;
    }
    op.temp.clear();
    op.placement = Placement::Renamed;
    op.done = true;
    return Result::Committed;
}

void FileTransaction::undo(Op &op)
{
    if (!op.done)
        return;
    const QByteArray target = native(op.path);
    // With a backup, the rename puts the old file over the new one in a single step. Without one,
    // a written file was new and is deleted.
    if (!op.backup.isEmpty())
        rename(native(op.backup).constData(), target.constData());
    else if (!op.remove)
        unlink(target.constData());
    op.backup.clear();
    op.done = false;
}

// Placing a file clears op.temp, so only files that did not reach their target are deleted here.
void FileTransaction::discardTemps()
{
    for (Op &op : m_ops) {
        if (!op.temp.isEmpty()) {
            unlink(native(op.temp).constData());
            op.temp.clear();
        }
    }
}

// On Changed the message may be empty; commit supplies one for that case.
FileTransaction::Result FileTransaction::commitChecked(QString *error)
{
    QString message;
    for (Op &op : m_ops) {
        const Result prepared = prepare(op, &message);
        if (prepared != Result::Committed) {
            discardTemps();
            if (error)
                *error = message;
            return prepared;
        }
    }
    for (qsizetype i = 0; i < m_ops.size(); ++i) {
        const Result applied = apply(m_ops[i], &message);
        if (applied != Result::Committed) {
            // If the third of three operations fails, the second is undone and then the first.
            // Going backwards matters when two operations concern the same path.
            for (qsizetype k = i - 1; k >= 0; --k)
                undo(m_ops[k]);
            discardTemps();
            if (error)
                *error = message;
            return applied;
        }
    }
    // From here on nothing can be undone. Folders are gathered in a set so that each is synced
    // once, after its backups are gone.
    QSet<QString> folders;
    for (Op &op : m_ops) {
        if (!op.backup.isEmpty())
            unlink(native(op.backup).constData());
        op.backup.clear();
        folders.insert(QFileInfo(op.path).path());
    }
    for (const QString &folder : std::as_const(folders))
        syncFolder(folder);
    return Result::Committed;
}

bool FileTransaction::commit(QString *error)
{
    QString message;
    const Result result = commitChecked(&message);
    if (result == Result::Changed)
        message = QCoreApplication::translate("ContactStore", "A file was changed by another program meanwhile.");
    if (result != Result::Committed && error)
        *error = message;
    return result == Result::Committed;
}

/*
 * Works on the file system through POSIX calls, encoding paths with FileNameCodec on the way in
 * and decoding listed names on the way out. A card listing takes three passes: readdir collects
 * the names, parallelFor spreads the stat calls over threads, and the entries are then appended in
 * the order readdir gave. Listings, stampOf and readFile all build their stamps in stampFromStat,
 * so these hold the same fields in the same units. The functions keep no state between calls.
 */
#include "contactstore/FolderScanner.h"

#include "foundation/FileNameCodec.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Closes the stream on every return from a listing. The descriptor from dirfd belongs to the
// stream, so a Dir has to outlive the fstatat calls made with it.
class Dir
{
public:
    explicit Dir(const QString &path)
        : m_dir(opendir(FileNameCodec::encode(path).constData()))
    {
    }
    ~Dir()
    {
        if (m_dir)
            closedir(m_dir);
    }
    DIR *get() const { return m_dir; }

private:
    DIR *m_dir;
};

} // namespace

bool FolderScanner::isHiddenName(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

bool FolderScanner::isCardFileName(const QString &name)
{
    // "a.vcf" and "A.VCF" pass; ".vcf" and ".a.vcf" do not, as a leading dot hides them.
    return !isHiddenName(name) && name.size() > 4 && name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive);
}

QStringList FolderScanner::listSubfolders(const QString &folder)
{
    QStringList out;
    Dir dir(folder);
    // A folder that cannot be opened gives the same empty list as one without subfolders.
    if (!dir.get())
        return out;
    const int fd = dirfd(dir.get());
    while (dirent *e = readdir(dir.get())) {
        // This also drops "." and "..", which readdir reports like other entries.
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        // With flags 0 fstatat follows links, so a link to a folder counts as one. A dangling
        // link, or an entry gone since readdir, fails the call and is skipped.
        if (fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
            continue;
        out.append(FileNameCodec::decode(QByteArray(e->d_name)));
    }
    // readdir promises no order; sorting makes the result independent of it.
    out.sort();
    return out;
}

bool FolderScanner::listCardFiles(const QString &folder, QList<Entry> *entries, Stamps stamps)
{
    Dir dir(folder);
    if (!dir.get())
        return false;
    const int fd = dirfd(dir.get());
    std::vector<QByteArray> names;
    // Runs parallel to names: the same index means the same entry.
    std::vector<char> knownRegular;
    while (dirent *e = readdir(dir.get())) {
        if (e->d_name[0] == '.')
            continue;
        const size_t len = strlen(e->d_name);
        // The length is tested first, since the suffix pointer would lie before the start of a
        // name shorter than 4 bytes.
        if (len <= 4 || strcasecmp(e->d_name + len - 4, ".vcf") != 0)
            continue;
        if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
            continue;
        // The name is copied because a later readdir may overwrite the entry.
        names.emplace_back(e->d_name, static_cast<qsizetype>(len));
        knownRegular.push_back(e->d_type == DT_REG);
    }
    // The stamps dominate a re-scan; they are taken on all cores. A link or
    // an entry of unknown type is looked at in any case: only what leads
    // to a regular file is a card.
    std::vector<std::optional<FileStamp>> found(names.size());
    // Indexes into names that still need a stat. With SkipWhereKnownRegular and a file, a link and
    // a file, it holds just 1.
    std::vector<size_t> toStat;
    toStat.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // An empty stamp still counts as found, so the last loop keeps the entry.
        if (stamps == Stamps::SkipWhereKnownRegular && knownRegular[i])
            found[i] = FileStamp();
        else
            toStat.push_back(i);
    }
    // Each k leads to a different element of found, which is not resized meanwhile, so the threads
    // need no lock. parallelFor returns after its threads have ended, so the loop below sees all
    // results.
    parallelFor(static_cast<qsizetype>(toStat.size()), [&](qsizetype k) {
        const size_t at = toStat[static_cast<size_t>(k)];
        struct stat st;
        if (fstatat(fd, names[at].constData(), &st, 0) == 0 && S_ISREG(st.st_mode))
            found[at] = stampFromStat(st);
    });
    entries->reserve(entries->size() + static_cast<qsizetype>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        if (found[i])
            entries->append({FileNameCodec::decode(names[i]), *found[i]});
    }
    return true;
}

FileStamp FolderScanner::stampFromStat(const struct stat &st)
{
    FileStamp s;
    // The cast comes before the multiplication so that it is done in 64 bits. 2 s and 5 ns give
    // 2000000005.
    s.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.size = static_cast<qint64>(st.st_size);
    s.inode = static_cast<quint64>(st.st_ino);
    return s;
}

std::optional<FileStamp> FolderScanner::stampOf(const QString &path)
{
    struct stat st;
    // stat follows links, so a link to a regular file yields the stamp of its target.
    if (stat(FileNameCodec::encode(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampFromStat(st);
}

bool FolderScanner::exists(const QString &path)
{
    struct stat st;
    // lstat looks at the link itself, which is why a dangling one counts as present.
    return lstat(FileNameCodec::encode(path).constData(), &st) == 0;
}

bool FolderScanner::makeFolders(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(FileNameCodec::encode(path).toStdString()), error);
    struct stat st;
    // create_directories returns false without an error when the folder was already there, so its
    // result is not used; the error code and a fresh stat decide.
    return !error && stat(FileNameCodec::encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderScanner::readFile(const QString &path, QByteArray *bytes, FileStamp *stamp, QString *error)
{
    const int fd = open(FileNameCodec::encode(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is turned into text before stampOf runs, whose own system calls may change it.
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        // A file that exists but cannot be opened is remembered as unreadable.
        if (const auto existing = stampOf(path))
            *stamp = *existing;
        return false;
    }
    struct stat st;
    // The stamp is taken from the open descriptor, so it belongs to the file being read even if
    // another is renamed over the path now.
    if (fstat(fd, &st) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        close(fd);
        return false;
    }
    *stamp = stampFromStat(st);
    // No card comes near this; a bigger file is not read into memory.
    constexpr off_t maxCardBytes = 32 * 1024 * 1024;
    // Exactly 33554432 bytes still pass. A refused file has its stamp set already, so the caller
    // can tell which version was refused.
    if (st.st_size > maxCardBytes) {
        if (error)
            *error = QCoreApplication::translate("ContactStore", "The file is too large for a card.");
        close(fd);
        return false;
    }
    QByteArray data;
    data.resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    // read may deliver less than asked for, so each round continues at done. Bytes appended after
    // the fstat are left out, as the buffer has the size given in the stamp.
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    close(fd);
    data.resize(done);
    *bytes = data;
    return true;
}

bool FolderScanner::isWritableFolder(const QString &folder)
{
    struct stat st;
    const QByteArray path = FileNameCodec::encode(folder);
    if (stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // A folder on a read-only mount takes no change whatever its mode says.
    struct statvfs fs;
    if (statvfs(path.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0)
        return false;
    // The first class that matches decides alone, as in the kernel's own check: an owner facing
    // mode 0577 gets false although group and others may write.
    if (st.st_uid == geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == getegid())
        return (st.st_mode & S_IWGRP) != 0;
    // Root that is neither owner nor group needs one write bit of any class: 0755 passes, 0555
    // does not.
    if (geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

bool FolderScanner::isReadableWritableFolder(const QString &folder)
{
    struct stat st;
    const QByteArray path = FileNameCodec::encode(folder);
    if (stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // access alone would grant root a folder of mode 0555, so the mode bits are checked as well.
    // X_OK is needed to reach the files inside.
    return access(path.constData(), R_OK | W_OK | X_OK) == 0 && isWritableFolder(folder);
}

// Indexes are handed out in rising order but may finish in any order, and work runs on several
// threads at once, so it must not write shared data without protection.
void FolderScanner::parallelFor(qsizetype count, const std::function<void(qsizetype)> &work)
{
    if (count <= 0)
        return;
    // The CPUs this process may run on, which a container or taskset may
    // limit below what the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    const unsigned cores = std::max(1u, allowed > 0 ? static_cast<unsigned>(allowed) : std::thread::hardware_concurrency());
    // One helper per 16 items, at most 7, as the caller is a worker too. With 4 cores, 100 items
    // get 3 helpers, 40 get 2, and 15 run on the caller alone.
    const qsizetype helpers = std::min<qsizetype>(std::min<qsizetype>(cores, 8) - 1, count / 16);
    std::atomic<qsizetype> next{0};
    const auto run = [&] {
        // fetch_add gives each index to one thread only; a slow item holds up just the thread that
        // took it.
        for (qsizetype i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            work(i);
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(std::max<qsizetype>(helpers, 0)));
    for (qsizetype t = 0; t < helpers; ++t)
        threads.emplace_back(run);
    run();
    // The threads use next, count and work by reference, so they must end before this function
    // returns.
    for (std::thread &t : threads)
        t.join();
}

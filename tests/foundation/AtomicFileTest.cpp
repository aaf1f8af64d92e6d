/*
 * Tests how AtomicFile replaces a file: the new bytes arrive whole, or the old file stays and
 * nothing is left beside it. Writes are made to fail by a full disk, a folder in the way, a
 * missing folder and an object dropped before its commit. A last test checks the permission bits.
 * The tests work in folders from freshFolder() and read the result back from disk through
 * contents(), entries() and modeOf().
 */
#include <gtest/gtest.h>
#include "FileModes.h"

#include "SmallDisk.h"
#include "TestEnvironment.h"
#include "foundation/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using vendaro::test::modeOf;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT returns from this helper alone, which is why it must return void; the
    // calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList entries(const QString &folder)
{
    // Hidden is needed to see leftovers whose names start with a dot. Sorting by name gives the
    // comparisons a fixed order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets the umask for one test, as a user's shell would have it.
class UmaskScope
{
public:
    // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, so other threads see the change too.
    explicit UmaskScope(mode_t mask) : m_before(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_before); }

private:
    mode_t m_before;
};

} // namespace

// The case that lost data: the disk fills up while the bytes are still in a
// buffer. The old file must stay whole and the error must say what and where.
TEST(AtomicFileTest, FullDiskKeepsTheOldFileAndSaysWhatFailedWhere)
{
    vendaro::test::SmallDisk disk(vendaro::test::freshFolder(QStringLiteral("atomic-disk")), 256);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString target = disk.folder() + QStringLiteral("/contacts.csv");
    writePlain(target, "old;contents\n");
    disk.fill();

    // Smaller and larger than any write buffer.
    for (const qsizetype size : {qsizetype(100), qsizetype(8000), qsizetype(300000)}) {
        QString error;
        EXPECT_FALSE(AtomicFile::writeFile(target, QByteArray(size, 'n'), &error)) << size;
        EXPECT_EQ(contents(target), QByteArray("old;contents\n")) << size;
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(strerror(ENOSPC)))) << error.toStdString();
        // No hidden remains take the room the user frees.
        EXPECT_EQ(entries(disk.folder()), (QStringList{QStringLiteral(".filler"), QStringLiteral("contacts.csv")}));
    }

    disk.makeRoom();
    QString error;
    // The same target must take a write once there is room, so the failures before it may leave no
    // lasting state.
    EXPECT_TRUE(AtomicFile::writeFile(target, QByteArray(8000, 'n'), &error)) << error.toStdString();
    EXPECT_EQ(contents(target), QByteArray(8000, 'n'));
}

TEST(AtomicFileTest, FailuresLeaveTheTargetAsItWas)
{
    const QString folder = vendaro::test::freshFolder(QStringLiteral("atomic-fail"));
    QDir().mkpath(folder + QStringLiteral("/a-folder"));
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"a folder in the way", folder + QStringLiteral("/a-folder")},
        {"a missing folder", folder + QStringLiteral("/missing/x.csv")},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(AtomicFile::writeFile(c.path, "bytes", &error)) << c.what;
        EXPECT_TRUE(error.contains(c.path)) << c.what << ": " << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/a-folder")).isDir());
    // The folder stands alone: neither failure created the missing folder or left a temporary
    // file.
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("a-folder")});

    // Given up before the commit: the old file stays, nothing is left behind.
    const QString target = folder + QStringLiteral("/kept.txt");
    writePlain(target, "old");
    {
        // The block ends the object's life without a commit, so its destructor has run before the
        // checks below.
        AtomicFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(QByteArray("new")));
    }
    EXPECT_EQ(contents(target), QByteArray("old"));
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("a-folder"), QStringLiteral("kept.txt")}));
}

TEST(AtomicFileTest, PrivateFilesAreTheUsersAloneAndSharedOnesKeepTheirMode)
{
    // With mask 022 a file created as 0666 ends up as 0644, the mode expected of a new shared
    // file.
    const UmaskScope umask022(022);
    const QString folder = vendaro::test::freshFolder(QStringLiteral("atomic-mode"));
    const QString existing = folder + QStringLiteral("/existing");
    writePlain(existing, "old");
    ::chmod(QFile::encodeName(existing).constData(), 0640);

    // The order of the rows matters, as the last two write the same file. The shared write finds
    // 0640 and must keep it; the private write then finds 0640 and must narrow it to 0600.
    const struct
    {
        const char *what;
        QString path;
        AtomicFile::Access access;
        unsigned mode;
    } cases[] = {
        {"a new private file", folder + QStringLiteral("/new-private"), AtomicFile::Access::Private, 0600},
        {"a new shared file", folder + QStringLiteral("/new-shared"), AtomicFile::Access::Shared, 0644},
        {"a shared file replaced", existing, AtomicFile::Access::Shared, 0640},
        {"a private file replaced", existing, AtomicFile::Access::Private, 0600},
    };
    for (const auto &c : cases) {
        QString error;
        ASSERT_TRUE(AtomicFile::writeFile(c.path, c.what, &error, c.access)) << error.toStdString();
        EXPECT_EQ(contents(c.path), QByteArray(c.what));
        EXPECT_EQ(modeOf(c.path), c.mode) << c.what;
    }
}

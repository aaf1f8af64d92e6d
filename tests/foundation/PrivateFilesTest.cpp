/*
 * Checks that folders and files are made with owner-only modes and that an existing tree can be
 * brought to them. The tests work on real folders and read the modes back from the file system.
 * Modes are set by chmod where a test needs a loose starting point, so the results do not hang on
 * the umask of whoever runs them.
 */
#include <gtest/gtest.h>
#include "FileModes.h"

#include "TestEnvironment.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using vendaro::test::modeOf;

namespace {

void makeFile(const QString &path, mode_t mode)
{
    // The mode is set by chmod after the file is closed, because a mode given at creation would be
    // cut by the umask.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

} // namespace

TEST(PrivateFilesTest, NewFoldersAreMadePrivateWhateverTheUmask)
{
    // Under 022 a plain mkdir would give 0755 and a plain new file 0644, so 0700 and 0600 below
    // show that the modes are really set. The umask belongs to the whole process and is put back
    // at the end.
    const mode_t before = ::umask(022);
    const QString root = vendaro::test::freshFolder(QStringLiteral("private-make"));
    QString reason;
    EXPECT_TRUE(PrivateFiles::makeFolder(root + QStringLiteral("/a/b"), &reason)) << reason.toStdString();
    // Both missing levels are checked, since a parent made on the way could easily keep a wider
    // mode than the last folder.
    EXPECT_EQ(modeOf(root + QStringLiteral("/a")), 0700u);
    EXPECT_EQ(modeOf(root + QStringLiteral("/a/b")), 0700u);
    EXPECT_TRUE(PrivateFiles::makeEmptyFile(root + QStringLiteral("/a/f")));
    EXPECT_EQ(modeOf(root + QStringLiteral("/a/f")), 0600u);
    // A folder that exists is not the place of a new one, nor is a file.
    makeFile(root + QStringLiteral("/plain"), 0644);
    EXPECT_FALSE(PrivateFiles::makeFolder(root + QStringLiteral("/plain"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    ::umask(before);
}

TEST(PrivateFilesTest, MendingMakesEveryFolderAndFileBelowPrivateAndLeavesLinksAlone)
{
    const QString root = vendaro::test::freshFolder(QStringLiteral("private-mend"));
    const QString outside = vendaro::test::freshFolder(QStringLiteral("private-outside"));
    makeFile(outside + QStringLiteral("/shared.txt"), 0644);
    const QString data = root + QStringLiteral("/data");
    QDir().mkpath(data + QStringLiteral("/attach/deep"));
    for (const QString &folder : {data, data + QStringLiteral("/attach"), data + QStringLiteral("/attach/deep")})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    makeFile(data + QStringLiteral("/meinedb.sqlite3"), 0644);
    makeFile(data + QStringLiteral("/meinedb.sqlite3-wal"), 0666);
    makeFile(data + QStringLiteral("/attach/deep/1.pdf"), 0604);
    ::symlink(QFile::encodeName(outside + QStringLiteral("/shared.txt")).constData(),
              QFile::encodeName(data + QStringLiteral("/link")).constData());

    // Three folders and three files make 6; the link is not counted.
    EXPECT_EQ(PrivateFiles::mendTree(data), 6);
    for (const QString &folder : {data, data + QStringLiteral("/attach"), data + QStringLiteral("/attach/deep")})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    for (const QString &file : {QStringLiteral("/meinedb.sqlite3"), QStringLiteral("/meinedb.sqlite3-wal"),
                                QStringLiteral("/attach/deep/1.pdf")})
        EXPECT_EQ(modeOf(data + file), 0600u) << file.toStdString();
    // What a link points at is not the program's to change.
    EXPECT_EQ(modeOf(outside + QStringLiteral("/shared.txt")), 0644u);
    // The result counts changes, not entries visited, so a second run over the mended tree gives
    // 0.
    EXPECT_EQ(PrivateFiles::mendTree(data), 0);
}

/*
 * Runs FileUtils on real files in a fresh folder that takes the place of the program's data
 * folder. The override in DataPaths is not tied to the fixture object, so it is set before each
 * test and cleared afterwards. FileUtils receives names relative to that folder, while the checks
 * look up full paths through Qt, so a wrongly built path cannot confirm itself.
 */
#include <gtest/gtest.h>

#include "foundation/DataPaths.h"
#include "core/FileUtils.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class FileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = vendaro::test::freshFolder(QStringLiteral("home"));
        DataPaths::setDataFolderOverride(m_home);
    }
    void TearDown() override { DataPaths::setDataFolderOverride(QString()); }

    // The file is closed when this returns, so the data has been written before a test renames or
    // reads it.
    void write(const QString &name, const QByteArray &data)
    {
        QFile file(m_home + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QString m_home;
};

} // namespace

TEST_F(FileUtilsTest, PathsStayInsideTheHomeFolder)
{
    EXPECT_EQ(FileUtils::dataFilePath(), m_home + QStringLiteral("/"));
    EXPECT_EQ(FileUtils::dataFilePath(QStringLiteral("meinedb.sqlite3")), m_home + QStringLiteral("/meinedb.sqlite3"));
    EXPECT_EQ(FileUtils::dataFilePath(QStringLiteral("photos/AB-12q.dat")), m_home + QStringLiteral("/photos/AB-12q.dat"));
    // Each ".." becomes "_.", so the name cannot climb out of the folder. In the next two cases a
    // leading slash is still taken as relative to home, and a "." part is dropped.
    EXPECT_EQ(FileUtils::dataFilePath(QStringLiteral("../../etc/passwd")), m_home + QStringLiteral("/_./_./etc/passwd"));
    EXPECT_EQ(FileUtils::dataFilePath(QStringLiteral("/etc/passwd")), m_home + QStringLiteral("/etc/passwd"));
    EXPECT_EQ(FileUtils::dataFilePath(QStringLiteral("attach/./x")), m_home + QStringLiteral("/attach/x"));
}

TEST_F(FileUtilsTest, DeleteAndRenameIgnoreWhatIsNotThere)
{
    write(QStringLiteral("a.txt"), "a");
    write(QStringLiteral("b.txt"), "b");

    FileUtils::renameFile(QStringLiteral("a.txt"), QStringLiteral("c.txt"));
    EXPECT_FALSE(QFileInfo::exists(m_home + QStringLiteral("/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(m_home + QStringLiteral("/c.txt")));

    // A taken name is never overwritten.
    FileUtils::renameFile(QStringLiteral("c.txt"), QStringLiteral("b.txt"));
    // Reading the content proves that the target kept its own data; the source must also still be
    // there, so a refused rename loses nothing.
    QFile b(m_home + QStringLiteral("/b.txt"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("b"));
    EXPECT_TRUE(QFileInfo::exists(m_home + QStringLiteral("/c.txt")));

    FileUtils::renameFile(QStringLiteral("missing.txt"), QStringLiteral("d.txt"));
    // An empty name on either side must do nothing, because dataFilePath turns it into the home
    // folder itself.
    FileUtils::renameFile(QString(), QStringLiteral("d.txt"));
    FileUtils::renameFile(QStringLiteral("c.txt"), QString());
    EXPECT_TRUE(QFileInfo::exists(m_home + QStringLiteral("/c.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_home + QStringLiteral("/d.txt")));

    FileUtils::deleteFile(QStringLiteral("c.txt"));
    FileUtils::deleteFile(QStringLiteral("missing.txt"));
    // Here, too, the empty name would mean the home folder, which is why its existence is checked
    // last.
    FileUtils::deleteFile(QString());
    EXPECT_FALSE(QFileInfo::exists(m_home + QStringLiteral("/c.txt")));
    EXPECT_TRUE(QFileInfo::exists(m_home));
}

TEST_F(FileUtilsTest, CreateDirectoryAcceptsAnExistingFolderButNoMissingParent)
{
    EXPECT_TRUE(FileUtils::createDirectory(QStringLiteral("attach")));
    EXPECT_TRUE(QFileInfo(m_home + QStringLiteral("/attach")).isDir());
    EXPECT_TRUE(FileUtils::createDirectory(QStringLiteral("attach")));

    // Only one level is created: with "import" missing the call fails and leaves no half-made path
    // behind.
    EXPECT_FALSE(FileUtils::createDirectory(QStringLiteral("import/deeper")));
    EXPECT_FALSE(QFileInfo::exists(m_home + QStringLiteral("/import")));

    write(QStringLiteral("plain"), "x");
    // A plain file already has this name, so there is no folder to report as present.
    EXPECT_FALSE(FileUtils::createDirectory(QStringLiteral("plain")));
}

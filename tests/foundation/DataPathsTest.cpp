/*
 * Checks that names are made into single file names without separators or a leading dot, and that
 * the data folder lies under XDG_DATA_HOME.
 */
#include <gtest/gtest.h>

#include "foundation/DataPaths.h"

TEST(DataPathsTest, SafeFileNameStaysInItsFolder)
{
    // Separators and control characters become underscores, but only a leading dot does: "../x"
    // gives "_._x". An empty name becomes "_".
    const struct { const char *in; const char *out; } cases[] = {
        {"photo.jpg", "photo.jpg"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"..", "_."},
        {"", "_"},
        {"a\\b\nc", "a_b_c"},
        {".hidden", "_hidden"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataPaths::safeFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DataPathsTest, DataFolderIsUnderXdgDataHome)
{
    const QString folder = DataPaths::dataFolder();
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Vendaro")));
    EXPECT_EQ(DataPaths::fileInDataFolder(QStringLiteral("../x"), QStringLiteral("attach")),
              folder + QStringLiteral("/attach/_._x"));
}

/*
 * Checks how version numbers are read and shown and how a system gets its name. Most checks feed
 * in fixed parts or text, so they hold on any machine. The few that ask the running system only
 * demand a plausible answer, such as a major number above 0.
 */
#include <gtest/gtest.h>

#include "foundation/OsVersion.h"

TEST(OsVersionTest, GateVersionIsFixedAndTextShowsTheRelease)
{
    EXPECT_EQ(OsVersion::versionInteger(), 130000);
    // The minor number is shown even when it is 0, the patch only when it is not: 13, 0, 0 gives
    // "13.0".
    EXPECT_EQ(OsVersion::versionText(OsVersion::Parts{13, 0, 0}), QStringLiteral("13.0"));
    EXPECT_EQ(OsVersion::versionText(OsVersion::Parts{12, 5, 0}), QStringLiteral("12.5"));
    EXPECT_EQ(OsVersion::versionText(OsVersion::Parts{10, 15, 7}), QStringLiteral("10.15.7"));

    // "22.04" reads its minor as 4, text after the numbers is ignored, a fourth number is dropped,
    // and text without numbers gives zeros.
    const struct { const char *text; qint64 major, minor, patch; } cases[] = {
        {"12", 12, 0, 0}, {"22.04", 22, 4, 0}, {"6.1.0-18-amd64", 6, 1, 0}, {"unknown", 0, 0, 0}, {"1.2.3.4", 1, 2, 3},
    };
    for (const auto &c : cases) {
        const auto parts = OsVersion::partsFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(parts.major, c.major) << c.text;
        EXPECT_EQ(parts.minor, c.minor) << c.text;
        EXPECT_EQ(parts.patch, c.patch) << c.text;
    }
    EXPECT_GT(OsVersion::releaseParts().major, 0);
    EXPECT_FALSE(OsVersion::deviceModel().isEmpty());
}

TEST(OsVersionTest, TheSystemIsNamedByItsOsReleaseFile)
{
    // The name is joined from NAME and VERSION_ID, so the "(bookworm)" of PRETTY_NAME must not
    // show. Values may be in double quotes, single quotes or none.
    const struct { const char *file; const char *name; } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12"},
        {"# comment\nNAME='Fedora Linux'\nVERSION_ID=40\n", "Fedora Linux 40"},
        {"NAME=\"Arch Linux\"\nPRETTY_NAME=\"Arch Linux\"\n", "Arch Linux"},
        {"NAME=\"Say \\\"hi\\\"\"\nVERSION_ID=1\n", "Say \"hi\" 1"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OsVersion::releaseName(c.file), QString::fromUtf8(c.name)) << c.file;
    EXPECT_FALSE(OsVersion::versionText().isEmpty());
}

/*
 * Runs the profile table against the fixture's real database: inserting, loading, renaming,
 * updating and deleting export profiles. Profiles are written with an explicit mailing type and
 * creation time and read back either as the list of one mode or singly by number. Failed
 * statements have to show twice, in the returned value and in the reports the fixture collects, so
 * the tests look at both.
 */
#include "export/ExportProfileTable.h"

#include "ExportTestSupport.h"
#include "core/ToolBox.h"

#include <sqlite3.h>

namespace {

using ExportProfileTableTest = ExportToolBoxTest;

// Sets only number, name and fields; what a loaded profile holds beyond that comes from defaults.
ExportObj profile(qint64 number, const QString &name)
{
    ExportObj p;
    p.setNrExport(number);
    p.setFileName(name);
    p.setFields(QStringLiteral("compname£§-phone-work"));
    return p;
}

// A failed load and an empty mode both end as an empty list here, so a test that cares about
// failure has to look at the optional itself.
QStringList names(const std::optional<QList<ExportObj>> &profiles)
{
    QStringList out;
    for (const ExportObj &p : profiles.value_or(QList<ExportObj>()))
        out.append(p.fileName());
    return out;
}

TEST_F(ExportProfileTableTest, ProfilesOfAModeNewestFirstByTheTimeTheTextsStandFor)
{
    ExportProfileTable table(*box);
    // Local time with its offset and UTC, as creation and rename write them:
    // 10:30 +0200 is 08:30 UTC, earlier than 09:00 UTC although it sorts later
    // as text.
    ASSERT_TRUE(table.insertProfile(profile(1, "local"), 0, "2024-03-01 10:30:00 +0200"));
    ASSERT_TRUE(table.insertProfile(profile(2, "utc"), 0, "2024-03-01 09:00:00 +0000"));
    // 23:00 -0500 on February 28 is 04:00 UTC on the 29th, still the earliest of the three.
    ASSERT_TRUE(table.insertProfile(profile(3, "older"), 0, "2024-02-28 23:00:00 -0500"));
    ASSERT_TRUE(table.insertProfile(profile(4, "other mode"), 2, "2024-03-02 09:00:00 +0000"));
    EXPECT_EQ(names(table.loadProfiles(0)), (QStringList{"utc", "local", "older"}));
    EXPECT_EQ(names(table.loadProfiles(2)), (QStringList{"other mode"}));

    // The rename stores the current time, which is later than the 2024 times above, so the oldest
    // profile moves to the front.
    ASSERT_TRUE(table.renameProfile(3, "renamed", ExportProfileTable::renameTimestamp()));
    EXPECT_EQ(names(table.loadProfiles(0)).first(), "renamed");
}

TEST_F(ExportProfileTableTest, ValuesAreBoundAndRoundTrip)
{
    ExportProfileTable table(*box);
    // Quotes, a semicolon and a whole statement in the name would break or alter SQL put together
    // from text; bound as a value, the name comes back unchanged.
    ExportObj p = profile(7, "O'Brien's \"list\"; drop table tableExport;--");
    p.setFileType(ExportObj::fileTypeCsvSemicolon);
    p.setAddressFields("Street£§-formatted");
    ASSERT_TRUE(table.insertProfile(p, 1, "2024-03-01 10:30:00 +0200"));
    ASSERT_TRUE(table.updateFields(7, "notes£§-compname"));
    ASSERT_TRUE(table.updateFileType(7, ExportObj::fileTypeExcel, 2));

    const std::optional<ExportObj> loaded = table.loadProfile(7);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->fileName(), p.fileName());
    EXPECT_EQ(loaded->fields(), "notes£§-compname");
    EXPECT_EQ(loaded->fileType(), ExportObj::fileTypeExcel);
    EXPECT_EQ(loaded->outputFormat(), 2);
    EXPECT_EQ(loaded->addressFields(), "Street£§-formatted");
    // Never set on the profile, so this is the default date format.
    EXPECT_EQ(loaded->csvDates(), "YYYY-MM-DD");

    ASSERT_TRUE(table.deleteProfile(7));
    EXPECT_FALSE(table.loadProfile(7).has_value());
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(ExportProfileTableTest, RegionOfOlderVersionsIsDropped)
{
    // The separator has to go together with the key, whether it stands first, last or alone; a
    // stray one would leave an empty key in the list. Only a whole key matches, so "RegionCode"
    // stays.
    EXPECT_EQ(ExportProfileTable::withoutRegion("formatted£§-Region£§-Street"), "formatted£§-Street");
    EXPECT_EQ(ExportProfileTable::withoutRegion("Region"), "");
    EXPECT_EQ(ExportProfileTable::withoutRegion("Street£§-Region"), "Street");
    EXPECT_EQ(ExportProfileTable::withoutRegion("RegionCode£§-City"), "RegionCode£§-City");
}

TEST_F(ExportProfileTableTest, RejectedStatementsAreReportedAndAnswerFailure)
{
    ExportProfileTable table(*box);
    sqlite3_exec(box->database(), "drop table tableExport", nullptr, nullptr, nullptr);
    // Without the table the answer is no list at all, which a caller can tell from a mode without
    // profiles.
    EXPECT_FALSE(table.loadProfiles(0).has_value());
    EXPECT_FALSE(table.insertProfile(profile(1, "x"), 0, "2024-03-01 10:30:00 +0200"));
    EXPECT_FALSE(table.updateOutputFormat(1, 1));
    const QStringList seen = reports();
    // Each failed call leaves exactly one report, in the order of the calls, and its start names
    // the kind of statement.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen.at(0).startsWith("select from table export failed:"));
    EXPECT_TRUE(seen.at(1).startsWith("insert table export failed:"));
    EXPECT_TRUE(seen.at(2).startsWith("update table export failed:"));
}

} // namespace

/*
 * Checks the steps that bring settings and database from an older data version up to the
 * program's. The launch part, applyDataVersion, works on the settings and alters old tables, and
 * createTables adds what is absent. The installation part then calls migrateMailing until its run
 * number is -9, followed by migrate300a, migrate300b and, once cache rows exist, mig300AfterCache.
 * SQL failures do not stop these steps but are collected as report texts, so the tests compare the
 * reports as closely as the rows.
 */
#include "DatabaseSupport.h"

#include "core/Database.h"
#include "foundation/Defaults.h"
#include "core/UpgradeSteps.h"

#include <QSettings>

#include <sqlite3.h>

namespace {

// Passed as the program's version in each upgrade; the stored versions in the tests lie below it,
// on it and, with 600, above it.
constexpr qint64 programVersion = 520;
const QString stamp = QStringLiteral("2024-01-02 03:04:05 +0100");

} // namespace

// Gives the tests a callback that records tutorial resets and a loop that drives the mailing
// migration to its end.
class UpgradeStepsTest : public DatabaseTestBase
{
protected:
    // The callback captures this and appends to tutorialModes, so it must not be called after the
    // fixture is gone.
    UpgradeSteps::TutorialReset recordTutorial()
    {
        return [this](qint64 mode) { tutorialModes.append(mode); };
    }

    // The installation run's part of the migrations, as it calls them.
    void runMailingMigration(UpgradeSteps &steps, const QString &timestamp, int expectedCalls)
    {
        // The migration keeps its position in the run number: -1 starts from the beginning, and -9
        // says that nothing is left.
        steps.setCurrentRunNr(-1);
        int calls = 0;
        // The limit of 20 turns a migration that never reaches -9 into a failed count below
        // instead of a test that hangs.
        while (steps.currentRunNr() != -9 && calls < 20) {
            steps.migrateMailing(timestamp);
            ++calls;
        }
        EXPECT_EQ(calls, expectedCalls);
    }

    // Collects the modes in call order over the whole test, so a test that upgrades several times
    // has to clear it in between.
    QList<qint64> tutorialModes;
};

TEST_F(UpgradeStepsTest, FirstInstallationWritesExactlyItsSettings)
{
    Database database;
    UpgradeSteps steps(database);
    const auto result = steps.applyDataVersion(programVersion, recordTutorial());

    // These 23 keys, the three zeros and the two added below make 28. The sorted lists are
    // compared whole, so a setting that is new in the installation step must be entered here too.
    const QStringList ones = {"searchInName", "searchInDepart", "searchInTel", "searchInPostal", "searchInNotes",
                              "toolbarVisible", "displayLike", "displayRate", "showAppsMac", "showAppsDemo",
                              "showAppsInfo", "printFormat", "printColumns", "printDelimiter", "wm-browse",
                              "roundedPhotos", "bottomBarVisible", "showProfilePicture", "companyInList",
                              "buttonDescription", "tutorialFunctionality", "activeCcBcc", "sortLastName"};
    const QStringList zeros = {"designList", "displayOrdering", "scrollBarOnRight"};
    QStringList expectedKeys = ones + zeros;
    expectedKeys << "internalVersion" << "installDate";
    QStringList keys = Defaults::allKeys();
    keys.sort();
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);
    for (const QString &key : ones)
        EXPECT_EQ(Defaults::integer(key), 1) << key.toStdString();
    for (const QString &key : zeros)
        EXPECT_EQ(Defaults::integer(key), 0) << key.toStdString();
    EXPECT_TRUE(Defaults::date(QStringLiteral("installDate")).isValid());
    // Read through a QSettings object of its own on the file, not through Defaults.
    EXPECT_EQ(QSettings(Defaults::filePath(), QSettings::IniFormat).value("internalVersion").toLongLong(),
              programVersion)
        << "the first-installation settings must be on disk at once";

    // A first installation resets the tutorial twice, mode 0 before mode 1; the update path below
    // calls it with 1 alone.
    EXPECT_EQ(tutorialModes, (QList<qint64>{0, 1}));
    EXPECT_EQ(result.oldVersion, 0);
    EXPECT_TRUE(result.doInstall);
    EXPECT_FALSE(result.doUpdate);
    EXPECT_EQ(result.showHelpAfterSeconds, 30);
    // The mirrors are optionals: an empty one means that the launch did not touch the value.
    // Comparing with an optional holding true or false therefore also fails for a mirror left
    // empty.
    const auto &m = result.mirrors;
    for (const auto *flag : {&m.searchInName, &m.searchInDepart, &m.searchInTel, &m.searchInPostal, &m.searchInNotes,
                             &m.roundPhotos, &m.bottomBarVisible, &m.showPhotoInList, &m.companyInList,
                             &m.buttonDesc, &m.showTutorial, &m.activeCcBcc, &m.sortByLastName})
        EXPECT_EQ(*flag, std::optional<bool>(true));
    EXPECT_EQ(m.scrollBarOnTheRight, std::optional<bool>(false));
    EXPECT_EQ(m.designList, std::optional<qint64>(0));
    EXPECT_EQ(m.displayOrdering, std::optional<qint64>(0));
}

// A step runs when the stored version is not above the step's own. Stored 500 still gets the step
// bounded by 510 (roundedPhotos) but no longer the one bounded by 499 (activeCcBcc); stored 150
// gets both.
TEST_F(UpgradeStepsTest, UpdatePathRunsTheStepsAtOrAboveTheStoredVersion)
{
    const struct
    {
        qint64 stored;
        // Raised at launch only if no installation run has to follow: 500 becomes 520, while 150
        // and 100 stay until that run completes. 600 is newer than the program and is not lowered.
        qint64 versionAfter;
        bool doUpdate;
        // True whenever the stored version differs from the program's, so for 600 as well;
        // updateDate is written in just these cases.
        bool newVersion;
        int help;
        QStringList set;
        // Some of these keys are filled before the upgrade, so their absence shows a removal; the
        // others must not have been written at all.
        QStringList absent;
    } cases[] = {
        {520, 520, false, false, 0, {}, {"updateDate", "wm-browse", "roundedPhotos"}},
        {600, 600, false, true, 0, {}, {"wm-browse", "roundedPhotos"}},
        {500, 520, false, true, 0, {"roundedPhotos", "wm-browse"}, {"activeCcBcc", "test-email-address"}},
        {150, 150, true, true, 20,
         {"sortLastName", "buttonDescription", "printFormat", "printColumns", "printDelimiter", "tutorial13",
          "tutorial14", "activeCcBcc", "roundedPhotos", "wm-browse"},
         {"settingsHiddenSources", "areaHiddenGroups", "areaCombinedGroups", "areaHiddenGroups-ML",
          "areaCombinedGroups-ML"}},
        {100, 100, true, true, 20, {"activeCcBcc", "sortLastName"}, {"more-window-frame"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // A settings file for each case, since keys written for one stored version would otherwise
        // spoil the absence checks of the next.
        Defaults::useFile(folder + QStringLiteral("/update-%1.ini").arg(c.stored));
        Defaults::setInteger(QStringLiteral("internalVersion"), c.stored);
        Defaults::setInteger(QStringLiteral("launchCount"), 4);
        Defaults::setString(QStringLiteral("more-window-frame"), QStringLiteral("{{1, 2}, {3, 4}}"));
        // Filled in every case, but only the case of 150 asserts that they are removed.
        for (const char *key : {"settingsHiddenSources", "areaHiddenGroups", "areaCombinedGroups",
                                "areaHiddenGroups-ML", "areaCombinedGroups-ML"})
            Defaults::setString(QString::fromUtf8(key), QStringLiteral("old"));
        // Without this the second case would find {1, 1} instead of {1}.
        tutorialModes.clear();

        Database database;
        database.createTables();
        UpgradeSteps steps(database);
        const auto result = steps.applyDataVersion(programVersion, recordTutorial());

        EXPECT_EQ(result.oldVersion, c.stored);
        EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), c.versionAfter);
        EXPECT_EQ(Defaults::integer(QStringLiteral("launchCount")), 5);
        EXPECT_EQ(result.doUpdate, c.doUpdate);
        EXPECT_FALSE(result.doInstall);
        EXPECT_EQ(result.firstTimeNewVersion, c.newVersion);
        EXPECT_EQ(Defaults::contains(QStringLiteral("updateDate")), c.newVersion);
        EXPECT_EQ(result.showHelpAfterSeconds, c.help);
        EXPECT_EQ(tutorialModes, QList<qint64>{1});
        for (const QString &key : c.set)
            EXPECT_EQ(Defaults::integer(key), 1) << key.toStdString();
        for (const QString &key : c.absent)
            EXPECT_FALSE(Defaults::contains(key)) << key.toStdString();
        // True for 500, 150 and 100, false for 520 and 600: the mirror is filled only by the step
        // that writes the setting.
        EXPECT_EQ(result.mirrors.roundPhotos.has_value(), c.stored <= 510);
        EXPECT_EQ(result.mirrors.activeCcBcc.has_value(), c.stored <= 499);
        if (c.stored <= 499) {
            EXPECT_EQ(Defaults::string(QStringLiteral("test-email-address")), UpgradeSteps::builtInTestAddress());
        }
        // Every transaction begun on the way has been ended again, whichever steps ran.
        EXPECT_EQ(database.transactionCounter(), 0);
    }
}

TEST_F(UpgradeStepsTest, DataVersion205EndsWithTheNewTablesRowsAndSettings)
{
    buildFromScript(QStringLiteral("core/database/fixtures/data205.sql"));
    Defaults::setInteger(QStringLiteral("internalVersion"), 205);
    // Starts at 0 so that the 1 expected below can only come from the upgrade.
    Defaults::setInteger(QStringLiteral("printFormat"), 0);
    Defaults::setString(QStringLiteral("settingsHiddenSources"), QStringLiteral("A"));

    // The launch: open, upgrade, create what is missing.
    Database database;
    ASSERT_TRUE(database.databaseOpen());
    UpgradeSteps steps(database);
    // An empty callback: the upgrade has to get by without anyone to reset the tutorial.
    const auto result = steps.applyDataVersion(programVersion, {});
    // Comes after the upgrade, as at launch. The alter step therefore finds no tableCache2 in this
    // old database and reports it, and the table is then created complete.
    database.createTables();
    sqlite3 *db = database.database();

    EXPECT_TRUE(result.doUpdate);
    EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), 205) << "written only when the run completes";
    EXPECT_EQ(Defaults::integer(QStringLiteral("printFormat")), 1);
    EXPECT_FALSE(Defaults::contains(QStringLiteral("settingsHiddenSources")));
    // Written for stored 150 but not for 205, which is already past that step.
    EXPECT_FALSE(Defaults::contains(QStringLiteral("sortLastName")));
    EXPECT_TRUE(reports().contains(QStringLiteral("alter table Cache2 failed: no such table: tableCache2")));

    // Skips the twelve columns in front; the seven behind them bring the table to 19, the same
    // number that data version 399 reaches below with 17 and two.
    EXPECT_EQ(columns(db, QStringLiteral("tableMailing")).mid(12),
              (QStringList{"photos", "photosize", "attach", "allAsBcc", "isHtml", "accountId", "accountType"}));
    EXPECT_EQ(rows(db, QStringLiteral("select nrrun, accountId from tableMailing order by nrrun")),
              (QStringList{"3|", "7|", "9|"}));
    for (const char *table : {"tableCache2", "tableMailDet", "tableVdGroup", "tableExport", "tableAccount"})
        EXPECT_TRUE(database.existsTable(QString::fromUtf8(table))) << table;

    // The installation run.
    clearReports();
    // One call more than there are mailings (3, 7 and 9).
    runMailingMigration(steps, stamp, 4);
    steps.migrate300a();
    steps.migrate300b();
    // Stands in for the caching, which fills tableCache2 before the last step. One person is in
    // two containers, one has an apostrophe in the identifier and one belongs to no group.
    ASSERT_EQ(sqlite3_exec(db,
                           "insert into tableCache2 (personId,containerId,vdGroups) values ('p1','A','');"
                           "insert into tableCache2 (personId,containerId,vdGroups) values ('p1','B','');"
                           "insert into tableCache2 (personId,containerId,vdGroups) values ('o''brien-uid','A','');"
                           "insert into tableCache2 (personId,containerId,vdGroups) values ('p3','A','');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Needs the cache rows to exist: it sets the groups on them, for p1 in both containers.
    steps.mig300AfterCache();

    EXPECT_EQ(rows(db, QStringLiteral("select * from tableMailDet order by nrrun, uidPerson")),
              (QStringList{
                  "3|" + stamp + "|o'brien-uid|Bob O'Brien|Bob|O'Brien||||0||1|3",
                  "3|" + stamp + "|p1|Anna Alt|Anna|Alt|Anni|ACME|Sales|1|anna@example.com|2|0",
                  "7|" + stamp + "|p3|Carl Cee|Carl|Cee|Cc|Co|Dep|12|c@example.com|0|-1",
                  "7|" + stamp + "|p4|Dora||||||2|d@example.com|0|0",
              }));
    EXPECT_EQ(rows(db, QStringLiteral("select * from tableVdGroup order by groupId")),
              (QStringList{"vd9911|Friends|1|2", "vd9912|Old club|9|0"}));
    // An entry is a group and a number joined by £§:, and £§- separates entries. Run 3 thus holds
    // ABC-GROUP with 2 and vd9911 with 1.
    EXPECT_EQ(rows(db, QStringLiteral("select nrrun, txgroup from tableMailing order by nrrun")),
              (QStringList{"3|ABC-GROUP£§:2£§-vd9911£§:1", "7|vd9912£§:1", "9|"}));
    EXPECT_EQ(rows(db, QStringLiteral("select personId, containerId, vdGroups from tableCache2 order by personId, containerId")),
              (QStringList{"o'brien-uid|A|vd9911", "p1|A|vd9911£§_vd9912", "p1|B|vd9911£§_vd9912", "p3|A|"}));
    // The repeated mailing migration below brings back only the first report, so the second comes
    // from one of the later steps.
    EXPECT_EQ(reports(), (QStringList{"items.count falsch=4", "items2.count falsch=3"}));
    EXPECT_EQ(database.transactionCounter(), 0);
    // SQLite's own word that no transaction is open, beside the counter kept by Database.
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);

    // An interrupted run repeats the mailing migration: the rows already
    // moved keep their first timestamp and nothing is reported as failed.
    clearReports();
    runMailingMigration(steps, QStringLiteral("later"), 4);
    EXPECT_EQ(rows(db, QStringLiteral("select count(*) from tableMailDet where txtimestamp='later'")), QStringList{"0"});
    EXPECT_EQ(reports(), QStringList{"items.count falsch=4"});
}

TEST_F(UpgradeStepsTest, DataVersion399GainsItsColumnsAndSurvivesARepeatedUpgrade)
{
    buildFromScript(QStringLiteral("core/database/fixtures/data399.sql"));
    Database database;
    ASSERT_TRUE(database.databaseOpen());
    UpgradeSteps steps(database);

    // The second launch repeats the steps, as after a cancelled update.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Defaults::setInteger(QStringLiteral("internalVersion"), 399);
        // Reports add up otherwise, and the first launch must show none.
        clearReports();
        const auto result = steps.applyDataVersion(programVersion, {});
        database.createTables();
        sqlite3 *db = database.database();

        EXPECT_TRUE(result.doUpdate);
        EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), 399);
        QStringList cacheColumns = columns(db, QStringLiteral("tableCache2"));
        EXPECT_EQ(cacheColumns.mid(20), (QStringList{"labelPhone", "labelMail", "firstName", "lastName", "nickname"}));
        // removeDuplicates returns how many entries it took out, so 0 means that no column was
        // added twice. It changes the list, hence the copy that is not const.
        EXPECT_EQ(cacheColumns.removeDuplicates(), 0);
        // The new columns are empty in old rows, and the group p2 already had in the new form is
        // kept.
        EXPECT_EQ(rows(db, QStringLiteral("select personId, labelPhone, labelMail, firstName, lastName, nickname, "
                                          "vdGroups from tableCache2 order by personId")),
                  (QStringList{"p1||||||", "p2||||||vd9911"}));
        EXPECT_EQ(columns(db, QStringLiteral("tableMailing")).mid(17), (QStringList{"accountId", "accountType"}));
        EXPECT_EQ(rows(db, QStringLiteral("select nrrun, txgroup, accountId from tableMailing")),
                  QStringList{"1|vd9911£§:1|"});
        EXPECT_EQ(rows(db, QStringLiteral("select uidPerson from tableMailDet")), QStringList{"p2"});
        EXPECT_TRUE(database.existsTable(QStringLiteral("tableAccount")));
        // On the second launch SQLite refuses to add labelPhone again; the refusal is reported and
        // the upgrade goes on.
        if (launch == 0)
            EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
        else
            EXPECT_TRUE(reports().contains(QStringLiteral("alter table Cache2 failed: duplicate column name: labelPhone")));
    }
}

TEST_F(UpgradeStepsTest, MigrationsWithoutTheirOldTablesEndAndReport)
{
    Database database;
    database.createTables();
    // createTables makes neither tableGroup nor tableCache, so with this table dropped every
    // source of the migrations is absent.
    ASSERT_EQ(sqlite3_exec(database.database(), "drop table tableMailing", nullptr, nullptr, nullptr), SQLITE_OK);
    UpgradeSteps steps(database);

    steps.setCurrentRunNr(-1);
    steps.migrateMailing(stamp);
    EXPECT_EQ(steps.currentRunNr(), -9) << "the installation run must not ask again for ever";
    steps.migrate300a();
    steps.migrate300b();
    steps.mig300AfterCache();
    // One report for each failed statement, in the order of the calls; a failure in one step does
    // not keep the next from running.
    EXPECT_EQ(reports(), (QStringList{"select from table mailing failed: no such table: tableMailing",
                                      "insert table vdGroup failed: no such table: tableGroup",
                                      "select from table cache failed: no such table: tableMailing",
                                      "select from table cache failed: no such table: tableCache"}));
    EXPECT_EQ(database.transactionCounter(), 0);
}

TEST_F(UpgradeStepsTest, GroupTextsTakeTheNewIdentifiers)
{
    // The angle brackets go, and >9911< becomes vd9911. Parts after the number are dropped, as are
    // entries without a number: of "lonely", an empty entry and "<G>" with 5, only G stays. A name
    // of one character ends up empty, but its entry is kept with its number.
    const struct
    {
        const char *old;
        const char *migrated;
    } mailing[] = {
        {"<STORE-1>£§:2", "STORE-1£§:2"},
        {">9911<£§:1£§->9912<£§:0", "vd9911£§:1£§-vd9912£§:0"},
        {">9913<£§:1£§:x£§:y", "vd9913£§:1"},
        {"lonely£§-£§-<G>£§:5", "G£§:5"},
        {"x£§:1", "£§:1"},
        {"", ""},
    };
    for (const auto &c : mailing)
        EXPECT_EQ(UpgradeSteps::migratedMailingGroups(QString::fromUtf8(c.old)), QString::fromUtf8(c.migrated)) << c.old;

    // Cache texts carry no numbers and separate their groups with £§_ instead of £§-.
    EXPECT_EQ(UpgradeSteps::migratedCacheGroups(QStringLiteral(">9911<£§_>9912<")), QStringLiteral("vd9911£§_vd9912"));
    // Nothing is left between the brackets, so no group results.
    EXPECT_EQ(UpgradeSteps::migratedCacheGroups(QStringLiteral("<<")), QString());
}

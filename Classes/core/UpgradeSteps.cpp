/*
 * Brings stored settings and database tables from an older data version up to the running
 * program's. applyDataVersion() reads "internalVersion" and takes either the first-installation
 * path or the update path, where each threshold at or above the old version triggers its step.
 * Flags go both to the stored settings and to the mirrors in LaunchResult, which also tells the
 * caller whether an installation or update run must follow. The migration methods convert rows
 * rather than columns: groups, recipients and group references move to the newer tables and
 * identifier forms, with migrateMailing() advancing one mailing per call.
 */
#include "core/UpgradeSteps.h"

#include "core/Database.h"
#include "core/SqlStatement.h"

#include "core/StoredFormats.h"

#include "foundation/Defaults.h"

#include <QDateTime>
#include <QStringList>

#include <sqlite3.h>

namespace {

// Old numeric fields were read with the leading-integer rule of the program
// that wrote them: leading blanks, an optional sign, then digits; anything
// else reads 0.
qint64 leadingInteger(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The slice starts at the sign, so the conversion below sees it: " -12abc" is cut to "-12" and
    // gives -12.
    int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    bool ok = false;
    // An empty slice, a lone sign or a number beyond 64 bits fails to convert and gives 0.
    const qint64 value = text.mid(start, i - start).toLongLong(&ok);
    return ok ? value : 0;
}

// One row held in memory, so that reading is finished before the same table is updated.
struct OldMailingGroups
{
    qint64 nrrun = 0;
    QString txgroup;
};

struct OldCacheGroups
{
    QString uidPerson;
    QString vdGroups;
};

} // namespace

QString UpgradeSteps::builtInTestAddress()
{
    return QStringLiteral("test@example.com");
}

UpgradeSteps::UpgradeSteps(Database &database)
    : m_database(database)
{
}

// Data version 0 means that nothing was installed before; any other value takes the update path,
// even when it equals the program's version and no step is due.
UpgradeSteps::LaunchResult UpgradeSteps::applyDataVersion(qint64 programVersion, const TutorialReset &initTutorial)
{
    LaunchResult result;
    const qint64 dataVersion = StoredFormats::getUserDefaultsInt(QStringLiteral("internalVersion"));
    if (dataVersion != 0)
        updatePath(dataVersion, programVersion, initTutorial, result);
    else
        firstInstallationPath(programVersion, initTutorial, result);
    return result;
}

void UpgradeSteps::updatePath(qint64 dataVersion, qint64 programVersion, const TutorialReset &initTutorial,
                              LaunchResult &result)
{
    result.oldVersion = dataVersion;
    // The test is for a different version, not a lower one, so a program older than its data also
    // records the date and reports a new version. The write further down happens only upwards, so
    // the stored number is never lowered here.
    if (dataVersion != programVersion) {
        StoredFormats::writeUserDefaultsDate(QStringLiteral("updateDate"), QDateTime::currentDateTime());
        runUpgradeSteps(dataVersion, result);
        result.firstTimeNewVersion = true;
    }
    // With a cache rebuild pending the data version is written only when the
    // installation run completes, so a cancelled run starts over next time.
    if (!result.doUpdate && dataVersion < programVersion)
        StoredFormats::writeUserDefaultsIntValue(QStringLiteral("internalVersion"), programVersion);
    // The callback may be empty, so it is tested before the call.
    if (initTutorial)
        initTutorial(1);
    const QString launchCount = QStringLiteral("launchCount");
    // Counts launches on the update path only; the first installation leaves the counter alone.
    StoredFormats::writeUserDefaultsIntValue(launchCount, StoredFormats::getUserDefaultsInt(launchCount) + 1);
    Defaults::synchronize();
}

// Turns the stored flag and its in-memory mirror on together, so that settings already loaded by
// the program can follow the change. It cannot turn a flag off; values other than 1 are written by
// hand in firstInstallationPath().
void UpgradeSteps::setFlag(const char *key, std::optional<bool> &mirror)
{
    mirror = true;
    StoredFormats::writeUserDefaultsIntValue(QString::fromUtf8(key), 1);
}

// The steps are cumulative and stand in ascending order, each with the last data version that
// still needs it. Data version 200, for example, skips everything up to the 199 step and runs
// those for 209, 299, 399, 499, 510 and 519. A new step belongs at the end with its own threshold,
// and a setting that new installations need as well must also be written in
// firstInstallationPath(), which does not come through here.
void UpgradeSteps::runUpgradeSteps(qint64 dataVersion, LaunchResult &result)
{
    Mirrors &m = result.mirrors;
    if (dataVersion <= 104)
        Defaults::remove(QStringLiteral("more-window-frame"));
    if (dataVersion <= 109)
        alterTable110();
    if (dataVersion <= 119) {
        setFlag("activeCcBcc", m.activeCcBcc);
        alterTable120();
    }
    if (dataVersion <= 140)
        alterTable141();
    if (dataVersion <= 151)
        setFlag("sortLastName", m.sortByLastName);
    if (dataVersion <= 199) {
        setFlag("buttonDescription", m.buttonDesc);
        result.showHelpAfterSeconds = 20;
    }
    if (dataVersion <= 209) {
        // The last two keys are the "still wanted" settings of hints 13 and 14, as
        // TutorialHints::wantedKey() builds them.
        for (const char *key : {"printFormat", "printColumns", "printDelimiter", "tutorial13", "tutorial14"})
            StoredFormats::writeUserDefaultsIntValue(QString::fromUtf8(key), 1);
    }
    if (dataVersion <= 299) {
        // The group and source identifiers changed form; old filters would
        // hide nothing or the wrong things.
        for (const char *key : {"settingsHiddenSources", "areaHiddenGroups", "areaCombinedGroups",
                                "areaHiddenGroups-ML", "areaCombinedGroups-ML"})
            Defaults::remove(QString::fromUtf8(key));
    }
    if (dataVersion <= 399) {
        alterTable400();
        // Holds back the new data version in updatePath(), so the steps chosen here are chosen
        // again at the next launch unless the version has been written by then.
        result.doUpdate = true;
    }
    if (dataVersion <= 499) {
        // The 119 step has set this flag for the oldest data already; versions 120 to 499 get it
        // only here.
        setFlag("activeCcBcc", m.activeCcBcc);
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("test-email-address"), builtInTestAddress());
        alterTable500();
    }
    if (dataVersion <= 510)
        setFlag("roundedPhotos", m.roundPhotos);
    if (dataVersion <= 519)
        StoredFormats::writeUserDefaultsIntValue(QStringLiteral("wm-browse"), 1);
}

// Writes the starting settings in place of the upgrade steps. Stored values and mirrors must be
// set to the same value, since a mirror is what LaunchResult carries back to the caller.
void UpgradeSteps::firstInstallationPath(qint64 programVersion, const TutorialReset &initTutorial,
                                         LaunchResult &result)
{
    Mirrors &m = result.mirrors;
    result.oldVersion = 0;
    // Written at once, unlike an update with a pending rebuild: the next launch finds the current
    // version and runs no upgrade steps.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("internalVersion"), programVersion);
    StoredFormats::writeUserDefaultsDate(QStringLiteral("installDate"), QDateTime::currentDateTime());
    setFlag("searchInName", m.searchInName);
    setFlag("searchInDepart", m.searchInDepart);
    setFlag("searchInTel", m.searchInTel);
    setFlag("searchInPostal", m.searchInPostal);
    setFlag("searchInNotes", m.searchInNotes);
    for (const char *key : {"toolbarVisible", "displayLike", "displayRate", "showAppsMac", "showAppsDemo",
                            "showAppsInfo", "printFormat", "printColumns", "printDelimiter", "wm-browse"})
        StoredFormats::writeUserDefaultsIntValue(QString::fromUtf8(key), 1);
    setFlag("roundedPhotos", m.roundPhotos);
    // Numbers and switched-off values cannot go through setFlag(), so mirror and setting are
    // written separately here and for the two below.
    m.designList = 0;
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("designList"), 0);
    setFlag("bottomBarVisible", m.bottomBarVisible);
    setFlag("showProfilePicture", m.showPhotoInList);
    setFlag("companyInList", m.companyInList);
    setFlag("buttonDescription", m.buttonDesc);
    setFlag("tutorialFunctionality", m.showTutorial);
    setFlag("activeCcBcc", m.activeCcBcc);
    m.displayOrdering = firstDisplayOrdering;
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("displayOrdering"), firstDisplayOrdering);
    setFlag("sortLastName", m.sortByLastName);
    m.scrollBarOnTheRight = false;
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("scrollBarOnRight"), 0);

    if (initTutorial) {
        // New installations get both calls, 0 before 1; updatePath() makes only the second.
        initTutorial(0);
        initTutorial(1);
    }
    Defaults::synchronize();
    result.doInstall = true;
    result.showHelpAfterSeconds = 30;
}

// Runs the statements in the order given, which matters because an update may fill columns that
// the statements before it add.
void UpgradeSteps::runSchemaStep(std::initializer_list<Statement> statements)
{
    // One transaction per step, so a step is either in the file whole or,
    // after a crash, runs again at the next launch.
    m_database.transaction(QStringLiteral("begin"));
    for (const Statement &statement : statements) {
        // A failure is reported but does not end the loop: if a column exists already, SQLite
        // rejects that one statement and the following ones still run.
        if (sqlite3_exec(m_database.database(), statement.sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Database::reportFailure(QString::fromUtf8(statement.failureText), m_database.database());
    }
    m_database.transaction(QStringLiteral("end"));
}

// Added columns are null in existing rows, so the closing update gives every old mailing a defined
// value.
void UpgradeSteps::alterTable110()
{
    runSchemaStep({
        {"alter table tableMailing add column photos text", "alter table Mailing failed: %s"},
        {"alter table tableMailing add column photosize integer", "alter table Mailing failed: %s"},
        {"update tableMailing set photos='',photosize=100", "update table Mailing failed: %s"},
    });
}

void UpgradeSteps::alterTable120()
{
    runSchemaStep({
        {"alter table tableMailing add column attach text", "alter table Mailing failed: %s"},
        {"alter table tableMailing add column allAsBcc integer", "alter table Mailing failed: %s"},
        {"alter table tableMailing add column isHtml integer", "alter table Mailing failed: %s"},
        {"update tableMailing set attach='',allAsBcc=0,isHtml=0", "update table Mailing failed: %s"},
    });
}

// Nothing fills the new column here, so rows already in the cache hold null in it.
void UpgradeSteps::alterTable141()
{
    runSchemaStep({
        {"alter table tableCache add column photoSize integer", "alter table Cache failed: %s"},
    });
}

// Besides filling the five new columns, the step turns null into the empty text in vdGroups, a
// column it does not add.
void UpgradeSteps::alterTable400()
{
    runSchemaStep({
        {"alter table tableCache2 add column labelPhone text", "alter table Cache2 failed: %s"},
        {"alter table tableCache2 add column labelMail text", "alter table Cache2 failed: %s"},
        {"alter table tableCache2 add column firstName text", "alter table Cache2 failed: %s"},
        {"alter table tableCache2 add column lastName text", "alter table Cache2 failed: %s"},
        {"alter table tableCache2 add column nickname text", "alter table Cache2 failed: %s"},
        {"update tableCache2 set labelPhone='', labelMail='', firstName='', lastName='', nickname=''",
         "update table tableCache2 failed: %s"},
        {"update tableCache2 set vdGroups='' where vdGroups is null", "update table tableCache2 failed: %s"},
    });
}

void UpgradeSteps::alterTable500()
{
    runSchemaStep({
        {"alter table tableMailing add column accountId text", "alter table mailing failed: %s"},
        {"alter table tableMailing add column accountType integer", "alter table mailing failed: %s"},
        {"update tableMailing set accountId=''", "update table table mailing failed: %s"},
    });
}

// Converts one mailing per call: the one with the smallest nrrun above m_currentRunNr. With
// mailings 3 and 7 and a current number of 3, the call handles 7, and the next one finds no row
// and sets -9, which marks the end. Each recipient packed into txvalue becomes one row of
// tableMailDet.
void UpgradeSteps::migrateMailing(const QString &stringCurrentDate)
{
    sqlite3 *db = m_database.database();
    qint64 nrrun = 0;
    QString txvalue;
    {
        // Only the first row is fetched, and the order by makes it the next mailing. The enclosing
        // block ends the select's lifetime before the inserts start.
        SqlStatement select(db, QStringLiteral("select nrrun, txvalue from tableMailing where nrrun>? order by nrrun"));
        if (!select.isPrepared()) {
            // Ending here with -9 lets the installation run go on instead of
            // asking for the same failing row for ever.
            Database::reportFailure(QStringLiteral("select from table mailing failed: %s"), db);
            m_currentRunNr = -9;
            return;
        }
        select.bind(1, m_currentRunNr);
        const int rc = select.step();
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE)
                Database::reportFailure(QStringLiteral("select from table mailing failed: %s"), db);
            m_currentRunNr = -9;
            return;
        }
        nrrun = select.integer(0);
        txvalue = select.text(1);
    }
    // The position moves on before anything is written, so a mailing whose insert cannot be
    // prepared is passed over instead of being chosen again on the next call.
    m_currentRunNr = nrrun;

    SqlStatement insert(db, QStringLiteral("insert into tableMailDet (nrrun,txtimestamp,uidPerson,displayName,"
                                           "firstName,lastName,nickName,company,department,determAoN,aon,"
                                           "determPerson,statePerson) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    if (!insert.isPrepared()) {
        Database::reportFailure(QStringLiteral("prepare failed: %s"), db);
        return;
    }

    // All recipients of one mailing land together or not at all.
    m_database.transaction(QStringLiteral("begin"));
    const QStringList records = txvalue.split(StoredFormats::recordSeparator);
    for (const QString &record : records) {
        const QStringList fields = record.split(StoredFormats::listSeparator);
        // A recipient has exactly seven fields; other records are skipped, including the single
        // empty record that splitting an empty txvalue gives.
        if (fields.size() != 7)
            continue;
        // The third field packs five values of its own, from first name to department.
        QStringList names = fields.at(2).split(StoredFormats::fieldSeparator);
        if (names.size() != 5) {
            Database::report(QStringLiteral("items.count falsch=%1").arg(names.size()));
            // Five empty texts keep the recipient and keep names.at(i) within range in the loop
            // below.
            names = QStringList(5, QStringLiteral(""));
        }
        insert.bind(1, nrrun);
        insert.bind(2, stringCurrentDate);
        insert.bind(3, fields.at(0));
        insert.bind(4, fields.at(1));
        // Fills places 5 to 9, from firstName to department; the order must match the insert's
        // column list.
        for (int i = 0; i < 5; ++i)
            insert.bind(5 + i, names.at(i));
        insert.bind(10, leadingInteger(fields.at(3)));
        insert.bind(11, fields.at(4));
        insert.bind(12, leadingInteger(fields.at(5)));
        insert.bind(13, leadingInteger(fields.at(6)));
        // The low byte of an extended SQLite result is its primary code: 1555, a primary key
        // conflict, is 6 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
        const int rc = insert.step();
        // A recipient migrated by an earlier, interrupted run keeps its row.
        if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
            Database::reportFailure(QStringLiteral("insert table mailDet failed: %s"), db);
        // SQLite refuses new bindings on a stepped statement until it is reset, so this must come
        // before the next recipient.
        insert.reset();
    }
    m_database.transaction(QStringLiteral("end"));
}

// Copies the groups in one statement, turning a number such as 9915 into the identifier "vd9915",
// the form the reference conversions below also produce. If a row conflicts, SQLite undoes the
// whole statement and no group is copied.
void UpgradeSteps::migrate300a()
{
    sqlite3 *db = m_database.database();
    const char *sql = "INSERT INTO tableVdGroup (groupId,txName,cdState,nrMembers) "
                      "SELECT 'vd'||cast(nrGroup as text),txName,cdState,nrMembers FROM tableGroup";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Database::reportFailure(QStringLiteral("insert table vdGroup failed: %s"), db);
}

// Converts a mailing's group list entry by entry: a reference ">9915<" with the value "1" becomes
// "vd9915" with "1". The input must still be in the old form, because the first and last
// characters are cut whatever they are; "vd9915" would shrink to "d991".
QString UpgradeSteps::migratedMailingGroups(const QString &txgroup)
{
    QStringList migrated;
    for (const QString &entry : txgroup.split(StoredFormats::listSeparator)) {
        const QStringList fields = entry.split(StoredFormats::fieldSeparator);
        // An entry without a value, such as the one an empty text splits into, is dropped.
        if (fields.size() < 2)
            continue;
        // Old local groups were written ">991…<"; stripping the enclosing
        // characters leaves the new "vd991…" identifier.
        QString reference = fields.at(0);
        reference.replace(QStringLiteral(">991"), QStringLiteral(">vd991"));
        reference = reference.size() >= 2 ? reference.mid(1, reference.size() - 2) : QString();
        if (fields.size() == 2) {
            migrated.append(reference + StoredFormats::fieldSeparator + fields.at(1));
        } else {
            // With more than two fields the value is uncertain, so the reference is kept and "1"
            // takes its place.
            Database::report(QStringLiteral("items2.count falsch=%1").arg(fields.size()));
            migrated.append(reference + StoredFormats::fieldSeparator + QStringLiteral("1"));
        }
    }
    return migrated.join(StoredFormats::listSeparator);
}

// Rewrites txgroup in place. The rows are collected first, so that no select is reading
// tableMailing while it is updated.
void UpgradeSteps::migrate300b()
{
    sqlite3 *db = m_database.database();
    QList<OldMailingGroups> rows;
    {
        // The comparison leaves out null as well as the empty text.
        SqlStatement select(db, QStringLiteral("select nrrun,txgroup from tableMailing where txgroup>''"));
        if (!select.isPrepared()) {
            Database::reportFailure(QStringLiteral("select from table cache failed: %s"), db);
            return;
        }
        while (select.step() == SQLITE_ROW)
            rows.append({select.integer(0), select.text(1)});
    }

    if (rows.isEmpty())
        return;
    SqlStatement update(db, QStringLiteral("update tableMailing set txgroup=? where nrrun=?"));
    if (!update.isPrepared()) {
        Database::reportFailure(QStringLiteral("update table mailing failed: %s"), db);
        return;
    }
    m_database.transaction(QStringLiteral("begin"));
    for (const OldMailingGroups &row : rows) {
        const QString groups = migratedMailingGroups(row.txgroup);
        // When no entry could be converted, the mailing keeps its old text rather than being
        // emptied.
        if (groups.isEmpty())
            continue;
        update.bind(1, groups);
        update.bind(2, row.nrrun);
        if (update.step() != SQLITE_DONE)
            Database::reportFailure(QStringLiteral("update table mailing failed: %s"), db);
        update.reset();
    }
    m_database.transaction(QStringLiteral("end"));
}

// Works on the whole text at once, without splitting it into entries: ">9915<" becomes "vd9915".
// Text already converted holds neither pattern and passes unchanged.
QString UpgradeSteps::migratedCacheGroups(const QString &vdGroups)
{
    QString groups = vdGroups;
    groups.replace(QStringLiteral(">991"), QStringLiteral("vd991"));
    groups.remove(QLatin1Char('<'));
    return groups;
}

// Carries the group references from tableCache over to tableCache2, matching uidPerson to
// personId. It only updates, so the persons must be in tableCache2 beforehand; one that is absent
// there changes no row and raises no error.
void UpgradeSteps::mig300AfterCache()
{
    sqlite3 *db = m_database.database();
    QList<OldCacheGroups> rows;
    {
        SqlStatement select(db, QStringLiteral("select uidPerson,vdGroups from tableCache where vdGroups>''"));
        if (!select.isPrepared()) {
            Database::reportFailure(QStringLiteral("select from table cache failed: %s"), db);
            return;
        }
        while (select.step() == SQLITE_ROW)
            rows.append({select.text(0), select.text(1)});
    }

    if (rows.isEmpty())
        return;
    SqlStatement update(db, QStringLiteral("update tableCache2 set vdGroups=? where personId=?"));
    if (!update.isPrepared()) {
        Database::reportFailure(QStringLiteral("update table cache2 failed: %s"), db);
        return;
    }
    // One transaction covers all persons, which spares SQLite a separate commit for each update.
    m_database.transaction(QStringLiteral("begin"));
    for (const OldCacheGroups &row : rows) {
        const QString groups = migratedCacheGroups(row.vdGroups);
        if (groups.isEmpty())
            continue;
        update.bind(1, groups);
        update.bind(2, row.uidPerson);
        if (update.step() != SQLITE_DONE)
            Database::reportFailure(QStringLiteral("update table cache2 failed: %s"), db);
        update.reset();
    }
    m_database.transaction(QStringLiteral("end"));
}

/*
 * Runs the database layer against real SQLite files: table creation, nested transactions,
 * counting, integrity reports, damaged files and the handling of the write-ahead log. Most tests
 * build a Database and call createTables first, because that opens the connection which database()
 * then hands out for direct SQL. Outcomes are also checked from outside the class, through raw
 * SQLite calls, the sqlite3 shell, a second connection, or the size and mode of the files.
 * Complaints of the database code arrive in the fixture's reports, while problem() holds the text
 * of a failed creation.
 */
#include "DatabaseSupport.h"
#include "SmallDisk.h"
#include "WaitFor.h"

#include "core/Database.h"
#include "core/DatabaseRecovery.h"
#include "core/DateUtils.h"
#include "core/GlobalLoc.h"
#include "foundation/Defaults.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Trace callback for SQLITE_TRACE_STMT, where the last argument is the statement's SQL text. The
// context is the test's own list, so the list has to live until the trace is switched off.
int recordStatement(unsigned, void *context, void *, void *sql)
{
    static_cast<QStringList *>(context)->append(QString::fromUtf8(static_cast<const char *>(sql)));
    return 0;
}

} // namespace

class DatabaseTest : public DatabaseTestBase
{
};

TEST_F(DatabaseTest, FirstLaunchCreatesTheFileWithTheSixTablesInSerialisedMode)
{
    Database database;
    EXPECT_FALSE(database.databaseOpen());
    EXPECT_FALSE(QFile::exists(Database::filePath())) << "opening must not create the file";
    EXPECT_TRUE(Database::filePath().endsWith(QStringLiteral("/data/meinedb.sqlite3")));

    database.createTables();
    ASSERT_NE(database.database(), nullptr);
    EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
    // SQLite only hands out a connection mutex in serialised mode.
    EXPECT_NE(sqlite3_db_mutex(database.database()), nullptr);

    // The shell reads the file independently of the code under test, so it shows what really
    // reached the disk.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {Database::filePath(), QStringLiteral(".schema")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    // SQLite keeps each creating statement as written, with its own
    // "CREATE TABLE" in place of "create table if not exists".
    QString expected;
    // For example, "create table if not exists t (a)" is expected back as "CREATE TABLE t (a);"
    // and a line break. The assertion on the lead matters because mid() cuts by length alone and
    // would spoil a statement that began differently.
    for (QString statement : Database::createStatements()) {
        const QString lead = QStringLiteral("create table if not exists ");
        ASSERT_TRUE(statement.startsWith(lead));
        expected += QStringLiteral("CREATE TABLE ") + statement.mid(lead.size()) + QStringLiteral(";\n");
    }
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()), expected);
}

TEST_F(DatabaseTest, CreateTablesOnACompleteDatabaseChangesNothing)
{
    Database database;
    database.createTables();
    ASSERT_EQ(sqlite3_exec(database.database(),
                           "insert into tableVdGroup (groupId,txName,cdState,nrMembers) values ('vd1','A',1,3)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Sorting by name keeps the comparison independent of the order in which SQLite stores the
    // entries.
    const QStringList schema = rows(database.database(), QStringLiteral("select sql from sqlite_master order by name"));

    // The second call meets tables that exist and hold data: the schema must stay the same and the
    // row must survive with all four columns.
    database.createTables();
    EXPECT_EQ(rows(database.database(), QStringLiteral("select sql from sqlite_master order by name")), schema);
    EXPECT_EQ(rows(database.database(), QStringLiteral("select * from tableVdGroup")), QStringList{"vd1|A|1|3"});
    EXPECT_TRUE(reports().isEmpty());
    // The connections closed on the way leave the row in the log, where
    // another program finds it too.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {Database::filePath(), QStringLiteral("select groupId from tableVdGroup")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), QStringLiteral("vd1"));
}

TEST_F(DatabaseTest, AFailedCreationIsReportedAndTheLaunchGoesOn)
{
    // A folder where the file should be: neither open nor create can succeed.
    ASSERT_TRUE(QDir().mkpath(Database::filePath()));
    Database database;
    EXPECT_FALSE(database.databaseOpen());
    database.createTables();
    const QString all = reports().join('\n');
    // The failure may show up when opening or when creating the first table, so either report will
    // do.
    EXPECT_TRUE(all.contains(QStringLiteral("database open failed=")) || all.contains(QStringLiteral("create table cache failed: ")))
        << all.toStdString();
    // With no usable database, both queries still have to answer: no table, and zero entries.
    EXPECT_FALSE(database.existsTable(QStringLiteral("tableCache2")));
    EXPECT_EQ(database.entriesInTable(QStringLiteral("tableCache2")), 0);
}

TEST_F(DatabaseTest, TablesThatAFullDiskCannotTakeAreAProblemAndNoneIsHalfMade)
{
    vendaro::test::SmallDisk disk(folder + QStringLiteral("/data"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    // The remaining room is used up before the database is created, so the tables have nowhere to
    // go.
    disk.fill();
    Database database;
    database.createTables();
    // The expected text combines the translated message, the file's path in native form and
    // SQLite's own wording for a full disk.
    EXPECT_EQ(database.problem(),
              GlobalLoc::localized(QStringLiteral("database-cannot-write"))
                  .arg(QDir::toNativeSeparators(Database::filePath()), QStringLiteral("database or disk is full")));
    EXPECT_TRUE(reports().join('\n').contains(database.problem())) << reports().join('\n').toStdString();
    EXPECT_FALSE(database.existsTable(QStringLiteral("tableCache2")));

    // With room again the next launch makes every table.
    disk.makeRoom();
    // A new object stands for the next launch and has to start from whatever the failed attempt
    // left on the disk.
    Database again;
    again.createTables();
    EXPECT_TRUE(again.problem().isEmpty()) << again.problem().toStdString();
    for (const char *table : {"tableCache2", "tableMailing", "tableMailDet", "tableVdGroup", "tableExport", "tableAccount"})
        EXPECT_TRUE(again.existsTable(QString::fromLatin1(table))) << table;
}

TEST_F(DatabaseTest, NestedTransactionsRunOneBeginAndOneEnd)
{
    Database database;
    database.createTables();
    sqlite3 *db = database.database();
    QStringList executed;
    // Tracing starts after createTables, so the list holds only what the transaction calls below
    // send to SQLite.
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, recordStatement, &executed);

    // The depth runs 1, 2, 1, 0, and only the first and last steps reach SQLite. Autocommit reads
    // 0 for as long as a transaction is open.
    database.transaction(QStringLiteral("begin"));
    database.transaction(QStringLiteral("begin"));
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    database.transaction(QStringLiteral("end"));
    EXPECT_EQ(sqlite3_get_autocommit(db), 0) << "the inner end must not commit";
    database.transaction(QStringLiteral("end"));
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);
    EXPECT_EQ(executed, (QStringList{"BEGIN TRANSACTION", "END TRANSACTION"}));
    EXPECT_EQ(database.transactionCounter(), 0);
    // The list is declared after the database and is destroyed first, so the trace must be off
    // before any closing statement could write to it.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

TEST_F(DatabaseTest, AnUnmatchedEndIsReportedAndLaterPairsStillGroupTheirWrites)
{
    Database database;
    database.createTables();
    sqlite3 *db = database.database();
    QStringList executed;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, recordStatement, &executed);

    // An end without a begin would take the counter to -1: it is reported, and the counter is put
    // back to 0. "commit" is not a word the method knows, so it is reported too. Neither sends a
    // statement.
    database.transaction(QStringLiteral("end"));
    database.transaction(QStringLiteral("commit"));
    EXPECT_EQ(reports(), (QStringList{"invalid case (transaction counter=-1, end)", "invalid parm=commit"}));
    EXPECT_TRUE(executed.isEmpty());
    EXPECT_EQ(database.transactionCounter(), 0);

    // Had the counter stayed at -1, this begin would count from the wrong depth and might open no
    // transaction.
    database.transaction(QStringLiteral("begin"));
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    database.transaction(QStringLiteral("end"));
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

TEST_F(DatabaseTest, TableNamesAndConditionsNeverBecomeStatementText)
{
    Database database;
    database.createTables();
    sqlite3 *db = database.database();
    // The doubled quote is SQL's escape, so the third name is stored as C's. The states are 1, 9
    // and 1, which gives the counts below.
    ASSERT_EQ(sqlite3_exec(db,
                           "insert into tableVdGroup values ('vd1','A',1,0);"
                           "insert into tableVdGroup values ('vd2','B',9,0);"
                           "insert into tableVdGroup values ('vd3','C''s',1,0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    EXPECT_TRUE(database.existsTable(QStringLiteral("tableVdGroup")));
    EXPECT_FALSE(database.existsTable(QStringLiteral("tableGroup")));
    // Pasted between quotes in a query, this name would turn the condition into name='x' or
    // '1'='1', which is true for every table. Bound as a value, it matches none.
    EXPECT_FALSE(database.existsTable(QStringLiteral("x' or '1'='1")));

    const QString vdGroup = QStringLiteral("tableVdGroup");
    EXPECT_EQ(database.entriesInTable(vdGroup), 3);
    // The condition works with or without a leading "where"; both forms find vd1 and vd3.
    EXPECT_EQ(database.entriesInTable(vdGroup, QStringLiteral("cdState=1")), 2);
    EXPECT_EQ(database.entriesInTable(vdGroup, QStringLiteral("where cdState=1")), 2);
    EXPECT_EQ(database.entriesInTable(vdGroup, QStringLiteral("where txName=?"), {QStringLiteral("C's")}), 1);
    // The values fill the placeholders in order: state 9 and a name other than A leave only vd2.
    EXPECT_EQ(database.entriesInTable(vdGroup, QStringLiteral("cdState=? and txName<>?"), {9, QStringLiteral("A")}), 1);
    EXPECT_EQ(database.entriesInTable(vdGroup, QStringLiteral("no such column=1")), 0);

    // The malformed condition above may have left a report of its own, so the list is emptied to
    // count just the two refused names.
    clearReports();
    EXPECT_EQ(database.entriesInTable(QStringLiteral("tableVdGroup; drop table tableMailing")), 0);
    // This table exists in every SQLite file and has entries here, so 0 together with a report
    // shows that the name was refused, not that nothing was found.
    EXPECT_EQ(database.entriesInTable(QStringLiteral("sqlite_master")), 0);
    EXPECT_EQ(reports().size(), 2);
    EXPECT_TRUE(database.existsTable(QStringLiteral("tableMailing")));
}

TEST_F(DatabaseTest, IntegrityStepsAreSoundOnlyWhenTheCheckRanAndSaidOk)
{
    using I = Database::Integrity;
    // Only a result row that reads "ok", after trimming and ignoring case, counts as sound. Any
    // other row text is corruption and is quoted in the line, as are the plain error and
    // SQLITE_CORRUPT codes by name or number. Busy, misuse, done and I/O errors say nothing about
    // the content, so they give NotChecked.
    const struct
    {
        int code;
        const char *column;
        I state;
        const char *line;
    } cases[] = {
        {SQLITE_ROW, " OK\n", I::Sound, "OK"},
        {SQLITE_ROW, "ok", I::Sound, "OK"},
        {SQLITE_ROW, "*** in database main ***\nPage 3: never used", I::Corrupt,
         "\n*** in database main ***\nPage 3: never used"},
        {SQLITE_ERROR, "", I::Corrupt, "ERROR"},
        {SQLITE_CORRUPT, "", I::Corrupt, "ERROR (11)"},
        {SQLITE_BUSY, "", I::NotChecked, "simple BUSY - not checked"},
        {SQLITE_MISUSE, "", I::NotChecked, "MISUSE - not checked"},
        {SQLITE_DONE, "", I::NotChecked, "simple DONE - not checked"},
        {SQLITE_IOERR, "", I::NotChecked, "not checked (10)"},
    };
    for (const auto &c : cases) {
        const auto check = Database::classifyIntegrityStep(c.code, QString::fromUtf8(c.column));
        EXPECT_EQ(check.state, c.state) << c.code;
        EXPECT_EQ(check.line, QStringLiteral("SQL integrity check result is ") + QString::fromUtf8(c.line)) << c.code;
    }
}

TEST_F(DatabaseTest, IntegrityCheckOnRealFiles)
{
    {
        Database database;
        EXPECT_EQ(database.integrityCheck().state, Database::Integrity::NotChecked) << "no connection yet";
        database.createTables();
        EXPECT_EQ(database.integrityCheck().state, Database::Integrity::Sound);
        // Closing the last connection moves what the WAL holds into the file.
    }

    Database garbage;
    // The file is overwritten only after the first object has closed its connection; otherwise
    // that connection could still write sound pages over the garbage.
    QFile file(Database::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
    file.close();
    // The result is left unchecked on purpose of the next step: SQLite reads the header only when
    // a statement needs it, so the check is where the garbage must come to light.
    garbage.databaseOpen();
    const auto check = garbage.integrityCheck();
    EXPECT_EQ(check.state, Database::Integrity::Corrupt) << check.line.toStdString();
}

TEST_F(DatabaseTest, ReportListsTheCheckTheCacheStatisticsAndEveryContainer)
{
    Database database;
    database.createTables();
    // Container A holds two entries of type 0 and one of type 1, B holds one of type 0. The
    // statistic line below shows them as "2 1" and "1".
    ASSERT_EQ(sqlite3_exec(database.database(),
                           "insert into tableCache2 (personId,containerId,contactType) values ('p1','A',0);"
                           "insert into tableCache2 (personId,containerId,contactType) values ('p2','A',0);"
                           "insert into tableCache2 (personId,containerId,contactType) values ('p3','A',1);"
                           "insert into tableCache2 (personId,containerId,contactType) values ('p4','B',0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QDateTime installed(QDate(2024, 3, 5), QTime(9, 7));
    Defaults::setDate(QStringLiteral("installDate"), installed);
    const QString installLine = QStringLiteral("\nInstall date: ") + DateUtils::stringFromDate(installed, 11);
    // Makes sure the formatted date really contains the time, so the comparisons below cannot
    // succeed with an empty text.
    ASSERT_TRUE(installLine.contains(QStringLiteral("09:07")));

    Database::StoreCensus store;
    store.available = true;
    // The list names "home" and "C". Source C therefore gets no "in" mark, while "hom" does,
    // although it is part of "home": whole entries are compared. A is the container in use and
    // gets "in/out".
    store.hiddenSources = QStringLiteral("home£§-C");
    store.usedContainerId = QStringLiteral("A");
    // A source with an error shows that text in place of its count, so the 0 given for Cloud does
    // not appear in the report.
    store.sources = {{QStringLiteral("A"), QStringLiteral("Work"), 3, QString()},
                     {QStringLiteral("hom"), QStringLiteral("Cloud"), 0, QStringLiteral("The server is offline")},
                     {QStringLiteral("C"), QStringLiteral("Old"), 7, QString()}};

    const QString feedback = database.integrityReport(QStringLiteral("f"), store);
    EXPECT_EQ(feedback, QStringLiteral("SQL integrity check result is OK") + installLine
                            + QStringLiteral("\nStatistic:\nad: 2 1,\n 1"
                                             "\nWork: 3 in/out"
                                             "\nCloud:error=The server is offline in"
                                             "\nOld: 7"
                                             "\n-  -  -  -  -"));

    // With "1" the check's result is followed by an extra line break that "f" leaves out.
    const QString shown = database.integrityReport(QStringLiteral("1"), store);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("SQL integrity check result is OK\n") + installLine));

    // Both endings are tried with an empty source list, so the available flag alone decides which
    // of the two messages appears.
    store.sources.clear();
    EXPECT_TRUE(database.integrityReport(QStringLiteral("f"), store).endsWith(QStringLiteral("\nNo Address books existing!")));
    store.available = false;
    EXPECT_TRUE(database.integrityReport(QStringLiteral("f"), store)
                    .endsWith(QStringLiteral("\nApp not authorized to access contacts!")));
}

namespace {

// A second program's connection to the file, as the sqlite3 shell opens it.
struct OtherProgram
{
    // A fatal assertion cannot be used in a constructor because it returns, so a failed open is
    // recorded and the test goes on.
    explicit OtherProgram(const QString &path)
    {
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close(db); }
    int run(const char *sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Gives -1 when the count cannot be read, which keeps a failure apart from an empty table. If
    // the statement does not compile it stays null; stepping it then yields an error code, and
    // finalizing null does nothing.
    qint64 groups() const
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "select count(*) from tableVdGroup", -1, &statement, nullptr);
        const qint64 count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return count;
    }
    sqlite3 *db = nullptr;
};

// True only if both the insert and the end succeeded. The end stands first in the last expression
// so that it runs even after a failed insert; the other way round, the transaction would stay
// open.
bool insertGroup(Database &database, const char *id)
{
    const QByteArray sql = QByteArrayLiteral("insert into tableVdGroup values ('") + id + "','A',1,0)";
    database.transaction(QStringLiteral("begin"));
    const bool written = sqlite3_exec(database.database(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    return database.transaction(QStringLiteral("end")) && written;
}

} // namespace

TEST_F(DatabaseTest, AnotherProgramReadingNeverMakesAWriteFail)
{
    Database database;
    database.createTables();
    EXPECT_TRUE(database.problem().isEmpty()) << database.problem().toStdString();
    // The rest of the test depends on this mode: with a write-ahead log, a reader and a writer do
    // not block each other.
    EXPECT_EQ(rows(database.database(), QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});

    OtherProgram reader(Database::filePath());
    ASSERT_EQ(reader.run("BEGIN"), SQLITE_OK);
    // A plain BEGIN takes no lock and fixes no state. The first read does, so this count is what
    // pins the reader to the empty table.
    EXPECT_EQ(reader.groups(), 0);

    EXPECT_TRUE(insertGroup(database, "vd1"));
    EXPECT_EQ(database.transactionCounter(), 0);
    EXPECT_EQ(sqlite3_get_autocommit(database.database()), 1);
    EXPECT_EQ(reader.groups(), 0) << "the reader keeps the state it began with";
    // Ending the reader's transaction gives up its old state, and the next count sees the row.
    ASSERT_EQ(reader.run("COMMIT"), SQLITE_OK);
    EXPECT_EQ(reader.groups(), 1);
}

// Where the file system gives no WAL, a reader blocks the commit: after the
// wait the transaction is rolled back, nothing stays open, and the caller
// learns that its writes are gone.
TEST_F(DatabaseTest, AnEndThatFailsIsRolledBackAndNothingStaysOpen)
{
    Database database;
    database.createTables();
    ASSERT_EQ(rows(database.database(), QStringLiteral("PRAGMA journal_mode=DELETE")), QStringList{"delete"});
    // The reader never lets go during the write, so a short wait keeps the test quick without
    // changing its outcome.
    database.setBusyTimeout(100);

    {
        OtherProgram reader(Database::filePath());
        ASSERT_EQ(reader.run("BEGIN"), SQLITE_OK);
        ASSERT_EQ(reader.groups(), 0);
        // The insert itself can succeed beside a reader; it is the end that needs the file alone
        // and runs into the reader's lock. SQLite keeps a transaction open after such a busy
        // commit, so the rollback has to be made explicitly.
        EXPECT_FALSE(insertGroup(database, "vd1"));
        EXPECT_EQ(database.transactionCounter(), 0);
        EXPECT_EQ(sqlite3_get_autocommit(database.database()), 1) << "no transaction may stay open";
        EXPECT_EQ(database.rolledBackTransactions(), 1u);
        EXPECT_FALSE(database.lastEndFailure().isEmpty());
        EXPECT_EQ(reader.run("COMMIT"), SQLITE_OK);
        EXPECT_EQ(reader.groups(), 0) << "the rolled-back write is gone";
    }
    // The reader is closed by now, so the same insert goes through. The id is free again because
    // the first attempt was undone.
    EXPECT_TRUE(insertGroup(database, "vd1"));
    EXPECT_EQ(rows(database.database(), QStringLiteral("select groupId from tableVdGroup")), QStringList{"vd1"});
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseIsAProblemAndVerificationSaysSo)
{
    // The fixture sets only the path of the data folder, so the folder has to exist before a file
    // can be written there by hand.
    QDir().mkpath(QFileInfo(Database::filePath()).path());
    QFile file(Database::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    Database database;
    database.createTables();
    EXPECT_TRUE(database.problem().contains(Database::filePath())) << database.problem().toStdString();
    // A default census is enough here, as only the first line of the report is examined.
    const QString report = database.integrityReport(QStringLiteral("f"), Database::StoreCensus());
    EXPECT_TRUE(report.startsWith(QStringLiteral("SQL integrity check result is ERROR\n"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("result is OK")));
}

// A file that is no database (garbage, or a header whose pages make no
// sense) is kept beside it under a dated name with its log, and a new
// database takes its place.
TEST_F(DatabaseTest, AFileThatIsNoDatabaseIsKeptAsideAndANewOneIsMade)
{
    // Starts as the bytes of a sound file. The first 100, SQLite's file header, are left intact,
    // so the file still looks like a database until its first page is read.
    QByteArray damagedHeader;
    {
        Database sound;
        // The inner scope closes the last connection, which moves the log's content into the file;
        // read alone afterwards, the file is complete.
        sound.createTables();
    }
    QFile made(Database::filePath());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    damagedHeader = made.readAll();
    made.close();
    // The schema's page overwritten.
    damagedHeader.replace(100, 3000, QByteArray(3000, '\xff'));
    QFile::remove(Database::filePath());

    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {{"garbage", QByteArray(4096, 'x')}, {"damaged pages", damagedHeader}};
    for (const auto &c : cases) {
        // Each case starts with an empty folder. The kept copy is named after the day, so the
        // second case would otherwise meet the first one's copy under the same name.
        QDir(QFileInfo(Database::filePath()).path()).removeRecursively();
        QDir().mkpath(QFileInfo(Database::filePath()).path());
        QFile file(Database::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // The log's content is of no use to SQLite; it is there to show that the log moves along
        // with its file.
        QFile log(Database::filePath() + QStringLiteral("-wal"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("log");
        log.close();

        const QString copy = DatabaseRecovery::setAsideIfDamaged(Database::filePath());
        EXPECT_EQ(copy, Database::filePath() + QStringLiteral(".damaged-")
                            + QDate::currentDate().toString(Qt::ISODate)) << c.what;
        Database database;
        database.createTables();
        EXPECT_TRUE(database.problem().isEmpty()) << c.what << ": " << database.problem().toStdString();
        // The copy must match the damaged file byte for byte, so setting it aside may not repair
        // or alter anything.
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(kept.readAll(), c.bytes) << c.what;
        EXPECT_TRUE(QFile::exists(copy + QStringLiteral("-wal"))) << c.what;
        EXPECT_TRUE(database.existsTable(QStringLiteral("tableCache2"))) << c.what;
        EXPECT_EQ(database.integrityCheck().state, Database::Integrity::Sound) << c.what;

        EXPECT_TRUE(DatabaseRecovery::setAsideIfDamaged(Database::filePath()).isEmpty()) << c.what << ": a sound file stays";
    }
}

// The database and the files SQLite keeps beside it are the user's alone,
// whatever the umask.
TEST_F(DatabaseTest, TheDatabaseAndItsLogAreMadePrivate)
{
    // With this mask an ordinary new file would come out as 0644, so finding 0600 below shows that
    // the mode was narrowed deliberately.
    const mode_t before = ::umask(022);
    Database database;
    database.createTables();
    ASSERT_EQ(sqlite3_exec(database.database(), "insert into tableVdGroup (groupId) values ('vd1')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ::umask(before);
    // The log and the shared-memory file exist only while a connection is open, so they are
    // examined before the database object goes away.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(Database::filePath() + suffix).constData(), &st), 0) << suffix.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix.toStdString();
    }
}

// The commit that grows the log past its limit no longer copies it into the
// file itself: the checkpointer's thread does, and the log starts over
// instead of growing with every write.
TEST_F(DatabaseTest, AGrownLogIsCopiedIntoTheFileByTheCheckpointerAndStartsOver)
{
    Database database;
    database.createTables();
    sqlite3 *db = database.database();
    ASSERT_EQ(sqlite3_exec(db, "create table bulk (b blob)", nullptr, nullptr, nullptr), SQLITE_OK);
    // About 700 pages a round: the second round crosses the limit.
    const auto writeRound = [db] {
        // The recursive query counts from 1 to 700 and writes one blob for each number. At 3900
        // bytes a blob nearly fills a page of 4096, hence about one page per row.
        return sqlite3_exec(db,
                            "begin; with recursive n(i) as (select 1 union all select i + 1 from n where i < 700) "
                            "insert into bulk select randomblob(3900) from n; commit;",
                            nullptr, nullptr, nullptr);
    };
    constexpr int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_EQ(writeRound(), SQLITE_OK);
        // Waiting until the checkpointer is idle lets each copy finish before the next round
        // writes; only a log that has been copied completely can start over.
        ASSERT_TRUE(vendaro::test::waitFor([&] { return database.logCheckpointer().idle(); }));
    }
    // If the log starts over after each copy, every second round crosses the limit, which makes
    // about three copies in six rounds. Asking for two leaves some slack.
    EXPECT_GE(database.logCheckpointer().checkpoints(), 2);
    // Every row reached the file and the log: nothing was lost on the way.
    sqlite3_stmt *count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select count(*) from bulk", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), rounds * 700);
    sqlite3_finalize(count);
    // Left to grow, the log would hold every round's pages (~17 MB).
    const qint64 logBytes = QFileInfo(Database::filePath() + QStringLiteral("-wal")).size();
    // The bound is three rounds' worth, 3 * 700 * 4200 = 8,820,000 bytes, about half of what six
    // rounds would take. The 4200 is a page of 4096 plus a little for the log's frame header.
    EXPECT_LT(logBytes, qint64(3) * 700 * 4200) << logBytes;
}

// Asked only to take the log to the disk, the checkpointer leaves it where
// it is: the next commit appends to it instead of starting it over. A file
// kept with the rollback journal has no log to take, and nothing is done.
TEST_F(DatabaseTest, TheLogTakenToTheDiskIsNotCopiedAndTheNextCommitAppends)
{
    struct Case
    {
        const char *journalMode;
        int logSyncs;
    };
    // The same steps run in both modes; only the expected number of log syncs differs.
    for (const Case &c : {Case{"wal", 1}, Case{"delete", 0}}) {
        SCOPED_TRACE(c.journalMode);
        const QString path = folder + QStringLiteral("/log-") + QString::fromLatin1(c.journalMode) + QStringLiteral(".db");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // At this synchronous level a commit in WAL mode does not itself force the log to the
        // disk, which leaves that work for syncLog.
        const QByteArray setUp = QByteArrayLiteral("PRAGMA journal_mode=") + c.journalMode
                                 + "; PRAGMA synchronous=NORMAL; create table t (b blob);"
                                   " insert into t values (randomblob(20000));";
        ASSERT_EQ(sqlite3_exec(db, setUp.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        {
            // The checkpointer works on this connection, so its scope ends before the connection
            // is closed.
            LogCheckpointer checkpointer;
            checkpointer.attach(db, path);
            const QString log = path + QStringLiteral("-wal");
            // In the rollback mode there is no such file, and the size reads as 0.
            const qint64 before = QFileInfo(log).size();
            checkpointer.syncLog();
            ASSERT_TRUE(vendaro::test::waitFor([&] { return checkpointer.idle(); }));
            EXPECT_EQ(checkpointer.logSyncs(), c.logSyncs);
            EXPECT_EQ(checkpointer.checkpoints(), 0);
            ASSERT_EQ(sqlite3_exec(db, "insert into t values (randomblob(20000))", nullptr, nullptr, nullptr), SQLITE_OK);
            // Growth is the proof that the log was not copied: after a full copy the next commit
            // could write from the log's start and leave its size as it was.
            if (c.logSyncs > 0) {
                EXPECT_GT(QFileInfo(log).size(), before);
            }
        }
        // Both rows must be there in either mode, the one from the setup and the one written after
        // the sync.
        EXPECT_EQ(rows(db, QStringLiteral("select count(*) from t")), QStringList{QStringLiteral("2")});
        sqlite3_close(db);
    }
}

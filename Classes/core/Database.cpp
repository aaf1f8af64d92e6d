#include "core/Database.h"

#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/GlobalLoc.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDatabase, "vendaro.database")

namespace {

struct CreateStep
{
    const char *sql;
    const char *failureText;
};

// Used exactly as written: stored databases and their readers rely on these
// column names and keys.
const CreateStep createSteps[] = {
    {"create table if not exists tableCache2 (personId text, containerId text, txTimestamp text, nrVersion integer, sortFirstName text, sortLastName text, displayName text, department text, company text, kind integer, profilePhoto integer, labelPhone text, valuePhone text, searchPhone text, labelMail text, valueMail text, searchMail text, firstName text, lastName text, nickname text, vdGroups text, address text, notes text, hash text, contactType integer, primary key (personId,containerId))",
     "create table cache failed: %s"},
    {"create table if not exists tableMailing (nrrun integer, txtimestamp text, nrtype integer, txname text, txvalue text, txgroup text, txlabel text, split text, subject text, message text, nrok integer, nrerror integer, photos text, photosize integer, attach text, allAsBcc integer, isHtml integer, accountType integer, accountId text, primary key (nrrun))",
     "create table mailing failed: %s"},
    {"create table if not exists tableMailDet (nrrun integer, txtimestamp text, uidPerson text, displayName text, firstName text, lastName text, nickName text, company text, department text, determAoN integer, aon text, determPerson integer, statePerson integer, primary key (nrrun, uidPerson))",
     "create table mailDet failed: %s"},
    {"create table if not exists tableVdGroup (groupId text, txName text, cdState integer, nrMembers integer, primary key (groupId))",
     "create table group failed: %s"},
    {"create table if not exists tableExport (nrExport integer, mailingType integer, txtimestamp text, fileName text, fileType integer, outputFormat integer, fields text, addressFields text, csvDates text, primary key (nrExport))",
     "create table export failed: %s"},
    {"create table if not exists tableAccount (accountId, txtimestamp text, fullname text, emailAddress text, username text, password text, hostname text, port integer, primary key (accountId))",
     "create table account failed: %s"},
};

// The six current tables and the two that older data versions kept and the
// upgrade still reads.
const char *const knownTables[] = {"tableCache2", "tableMailing", "tableMailDet", "tableVdGroup",
                                   "tableExport", "tableAccount", "tableCache",   "tableGroup"};

QString errorMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database connection");
}

// The last connection to close copies the log into the database and waits
// for the disk to take both, 10 to 35 ms on the main thread before the first
// window. The connections the launch closes to open again need no copy: the
// log stays, with every commit in it, and the next connection reads it.
void keepLogAtClose(sqlite3 *db)
{
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    close();
}

QString Database::fileName()
{
    return QStringLiteral("meinedb.sqlite3");
}

QString Database::filePath()
{
    return FileUtils::dataFilePath(fileName());
}

bool Database::configureLibrary()
{
    // SQLite counts every allocation it makes, under one lock for all its
    // connections: the list is read on several connections at once, each
    // allocating for every page it reads, and waited on that lock. The
    // program asks nothing of the counts.
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}

void Database::close()
{
    // close_v2 defers the close until any statement still held elsewhere is
    // finalised, so a late reader cannot crash the program.
    sqlite3_close_v2(m_database);
    m_database = nullptr;
}

bool Database::databaseOpen()
{
    close();
    const QByteArray path = QFile::encodeName(filePath());
    const int rc = sqlite3_open_v2(path.constData(), &m_database,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_SHAREDCACHE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A first launch has no file yet; createTables makes it. A handle
        // that failed to open serves nothing and is let go.
        close();
        return false;
    }
    configureConnection();
    return true;
}

void Database::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_database)
        sqlite3_busy_timeout(m_database, m_busyTimeoutMs);
}

void Database::configureConnection()
{
    // Another program reading or writing the file holds its locks for a
    // moment: the connection waits for them instead of failing at once.
    sqlite3_busy_timeout(m_database, m_busyTimeoutMs);
    // In WAL mode readers never block the program's writes. The mode is kept
    // in the file; a file system that cannot give it leaves the rollback
    // journal, where a failed end is rolled back (transaction()).
    execReported("PRAGMA journal_mode=WAL", "Error: pragma failed: %s");
    execReported("PRAGMA read_uncommitted=1", "Error: pragma failed: %s");
    m_logCheckpointer.attach(m_database, filePath());
}

void Database::createTables()
{
    keepLogAtClose(m_database);
    close();
    m_problem.clear();
    // The database is the user's alone from its first byte: SQLite gives its
    // log and index files the mode of the database file.
    PrivateFiles::makeEmptyFile(filePath());
    sqlite3 *creator = nullptr;
    const QString where = QDir::toNativeSeparators(filePath());
    const QByteArray path = QFile::encodeName(filePath());
    const int rc = sqlite3_open_v2(path.constData(), &creator,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reportFailure(QStringLiteral("database open failed=%s"), creator);
        m_problem = GlobalLoc::localized(QStringLiteral("database-cannot-open")).arg(where, errorMessage(creator));
    } else {
        sqlite3_busy_timeout(creator, m_busyTimeoutMs);
        keepLogAtClose(creator);
        // One transaction for every table: each statement on its own was a
        // commit of its own, with its own waits for the disk, before the
        // first window of a first start.
        sqlite3_exec(creator, "begin", nullptr, nullptr, nullptr);
        QString firstFailure;
        for (const CreateStep &step : createSteps) {
            if (sqlite3_exec(creator, step.sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                reportFailure(QString::fromUtf8(step.failureText), creator);
                if (firstFailure.isEmpty())
                    firstFailure = errorMessage(creator);
            }
        }
        // A full disk may already have ended the transaction: its own
        // failure says why, not the commit's.
        if (sqlite3_exec(creator, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
            m_problem = GlobalLoc::localized(QStringLiteral("database-cannot-write"))
                            .arg(where, firstFailure.isEmpty() ? errorMessage(creator) : firstFailure);
            sqlite3_exec(creator, "rollback", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close_v2(creator);
    databaseOpen();
    if (m_problem.isEmpty())
        m_problem = checkWritable();
    if (!m_problem.isEmpty())
        report(m_problem);
}

QString Database::checkWritable()
{
    const QString where = QDir::toNativeSeparators(filePath());
    if (!m_database)
        return GlobalLoc::localized(QStringLiteral("database-cannot-open"))
            .arg(where, QStringLiteral("no database connection"));
    SqlStatement version(m_database, QStringLiteral("PRAGMA user_version"));
    if (!version.isPrepared() || version.step() != SQLITE_ROW)
        return GlobalLoc::localized(QStringLiteral("database-cannot-read")).arg(where, errorMessage(m_database));
    const qint64 userVersion = version.integer(0);
    version.reset();
    if (sqlite3_db_readonly(m_database, "main") == 1)
        return GlobalLoc::localized(QStringLiteral("database-read-only")).arg(where);
    // Writing the value it holds changes nothing but proves that the file,
    // its journal and its folder take writes.
    const QByteArray probe = QByteArrayLiteral("PRAGMA user_version=") + QByteArray::number(userVersion);
    if (sqlite3_exec(m_database, probe.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return GlobalLoc::localized(QStringLiteral("database-cannot-write")).arg(where, errorMessage(m_database));
    return QString();
}

QStringList Database::createStatements()
{
    QStringList out;
    for (const CreateStep &step : createSteps)
        out.append(QString::fromUtf8(step.sql));
    return out;
}

bool Database::isKnownTable(const QString &name)
{
    for (const char *known : knownTables) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

bool Database::execReported(const char *sql, const char *failureText)
{
    if (sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    reportFailure(QString::fromUtf8(failureText), m_database);
    return false;
}

bool Database::transaction(const QString &text)
{
    const QString kind = text.left(3);
    if (kind == QLatin1String("beg")) {
        if (m_transactionCounter++ == 0)
            return execReported("BEGIN TRANSACTION", "begin transaction failed: %s");
        return true;
    }
    if (kind == QLatin1String("end")) {
        if (m_transactionCounter < 1) {
            // An unmatched "end" would otherwise push the counter below 0 and
            // silently turn every later begin/end pair into autocommit writes.
            report(QStringLiteral("invalid case (transaction counter=%1, %2)")
                       .arg(m_transactionCounter - 1)
                       .arg(text));
            return false;
        }
        if (--m_transactionCounter > 0)
            return true;
        // A begin that failed opened nothing: its writes were each saved on
        // their own.
        if (!m_database || sqlite3_get_autocommit(m_database))
            return true;
        if (execReported("END TRANSACTION", "end failed: %s"))
            return true;
        m_lastEndFailure = errorMessage(m_database);
        rollBackFailedEnd();
        return false;
    }
    report(QStringLiteral("invalid parm=%1").arg(text));
    return false;
}

void Database::rollBackFailedEnd()
{
    // Left open, the transaction would keep other programs locked out and
    // make every later begin fail; its writes are lost either way, and the
    // callers learn it from the count.
    if (!sqlite3_get_autocommit(m_database))
        execReported("ROLLBACK", "rollback failed: %s");
    m_rolledBack.fetch_add(1);
}

bool Database::existsTable(const QString &name)
{
    SqlStatement statement(m_database,
                           QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"));
    if (!statement.isPrepared()) {
        reportFailure(QStringLiteral("select from table sqlite_master failed: %s"), m_database);
        return false;
    }
    statement.bind(1, name);
    return statement.step() == SQLITE_ROW;
}

qint64 Database::entriesInTable(const QString &table, const QString &where, const QVariantList &params)
{
    if (!isKnownTable(table)) {
        report(QStringLiteral("unknown table=%1").arg(table));
        return 0;
    }
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    sql.replace(QStringLiteral("where where "), QStringLiteral("where "));

    SqlStatement statement(m_database, sql);
    if (!statement.isPrepared())
        return 0;
    statement.bindAll(params);
    return statement.step() == SQLITE_ROW ? statement.integer(0) : 0;
}

Database::IntegrityCheck Database::classifyIntegrityStep(int stepCode, const QString &firstColumn)
{
    const QString prefix = QStringLiteral("SQL integrity check result is ");
    switch (stepCode) {
    case SQLITE_ROW:
        if (firstColumn.trimmed().toLower() == QLatin1String("ok"))
            return {Integrity::Sound, prefix + QStringLiteral("OK")};
        return {Integrity::Corrupt, prefix + QStringLiteral("\n") + firstColumn};
    case SQLITE_ERROR:
        return {Integrity::Corrupt, prefix + QStringLiteral("ERROR")};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {Integrity::Corrupt, prefix + QStringLiteral("ERROR (%1)").arg(stepCode)};
    // The check did not run: saying nothing about soundness is the honest answer.
    case SQLITE_BUSY:
        return {Integrity::NotChecked, prefix + QStringLiteral("simple BUSY - not checked")};
    case SQLITE_MISUSE:
        return {Integrity::NotChecked, prefix + QStringLiteral("MISUSE - not checked")};
    case SQLITE_DONE:
        return {Integrity::NotChecked, prefix + QStringLiteral("simple DONE - not checked")};
    default:
        return {Integrity::NotChecked, prefix + QStringLiteral("not checked (%1)").arg(stepCode)};
    }
}

Database::IntegrityCheck Database::integrityCheck() const
{
    SqlStatement statement(m_database, QStringLiteral("PRAGMA integrity_check"));
    if (!statement.isPrepared()) {
        const int code = m_database ? sqlite3_errcode(m_database) : SQLITE_MISUSE;
        const QString prefix = QStringLiteral("SQL integrity check result is ");
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return {Integrity::Corrupt, prefix + QStringLiteral("ERROR\n") + errorMessage(m_database)};
        return {Integrity::NotChecked, prefix + QStringLiteral("not checked: ") + errorMessage(m_database)};
    }
    const int rc = statement.step();
    return classifyIntegrityStep(rc, rc == SQLITE_ROW ? statement.text(0) : QString());
}

QString Database::cacheStatistics() const
{
    SqlStatement statement(m_database, QStringLiteral("select count(*), containerId, contactType from tableCache2 "
                                                      "group by containerId, contactType"));
    if (!statement.isPrepared())
        return QStringLiteral(" ") + errorMessage(m_database);
    QString out;
    QString previous;
    bool first = true;
    while (statement.step() == SQLITE_ROW) {
        const QString containerId = statement.text(1);
        if (!first && containerId != previous)
            out += QStringLiteral(",\n");
        out += QStringLiteral(" %1").arg(statement.integer(0));
        previous = containerId;
        first = false;
    }
    return out;
}

QString Database::storeLines(const StoreCensus &store)
{
    if (!store.available)
        return QStringLiteral("\nApp not authorized to access contacts!");
    if (store.sources.isEmpty())
        return QStringLiteral("\nNo Address books existing!");
    // Hidden sources are tested by whole entries, so one identifier that is
    // part of another never counts as hidden.
    QString out;
    for (const SourceCount &source : store.sources) {
        out += QStringLiteral("\n%1:").arg(source.displayName);
        if (source.error.isEmpty())
            out += QStringLiteral(" %1").arg(source.contacts);
        else
            out += QStringLiteral("error=%1").arg(source.error);
        if (!StoredFormats::entryExistsInList(source.identifier, store.hiddenSources, StoredFormats::listSeparator))
            out += QStringLiteral(" in");
        if (source.identifier == store.usedContainerId)
            out += QStringLiteral("/out");
    }
    out += QStringLiteral("\n-  -  -  -  -");
    return out;
}

QString Database::installDateText()
{
    return DateUtils::stringFromDate(StoredFormats::getUserDefaultsDate(QStringLiteral("installDate")), 11);
}

QString Database::integrityReport(const QString &mode, const StoreCensus &store) const
{
    // A database that cannot be opened or written is no sound database,
    // whatever a check of its pages says.
    QString report = m_problem.isEmpty()
                         ? integrityCheck().line
                         : QStringLiteral("SQL integrity check result is ERROR\n") + m_problem;
    if (mode == QLatin1String("1"))
        report += QStringLiteral("\n");
    report += QStringLiteral("\nInstall date: ") + installDateText();
    report += QStringLiteral("\nStatistic:\nad:") + cacheStatistics();
    report += storeLines(store);
    return report;
}

void Database::reportFailure(const QString &text, sqlite3 *db)
{
    QString message = text;
    message.replace(QStringLiteral("%s"), errorMessage(db));
    report(message);
}

void Database::report(const QString &text)
{
    qCWarning(lcDatabase).noquote() << text;
}

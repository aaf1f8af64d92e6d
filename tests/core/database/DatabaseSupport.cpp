/*
 * Points the program's data folder and settings at a fresh folder for each test and collects the
 * reports of the database code until the test ends. The query helpers work on whatever SQLite
 * connection the caller passes, so they can check a database without going through the class under
 * test. SetUp has to run before Database::filePath is used, since the path depends on the
 * override.
 */
#include "DatabaseSupport.h"

#include "foundation/DataPaths.h"
#include "core/Database.h"
#include "foundation/Defaults.h"
#include "core/SqlStatement.h"
#include "DatabaseReports.h"
#include "SqlRows.h"
#include "TestEnvironment.h"
#include "core/Translations.h"

#include <QFile>
#include <QMutex>

#include <sqlite3.h>

void DatabaseTestBase::SetUp()
{
    Translations::install(QStringLiteral("en"));
    folder = vendaro::test::freshFolder(QStringLiteral("database"));
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    vendaro::test::startDatabaseReports();
}

void DatabaseTestBase::TearDown()
{
    vendaro::test::stopDatabaseReports();
    DataPaths::setDataFolderOverride(QString());
}

void DatabaseTestBase::buildFromScript(const QString &fixture)
{
    QFile script(vendaro::test::fixturePath(fixture));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << fixture.toStdString();
    const QByteArray sql = script.readAll();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(Database::filePath().toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // SQLite leaves the pointer null when the script succeeds. The text is copied before it is
    // freed, and the connection is closed before the assertion can return.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QStringList DatabaseTestBase::reports() const
{
    return vendaro::test::databaseReports();
}

void DatabaseTestBase::clearReports()
{
    vendaro::test::clearDatabaseReports();
}

QStringList DatabaseTestBase::columns(sqlite3 *db, const QString &table)
{
    QStringList out;
    SqlStatement statement(db, QStringLiteral("select name from pragma_table_info(?)"));
    statement.bind(1, table);
    while (statement.step() == SQLITE_ROW)
        out.append(statement.text(0));
    return out;
}

QStringList DatabaseTestBase::rows(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // A statement that does not compile fails the test but lets it run on with an empty list.
    if (sqlite3_prepare_v2(db, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        return {};
    }
    return vendaro::test::stepRows(statement);
}

#include "DatabaseSupport.h"

#include "foundation/DataPaths.h"
#include "core/Database.h"
#include "foundation/Defaults.h"
#include "core/SqlStatement.h"
#include "SqlRows.h"
#include "TestEnvironment.h"
#include "core/Translations.h"

#include <QFile>
#include <QMutex>

#include <sqlite3.h>

namespace {

QMutex reportMutex;
QStringList capturedReports;
QtMessageHandler previousHandler = nullptr;

void captureReports(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("vendaro.database")) {
        QMutexLocker lock(&reportMutex);
        capturedReports.append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void DatabaseTestBase::SetUp()
{
    Translations::install(QStringLiteral("en"));
    folder = vendaro::test::freshFolder(QStringLiteral("database"));
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    clearReports();
    previousHandler = qInstallMessageHandler(captureReports);
}

void DatabaseTestBase::TearDown()
{
    qInstallMessageHandler(previousHandler);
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
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QStringList DatabaseTestBase::reports() const
{
    QMutexLocker lock(&reportMutex);
    return capturedReports;
}

void DatabaseTestBase::clearReports()
{
    QMutexLocker lock(&reportMutex);
    capturedReports.clear();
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
    if (sqlite3_prepare_v2(db, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        return {};
    }
    return vendaro::test::stepRows(statement);
}

#include "MailingFixture.h"

#include "TestEnvironment.h"
#include "app/ToolBoxFactory.h"
#include "core/Database.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"

#include <QDir>

#include <sqlite3.h>

void MailingFixture::SetUp()
{
    folder = vendaro::test::freshFolder(QStringLiteral("mailing"));
    QDir().mkpath(folder + QStringLiteral("/data"));
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    box = ToolBoxFactory::make();
    box->createTables();
    ASSERT_NE(box->database(), nullptr);
}

void MailingFixture::TearDown()
{
    box.reset();
    DataPaths::setDataFolderOverride(QString());
}

QStringList MailingFixture::rows(const QString &sql)
{
    QStringList out;
    sqlite3 *db = nullptr;
    sqlite3_open(Database::filePath().toUtf8().constData(), &db);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                columns.append(text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            out.append(columns.join(QLatin1Char('|')));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

void MailingFixture::exec(const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(Database::filePath().toUtf8().constData(), &db);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

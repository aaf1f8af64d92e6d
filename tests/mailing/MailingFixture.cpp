#include "MailingFixture.h"

#include "SecondConnection.h"
#include "TestEnvironment.h"
#include "app/ToolBoxFactory.h"
#include "core/Database.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

void MailingFixture::SetUp()
{
    folder = vendaro::test::freshFolder(QStringLiteral("mailing"));
    // No secret store answers here, whatever the desktop the tests run on
    // offers: passwords take the encrypted fallback, and a developer's own
    // keyring is never written. The secret store's tests bring their own.
    if (!keepSessionBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + QFile::encodeName(folder) + "/no-bus");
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
    return rowsThroughSecondConnection(Database::filePath(), sql);
}

void MailingFixture::exec(const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(Database::filePath().toUtf8().constData(), &db);
    vendaro::test::sqlExec(db, sql);
    sqlite3_close(db);
}

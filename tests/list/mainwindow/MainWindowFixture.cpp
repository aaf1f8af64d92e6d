/*
 * Runs the real program inside a test, on folders that belong to that test alone. SetUp redirects
 * settings, data and contacts before anything is launched; launch() then builds the delegate,
 * through which box(), toolbar() and area() reach the window, so these three work only between
 * launch() and endRun(). Cards are best written before launch(), so that the first load finds
 * them. TearDown ends the run before it takes the redirections back.
 */
#include "MainWindowFixture.h"

#include "EventLoop.h"
#include "MainWindowHost.h"
#include "TestEnvironment.h"
#include "contacts/ContactBox.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "list/AreaViewController.h"
#include "list/ToolBarController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <tuple>

void MainWindowFixture::SetUp()
{
    // Static, so it grows from test to test within the process: mainwindow-1, mainwindow-2 and so
    // on.
    static int counter = 0;
    const QString root = vendaro::test::freshFolder(QStringLiteral("mainwindow-%1").arg(++counter));
    Defaults::useFile(root + QStringLiteral("/config/settings.ini"));
    Translations::install(QStringLiteral("en"));
    DataPaths::setDataFolderOverride(root + QStringLiteral("/data"));
    contactsRoot = root + QStringLiteral("/contacts");
    QDir().mkpath(contactsRoot + QStringLiteral("/default"));
    savedContacts = qgetenv("VENDARO_CONTACTS");
    qputenv("VENDARO_CONTACTS", contactsRoot.toUtf8());
}

void MainWindowFixture::TearDown()
{
    endRun();
    vendaro::test::deleteMessageBoxes();
    settle(0);
    qputenv("VENDARO_CONTACTS", savedContacts);
    DataPaths::setDataFolderOverride(QString());
}

// An existing card of the same name is overwritten. A failed open is recorded as a failure but
// leaves only this function; the calling test goes on.
void MainWindowFixture::writeCard(const QString &container, const QString &name, const QStringList &lines) const
{
    QDir().mkpath(contactsRoot + QLatin1Char('/') + container);
    QFile file(contactsRoot + QLatin1Char('/') + container + QLatin1Char('/') + name + QStringLiteral(".vcf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n%1\r\nEND:VCARD\r\n")
                   .arg(lines.join(QStringLiteral("\r\n")))
                   .toUtf8());
}

void MainWindowFixture::writeThreeNames() const
{
    // The file name doubles as the UID: the first entry gives anna.vcf with "FN:Anna Berg" and
    // "N:Berg;Anna;;;".
    for (const auto &[file, family, given] : {std::tuple("anna", "Berg", "Anna"), std::tuple("carl", "Dahl", "Carl"),
                                              std::tuple("cora", "Dietz", "Cora")})
        writeCard(QStringLiteral("default"), QString::fromLatin1(file),
                  {QStringLiteral("FN:%1 %2").arg(QString::fromLatin1(given), QString::fromLatin1(family)),
                   QStringLiteral("N:%1;%2;;;").arg(QString::fromLatin1(family), QString::fromLatin1(given)),
                   QStringLiteral("UID:%1").arg(QString::fromLatin1(file))});
}

void MainWindowFixture::settle(int milliseconds)
{
    vendaro::test::spin(milliseconds);
}

void MainWindowFixture::launch(bool recording)
{
    delegate = std::make_unique<AppDelegate>(factory);
    // Keys held down on the machine running the tests must not change what the program does.
    delegate->setModifierQuery([] { return Qt::KeyboardModifiers(); });
    delegate->launch();
    // The first caching has tests of its own.
    box().setInstallationRun({});
    QDeadlineTimer deadline(5000);
    // Running out of time is no failure here; the launch goes on, and the test's own checks have
    // to notice.
    while (!box().addressBookReady() && !deadline.hasExpired())
        settle(10);
    settle();
    // As the end of a first installation run does.
    area().handleLoadLaunch();
    if (!recording)
        return;
    area().setListData(&list);
    // Tests count calls from here, without those made while the list was being attached.
    list.calls.clear();
}

void MainWindowFixture::endRun()
{
    // Makes a second call harmless, as when a test ends its run itself and TearDown follows.
    if (!delegate)
        return;
    // As quitting does: the window's frame is kept, then everything ends.
    delegate->applicationWillTerminate();
    delegate.reset();
    // The setter is static, so what it stored would outlast the delegate and reach into the next
    // run.
    ContactBox::setToolBox(nullptr);
    settle(0);
}

void MainWindowFixture::relaunch()
{
    endRun();
    launch();
}

ToolBox &MainWindowFixture::box() const
{
    return *delegate->toolBox();
}

ToolBarController &MainWindowFixture::toolbar() const
{
    return *delegate->toolBarController();
}

AreaViewController &MainWindowFixture::area() const
{
    return *box().areaViewController();
}

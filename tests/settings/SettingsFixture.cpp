/*
 * Gives each settings test its own settings file, contacts folder and main window, and restores
 * the application-wide look afterwards. The services object is optional: makeToolBox creates it,
 * and waitForAddressBooks may be called only after that.
 */
#include "SettingsFixture.h"

#include "MainWindowHost.h"
#include "TestEnvironment.h"
#include "app/ToolBoxFactory.h"
#include "foundation/Defaults.h"
#include "core/Translations.h"
#include "kit/KitHostView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPalette>

void SettingsFixture::SetUp()
{
    static int counter = 0;
    // The counter is still 0 only in the first test, so translations are installed once per
    // process.
    if (counter == 0)
        Translations::install();
    const QString folder = vendaro::test::freshFolder(QStringLiteral("settings-%1").arg(++counter));
    Defaults::useFile(folder + "/settings.ini");
    contactsRoot = folder + "/contacts";
    QDir().mkpath(contactsRoot);
    qputenv("VENDARO_CONTACTS", contactsRoot.toUtf8());
    mainWindow = vendaro::test::showMainWindow(QRect(60, 40, 800, 500), hostView);
    // This comes last because makeToolBox, for one, needs the window and host view to exist.
    prepare();
}

void SettingsFixture::makeToolBox()
{
    box = ToolBoxFactory::make();
    box->setNsWindow(mainWindow.get());
    box->setKitView(hostView);
    box->setAreaViewController(&area);
}

void SettingsFixture::waitForAddressBooks()
{
    QElapsedTimer clock;
    clock.start();
    while (!box->addressBookReady() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(box->addressBookReady());
}

void SettingsFixture::addAddressBook(const QString &folder, const QString &name, int cards)
{
    const QString path = contactsRoot + "/" + folder;
    QDir().mkpath(path);
    QFile display(path + "/displayname");
    ASSERT_TRUE(display.open(QIODevice::WriteOnly));
    display.write(name.toUtf8());
    display.close();
    for (int i = 0; i < cards; ++i) {
        // Folder work with one card gives work-0.vcf, holding UID work-0 and the name Person 0.
        QFile card(QStringLiteral("%1/%2-%3.vcf").arg(path, folder).arg(i));
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        card.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1-%2\r\nFN:Person %2\r\nN:%2;Person;;;\r\nEND:VCARD\r\n")
                       .arg(folder)
                       .arg(i)
                       .toUtf8());
    }
}

void SettingsFixture::TearDown()
{
    if (box) {
        // The palette belongs to the whole application and would carry over into the next test, so
        // appearance and theme are reset while the services object still exists.
        box->setAreaViewController(nullptr);
        Defaults::setInteger(QStringLiteral("UiAppearance"), 0);
        QApplication::setPalette(QPalette());
        box->determineTheme();
    }
    box.reset();
    mainWindow.reset();
    settle();
}

void SettingsFixture::settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // Plain processEvents calls outside a running event loop do not carry out deleteLater
    // requests, so these are delivered explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

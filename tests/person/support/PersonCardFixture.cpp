/*
 * Runs the real services object over a fresh copy of the fixture address books and hosts person
 * cards in a window. A test gets a person from listPerson, hands it to openCard and may press a
 * button with answerSheet; alerts collect in alerts, and the card's calls to its delegate in list.
 * Card, services object and window are linked by raw pointers, so TearDown releases them in that
 * order.
 */
#include "PersonCardFixture.h"
#include "PersonFixtureTree.h"

#include "app/ToolBoxFactory.h"
#include "contacts/ContactBox.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContainersModel.h"
#include "contactstore/ContactStore.h"
#include "core/Translations.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "person/PersonCardController.h"
#include "person/PersonCardStore.h"
#include "person/PersonMakers.h"
#include "ui/AlertSheet.h"
#include "EventLoop.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

void PersonCardFixture::SetUp()
{
    static int counter = 0;
    // The counter lasts for the whole process, so the first test works in person-card-1 and the
    // second in person-card-2. Contacts root, data folder and settings file all point there before
    // the services object is made.
    const QString folder = vendaro::test::freshFolder(QStringLiteral("person-card-%1").arg(++counter));
    root = personfixture::copyTree(folder);
    qputenv("VENDARO_CONTACTS", root.toUtf8());
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    Defaults::setInteger(QStringLiteral("wm-browse"), 1);
    Translations::install(QStringLiteral("en"));

    mainWindow = std::make_unique<QMainWindow>();
    // setCentralWidget gives the host to the window, so rightHost is valid only as long as
    // mainWindow lives.
    rightHost = new KitHostView;
    mainWindow->setCentralWidget(rightHost);
    mainWindow->setGeometry(20, 20, 620, 560);
    mainWindow->show();

    // As at the program's start: the calculator and the panes are made by
    // the person card subsystem.
    PersonMakers::install();
    box = ToolBoxFactory::make();
    box->setNsWindow(mainWindow.get());
    box->setKitView(rightHost);
    box->setKitViewRight(rightHost);
    box->createTables();
    ContactBox::setToolBox(&box->contactServices());
    // Alerts are recorded instead of shown, and the delegate gets no answer, so a test never
    // blocks on one.
    box->setAlertPresenter([this](const QString &title, const QString &message, KitAlertDelegate *,
                                  const QString &, const QStringList &) {
        alerts.append(title + QLatin1Char('|') + message);
    });
    // Events are processed for up to five seconds while the address book loads. If the assertion
    // fails, the test body is skipped but TearDown still runs, there with no card.
    QElapsedTimer wait;
    wait.start();
    while (!box->addressBookReady() && wait.elapsed() < 5000)
        vendaro::test::spin(10);
    ASSERT_TRUE(box->addressBookReady());
}

void PersonCardFixture::TearDown()
{
    // An open card is saved while the services object and window still exist, and before the
    // containers become writable again, so this save meets the permissions the test left behind.
    if (card) {
        card->saveWhenRemovingVc();
        if (card->view()->parentWidget())
            card->view()->removeAndRelease();
    }
    card.reset();
    for (const QString &container : {QStringLiteral("default"), QStringLiteral("archive")})
        setReadOnly(container, false);
    // ContactBox holds a pointer into box, so it is cleared before box is destroyed.
    ContactBox::setToolBox(nullptr);
    box.reset();
    mainWindow.reset();
    vendaro::test::spin();
    DataPaths::setDataFolderOverride(QString());
}

QString PersonCardFixture::cardPath(const QString &container, const QString &file) const
{
    return personfixture::cardPath(root, container, file);
}

QByteArray PersonCardFixture::cardBytes(const QString &container, const QString &file) const
{
    return personfixture::cardBytes(root, container, file);
}

void PersonCardFixture::setReadOnly(const QString &container, bool readOnly)
{
    personfixture::setReadOnly(root, container, readOnly);
}

PersonObj PersonCardFixture::listPerson(const QString &identifier, const QString &containerId)
{
    const std::optional<StoreContact> contact =
        box->cnContactStore()->unifiedContactWithIdentifier(identifier, allContactKeysMask());
    if (!contact) {
        // A contact that is gone: the list still has its row.
        PersonObj person;
        person.setNrType(1);
        person.setPersonId(identifier);
        person.setContainerId(containerId);
        return person;
    }
    PersonObj person = personfixture::personFromContact(
        *contact, containerId, box->contactServices().containers().model()->containerIds(), box->birthdayBox());
    // Only a person built from a stored contact gets the services object; the row of a contact
    // that is gone carries just type, identifier and container.
    person.setToolBox(box.get());
    return person;
}

PersonCardController &PersonCardFixture::openCard(const PersonObj &person, qint64 mode)
{
    // At most one card exists: the previous one is saved and destroyed first, which ends the
    // validity of any reference an earlier call returned.
    if (card) {
        card->saveWhenRemovingVc();
        card.reset();
    }
    card = std::make_unique<PersonCardController>();
    card->setToolBox(box.get());
    card->setParmDelegate(&list);
    card->setParmMode(mode);
    card->setPersonObj(person);
    rightHost->kitWindow()->addSubview(card->view());
    card->arrangeWmPerson();
    vendaro::test::spin(20);
    return *card;
}

bool PersonCardFixture::answerSheet(const QString &button)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 2000) {
        // The sheet may appear only after some event processing, hence the polling for up to two
        // seconds. The first visible sheet decides: if it lacks the button, the answer is false at
        // once, without waiting for another.
        for (QMessageBox *sheet : mainWindow->findChildren<QMessageBox *>()) {
            if (!sheet->isVisible())
                continue;
            const int index = AlertSheet::indexOfButtonTitled(sheet, button);
            if (index < 0)
                return false;
            AlertSheet::pressButton(sheet, index);
            vendaro::test::spin(10);
            return true;
        }
        vendaro::test::spin(10);
    }
    return false;
}

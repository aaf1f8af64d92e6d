/*
 * Builds the complete tool box through its factory on a test tree and checks that the contact
 * services inside it are connected and prepared. The environment variable with the contacts folder
 * has to point at the tree before the factory runs. Preparation finishes in the event loop, so the
 * test waits for it before it looks at the model.
 */
#include "ContactDataFixture.h"

#include "app/ToolBoxFactory.h"

#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "foundation/DataPaths.h"
#include "core/ToolBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

class ToolBoxWiringTest : public ContactDataTest
{
protected:
    void TearDown() override
    {
        qputenv("VENDARO_CONTACTS", savedRoot);
        ContactDataTest::TearDown();
    }
    // Read while the fixture is constructed, before the test body changes the variable, so that
    // TearDown can put the earlier value back for the tests that follow.
    QByteArray savedRoot = qgetenv("VENDARO_CONTACTS");
};

TEST_F(ToolBoxWiringTest, GrantedAccessPreparesTheContainersModelOfTheSharedObject)
{
    writeDefaultTree();
    qputenv("VENDARO_CONTACTS", root.toUtf8());
    const std::unique_ptr<ToolBox> box = ToolBoxFactory::make();
    ToolBox &toolBox = *box;
    toolBox.createTables();
    ContactServices &contacts = toolBox.contactServices();
    EXPECT_TRUE(contacts.storeAccess().isObserverRegistered()) << "one reference for the run";

    QDeadlineTimer deadline(5000);
    while (!toolBox.addressBookReady() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Stops the test on a timeout, as the model read below may not exist before the address book
    // is ready.
    ASSERT_TRUE(toolBox.addressBookReady());

    EXPECT_EQ(contacts.containerSupport().usedContainerId(), QStringLiteral("default"));
    EXPECT_EQ(contacts.containerSupport().sourcesWhereGroupsSupported(), QStringLiteral("default£§-work"));
    // "exch" is part of the model although it is missing from the sources that support groups, and
    // the container for own groups comes last.
    EXPECT_EQ(contacts.containers().model()->containerIds(),
              (QStringList{QStringLiteral("default"), QStringLiteral("exch"), QStringLiteral("work"),
                           QStringLiteral("vd991460")}));
    EXPECT_TRUE(toolBox.onlyDeviceAddressbookAsInput() == contacts.containerSupport().onlyDeviceAddressbookAsInput());
}

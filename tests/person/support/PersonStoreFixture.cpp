/*
 * Sets up the contact-data services directly on a copied address book tree, with no window and a
 * host that only records. The services use the database, host and store through pointers to
 * objects the fixture owns, so they are built after these and released before the store. Tests
 * take their persons from personFromStore.
 */
#include "PersonStoreFixture.h"
#include "PersonFixtureTree.h"

#include "contacts/ContactBox.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContainersModel.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "TestEnvironment.h"


void RecordingContactHost::alertTitle(const QString &title, const QString &message, const QString &)
{
    alerts.append(title + QLatin1Char('|') + message);
}

void RecordingContactHost::cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *,
                                              qint64 mode)
{
    // The person itself is not recorded. Identifier a in container default with mode 2 gives
    // a|default|2.
    cachedRows.append(QStringLiteral("%1|%2|%3").arg(contact.identifier(), containerId).arg(mode));
}

void PersonStoreFixture::SetUp()
{
    static int counter = 0;
    const QString folder = vendaro::test::freshFolder(QStringLiteral("person-store-%1").arg(++counter));
    root = personfixture::copyTree(folder);
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    // The database is a member and exists before SetUp runs, but its tables are created only once
    // the data folder points to this test's folder.
    database.createTables();

    store = std::make_unique<ContactStore>(root);
    services = std::make_unique<ContactServices>();
    services->setDatabase(&database);
    services->setHost(&host);
    services->setCnContactStore(store.get());
    ContactBox::setToolBox(services.get());
    // These steps need the store and database set above. personFromStore later reads the container
    // ids from the model of the same containers object.
    services->containerSupport().determineSourceId();
    services->containerSupport().determineSourcesSupportGroups();
    services->containers().containersWithGroups(QStringLiteral("0"));
}

void PersonStoreFixture::TearDown()
{
    // A test may have left a container read-only; without write permission on the folder its files
    // could not be removed.
    for (const QString &container : {QStringLiteral("default"), QStringLiteral("archive")})
        setReadOnly(container, false);
    // The shared pointer is cleared first so that it never refers to destroyed services.
    ContactBox::setToolBox(nullptr);
    services.reset();
    store.reset();
    DataPaths::setDataFolderOverride(QString());
}

QString PersonStoreFixture::cardPath(const QString &container, const QString &file) const
{
    return personfixture::cardPath(root, container, file);
}

QByteArray PersonStoreFixture::cardBytes(const QString &container, const QString &file) const
{
    return personfixture::cardBytes(root, container, file);
}

void PersonStoreFixture::setReadOnly(const QString &container, bool readOnly)
{
    personfixture::setReadOnly(root, container, readOnly);
}

PersonObj PersonStoreFixture::personFromStore(const QString &identifier, const QString &containerId)
{
    const std::optional<StoreContact> contact = store->unifiedContactWithIdentifier(identifier, allContactKeysMask());
    // ASSERT_TRUE cannot be used in a function that returns a value, so a missing contact is
    // recorded as a failure and an empty person is returned.
    EXPECT_TRUE(contact.has_value()) << identifier.toStdString();
    if (!contact)
        return PersonObj();
    // The calculator is constructed with a fixed current day, so the dates it completes do not
    // depend on when the test runs.
    return personfixture::personFromContact(*contact, containerId, services->containers().model()->containerIds(),
                                            &calculator);
}

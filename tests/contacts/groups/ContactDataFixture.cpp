/*
 * Builds the world the contact tests run in: vCard folders, a SQLite file, and the store and
 * services over them. SetUp prepares the folders, the tables and the host; a test then writes its
 * cards, for instance with writeDefaultTree, and calls openStore, which connects store, database
 * and host through ContactServices. The host writes its cache rows into the same database that the
 * tests query afterwards.
 */
#include "ContactDataFixture.h"

#include "contacts/CacheRecord.h"
#include "contacts/ContactBox.h"
#include "contacts/ContentHash.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "core/SqlStatement.h"
#include "CardFolders.h"
#include "SqlRows.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

void RecordingHost::alertTitle(const QString &title, const QString &message, const QString &)
{
    alerts.append(title + QLatin1Char('|') + message);
}

// Writes the cache row of a contact, with values taken from CacheRecord::build and the contact's
// content hash. The host's database pointer must be set before, which SetUp does; the person is
// not used. The identifier also joins aonArray, from which removeAonEntry takes it out again.
void RecordingHost::cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *,
                                       qint64 mode)
{
    const CacheRecord record = CacheRecord::build(contact, contact.identifier(), containerId,
                                                  ContentHash::contentHashOfContact(contact), 0, mode);
    SqlStatement insert(database->database(),
                        QStringLiteral("insert into tableCache2 (personId,containerId,displayName,vdGroups,hash,"
                                       "contactType) values (?,?,?,?,?,?)"));
    // The order follows the column list above; vdGroups is written empty whatever the record
    // holds.
    insert.bindAll({record.personId, record.containerId, record.displayName, QStringLiteral(""), record.hash,
                    record.contactType});
    EXPECT_EQ(insert.step(), SQLITE_DONE);
    aonArray.append(record.personId);
}

void ContactDataTest::SetUp()
{
    makeFolders(QStringLiteral("contactdata"));
    database.createTables();
    ASSERT_NE(database.database(), nullptr);
    host.database = &database;
}

// Undoes openStore backwards: ContactBox lets go of the services first, then the services go, and
// the store they were given a plain pointer to goes last. The folder override is global, so it is
// cleared for the next test.
void ContactDataTest::TearDown()
{
    ContactBox::setToolBox(nullptr);
    services.reset();
    store.reset();
    DataPaths::setDataFolderOverride(QString());
}

// The uid names the file as well as the card, so writing the same uid into the same container
// again replaces the card.
void ContactDataTest::writeCard(const QString &container, const QString &uid, const QStringList &lines)
{
    writeContainerFile(container, uid + QStringLiteral(".vcf"),
                       vendaro::test::vCardText(QStringLiteral("4.0"), uid, lines));
}

void ContactDataTest::writeGroup(const QString &container, const QString &uid, const QString &name,
                                 const QStringList &memberUids)
{
    QStringList lines{QStringLiteral("KIND:group"), QStringLiteral("FN:") + name};
    for (const QString &member : memberUids)
        lines.append(QStringLiteral("MEMBER:urn:uuid:") + member);
    writeCard(container, uid, lines);
}

void ContactDataTest::writeDefaultTree()
{
    writeContainerFile(QStringLiteral("default"), QStringLiteral("displayname"), QStringLiteral("Contacts"));
    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber"), QStringLiteral("N:Weber;Anna;;;"),
               QStringLiteral("EMAIL;TYPE=work:anna@work.example"), QStringLiteral("EMAIL;TYPE=work:anna@two.example"),
               QStringLiteral("TEL;TYPE=cell:+41 79 000 00 01")});
    // One address without a label and one with a label but no value: the label census counts the
    // first and leaves out the second.
    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("N:Brun;Ben;;;"), QStringLiteral("EMAIL:ben@example.org"),
               QStringLiteral("EMAIL;TYPE=home:")});
    writeCard(QStringLiteral("default"), QStringLiteral("linked"),
              {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;"), QStringLiteral("TEL:044 000 00 02")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-friends"), QStringLiteral("Friends"),
               {QStringLiteral("anna"), QStringLiteral("linked")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-colleagues"), QStringLiteral("colleagues"),
               {QStringLiteral("ben")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-probe"), QStringLiteral("VdDummyGroup"), {});

    writeContainerFile(QStringLiteral("exch"), QStringLiteral("displayname"), QStringLiteral("Exchange"));
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("type"), QStringLiteral("exchange"));
    writeCard(QStringLiteral("exch"), QStringLiteral("eve"),
              {QStringLiteral("FN:Eve Ex"), QStringLiteral("N:Ex;Eve;;;"), QStringLiteral("EMAIL;TYPE=work:eve@ex.example")});

    writeContainerFile(QStringLiteral("work"), QStringLiteral("displayname"), QStringLiteral("Work"));
    writeContainerFile(QStringLiteral("work"), QStringLiteral("type"), QStringLiteral("carddav"));
    // The same UID as the card in default makes the two one linked contact.
    writeCard(QStringLiteral("work"), QStringLiteral("linked"),
              {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;"), QStringLiteral("EMAIL;TYPE=work:lea@work.example")});
    // The shared item1 prefix ties the label Club to the address.
    writeCard(QStringLiteral("work"), QStringLiteral("dora"),
              {QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;"),
               QStringLiteral("item1.EMAIL:dora@club.example"), QStringLiteral("item1.X-ABLabel:Club")});
    writeGroup(QStringLiteral("work"), QStringLiteral("g-team"), QStringLiteral("Team"),
               {QStringLiteral("dora"), QStringLiteral("linked")});
}

// The services get plain pointers, so the store, the database and the host must outlive them.
void ContactDataTest::openStore()
{
    store = std::make_unique<ContactStore>(root);
    services = std::make_unique<ContactServices>();
    services->setDatabase(&database);
    services->setHost(&host);
    services->setCnContactStore(store.get());
    ContactBox::setToolBox(services.get());
}

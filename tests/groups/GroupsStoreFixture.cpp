/*
 * Builds on disk the address books and the database that a group test runs on, and takes them down
 * afterwards. SetUp() writes the folders and cards first, then lays a ContactStore over the root
 * folder and hands it, with the database, to the services. Groups pass through the same card
 * writer as persons, so both lie side by side as .vcf files named after their uid. Folders locked
 * during a test are remembered, so that TearDown() can unlock them.
 */
#include "GroupsStoreFixture.h"

#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/SqlStatement.h"
#include "core/Translations.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "CardFolders.h"
#include "SqlRows.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

void GroupsStoreTest::SetUp()
{
    makeFolders(QStringLiteral("groups"));
    // The tests compare whole English messages, so the language is fixed.
    Translations::install(QStringLiteral("en"));
    database.createTables();
    ASSERT_NE(database.database(), nullptr);

    writeContainerFile(QStringLiteral("default"), QStringLiteral("displayname"), QStringLiteral("Contacts"));
    writeCard(QStringLiteral("default"), QStringLiteral("anna"), {QStringLiteral("FN:Anna Weber")});
    writeCard(QStringLiteral("default"), QStringLiteral("ben"), {QStringLiteral("FN:Ben Brun")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-friends"), QStringLiteral("Friends"),
               {QStringLiteral("anna")});
    writeContainerFile(QStringLiteral("archive"), QStringLiteral("displayname"), QStringLiteral("Archive"));
    writeCard(QStringLiteral("archive"), QStringLiteral("cleo"), {QStringLiteral("FN:Cleo Alt")});
    writeGroup(QStringLiteral("archive"), QStringLiteral("g-old"), QStringLiteral("Old"), {QStringLiteral("cleo")});
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("displayname"), QStringLiteral("Exchange"));
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("type"), QStringLiteral("exchange"));
    writeCard(QStringLiteral("exch"), QStringLiteral("eve"), {QStringLiteral("FN:Eve Ex")});

    store = std::make_unique<ContactStore>(root);
    services = std::make_unique<ContactServices>();
    services->setDatabase(&database);
    services->setCnContactStore(store.get());
    // Runs while every folder is still writable; a later setReadOnly() therefore meets sources
    // that are already classified.
    services->containerSupport().determineSourcesSupportGroups();
}

void GroupsStoreTest::TearDown()
{
    // Unlocking does not append to readOnlyFolders, so the list stays unchanged while it is
    // walked.
    for (const QString &container : std::as_const(readOnlyFolders))
        setReadOnly(container, false);
    // The services were given a plain pointer to the store, so they go before it.
    services.reset();
    store.reset();
    DataPaths::setDataFolderOverride(QString());
}

void GroupsStoreTest::writeCard(const QString &container, const QString &uid, const QStringList &lines)
{
    writeContainerFile(container, uid + QStringLiteral(".vcf"),
                       vendaro::test::vCardText(QStringLiteral("3.0"), uid, lines));
}

void GroupsStoreTest::writeGroup(const QString &container, const QString &uid, const QString &name,
                                 const QStringList &members)
{
    // A group is a card with a KIND line and one MEMBER line for each uid; anna becomes
    // "urn:uuid:anna".
    QStringList lines{QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group"), QStringLiteral("FN:") + name,
                      QStringLiteral("N:") + name + QStringLiteral(";;;;")};
    for (const QString &member : members)
        lines.append(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:") + member);
    writeCard(container, uid, lines);
}

QStringList GroupsStoreTest::cardLines(const QString &container, const QString &fileName) const
{
    return vendaro::test::cardLines(root, container, fileName);
}

QStringList GroupsStoreTest::groupNames(const QString &container) const
{
    return vendaro::test::groupNames(root, container);
}

void GroupsStoreTest::setReadOnly(const QString &container, bool readOnly)
{
    const QString path = root + QLatin1Char('/') + container;
    // Without the write permission on the folder, files in it can be neither created, renamed nor
    // removed. The execute permission stays, since the files could not be reached without it.
    QFile::setPermissions(path, readOnly ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (readOnly && !readOnlyFolders.contains(container))
        readOnlyFolders.append(container);
}

/*
 * Checks how ContainerSupport picks the container in use, sorts containers by group support, names
 * them and clears queued groups. Each test writes a directory tree and then opens the store on it;
 * a container added later is seen after store->rescan(). Settings travel through the stored user
 * defaults, so a test writes a key, calls a method and reads the outcome from a getter. Lists of
 * container identifiers are single strings joined with "£§-".
 */
#include "ContactDataFixture.h"

#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "core/StoredFormats.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

class ContainerSupportTest : public ContactDataTest
{
protected:
    ContainerSupport &support() { return services->containerSupport(); }
    // Goes through the store's predicate, so the container carries what was read from disk. An
    // unknown identifier gives a default-constructed StoreContainer, because value(0) accepts an
    // empty list.
    StoreContainer container(const QString &id)
    {
        const auto list = store->containersMatchingPredicate(ContainerPredicate::withIdentifiers({id}));
        return list.value(0);
    }
};

TEST_F(ContainerSupportTest, UsedContainerKeepsAnExistingChoiceElseTakesTheDefaultAndStoresIt)
{
    writeDefaultTree();
    openStore();

    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("containerId"), QStringLiteral("work"));
    support().determineSourceId();
    EXPECT_EQ(support().usedContainerId(), QStringLiteral("work"));

    // No container is called "gone", so the choice falls back to "default". The fallback also
    // overwrites the stale setting, which the second expectation reads back.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("containerId"), QStringLiteral("gone"));
    support().determineSourceId();
    EXPECT_EQ(support().usedContainerId(), QStringLiteral("default"));
    EXPECT_EQ(StoredFormats::getUserDefaultsString(QStringLiteral("containerId")), QStringLiteral("default"));
}

TEST_F(ContainerSupportTest, WithoutTheDefaultContainerTheFirstOneIsUsed)
{
    writeDefaultTree();
    // Removed before the store opens, which leaves "exch" and "work"; "exch" comes first in store
    // order.
    QDir(root + QStringLiteral("/default")).removeRecursively();
    openStore();
    support().determineSourceId();
    EXPECT_EQ(support().usedContainerId(), QStringLiteral("exch"));

    // Losing the store must reset the identifier to a null string, not leave "exch" from the call
    // before.
    services->setCnContactStore(nullptr);
    support().determineSourceId();
    EXPECT_TRUE(support().usedContainerId().isNull());
}

TEST_F(ContainerSupportTest, GroupSupportComesFromTheStoreAndNothingIsWrittenToTheAddressBooks)
{
    writeDefaultTree();
    openStore();
    // Listed after the store is open, so a difference can only come from the classification. Only
    // file names are compared, not contents.
    const QStringList before = QDir(root + QStringLiteral("/work")).entryList(QDir::Files);

    support().determineSourcesSupportGroups();
    EXPECT_EQ(support().sourcesWhereGroupsSupported(), QStringLiteral("default£§-work"));
    EXPECT_TRUE(support().sourcesWhereGroupsNotSupported().isNull())
        << "the Exchange container takes no part while exchangeGrouping is off";
    EXPECT_EQ(QDir(root + QStringLiteral("/work")).entryList(QDir::Files), before);

    // With the switch on, "exch" is classified too and lands in the unsupported list; the
    // supported list stays as it was.
    support().setExchangeGrouping(true);
    support().determineSourcesSupportGroups();
    EXPECT_EQ(support().sourcesWhereGroupsSupported(), QStringLiteral("default£§-work"));
    EXPECT_EQ(support().sourcesWhereGroupsNotSupported(), QStringLiteral("exch"));
}

TEST_F(ContainerSupportTest, AClassificationHoldsForTheRunAndOnlyNewContainersAreClassified)
{
    writeDefaultTree();
    openStore();
    // Stands in for an earlier result. "work" would otherwise count as supported, so finding it
    // still unsupported shows that a known container is not examined again.
    support().setSourcesWhereGroupsNotSupported(QStringLiteral("work"));
    support().determineSourcesSupportGroups();
    EXPECT_EQ(support().sourcesWhereGroupsSupported(), QStringLiteral("default"));
    EXPECT_EQ(support().sourcesWhereGroupsNotSupported(), QStringLiteral("work"));

    writeContainerFile(QStringLiteral("added"), QStringLiteral("displayname"), QStringLiteral("Added"));
    store->rescan();
    support().determineSourcesSupportGroups();
    // "added" stands before "default" although "default" was classified earlier, so new entries
    // are not simply appended.
    EXPECT_EQ(support().sourcesWhereGroupsSupported(), QStringLiteral("added£§-default"));
}

TEST_F(ContainerSupportTest, LeftoverProbeGroupsAreDeletedAndTheQueueEmptied)
{
    writeDefaultTree();
    openStore();
    const QString probeFile = root + QStringLiteral("/default/g-probe.vcf");
    ASSERT_TRUE(QFile::exists(probeFile));
    // One queued identifier has a file and the other matches nothing. The unknown one must neither
    // stop the deletion nor remain in the queue.
    support().appendToArrayDeleteGroup(QStringLiteral("g-probe"));
    support().appendToArrayDeleteGroup(QStringLiteral("no-such-group"));

    support().arrayDeleteTempGroups();
    EXPECT_FALSE(QFile::exists(probeFile));
    EXPECT_TRUE(support().arrayDeleteGroup().isEmpty());
    EXPECT_GT(services->storeAccess().dismissRefreshOnce(), 0.0);
}

TEST_F(ContainerSupportTest, ContainersAreNamedByTypeAndName)
{
    writeDefaultTree();
    // Both calls write to the same container, one property each.
    writeContainerFile(QStringLiteral("icloud"), QStringLiteral("displayname"), QStringLiteral("iCloud"));
    writeContainerFile(QStringLiteral("icloud"), QStringLiteral("type"), QStringLiteral("carddav"));
    openStore();

    EXPECT_EQ(support().nameOfSource(container(QStringLiteral("default"))), QStringLiteral("Contacts"));
    EXPECT_EQ(support().nameOfSource(container(QStringLiteral("exch"))), QStringLiteral("Exchange / Exchange Server"));
    EXPECT_EQ(support().nameOfSource(container(QStringLiteral("work"))), QStringLiteral("Work / CardDAV"));
    // "iCloud" is of type carddav like "work", yet its name gets no " / CardDAV" suffix.
    EXPECT_EQ(support().nameOfSource(container(QStringLiteral("icloud"))), QStringLiteral("iCloud"));

    // Without a name the type label stands alone, with no separator in front.
    StoreContainer unnamed;
    unnamed.setIdentifier(QStringLiteral("x"));
    unnamed.setType(StoreContainer::Type::Exchange);
    EXPECT_EQ(support().nameOfSource(unnamed), QStringLiteral("Exchange Server"));
    unnamed.setType(StoreContainer::Type::CardDav);
    EXPECT_EQ(support().nameOfSource(unnamed), QStringLiteral("CardDAV"));
}

TEST_F(ContainerSupportTest, LinkedInAndFacebookContainersAreFoundByName)
{
    writeDefaultTree();
    writeContainerFile(QStringLiteral("li"), QStringLiteral("displayname"), QStringLiteral("LinkedIn"));
    writeContainerFile(QStringLiteral("fb"), QStringLiteral("displayname"), QStringLiteral("Facebook"));
    openStore();
    support().determineLinkedInAddressbook();
    support().determineFacebookAddressbook();
    EXPECT_EQ(support().linkedInAddressbookId(), QStringLiteral("li"));
    EXPECT_EQ(support().facebookAddressbookId(), QStringLiteral("fb"));
}

TEST_F(ContainerSupportTest, OnlyDeviceAddressbookAsInputLooksAtTheVisibleContainers)
{
    writeDefaultTree();
    openStore();
    // Replaces the whole hidden list on each call, so the cases below do not add up.
    const auto hide = [](const QString &ids) {
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), ids);
    };
    hide(QString());
    EXPECT_FALSE(support().onlyDeviceAddressbookAsInput());
    hide(QStringLiteral("exch£§-work"));
    EXPECT_TRUE(support().onlyDeviceAddressbookAsInput()) << "one visible local container";
    hide(QStringLiteral("default£§-exch"));
    EXPECT_FALSE(support().onlyDeviceAddressbookAsInput()) << "one visible CardDAV container";
    // With every container hidden the answer is true, the same as for a lone local container.
    hide(QStringLiteral("default£§-exch£§-work"));
    EXPECT_TRUE(support().onlyDeviceAddressbookAsInput());
    // Whole entries: "wor" hides nothing.
    hide(QStringLiteral("default£§-exch£§-wor"));
    EXPECT_FALSE(support().onlyDeviceAddressbookAsInput());
}

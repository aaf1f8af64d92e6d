#include "contactstore/ContactFormatter.h"
#include "contactstore/ContactStore.h"
#include "EventLoop.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "contactstore/StoreLabels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>

namespace {

QStringList identifiers(const QList<StoreContact> &contacts)
{
    QStringList out;
    for (const StoreContact &c : contacts)
        out.append(c.identifier());
    return out;
}

QStringList groupNames(const QList<StoreGroup> &groups)
{
    QStringList out;
    for (const StoreGroup &g : groups)
        out.append(g.name());
    return out;
}

const ContactKeys nameKeys = ContactFormatter::descriptorForRequiredKeys();

QStringList revisionTexts(const QList<ContactRevision> &revisions)
{
    QStringList out;
    for (const ContactRevision &r : revisions)
        out.append(r.identifier + u' ' + r.containerIdentifier + u' ' + QString::number(r.revision));
    return out;
}

} // namespace

TEST(ContactStore, ListsContainersWithTheirMetadata)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("containers")));
    ASSERT_EQ(store.authorizationStatus(), ContactStore::AuthorizationStatus::Authorized);
    const QList<StoreContainer> all = store.containersMatchingPredicate(ContainerPredicate::all());
    ASSERT_EQ(all.size(), 3); // the hidden folder is no container
    EXPECT_EQ(all[0].identifier(), QStringLiteral("default"));
    EXPECT_EQ(all[0].name(), QStringLiteral("Contacts"));
    EXPECT_EQ(all[0].type(), StoreContainer::Type::Local);
    EXPECT_TRUE(all[0].acceptsGroups());
    EXPECT_EQ(all[1].identifier(), QStringLiteral("exchange"));
    EXPECT_EQ(all[1].type(), StoreContainer::Type::Exchange);
    EXPECT_FALSE(all[1].acceptsGroups());
    EXPECT_EQ(all[2].name(), QStringLiteral("Work"));
    EXPECT_EQ(all[2].type(), StoreContainer::Type::CardDav);
    EXPECT_EQ(all[2].color(), QStringLiteral("#3366CC"));
    EXPECT_TRUE(all[2].isEditable());
    EXPECT_EQ(store.defaultContainerIdentifier(), QStringLiteral("default"));
}

TEST(ContactStore, CreatesAMissingRootWithOneContainer)
{
    const QString root = vendaro::test::freshFolder(QStringLiteral("created")) + QStringLiteral("/contacts");
    ContactStore store(root, ContactStore::MissingRoot::Create);
    int answers = 0;
    bool granted = false;
    store.requestAccessForContacts([&](bool ok) {
        ++answers;
        granted = ok;
    });
    EXPECT_EQ(answers, 0); // the answer comes after the call has returned
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return answers > 0; }));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(granted);
    EXPECT_EQ(store.authorizationStatus(), ContactStore::AuthorizationStatus::Authorized);
    const QList<StoreContainer> all = store.containersMatchingPredicate(ContainerPredicate::all());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].identifier(), QStringLiteral("default"));
    EXPECT_EQ(all[0].name(), QStringLiteral("Contacts"));
}

// The cards are read on a thread of the store's own before the answer, so
// the answer finds them read, also when the read was started ahead; a store that goes while it reads neither
// answers nor leaves its thread behind.
TEST(ContactStore, ReadsEveryCardBeforeTheAccessAnswer)
{
    const QString root = storefixture::copyTree(QStringLiteral("first-read"));
    {
        ContactStore store(root);
        qint64 parsedAtAnswer = -1;
        store.requestAccessForContacts([&](bool ok) {
            EXPECT_TRUE(ok);
            parsedAtAnswer = store.parsedFileCount();
        });
        ASSERT_TRUE(vendaro::test::waitUntil([&] { return parsedAtAnswer >= 0; }));
        EXPECT_EQ(parsedAtAnswer, 12); // every visible card file, the unreadable one too
        EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::all()).size(), 3);
        EXPECT_EQ(store.parsedFileCount(), 12) << "a call after the answer reads nothing again";
    }
    {
        // A read started ahead: every request made while it runs, or after,
        // is answered once, with every card read, and nothing is read twice.
        ContactStore store(root);
        store.readAhead();
        QList<qint64> parsedAtAnswers;
        for (int i = 0; i < 2; ++i)
            store.requestAccessForContacts([&](bool ok) {
                EXPECT_TRUE(ok);
                parsedAtAnswers.append(store.parsedFileCount());
            });
        ASSERT_TRUE(vendaro::test::waitUntil([&] { return parsedAtAnswers.size() == 2; }));
        store.requestAccessForContacts([&](bool) { parsedAtAnswers.append(store.parsedFileCount()); });
        ASSERT_TRUE(vendaro::test::waitUntil([&] { return parsedAtAnswers.size() == 3; }));
        EXPECT_EQ(parsedAtAnswers, QList<qint64>({12, 12, 12}));
    }
    bool answered = false;
    {
        ContactStore store(root);
        store.requestAccessForContacts([&](bool) { answered = true; });
    }
    // An answer queued before the store went is dropped with it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

// A root the user named (VENDARO_CONTACTS) that is not there is missing
// access: nothing may appear where the user expects their own folder.
TEST(ContactStore, ARootTheUserNamedIsNeverCreated)
{
    const QString root = vendaro::test::freshFolder(QStringLiteral("named")) + QStringLiteral("/contacts");
    const QByteArray previous = qgetenv("VENDARO_CONTACTS");
    qputenv("VENDARO_CONTACTS", root.toUtf8());
    ContactStore store;
    EXPECT_TRUE(ContactStore::rootNamedByUser());
    EXPECT_EQ(store.rootPath(), root);
    EXPECT_EQ(store.authorizationStatus(), ContactStore::AuthorizationStatus::Denied);
    StoreError error;
    store.containersMatchingPredicate(ContainerPredicate::all(), &error);
    EXPECT_EQ(error.code, StoreError::Code::AccessDenied);
    EXPECT_FALSE(QFileInfo::exists(root));
    qputenv("VENDARO_CONTACTS", previous);
}

TEST(ContactStore, DeniesAccessWhenTheRootIsNoWritableFolder)
{
    const QString base = vendaro::test::freshFolder(QStringLiteral("denied"));
    storefixture::writeFile(base + QStringLiteral("/file"), "x");
    QDir().mkpath(base + QStringLiteral("/readonly/default"));
    QFile::setPermissions(base + QStringLiteral("/readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const QString &root : {base + QStringLiteral("/file"), base + QStringLiteral("/readonly")}) {
        ContactStore store(root);
        EXPECT_EQ(store.authorizationStatus(), ContactStore::AuthorizationStatus::Denied) << root.toStdString();
        StoreError error;
        EXPECT_TRUE(store.unifiedContactsMatchingPredicate(ContactPredicate::all(), nameKeys, &error).isEmpty());
        EXPECT_EQ(error.code, StoreError::Code::AccessDenied);
        EXPECT_FALSE(error.message.isEmpty());
    }
    QFile::setPermissions(base + QStringLiteral("/readonly"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ContactStore, JoinsCardsWithTheSameUidIntoOneContact)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("linked")));
    const ContactKeys keys = nameKeys | ContactKey::PhoneNumbers | ContactKey::Note | ContactKey::EmailAddresses;

    const auto unified = store.unifiedContactWithIdentifier(QStringLiteral("LINKED-1"), keys);
    ASSERT_TRUE(unified);
    EXPECT_TRUE(unified->isUnified());
    EXPECT_EQ(unified->identifier(), QStringLiteral("LINKED-1"));
    EXPECT_EQ(unified->phoneNumbers().size(), 2);                      // one from each card
    EXPECT_EQ(unified->note(), QStringLiteral("From the work server")); // only the second card has one

    // Unified per container: the linked contact shows in both.
    EXPECT_TRUE(identifiers(store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(QStringLiteral("work")), keys))
                    .contains(QStringLiteral("LINKED-1")));
    EXPECT_TRUE(identifiers(store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(QStringLiteral("default")), keys))
                    .contains(QStringLiteral("LINKED-1")));

    // Individually: each card is named by its place, so that each can be
    // told apart; the UID still finds the first.
    const QList<StoreContact> cards = store.contactsWithFetchRequest({ContactPredicate::all(), keys, false});
    const QString second = QStringLiteral("LINKED-1@work/linked-b.vcf");
    EXPECT_FALSE(identifiers(cards).contains(QStringLiteral("LINKED-1")));
    EXPECT_TRUE(identifiers(cards).contains(QStringLiteral("LINKED-1@default/linked-a.vcf")));
    EXPECT_TRUE(identifiers(cards).contains(second));
    const QList<StoreContact> one = store.contactsWithFetchRequest({ContactPredicate::withIdentifiers({second}), keys, false});
    ASSERT_EQ(one.size(), 1);
    EXPECT_FALSE(one[0].isUnified());
    EXPECT_EQ(one[0].phoneNumbers().value(0).value, QStringLiteral("+41 31 000 00 02"));
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::ofContact(second)).value(0).identifier(),
              QStringLiteral("work"));
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::ofContact(QStringLiteral("LINKED-1"))).value(0).identifier(),
              QStringLiteral("default"));
    // An individual card's identifier finds the unified contact.
    EXPECT_EQ(store.unifiedContactWithIdentifier(second, keys)->identifier(), QStringLiteral("LINKED-1"));

    const QList<StoreContact> everyone = store.unifiedContactsMatchingPredicate(ContactPredicate::all(), keys);
    EXPECT_EQ(everyone.size(), 8); // 9 readable contact cards, two of them linked
    EXPECT_EQ(identifiers(everyone).count(QStringLiteral("LINKED-1")), 1);
}

// The cards of linked contacts are what a walk of every card finds besides
// the unified identifiers, also when a third card joins and the first one
// goes; a card left alone with its UID is named by it again.
TEST(ContactStore, NamesTheCardsOfLinkedContactsAsAWalkOfEveryCardWould)
{
    const QString root = storefixture::copyTree(QStringLiteral("further"));
    ContactStore store(root);
    const auto walked = [&store] {
        QSet<QString> unified;
        for (const ContactRevision &contact : store.contactRevisions(ContactPredicate::all(), true))
            unified.insert(contact.identifier);
        QStringList out;
        for (const ContactRevision &card : store.contactRevisions(ContactPredicate::all(), false)) {
            if (!unified.contains(card.identifier))
                out.append(QStringLiteral("%1 %2 %3").arg(card.identifier, card.containerIdentifier).arg(card.revision));
        }
        return out;
    };
    const auto further = [&store] {
        QStringList out;
        for (const ContactRevision &card : store.furtherCardRevisions())
            out.append(QStringLiteral("%1 %2 %3").arg(card.identifier, card.containerIdentifier).arg(card.revision));
        return out;
    };
    EXPECT_EQ(further().size(), 2);
    EXPECT_EQ(further(), walked());

    const QByteArray second = storefixture::readFile(root + QStringLiteral("/work/linked-b.vcf"));
    storefixture::writeFile(root + QStringLiteral("/exchange/linked-c.vcf"), second);
    store.rescan();
    EXPECT_EQ(further().size(), 3);
    EXPECT_EQ(further(), walked());

    const QByteArray first = storefixture::readFile(root + QStringLiteral("/default/linked-a.vcf"));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/default/linked-a.vcf")));
    store.rescan();
    ASSERT_EQ(further().size(), 2);
    EXPECT_TRUE(further().value(0).startsWith(QStringLiteral("LINKED-1@exchange/linked-c.vcf exchange ")));
    EXPECT_EQ(further(), walked());

    // A card that comes before the first one takes the UID from it.
    storefixture::writeFile(root + QStringLiteral("/default/linked-a.vcf"), first);
    store.rescan();
    ASSERT_EQ(further().size(), 3);
    EXPECT_TRUE(further().value(0).startsWith(QStringLiteral("LINKED-1@default/linked-a.vcf default ")));
    EXPECT_EQ(further(), walked());
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::ofContact(QStringLiteral("LINKED-1"))).value(0).identifier(),
              QStringLiteral("default"));

    // Alone again, the card is named by its UID.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/work/linked-b.vcf")));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/exchange/linked-c.vcf")));
    store.rescan();
    EXPECT_TRUE(further().isEmpty());
    EXPECT_EQ(further(), walked());
}

TEST(ContactStore, ListsGroupsAndTheirMembers)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("groups")));
    EXPECT_EQ(groupNames(store.groupsMatchingPredicate(GroupPredicate::all())),
              (QStringList{QStringLiteral("Friends"), QStringLiteral("Team")}));
    EXPECT_TRUE(store.groupsMatchingPredicate(GroupPredicate::inContainer(QStringLiteral("exchange"))).isEmpty());
    const QList<StoreGroup> team =
        store.groupsMatchingPredicate(ContactStore::predicateForGroupsWithIdentifiers({QStringLiteral("GROUP-TEAM")}));
    ASSERT_EQ(team.size(), 1);
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::ofGroup(team[0].identifier())).value(0).identifier(),
              QStringLiteral("work"));

    // Friends lists a contact that no longer exists; it is passed over.
    const auto friends = store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(QStringLiteral("GROUP-FRIENDS")), nameKeys);
    EXPECT_EQ(identifiers(friends), (QStringList{QStringLiteral("ANNA-0001"), QStringLiteral("LINKED-1")}));
    // Members are cards of the group's container: in Team the linked
    // contact's card there, which is its second card.
    const auto teamCards = store.contactsWithFetchRequest(
        {ContactPredicate::inGroup(QStringLiteral("GROUP-TEAM")), nameKeys, false});
    EXPECT_EQ(identifiers(teamCards), (QStringList{QStringLiteral("LINKED-1@work/linked-b.vcf"),
                                                   QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1")}));

    // Both listings of a group's members at once are the two listings.
    const QStringList groups{QStringLiteral("GROUP-FRIENDS"), QStringLiteral("GROUP-TEAM"),
                             QStringLiteral("NO-SUCH-GROUP")};
    for (const QString &group : groups) {
        SCOPED_TRACE(group.toStdString());
        const ContactPredicate inGroup = ContactPredicate::inGroup(group);
        const GroupMemberRevisions both = store.groupMemberRevisions(group);
        EXPECT_EQ(revisionTexts(both.unified), revisionTexts(store.contactRevisions(inGroup, true)));
        EXPECT_EQ(revisionTexts(both.cards), revisionTexts(store.contactRevisions(inGroup, false)));
        EXPECT_EQ(both.cards.isEmpty(), group == u"NO-SUCH-GROUP");
    }
    // Asked for many groups at once (several threads go through them), each
    // in its place is what it is alone.
    const QStringList many = groups + groups + groups + groups;
    const QList<GroupMemberRevisions> all = store.groupMemberRevisions(many);
    ASSERT_EQ(all.size(), many.size());
    for (qsizetype i = 0; i < many.size(); ++i) {
        SCOPED_TRACE(many.at(i).toStdString());
        const GroupMemberRevisions alone = store.groupMemberRevisions(many.at(i));
        EXPECT_EQ(revisionTexts(all.at(i).unified), revisionTexts(alone.unified));
        EXPECT_EQ(revisionTexts(all.at(i).cards), revisionTexts(alone.cards));
    }
    EXPECT_TRUE(store.groupMemberRevisions(QStringList()).isEmpty());
    EXPECT_TRUE(revisionTexts(store.groupMemberRevisions(QStringLiteral("GROUP-TEAM")).cards)
                    .value(0)
                    .startsWith(QStringLiteral("LINKED-1@work/linked-b.vcf work ")));
}

TEST(ContactStore, FillsOnlyTheKeysAskedFor)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("keys")));
    const auto names = store.unifiedContactWithIdentifier(QStringLiteral("ANNA-0001"), nameKeys);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->givenName(), QStringLiteral("Anna"));
    EXPECT_TRUE(names->phoneNumbers().isEmpty());
    EXPECT_TRUE(names->note().isEmpty());
    EXPECT_FALSE(names->isKeyAvailable(ContactKey::Note));
    EXPECT_FALSE(names->imageDataAvailable());
    EXPECT_TRUE(names->imageData().isEmpty());

    const auto withPhoto = store.unifiedContactWithIdentifier(QStringLiteral("ANNA-0001"),
                                                              ContactKeys(ContactKey::ImageData) | ContactKey::ImageDataAvailable);
    EXPECT_TRUE(withPhoto->imageDataAvailable());
    EXPECT_TRUE(withPhoto->imageData().startsWith("\x89PNG"));
    EXPECT_EQ(withPhoto->thumbnailImageData(), withPhoto->imageData());

    // Same content, same archive; a key more, another archive.
    const auto again = store.unifiedContactWithIdentifier(QStringLiteral("ANNA-0001"), nameKeys);
    EXPECT_EQ(names->archivedData(), again->archivedData());
    const auto more = store.unifiedContactWithIdentifier(QStringLiteral("ANNA-0001"), nameKeys | ContactKey::Note);
    EXPECT_NE(names->archivedData(), more->archivedData());
}

TEST(ContactStore, SkipsAndReportsCardsItCannotRead)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("unreadable")));
    const auto inDefault = store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(QStringLiteral("default")), nameKeys);
    EXPECT_EQ(inDefault.size(), 5);
    const QList<ContactStore::Problem> problems = store.unreadableCards();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].path.endsWith(QStringLiteral("default/broken.vcf")));
    EXPECT_FALSE(problems[0].reason.isEmpty());
}

// Only a regular file, or a link to one, is a card: a folder, a pipe or a
// link to a folder named like a card is passed over, in the first read as
// in later ones, and the pipe is never opened (which would wait forever).
TEST(ContactStore, OnlyRegularFilesAndLinksToThemAreCards)
{
    const QString root = storefixture::copyTree(QStringLiteral("not-regular"));
    const QString folder = root + QStringLiteral("/default");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("folder.vcf")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.vcf")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/folder.vcf"), folder + QStringLiteral("/to-folder.vcf")));
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/acme.vcf"), root + QStringLiteral("/acme-elsewhere.vcf")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/acme-elsewhere.vcf"), folder + QStringLiteral("/acme.vcf")));

    ContactStore store(root);
    for (int read = 0; read < 2; ++read) {
        const auto inDefault =
            store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(QStringLiteral("default")), nameKeys);
        EXPECT_EQ(inDefault.size(), 5) << read;
        EXPECT_TRUE(identifiers(inDefault).contains(QStringLiteral("ACME-0002"))) << read;
        ASSERT_EQ(store.unreadableCards().size(), 1) << read; // the broken card of the fixture
        store.rescan();
    }
}

TEST(ContactStore, GivesTheWholeCardsOfAContact)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("sheet")));
    const QList<VCard> linked = store.cardsOfContact(QStringLiteral("LINKED-1"), true);
    EXPECT_EQ(linked.size(), 2);
    const QList<VCard> anna = store.cardsOfContact(QStringLiteral("ANNA-0001"), false);
    ASSERT_EQ(anna.size(), 1);
    EXPECT_GE(anna[0].indexOf(QLatin1String("X-CUSTOM-FIELD")), 0);
    EXPECT_FALSE(anna[0].line(anna[0].indexOf(QLatin1String("PHOTO"))).binary().isEmpty());
    StoreError error;
    EXPECT_TRUE(store.cardsOfContact(QStringLiteral("NOBODY"), true, &error).isEmpty());
    EXPECT_EQ(error.code, StoreError::Code::ContactMissing);
}

TEST(ContactStore, CardsWithoutUidAreNamedByTheirFile)
{
    ContactStore store(storefixture::copyTree(QStringLiteral("nouid")));
    const auto old = store.unifiedContactWithIdentifier(QStringLiteral("old-phone"), nameKeys);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->familyName(), QStringLiteral("M\u00fcller"));
}

// Writers differ in the case of the UUIDs a group names.
TEST(ContactStore, MembersMatchUidsWithoutRegardToCase)
{
    const QString root = vendaro::test::freshFolder(QStringLiteral("member-case"));
    QDir().mkpath(root + QStringLiteral("/default"));
    storefixture::writeFile(root + QStringLiteral("/default/anna.vcf"),
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna\r\nUID:4FBE8971-ABCD\r\nEND:VCARD\r\n");
    storefixture::writeFile(root + QStringLiteral("/default/ben.vcf"),
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ben\r\nUID:ben-lower\r\nEND:VCARD\r\n");
    storefixture::writeFile(root + QStringLiteral("/default/group.vcf"),
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Club\r\nUID:club\r\n"
                            "MEMBER:URN:UUID:4fbe8971-abcd\r\nMEMBER:urn:uuid:BEN-LOWER\r\nEND:VCARD\r\n");
    ContactStore store(root);
    const auto members = store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(QStringLiteral("club")), nameKeys);
    EXPECT_EQ(identifiers(members), (QStringList{QStringLiteral("4FBE8971-ABCD"), QStringLiteral("ben-lower")}));

    // Removing a member named in another case removes it.
    SaveRequest remove;
    remove.removeMember(members.at(0), store.groupsMatchingPredicate(GroupPredicate::all()).value(0));
    ASSERT_TRUE(store.executeSaveRequest(remove));
    EXPECT_EQ(identifiers(store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(QStringLiteral("club")), nameKeys)),
              QStringList{QStringLiteral("ben-lower")});
}

/*
 * Exercises inserting and deleting contacts from end to end, and the photo files that go with
 * them. A PersonObj goes in through ContactBox::insertInOriginal or ContactWrites::deleteContact;
 * the tests then look at the vCard files, the rows in tableCache2 and tableVdGroup, the counts per
 * container, and the alerts the host recorded. An insert changes the person passed to it: on
 * success it carries a new identifier and its container, on failure it keeps the identifier it
 * had.
 */
#include "ContactDataFixture.h"

#include "contacts/ContactBox.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContactWrites.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/PersonObj.h"
#include "contacts/PersonPhotoFile.h"

#include <QDir>
#include <QFile>

namespace {

// A person with a value for each special case the insert test checks: a date without a year, a
// date without a label, an empty number. The identifier is provisional and is replaced by a
// successful insert.
PersonObj newPerson()
{
    PersonObj p;
    p.setPersonId(QStringLiteral("card-new-1"));
    p.names().setFirstName(QStringLiteral("Nina"));
    p.names().setLastName(QStringLiteral("Neu"));
    p.names().setSuffix(QStringLiteral("jr."));
    p.names().setJobTitle(QStringLiteral("Chemist"));
    DateObj birthday;
    // The year 1604 stands for no year: the stored birthday comes back as DateComponents(0, 5,
    // 17).
    birthday.setDateString10(QStringLiteral("1604-05-17"));
    p.setBirthday(birthday);
    DateObj anniversary;
    anniversary.setDateString10(QStringLiteral("2010-06-12"));
    p.arrayDates().append(anniversary);
    p.arrayPhone().append(LVObj::lvObjWithLabel(QStringLiteral("vd:mobile"), QString(), QStringLiteral("+41 79 1")));
    p.arrayPhone().append(LVObj::lvObjWithLabel(QStringLiteral("vd:home"), QString(), QString()));
    p.arrayEmail().append(LVObj::lvObjWithLabel(QStringLiteral("vd:work"), QString(), QStringLiteral("n@neu.example")));
    p.setNotes(QStringLiteral("met at the fair"));
    return p;
}

// Lists group cards too, as they also end in .vcf, but not a container's displayname and type
// files.
QStringList vcfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files);
}

} // namespace

class ContactWritesTest : public ContactDataTest
{
protected:
    void SetUp() override
    {
        ContactDataTest::SetUp();
        writeDefaultTree();
        openStore();
        // The services exist only after openStore, so the source, its group support and the
        // containers are worked out here, before a test inserts or deletes.
        services->containerSupport().determineSourceId();
        services->containerSupport().determineSourcesSupportGroups();
        services->containers().containersWithGroups(QStringLiteral("0"));
    }
};

TEST_F(ContactWritesTest, InsertWritesANewCardIntoTheUsedContainerAndItsCacheRow)
{
    const QStringList before = vcfFiles(root + QStringLiteral("/default"));
    const QByteArray jpeg("\xff\xd8\xff\xe0 fake jpeg");
    // The photo is filed under the provisional identifier, the one the person still has when the
    // insert starts; the stored contact must come back with the same bytes.
    ASSERT_TRUE(PersonPhotoFile::writeJpegData(QStringLiteral("card-new-1"), jpeg));
    PersonObj p = newPerson();
    p.setProfilePhoto(1);
    // Taken before the insert, so that the time dismissRefreshOnce returns below passes only if it
    // was set from here on.
    const double start = ContactStoreAccess::absoluteTimeNow();

    // With "1" a success is announced as well; the failing insert in the next test passes "0" and
    // still raises an alert.
    ContactBox::insertInOriginal(p, QStringLiteral("1"));

    const QStringList after = vcfFiles(root + QStringLiteral("/default"));
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_NE(p.personId(), QStringLiteral("card-new-1"));
    EXPECT_EQ(p.containerId(), QStringLiteral("default"));
    EXPECT_EQ(p.containerInd(), 0);
    EXPECT_EQ(p.displayFirstName(), QStringLiteral("Nina Neu jr."));
    EXPECT_GE(services->storeAccess().dismissRefreshOnce(), start);
    EXPECT_EQ(host.alerts.size(), 1) << "the success message was asked for";

    store->rescan();
    const auto stored = store->unifiedContactWithIdentifier(p.personId(), allContactKeysMask());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nameSuffix(), QStringLiteral("jr."));
    EXPECT_EQ(stored->jobTitle(), QStringLiteral("Chemist"));
    EXPECT_EQ(stored->birthday(), DateComponents(0, 5, 17)) << "a date without year stays without year";
    ASSERT_EQ(stored->dates().size(), 1);
    EXPECT_TRUE(stored->dates().at(0).label.isEmpty()) << "no label is no label, not a placeholder text";
    EXPECT_EQ(stored->phoneNumbers().size(), 1) << "an empty number is left out";
    EXPECT_EQ(stored->note(), QStringLiteral("met at the fair"));
    EXPECT_EQ(stored->imageData(), jpeg);

    // The row comes from the host's cacheContactInEdit, under the new identifier. The expected
    // text ends in a bar because vdGroups, the last column, is empty.
    EXPECT_EQ(rows(QStringLiteral("select containerId,displayName,contactType,vdGroups from tableCache2 "
                                  "where personId='%1'")
                       .arg(p.personId())),
              QStringList{QStringLiteral("default|Nina Neu jr.|0|")});
}

TEST_F(ContactWritesTest, AFailedInsertIsShownAndLeavesThePersonAlone)
{
    // No such container exists, which makes the insert fail. The person must keep its provisional
    // identifier, and no cache row may appear.
    services->containerSupport().setUsedContainerId(QStringLiteral("gone"));
    PersonObj p = newPerson();
    ContactBox::insertInOriginal(p, QStringLiteral("0"));
    EXPECT_EQ(p.personId(), QStringLiteral("card-new-1"));
    ASSERT_EQ(host.alerts.size(), 1);
    EXPECT_TRUE(host.alerts.at(0).contains(QStringLiteral(" = "))) << host.alerts.at(0).toStdString();
    EXPECT_TRUE(rows(QStringLiteral("select * from tableCache2")).isEmpty());

    // Without a store nothing happens at all.
    services->setCnContactStore(nullptr);
    // The count stays at 1, the alert from the failure above, although a message was asked for.
    ContactBox::insertInOriginal(p, QStringLiteral("1"));
    EXPECT_EQ(host.alerts.size(), 1);
}

TEST_F(ContactWritesTest, DeleteRemovesCardRowsAndOwnGroupCounts)
{
    // The last value of each row is nrMembers. Anna is in the first two groups, so 2 becomes 1 and
    // 5 becomes 4, while the third keeps its 1.
    exec(QStringLiteral("insert into tableVdGroup values ('vd991460','A',1,2),('vd991461','B',1,5),"
                        "('vd991462','C',1,1)"));
    insertCacheRow(QStringLiteral("anna"), QStringLiteral("default"), QStringLiteral("vd991460£§_vd991461"));
    insertCacheRow(QStringLiteral("ben"), QStringLiteral("default"), QString());
    host.refreshDone = true;
    host.aonArray = {QStringLiteral("ben"), QStringLiteral("anna")};

    PersonObj anna;
    anna.setPersonId(QStringLiteral("anna"));
    anna.setContainerId(QStringLiteral("default"));
    anna.setArrayContainer({QStringLiteral("default")});
    // Groups a and b carry the same container and differ only in groupId, so their counts have to
    // be found by groupId. The store's group stands first in the list and must not keep the other
    // two from being counted down.
    AssignedObj a, b, store1;
    a.setContainerId(QStringLiteral("vd991460"));
    a.setGroupId(QStringLiteral("vd991460"));
    b.setContainerId(QStringLiteral("vd991460"));
    b.setGroupId(QStringLiteral("vd991461"));
    store1.setContainerId(QStringLiteral("default"));
    store1.setGroupId(QStringLiteral("g-friends"));
    anna.setArrayGroups({store1, a, b});

    EXPECT_TRUE(services->contactWrites().deleteContact(anna, true));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/default/anna.vcf")));
    EXPECT_EQ(rows(QStringLiteral("select personId from tableCache2")), QStringList{QStringLiteral("ben")});
    EXPECT_EQ(rows(QStringLiteral("select groupId,nrMembers from tableVdGroup order by groupId")),
              (QStringList{QStringLiteral("vd991460|1"), QStringLiteral("vd991461|4"), QStringLiteral("vd991462|1")}));
    EXPECT_EQ(host.aonArray, QStringList{QStringLiteral("ben")});
    EXPECT_EQ(services->storeAccess().counterObserverAddressBook(), 0) << "the reference held for the save is gone";
    EXPECT_TRUE(host.alerts.isEmpty());
}

// A linked contact goes with every card: the groups of both its address
// books lose it, and so do the cache rows of each card.
TEST_F(ContactWritesTest, DeletingALinkedContactClearsItsGroupsAndEveryRowOfIt)
{
    // Each text is an identifier and a container, split at the bar. linkedin is another contact
    // whose identifier merely begins with linked, so a match on the beginning alone would delete
    // its row as well.
    for (const QString &row : {QStringLiteral("linked|default"), QStringLiteral("linked|work"),
                               QStringLiteral("linked@default/linked.vcf|default"),
                               QStringLiteral("linked@work/linked.vcf|work"), QStringLiteral("linkedin|default")})
        insertCacheRow(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1, 1), QString());
    // Only the card in work is named, by its place and with type 2, yet the whole linked contact
    // must go.
    PersonObj lea;
    lea.setPersonId(QStringLiteral("linked@work/linked.vcf"));
    lea.setContainerId(QStringLiteral("work"));
    lea.setContactType(2);

    EXPECT_TRUE(services->contactWrites().deleteContact(lea, true));
    EXPECT_EQ(rows(QStringLiteral("select personId from tableCache2")), QStringList{QStringLiteral("linkedin")});
    const auto text = [this](const QString &file) {
        QFile in(root + file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    };
    EXPECT_FALSE(text(QStringLiteral("/default/g-friends.vcf")).contains(QLatin1String("urn:uuid:linked")));
    // The lambda gives an empty string for a file it cannot open, so finding anna also shows that
    // the group file is still there.
    EXPECT_TRUE(text(QStringLiteral("/default/g-friends.vcf")).contains(QLatin1String("urn:uuid:anna")));
    EXPECT_FALSE(text(QStringLiteral("/work/g-team.vcf")).contains(QLatin1String("urn:uuid:linked")));
    EXPECT_TRUE(host.alerts.isEmpty());
}

// The ghost has cache rows in two containers but no card. The delete must still succeed and take
// back the counts: work goes from 1 to 0.
TEST_F(ContactWritesTest, AContactAlreadyGoneFromTheStoreStillLeavesTheCache)
{
    insertCacheRow(QStringLiteral("ghost"), QStringLiteral("default"), QString());
    insertCacheRow(QStringLiteral("ghost"), QStringLiteral("work"), QString());
    PersonObj ghost;
    ghost.setPersonId(QStringLiteral("ghost"));
    ghost.setContainerId(QStringLiteral("default"));
    ghost.setArrayContainer({QStringLiteral("default"), QStringLiteral("work")});
    services->emptySourceCounts().countEmptySources(ghost, QString(), 1, *services->containers().model());
    ASSERT_EQ(services->emptySourceCounts().countOf(QStringLiteral("work")), 1);

    EXPECT_TRUE(services->contactWrites().deleteContact(ghost, false));
    EXPECT_TRUE(rows(QStringLiteral("select * from tableCache2")).isEmpty());
    EXPECT_EQ(services->emptySourceCounts().countOf(QStringLiteral("default")), 0);
    EXPECT_EQ(services->emptySourceCounts().countOf(QStringLiteral("work")), 0);
}

TEST_F(ContactWritesTest, PlaceholderCarriesOnlyTheIdentifier)
{
    PersonObj p = newPerson();
    const PersonObj placeholder = ContactWrites::deletedPersonObj(p);
    EXPECT_EQ(placeholder.personId(), p.personId());
    EXPECT_TRUE(placeholder.names().firstName().isEmpty());
    EXPECT_TRUE(placeholder.arrayPhone().isEmpty());
    // No photo file was written in this test, so the image is null.
    EXPECT_TRUE(ContactBox::readDataImageBig(p).isNull());
}

TEST_F(ContactWritesTest, PhotoFileReadingSurvivesDamage)
{
    const QByteArray jpeg("abc");
    ASSERT_TRUE(PersonPhotoFile::writeJpegData(QStringLiteral("p/1"), jpeg));
    EXPECT_EQ(PersonPhotoFile::jpegData(QStringLiteral("p/1")), jpeg);
    EXPECT_TRUE(PersonPhotoFile::filePath(QStringLiteral("../x")).startsWith(folder + QStringLiteral("/data/photos/")));

    QFile file(PersonPhotoFile::filePath(QStringLiteral("p/1")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Cuts the file at each length from 0 to one byte short of whole; every cut must give no data
    // rather than a part of the photo.
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_TRUE(PersonPhotoFile::bytesForKey(whole.left(cut), PersonPhotoFile::photoKey).isEmpty()) << cut;
    EXPECT_TRUE(PersonPhotoFile::jpegData(QStringLiteral("missing")).isEmpty());
}

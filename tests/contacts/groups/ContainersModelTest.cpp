/*
 * Checks the model of containers and groups that ContainersAndGroups builds from the store, the
 * table of own groups and the stored colours. Each build publishes a snapshot that model() returns
 * as a shared pointer to const, so a test asks for it again after building. Flag "1" also fetches
 * the members of hidden containers, while "0" leaves them out. Edits to files reach a build after
 * store->rescan(), and data read ahead on a worker or kept from an earlier build must not hide
 * them from a regular build.
 */
#include "ContactDataFixture.h"

#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/StoredFormats.h"

#include <QFile>
#include <QVariantList>

#include <thread>

namespace {

QStringList groupNames(const ContainerObj &container)
{
    QStringList names;
    for (const GroupObj &group : container.arrayGroups())
        names.append(group.groupName());
    return names;
}

// Reads the persisted colour, not the one in the model, so a test can tell whether a build wrote
// it. toList() turns a value that is no list into an empty one, which then fails the comparison.
QList<double> storedColor(const QString &containerId)
{
    QList<double> out;
    for (const QVariant &v : StoredFormats::getUserDefaultsObject(QStringLiteral("sourceColor-") + containerId).toList())
        out.append(v.toDouble());
    return out;
}

// Rounds through single precision, as the colours under test are. 242 / 255.0 as a double differs
// from its float form by far more than EXPECT_DOUBLE_EQ tolerates, while values such as 0.25 or
// 1.0 are exact in both and need no rounding.
double f(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

} // namespace

class ContainersModelTest : public ContactDataTest
{
protected:
    // Classifies the containers before every build, so one that a test has just added is already
    // sorted by group support when its groups are gathered.
    void build(const QString &flag = QStringLiteral("0"))
    {
        services->containerSupport().determineSourcesSupportGroups();
        services->containers().containersWithGroups(flag);
    }
    // The pointer shares ownership: keeping it in a local keeps references into the snapshot valid
    // even after a later build publishes another.
    std::shared_ptr<const ContainersModel> model() { return services->containers().model(); }
};

TEST_F(ContainersModelTest, ContainersInStoreOrderWithSortedGroupsAndMembersAndOwnGroupsLast)
{
    writeDefaultTree();
    // "Gone" has 9 in the third column where the others have 1, and it is missing from the names
    // expected below. The last column is the stored member count, 2 for "alpha", although the
    // cache gets a single row for that group.
    exec(QStringLiteral("insert into tableVdGroup values ('vd991460','Zeta',1,0),('vd991461','alpha',1,2),"
                        "('vd991462','Gone',9,0)"));
    insertCacheRow(QStringLiteral("ben"), QStringLiteral("default"), QStringLiteral("vd991461"));
    openStore();
    build();

    const auto m = model();
    ASSERT_EQ(m->containerIds(),
              (QStringList{QStringLiteral("default"), QStringLiteral("exch"), QStringLiteral("work"),
                           QStringLiteral("vd991460")}));
    const ContainerObj &contacts = m->arrayContainersAndGroups().at(0);
    EXPECT_EQ(contacts.name(), QStringLiteral("Contacts"));
    EXPECT_EQ(contacts.sourceType(), 1);
    EXPECT_TRUE(contacts.ssGrouping());
    // Case-insensitive order; the leftover probe group is not listed.
    EXPECT_EQ(groupNames(contacts), (QStringList{QStringLiteral("colleagues"), QStringLiteral("Friends")}));
    const GroupObj &friends = contacts.arrayGroups().at(1);
    // "linked" is listed as the unified member and by its card in this book.
    EXPECT_EQ(friends.arrayMembers(), (QStringList{QStringLiteral("anna"), QStringLiteral("linked"),
                                                   QStringLiteral("linked@default/linked.vcf")}));
    // Friends has three entries but two members: "linked@default/linked.vcf" is a card of the
    // contact "linked" and is not counted a second time.
    EXPECT_EQ(friends.numberOfMembers(), 2);
    EXPECT_EQ(friends.numberOfIndiMembers(), 2);

    const ContainerObj &exch = m->arrayContainersAndGroups().at(1);
    EXPECT_TRUE(exch.arrayGroups().isEmpty());
    EXPECT_FALSE(exch.ssGrouping());

    const ContainerObj &vd = m->arrayContainersAndGroups().last();
    EXPECT_EQ(vd.name(), QStringLiteral("Vendaro"));
    EXPECT_EQ(vd.sourceType(), 99);
    EXPECT_TRUE(vd.ssGrouping());
    EXPECT_EQ(groupNames(vd), (QStringList{QStringLiteral("alpha"), QStringLiteral("Zeta")}));
    // The members come from the cache row and the count from the table, so one entry next to a
    // count of 2 is expected here.
    EXPECT_EQ(vd.arrayGroups().at(0).arrayMembers(), QStringList{QStringLiteral("ben")});
    EXPECT_EQ(vd.arrayGroups().at(0).numberOfMembers(), 2) << "the stored count";

    // Store groups as fetched (the probe included), then the own groups.
    EXPECT_EQ(m->totalGroups(), 3 + 1 + 2);
    // Building only queues the probe group for deletion. That is why it still counts among the
    // three groups of "default" in the total above while its name is not listed.
    EXPECT_EQ(services->containerSupport().arrayDeleteGroup(), QStringList{QStringLiteral("g-probe")});
}

TEST_F(ContainersModelTest, DefaultColoursAreWrittenAndAStoredColourIsKept)
{
    writeDefaultTree();
    // A list of three is no colour; a list of four with the switch on is.
    StoredFormats::writeUserDefaultsObject(QStringLiteral("sourceColor-exch"), QVariantList{0.1, 0.2, 0.3});
    // The switch is on but the three-part list is unusable, so the build replaces both: the
    // default colour is written and the switch goes back to 0.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("sourceColorActive-exch"), 1);
    openStore();
    build();

    const auto m = model();
    const ContainerObj &contacts = m->arrayContainersAndGroups().at(0);
    EXPECT_DOUBLE_EQ(contacts.colorRed(), f(242 / 255.0));
    EXPECT_DOUBLE_EQ(contacts.colorBlue(), f(247 / 255.0));
    EXPECT_EQ(storedColor(QStringLiteral("default")),
              (QList<double>{f(242 / 255.0), f(242 / 255.0), f(247 / 255.0), 1.0}));
    EXPECT_EQ(storedColor(QStringLiteral("exch")), (QList<double>{f(0.857052), f(0.41715), f(0.105459), 1.0}));
    EXPECT_EQ(StoredFormats::getUserDefaultsInt(QStringLiteral("sourceColorActive-exch")), 0);
    EXPECT_EQ(storedColor(QStringLiteral("work")), (QList<double>{1.0, f(0.741389), f(0.324802), 1.0}));
    EXPECT_EQ(m->counterShowColors(), 0);

    // Four parts make a valid colour, so this one survives the build, and with its switch on it
    // raises counterShowColors from 0 to 1.
    StoredFormats::writeUserDefaultsObject(QStringLiteral("sourceColor-work"), QVariantList{0.5, 0.25, 0.125, 1.0});
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("sourceColorActive-work"), 1);
    build();
    const ContainerObj &work = model()->arrayContainersAndGroups().at(2);
    EXPECT_TRUE(work.showColor());
    EXPECT_DOUBLE_EQ(work.colorGreen(), 0.25);
    EXPECT_EQ(model()->counterShowColors(), 1);
}

// A synchronised address book brings its own colour: it is the source's
// colour until the user picks another, and follows the file until then.
TEST_F(ContainersModelTest, AColourFileIsTheDefaultAndIsFollowedUntilTheUserChooses)
{
    writeDefaultTree();
    writeContainerFile(QStringLiteral("work"), QStringLiteral("color"), QStringLiteral("#FF8000\n"));
    openStore();
    build();
    // Asks for the snapshot on each call, since every build publishes a new one, and returns a
    // copy. Index 2 is "work" in the order default, exch, work.
    const auto work = [this] { return model()->arrayContainersAndGroups().at(2); };
    // "#FF8000" gives FF = 255 as 1.0, 80 = 128 as 128/255 and 00 as 0.0. With no fourth pair
    // alpha is 1.0, and the trailing newline in the file does no harm.
    EXPECT_EQ(storedColor(QStringLiteral("work")), (QList<double>{1.0, f(128 / 255.0), 0.0, 1.0}));
    EXPECT_DOUBLE_EQ(work().colorGreen(), f(128 / 255.0));
    EXPECT_FALSE(work().showColor());

    // Eight digits: the last pair is alpha, so 80 becomes 128/255. The colour stored by the first
    // build came from the file and not from the user, so it gives way to the new one.
    writeContainerFile(QStringLiteral("work"), QStringLiteral("color"), QStringLiteral("#0080FF80"));
    store->rescan();
    build();
    EXPECT_EQ(storedColor(QStringLiteral("work")), (QList<double>{0.0, f(128 / 255.0), 1.0, f(128 / 255.0)}));
    EXPECT_DOUBLE_EQ(work().colorBlue(), 1.0);

    // The user's own colour stays, whatever the file says later.
    StoredFormats::writeUserDefaultsObject(QStringLiteral("sourceColor-work"), QVariantList{0.5, 0.25, 0.125, 1.0});
    // Followed, this file would give 0.0, 1.0, 0.0. The stored 0.5, 0.25, 0.125 must win even
    // after a rescan and a build.
    writeContainerFile(QStringLiteral("work"), QStringLiteral("color"), QStringLiteral("#00FF00"));
    store->rescan();
    build();
    EXPECT_EQ(storedColor(QStringLiteral("work")), (QList<double>{0.5, 0.25, 0.125, 1.0}));
    EXPECT_DOUBLE_EQ(work().colorRed(), 0.5);
}

TEST_F(ContainersModelTest, DefaultColourTableByPosition)
{
    // A sample is a container type, the number of containers before it, and the red part expected
    // for the two.
    struct Case
    {
        qint64 type;
        qsizetype before;
        double red;
    };
    // Type 1 gives 242/255 even with five containers before it, while red for type 3 varies with
    // the position. With eight before, 270/255 is about 1.059: nothing limits the result, so
    // callers cannot count on a range of 0 to 1.
    const Case cases[] = {
        {1, 5, f(242 / 255.0)}, {3, 0, f(0.996234)}, {3, 3, f(0.823225)},
        {3, 4, f(150 / 255.0)}, {3, 8, f(270 / 255.0)}, // above 1.0, kept as computed
    };
    for (const Case &c : cases) {
        // The function is static and works from its two arguments, so this test needs neither a
        // tree nor an open store.
        const auto color = ContainersAndGroups::defaultColor(c.type, c.before);
        EXPECT_DOUBLE_EQ(color.red, c.red) << c.type << "/" << c.before;
        EXPECT_DOUBLE_EQ(color.alpha, 1.0);
    }
}

TEST_F(ContainersModelTest, MembersOfHiddenContainersAreFetchedOnlyWhenAskedFor)
{
    writeDefaultTree();
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QStringLiteral("work"));
    openStore();
    build(QStringLiteral("0"));
    // Held by value, so it keeps showing the unfetched state whatever the next build publishes.
    const GroupObj team = model()->arrayContainersAndGroups().at(2).arrayGroups().at(0);
    EXPECT_TRUE(team.arrayMembers().isEmpty());
    EXPECT_EQ(team.numberOfMembers(), 0);
    // The signature carries the unfetched count 0 and stays once built.
    EXPECT_TRUE(services->containers().stringCompareGroups()->contains(QStringLiteral("work£§-g-team£§-Team£§-0")));

    // "work" is still hidden; only the flag differs from the build before.
    build(QStringLiteral("1"));
    const GroupObj fetched = model()->arrayContainersAndGroups().at(2).arrayGroups().at(0);
    // The unified members, and the second card of the linked contact by
    // its own identifier.
    EXPECT_EQ(fetched.numberOfMembers(), 2);
    EXPECT_EQ(fetched.numberOfIndiMembers(), 2);
    ASSERT_EQ(fetched.arrayMembers().size(), 3);
    EXPECT_TRUE(fetched.hasMember(QStringLiteral("dora")));
    EXPECT_TRUE(fetched.hasMember(QStringLiteral("linked")));
    // The order is that of plain QString comparison, where "linked" comes before the longer
    // "linked@work/linked.vcf".
    EXPECT_TRUE(std::is_sorted(fetched.arrayMembers().cbegin(), fetched.arrayMembers().cend()));
    EXPECT_TRUE(services->containers().stringCompareGroups()->contains(QStringLiteral("Team£§-0")));
    // A signature that is already set is not computed again, so Team still reads 0 after its
    // members were fetched. Clearing it to nullopt makes the next build write the current count,
    // 2.
    services->containers().setStringCompareGroups(std::nullopt);
    build(QStringLiteral("1"));
    EXPECT_TRUE(services->containers().stringCompareGroups()->contains(QStringLiteral("Team£§-2")));
}

// Members are kept between builds while the store stays the same; an edit
// of a group or of a member's card from outside must reach the next build.
TEST_F(ContainersModelTest, MembersFollowEditsFromOutside)
{
    writeDefaultTree();
    openStore();
    build(QStringLiteral("1"));
    // Takes positions in the newest snapshot: container 0 is "default" with colleagues before
    // Friends, container 2 is "work" with Team as group 0.
    const auto members = [this](qsizetype container, qsizetype group) {
        return model()->arrayContainersAndGroups().at(container).arrayGroups().at(group).arrayMembers();
    };
    EXPECT_EQ(members(0, 0), QStringList{QStringLiteral("ben")});
    EXPECT_EQ(members(2, 0), (QStringList{QStringLiteral("dora"), QStringLiteral("linked"),
                                          QStringLiteral("linked@work/linked.vcf")}));
    // Nothing has changed in between, so members kept from the first build must give the same
    // answer.
    build(QStringLiteral("1"));
    EXPECT_EQ(members(0, 0), QStringList{QStringLiteral("ben")});

    // The file names "ben" first, but the expected list starts with "anna", because members are
    // sorted when the model is built.
    writeGroup(QStringLiteral("default"), QStringLiteral("g-colleagues"), QStringLiteral("colleagues"),
               {QStringLiteral("ben"), QStringLiteral("anna")});
    // The group file of "work" stays as it is. Removing the card alone must take out both the
    // unified "linked" and its card entry, so the count falls from 2 to 1.
    QFile::remove(root + QStringLiteral("/work/linked.vcf"));
    store->rescan();
    build(QStringLiteral("1"));
    EXPECT_EQ(members(0, 0), (QStringList{QStringLiteral("anna"), QStringLiteral("ben")}));
    EXPECT_EQ(members(2, 0), QStringList{QStringLiteral("dora")});
    EXPECT_EQ(model()->arrayContainersAndGroups().at(2).arrayGroups().at(0).numberOfIndiMembers(), 1);
}

// The groups and members a worker read ahead serve the next build only while
// the store's groups are still as they were then: an outside edit in between
// must show.
TEST_F(ContainersModelTest, GroupsReadAheadOnAWorkerServeOnlyTheStoreTheyWereReadFrom)
{
    writeDefaultTree();
    openStore();
    // join() ends the read before this returns. The test is about data that has gone out of date,
    // not about two threads running at once.
    const auto readAhead = [this] {
        std::thread worker([this] { services->containers().prefetchStoreGroups(); });
        worker.join();
    };
    // Flattens the model to one "name:member,member" string per group, so that one comparison
    // covers group order, names and members.
    const auto groupsAndMembers = [this] {
        QStringList out;
        for (const ContainerObj &container : model()->arrayContainersAndGroups()) {
            for (const GroupObj &group : container.arrayGroups())
                out.append(group.groupName() + QLatin1Char(':') + group.arrayMembers().join(QLatin1Char(',')));
        }
        return out;
    };

    readAhead();
    build(QStringLiteral("1"));
    const QStringList expected{QStringLiteral("colleagues:ben"), QStringLiteral("Friends:anna,linked,linked@default/linked.vcf"),
                               QStringLiteral("Team:dora,linked,linked@work/linked.vcf")};
    EXPECT_EQ(groupsAndMembers(), expected);

    // The groups change after the read ahead, so a regular build must drop what was read and go to
    // the store. The new Club sorts before Team and becomes entry 2.
    readAhead();
    writeGroup(QStringLiteral("default"), QStringLiteral("g-colleagues"), QStringLiteral("colleagues"),
               {QStringLiteral("ben"), QStringLiteral("anna")});
    writeGroup(QStringLiteral("work"), QStringLiteral("g-club"), QStringLiteral("Club"), {QStringLiteral("dora")});
    store->rescan();
    build(QStringLiteral("1"));
    const QStringList changed{QStringLiteral("colleagues:anna,ben"), QStringLiteral("Friends:anna,linked,linked@default/linked.vcf"),
                              QStringLiteral("Club:dora"), QStringLiteral("Team:dora,linked,linked@work/linked.vcf")};
    EXPECT_EQ(groupsAndMembers(), changed);

    // A build that may take what was read while the groups changed shows
    // them as they were read instead of reading them itself; the next build
    // reads them again.
    readAhead();
    writeGroup(QStringLiteral("work"), QStringLiteral("g-club"), QStringLiteral("Club"), {QStringLiteral("dora"), QStringLiteral("linked")});
    store->rescan();
    // False says that the groups shown are older than the store. The model still holds the
    // previous content until the regular build below.
    EXPECT_FALSE(services->containers().containersWithGroupsPrefetched(QStringLiteral("1")));
    EXPECT_EQ(groupsAndMembers(), changed);
    build(QStringLiteral("1"));
    QStringList again = changed;
    // Entry 2 is Club, after colleagues and Friends. Adding the one contact "linked" brings two
    // entries, the contact and its card in "work".
    again[2] = QStringLiteral("Club:dora,linked,linked@work/linked.vcf");
    EXPECT_EQ(groupsAndMembers(), again);

    // The same when the groups change after a read ahead found nothing new to
    // read: the build takes the groups it holds.
    readAhead();
    // The store has not changed since the read ahead, so the prefetched build is current and
    // returns true.
    EXPECT_TRUE(services->containers().containersWithGroupsPrefetched(QStringLiteral("1")));
    readAhead();
    // Takes "linked" out of Club again, which brings the store back to the state in changed. The
    // prefetched build still shows again, and the regular one catches up.
    writeGroup(QStringLiteral("work"), QStringLiteral("g-club"), QStringLiteral("Club"), {QStringLiteral("dora")});
    store->rescan();
    EXPECT_FALSE(services->containers().containersWithGroupsPrefetched(QStringLiteral("1")));
    EXPECT_EQ(groupsAndMembers(), again);
    build(QStringLiteral("1"));
    EXPECT_EQ(groupsAndMembers(), changed);
}

TEST_F(ContainersModelTest, AChangedSetOfContainersIsNoticedAndAWorkerKeepsItsSnapshot)
{
    writeDefaultTree();
    openStore();
    build();
    ContainersAndGroups &containers = services->containers();
    // The first build counts as a change. The test clears the flag by hand so that the next two
    // builds show whether they set it anew.
    EXPECT_TRUE(containers.justChangedContainers());
    // The identifiers run together without a separator, unlike the lists joined with "£§-".
    EXPECT_EQ(containers.mergedContainers(), QStringLiteral("defaultexchwork"));
    containers.setJustChangedContainers(false);
    EXPECT_GT(containers.lastContainerRefresh(), 0.0);

    // Keeps the first snapshot alive over two more builds, as a worker thread would while it
    // reads.
    const auto held = model();
    build();
    EXPECT_FALSE(containers.justChangedContainers());

    writeContainerFile(QStringLiteral("new"), QStringLiteral("displayname"), QStringLiteral("New"));
    store->rescan();
    build();
    EXPECT_TRUE(containers.justChangedContainers());
    // Four store containers and the one for own groups, which is present even without any groups
    // in it.
    EXPECT_EQ(model()->count(), 5);
    EXPECT_EQ(held->count(), 4) << "a published snapshot never changes";
}

TEST_F(ContainersModelTest, WithoutAStoreTheModelIsEmpty)
{
    writeDefaultTree();
    openStore();
    build();
    // The store goes away after a good build. The model must then be empty and not keep the old
    // containers, while mergedContainers still holds the set from the last build with a store.
    services->setCnContactStore(nullptr);
    services->containers().containersWithGroups(QStringLiteral("0"));
    EXPECT_EQ(model()->count(), 0);
    EXPECT_EQ(model()->totalGroups(), 0);
    EXPECT_EQ(services->containers().mergedContainers(), QStringLiteral("defaultexchwork"));
}

TEST_F(ContainersModelTest, NumberOfContactsPerContainer)
{
    writeDefaultTree();
    openStore();
    build();
    // A build does not fill these numbers in; this is a separate step after it. The snapshot is
    // fetched afterwards, because one already published does not change.
    services->containers().addNumberOfContactsToContainers();
    const auto m = model();
    // "linked" has a card in both books and counts in each: anna, ben and linked make 3, dora and
    // linked make 2.
    EXPECT_EQ(m->containerWithId(QStringLiteral("default"))->numberOfContacts(), 3);
    EXPECT_EQ(m->containerWithId(QStringLiteral("work"))->numberOfContacts(), 2);
    EXPECT_EQ(m->containerWithId(QStringLiteral("vd991460"))->numberOfContacts(), 0);
}

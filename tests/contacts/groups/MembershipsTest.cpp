/*
 * Checks how Memberships gives a person its groups: store groups from the container snapshot
 * published last, own groups from a text of identifiers joined with "£§_", not the "£§-" of
 * container lists. SetUp runs the steps this rests on in order, from opening the store through
 * classification and model build to reading the own groups and their counts. Own groups are
 * tallied in a VdMemberCounts that the caller passes in, and takeMemberCounts() later turns the
 * tally into stored counts.
 */
#include "ContactDataFixture.h"

#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/Memberships.h"
#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"
#include "contacts/VdGroups.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Puts the container in front of each group, so a result also shows where a group came from; own
// groups appear under "vd991460".
QStringList groupIds(const PersonObj &person)
{
    QStringList ids;
    for (const AssignedObj &group : person.arrayGroups())
        ids.append(group.containerId() + QLatin1Char(':') + group.groupId());
    return ids;
}

// Contact type 1 stands for a linked contact, which may collect groups from several containers,
// and 0 for a single card.
PersonObj person(const QString &id, const QString &container, qint64 contactType)
{
    PersonObj p;
    p.setPersonId(id);
    p.setContainerId(container);
    p.setContactType(contactType);
    return p;
}

} // namespace

class MembershipsTest : public ContactDataTest
{
protected:
    void SetUp() override
    {
        ContactDataTest::SetUp();
        writeDefaultTree();
        exec(QStringLiteral("insert into tableVdGroup values ('vd991461','zeta own',1,0),('vd991462','alpha own',1,0)"));
        openStore();
        // Must come before the classification: with the switch off "exch" would be in neither list
        // instead of being recorded as unsupported.
        services->containerSupport().setExchangeGrouping(true);
        services->containerSupport().determineSourcesSupportGroups();
        // Flag "1" fetches the members of hidden containers as well, so the snapshot does not
        // depend on what is hidden.
        services->containers().containersWithGroups(QStringLiteral("1"));
        services->vdGroups().readAllGroups(4);
        // Taken after the groups are read, since the counts start from them.
        counts = services->vdGroups().memberCounts();
    }
    // Takes the sources anew on each call, so a person is judged by the newest snapshot. The
    // counts are not reset and add up over calls.
    void add(PersonObj &p, const QString &vdGroups)
    {
        Memberships &memberships = services->memberships();
        memberships.addGroupsToPersonObj(p, vdGroups, counts, memberships.sources());
    }

    VdMemberCounts counts;
};

TEST_F(MembershipsTest, StoreAndOwnGroupsSortedByName)
{
    PersonObj anna = person(QStringLiteral("anna"), QStringLiteral("default"), 0);
    add(anna, QStringLiteral("vd991461"));
    EXPECT_EQ(groupIds(anna), (QStringList{QStringLiteral("default:g-friends"), QStringLiteral("vd991460:vd991461")}));
    EXPECT_EQ(anna.arrayGroups().at(0).groupName(), QStringLiteral("Friends"));
    EXPECT_TRUE(anna.ssGrouping());
}

TEST_F(MembershipsTest, AContainerWithoutGroupSupportGivesOnlyOwnGroups)
{
    PersonObj eve = person(QStringLiteral("eve"), QStringLiteral("exch"), 0);
    add(eve, QStringLiteral("vd991462"));
    // The missing group support concerns only the store's groups; the own group is still assigned.
    EXPECT_FALSE(eve.ssGrouping());
    EXPECT_EQ(groupIds(eve), QStringList{QStringLiteral("vd991460:vd991462")});
}

TEST_F(MembershipsTest, ALinkedContactCollectsVisibleContainersAndItsOwnEvenWhenHidden)
{
    PersonObj lea = person(QStringLiteral("linked"), QStringLiteral("default"), 1);
    add(lea, QString());
    EXPECT_EQ(groupIds(lea), (QStringList{QStringLiteral("default:g-friends"), QStringLiteral("work:g-team")}));

    // Hides both books. "default" still counts as the person's own container, while "work" now
    // drops out.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"),
                                                QStringLiteral("default£§-work"));
    PersonObj hidden = person(QStringLiteral("linked"), QStringLiteral("default"), 1);
    add(hidden, QString());
    EXPECT_EQ(groupIds(hidden), QStringList{QStringLiteral("default:g-friends")});

    // A single card only looks at its own container.
    PersonObj card = person(QStringLiteral("linked"), QStringLiteral("work"), 0);
    // "work" is still hidden at this point, but as the card's own container it is searched all the
    // same.
    add(card, QString());
    EXPECT_EQ(groupIds(card), QStringList{QStringLiteral("work:g-team")});
}

// Memberships come from the snapshot published last when their sources are
// taken, also after an earlier one was asked already.
TEST_F(MembershipsTest, AGroupChangedInANewSnapshotCountsAtOnce)
{
    PersonObj before = person(QStringLiteral("anna"), QStringLiteral("default"), 0);
    add(before, QString());
    EXPECT_EQ(groupIds(before), QStringList{QStringLiteral("default:g-friends")});

    // Publishes a changed snapshot without touching the group file, so the new result can only
    // come from the model.
    services->containers().changeModel([](QList<ContainerObj> &containers) {
        for (ContainerObj &container : containers) {
            for (GroupObj &group : container.arrayGroups()) {
                if (group.groupId() == QStringLiteral("g-friends"))
                    group.setArrayMembers({QStringLiteral("ben")});
            }
        }
    });
    PersonObj anna = person(QStringLiteral("anna"), QStringLiteral("default"), 0);
    add(anna, QString());
    EXPECT_TRUE(anna.arrayGroups().isEmpty());
    PersonObj ben = person(QStringLiteral("ben"), QStringLiteral("default"), 0);
    add(ben, QString());
    // Friends comes before colleagues, the reverse of the model's order: here upper case sorts
    // first, "F" before "c".
    EXPECT_EQ(groupIds(ben), (QStringList{QStringLiteral("default:g-friends"), QStringLiteral("default:g-colleagues")}));
}

TEST_F(MembershipsTest, OwnGroupTextCountsOnlyActiveGroupsByWholeIdentifier)
{
    PersonObj ben = person(QStringLiteral("ben"), QStringLiteral("default"), 0);
    // Only the first entry is an existing group. "vd99146" is the beginning of both real
    // identifiers and would match them in a substring search, and "vd991469" is not in the table.
    add(ben, QStringLiteral("vd991461£§_vd99146£§_vd991469"));
    EXPECT_EQ(groupIds(ben), (QStringList{QStringLiteral("default:g-colleagues"), QStringLiteral("vd991460:vd991461")}));
    EXPECT_EQ(counts.members(QStringLiteral("vd991461")), 1);
    EXPECT_EQ(counts.members(QStringLiteral("vd991462")), 0);

    // Handed back at the load's end, the counts become the stored counts.
    services->vdGroups().takeMemberCounts(counts);
    const QList<AllVdGroupObj> &all = services->vdGroups().arrayAllVdGroup();
    // The array has "vd991461" first although "alpha own" would come first by name, so index 0 is
    // the group counted above.
    EXPECT_EQ(all.at(0).newNrMember(), 1);
    EXPECT_EQ(all.at(0).nrMember(), 1);
    EXPECT_EQ(all.at(1).nrMember(), 0);
    EXPECT_EQ(rows(QStringLiteral("select nrMembers from tableVdGroup where groupId='vd991461'")), QStringList{QStringLiteral("1")});
}

// The list load counts on its worker while the main thread may read the
// groups anew; the worker's counts are its own, so neither touches what the
// other uses (the sanitizer run of the suite would see it otherwise).
TEST_F(MembershipsTest, AWorkerCountsWhileTheMainThreadReplacesTheGroups)
{
    std::atomic<bool> done{false};
    // The worker adds to counts through add(), so the main thread must not read them before wait()
    // returns.
    std::unique_ptr<QThread> worker(QThread::create([this, &done] {
        for (int i = 0; i < 2000; ++i) {
            PersonObj ben = person(QStringLiteral("ben"), QStringLiteral("default"), 0);
            add(ben, QStringLiteral("vd991461£§_vd991462"));
        }
        done = true;
    }));
    worker->start();
    // Replaces the groups again and again for as long as the worker is counting, so that the two
    // overlap.
    while (!done)
        services->vdGroups().readAllGroups(4);
    worker->wait();
    // Both groups start at 0 and are named once in each of the 2000 rounds; a lower number would
    // mean that counts were lost.
    EXPECT_EQ(counts.members(QStringLiteral("vd991461")), 2000);
    EXPECT_EQ(counts.members(QStringLiteral("vd991462")), 2000);
}

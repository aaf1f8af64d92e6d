/*
 * Covers the groups the program keeps in its own table, tableVdGroup, next to those of the contact
 * store. The tests fill the table with SQL, call the group object and then check its list, the
 * containers model or the table again. Covered are the choice of new identifiers, the members
 * found through cached rows, the stored and published counts, and the translation of references
 * that may no longer exist.
 */
#include "ContactDataFixture.h"

#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/VdGroups.h"

class VdGroupsTest : public ContactDataTest
{
protected:
    // The tree has to be on disk before the store is opened on it, and both need what the base
    // class sets up first.
    void SetUp() override
    {
        ContactDataTest::SetUp();
        writeDefaultTree();
        openStore();
    }
    VdGroups &groups() { return services->vdGroups(); }
};

// The number after "vd" is compared as a number over all rows, whatever their state: the row with
// state 9 still makes 991461 taken, so 991462 follows. For "vd5" the next number would be 6, which
// lies below the first allowed one, so vd991460 is returned. Identifiers without a number, such as
// "vdx", are passed over.
TEST_F(VdGroupsTest, NextIdentifierIsOneAboveTheHighestNumberAndNeverBelowTheFirst)
{
    struct Case
    {
        const char *rows;
        const char *expected;
    };
    const Case cases[] = {
        {"", "vd991460"},
        {"('vd5','Old',1,0)", "vd991460"},
        {"('vd991460','A',1,0),('vd991461','B',9,0)", "vd991462"},
        {"('vd999999','A',1,0)", "vd1000000"},
        // As text "vd999999" is the highest; as a number it is not.
        {"('vd999999','A',1,0),('vd1000000','B',1,0)", "vd1000001"},
        {"('vdx','odd',1,0),('vd991470','A',1,0)", "vd991471"},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from tableVdGroup"));
        // An empty list of rows cannot be written as an insert statement, so this case simply runs
        // on the emptied table.
        if (*c.rows)
            exec(QStringLiteral("insert into tableVdGroup values %1").arg(QLatin1String(c.rows)));
        EXPECT_EQ(groups().nextVdGroupId(), QLatin1String(c.expected)) << c.rows;
    }
}

// A cached row holds its groups as one string joined by "£§_", and each entry is compared as a
// whole. Person p-both has two rows that both name vd991461, one per container, and yet appears
// once among its members.
TEST_F(VdGroupsTest, MembersAreFoundByWholeIdentifiers)
{
    exec(QStringLiteral("insert into tableVdGroup values ('vd9','Nine',1,1),('vd991460','Own',1,1),"
                        "('vd991461','One',1,1),('vd991462','Two',1,1)"));
    insertCacheRow(QStringLiteral("p-own"), QStringLiteral("default"), QStringLiteral("vd991460"));
    insertCacheRow(QStringLiteral("p-both"), QStringLiteral("default"), QStringLiteral("vd991461£§_vd991462"));
    insertCacheRow(QStringLiteral("p-both"), QStringLiteral("work"), QStringLiteral("vd991461"));
    insertCacheRow(QStringLiteral("p-none"), QStringLiteral("default"), QString());

    ContainerObj container;
    groups().addVdGroupsToContainer(container);
    // Keyed by identifier, so the checks do not depend on the order in which the groups are added.
    QHash<QString, QStringList> members;
    for (const GroupObj &group : container.arrayGroups())
        members.insert(group.groupId(), group.arrayMembers());
    EXPECT_TRUE(members.value(QStringLiteral("vd9")).isEmpty()) << "vd9 is no part of vd991460";
    EXPECT_EQ(members.value(QStringLiteral("vd991460")), QStringList{QStringLiteral("p-own")});
    EXPECT_EQ(members.value(QStringLiteral("vd991461")), QStringList{QStringLiteral("p-both")});
    EXPECT_EQ(members.value(QStringLiteral("vd991462")), QStringList{QStringLiteral("p-both")});
}

TEST_F(VdGroupsTest, ActiveGroupsAreReadOnlyForKindFourAndCountsAreStored)
{
    exec(QStringLiteral("insert into tableVdGroup values ('vd991460','A',1,3),('vd991461','Gone',9,1)"));
    // Kind 5 leaves the list empty, while kind 4 loads the groups. The row with state 9 is left
    // out, so one of the two rows remains.
    groups().readAllGroups(5);
    EXPECT_TRUE(groups().arrayAllVdGroup().isEmpty());
    groups().readAllGroups(4);
    ASSERT_EQ(groups().arrayAllVdGroup().size(), 1);
    // A reference into the list itself: the update below changes the listed object as well as the
    // table. It must not be used after the next readAllGroups, which builds the list anew.
    AllVdGroupObj &group = groups().arrayAllVdGroup()[0];
    EXPECT_EQ(group.nrMember(), 3);
    EXPECT_EQ(group.newNrMember(), 0);

    group.setNewNrMember(7);
    groups().updateVdGroupsCount(group);
    EXPECT_EQ(group.nrMember(), 7);
    EXPECT_EQ(rows(QStringLiteral("select nrMembers from tableVdGroup where groupId='vd991460'")),
              QStringList{QStringLiteral("7")});

    exec(QStringLiteral("delete from tableVdGroup"));
    // Reading an empty table also has to clear the entry left over from the previous read.
    groups().readAllGroups(4);
    EXPECT_TRUE(groups().arrayAllVdGroup().isEmpty());
}

TEST_F(VdGroupsTest, CountInTheModelIsPublishedAsANewSnapshot)
{
    exec(QStringLiteral("insert into tableVdGroup values ('vd991460','A',1,3)"));
    // Builds the model first, since the new count is set in the model's copy of the group and not
    // only in the table.
    services->containers().containersWithGroups(QStringLiteral("0"));
    const auto before = services->containers().model();

    groups().setNrMembersOfVdGroup(QStringLiteral("vd991460"), 9);
    // No group of the model has this identifier, so the call changes nothing.
    groups().setNrMembersOfVdGroup(QStringLiteral("vd5"), 1);
    const auto after = services->containers().model();
    EXPECT_EQ(after->containerWithId(QStringLiteral("vd991460"))->arrayGroups().at(0).numberOfMembers(), 9);
    // Whoever still holds the earlier model keeps seeing 3; a published model is not altered but
    // replaced.
    EXPECT_EQ(before->containerWithId(QStringLiteral("vd991460"))->arrayGroups().at(0).numberOfMembers(), 3);
}

// References come as "identifier£§:number" joined by "£§-", with a parallel list of names, and the
// number is carried over unchanged. The unknown "stale" is resolved by its name Team and "vdold"
// by Club, which exists as vd991460. Choir exists nowhere, so it is created with the next number,
// vd991461. "noneexch" becomes "nonedefault", the none-key of the used container.
TEST_F(VdGroupsTest, ReferencesByNameAreFoundOrCreated)
{
    // Has to be set before the call, because it decides where a missing store group is created and
    // which container the none-key names.
    services->containerSupport().setUsedContainerId(QStringLiteral("default"));
    exec(QStringLiteral("insert into tableVdGroup values ('vd991460','Club',1,0)"));

    const QStringList out = groups().determineAndCreateLocalGroups(
        QStringLiteral("g-friends£§:1£§-stale£§:2£§-noneexch£§:3"), QStringLiteral("vdold£§:1£§-vdgone£§:2"),
        QStringLiteral("Friends£§-Team£§-x"), QStringLiteral("Club£§-Choir"), true);
    ASSERT_EQ(out.size(), 2);
    const QStringList storeEntries = out.at(0).split(QStringLiteral("£§-"));
    ASSERT_EQ(storeEntries.size(), 3);
    EXPECT_EQ(storeEntries.at(0), QStringLiteral("g-friends£§:1"));
    // "Team" lives in another container: a group of that name is made in
    // the used container.
    const auto made = store->groupsMatchingPredicate(GroupPredicate::inContainer(QStringLiteral("default")));
    // The store assigns the identifier of the new group, so the test has to look it up by name.
    QString teamId;
    for (const StoreGroup &g : made) {
        if (g.name() == QStringLiteral("Team"))
            teamId = g.identifier();
    }
    ASSERT_FALSE(teamId.isEmpty());
    EXPECT_EQ(storeEntries.at(1), teamId + QStringLiteral("£§:2"));
    EXPECT_EQ(storeEntries.at(2), QStringLiteral("nonedefault£§:3"));
    EXPECT_EQ(out.at(1), QStringLiteral("vd991460£§:1£§-vd991461£§:2"));
    // Club is reused and not stored twice; Choir is added as an active group without members.
    EXPECT_EQ(rows(QStringLiteral("select groupId,txName,cdState,nrMembers from tableVdGroup order by groupId")),
              (QStringList{QStringLiteral("vd991460|Club|1|0"), QStringLiteral("vd991461|Choir|1|0")}));
}

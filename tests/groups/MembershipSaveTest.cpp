// The membership editor's rows and its save, against the address books and
// the database.

#include "GroupsStoreFixture.h"

#include "contacts/ContainersAndGroups.h"
#include "groups/GroupManagement.h"
#include "groups/GroupMembershipSave.h"
#include "groups/GroupsModel.h"

#include <QFile>

// Google Test finds this overload through the namespace of QString, the global one, so it stands
// outside the unnamed namespace below. Failed comparisons then print the text in quotes.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Sets up one group of an address book (Family), one own group (Club) and cached rows for two
// people. The tests open an editor for anna on top of this, tick rows, save, and read the cards
// and tables back.
class MembershipSaveTest : public GroupsStoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use its store and services.
        GroupsStoreTest::SetUp();
        writeGroup(QStringLiteral("default"), QStringLiteral("g-family"), QStringLiteral("Family"), {});
        // The card of Family was just written to disk; the rescan lets the store take it in before
        // the groups are loaded.
        store->rescan();
        // The id is made at creation, so it is kept for the queries that look for it in the
        // tables.
        clubId = GroupManagement(*services).createVdGroup(QStringLiteral("Club")).groupId;
        // Anna is cached once per address book that lists her.
        insertCacheRow(QStringLiteral("anna"), QStringLiteral("default"), QStringLiteral(""));
        insertCacheRow(QStringLiteral("anna"), QStringLiteral("archive"), QStringLiteral(""));
        // Ben is the control: changing anna's own groups must leave his row empty.
        insertCacheRow(QStringLiteral("ben"), QStringLiteral("default"), QStringLiteral(""));
        // Comes after both groups exist, since editorFor() builds its rows from the arrays this
        // call fills.
        services->containers().containersWithGroups(QStringLiteral("1"));
    }

    // Gives a model as it is when anna's editor has opened for editing, with the given groups as
    // her present memberships. She is listed in the default address book alone, which decides the
    // groups on offer.
    GroupsModel editorFor(const QList<AssignedObj> &groups)
    {
        GroupsModel model;
        model.personObj.setPersonId(QStringLiteral("anna"));
        model.personObj.setContainerId(QStringLiteral("default"));
        model.personObj.setArrayContainer({QStringLiteral("default")});
        model.personObj.setArrayGroups(groups);
        // An EXPECT and not an ASSERT: the fatal form returns without a value, which does not
        // compile in a function returning a model.
        EXPECT_TRUE(model.buildArrays(services->containers().arrayContainersAndGroups(), QString(),
                                      services->containers().totalGroups()));
        model.editMode = true;
        // Must follow editMode, because the sections depend on it: three while editing, one in
        // view mode.
        model.sectionsAndRows();
        return model;
    }

    static AssignedObj assigned(const QString &container, const QString &id, const QString &name)
    {
        AssignedObj a;
        a.setContainerId(container);
        a.setGroupId(id);
        a.setGroupName(name);
        return a;
    }

    // Writes a row as "name=tick", for example "Friends=1" for a member and "Family=0" for a group
    // on offer.
    static QStringList names(const QList<GroupsModel::Row> &rows)
    {
        QStringList out;
        for (const GroupsModel::Row &row : rows)
            out.append(row.group.groupName() + QLatin1Char('=') + QString::number(row.indGroup));
        return out;
    }

    // Keeps the order of the person's list, so a comparison also checks the sorting.
    static QStringList groupNamesOf(const PersonObj &person)
    {
        QStringList out;
        for (const AssignedObj &a : person.arrayGroups())
            out.append(a.groupName());
        return out;
    }

    QString clubId;
};

} // namespace

TEST_F(MembershipSaveTest, OffersTheGroupsOfTheOwnAddressBookAndTheOwnGroups)
{
    // Friends is assigned, so it moves to the first section and is missing from the address book's
    // section of groups on offer.
    GroupsModel model = editorFor({assigned("default", "g-friends", "Friends")});
    EXPECT_EQ(names(model.arrayFix), QStringList{"Friends=1"});
    EXPECT_EQ(names(model.custom1Array), QStringList{"Family=0"}) << "not Old of the Archive";
    EXPECT_EQ(names(model.array2Custom), QStringList{"Club=0"});
    EXPECT_EQ(model.counterSections, 3);
    EXPECT_EQ(model.titleForHeaderInSection(1, QStringLiteral("Contacts")), QStringLiteral("Contacts"));
    EXPECT_EQ(model.titleForHeaderInSection(2, QString()), QStringLiteral("Vendaro"));
    EXPECT_TRUE(model.hasFooterInSection(2));

    // Unticking and ticking again changes nothing.
    EXPECT_TRUE(model.toggle(0, 0));
    // The tick is back at its starting value, and the save counts differences from the start, not
    // clicks.
    EXPECT_TRUE(model.toggle(0, 0));
    const GroupMembershipSave::Result result = GroupMembershipSave(*services).save(model);
    EXPECT_EQ(result.changes, 0);
    EXPECT_TRUE(result.messages.isEmpty());

    // Changing the mode alone does not rebuild the sections; sectionsAndRows() has to run again.
    model.editMode = false;
    model.sectionsAndRows();
    EXPECT_EQ(model.counterSections, 1) << "view mode lists the person's groups only";
    EXPECT_FALSE(model.toggle(0, 0));
}

TEST_F(MembershipSaveTest, SavesTicksInBothDirectionsForStoreAndOwnGroups)
{
    // Both cards are read before the save so that the whole text can be compared afterwards, not
    // just the member lines.
    const QStringList friendsBefore = cardLines(QStringLiteral("default"), QStringLiteral("g-friends.vcf"));
    const QStringList familyBefore = cardLines(QStringLiteral("default"), QStringLiteral("g-family.vcf"));
    GroupsModel model = editorFor({assigned("default", "g-friends", "Friends")});
    // The first argument is the section (assigned, address book, own groups), the second the row
    // in it.
    model.toggle(0, 0); // Friends off
    model.toggle(1, 0); // Family on
    model.toggle(2, 0); // Club on
    GroupMembershipSave::Result result = GroupMembershipSave(*services).save(model);
    // One membership removed and two added make three changes.
    EXPECT_EQ(result.changes, 3);
    EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.oldGroups.size(), 1);
    EXPECT_EQ(groupNamesOf(model.personObj), (QStringList{"Club", "Family"})) << "sorted by name";

    // One member line less, one more, nothing else of either card changed.
    QStringList friendsAfter = cardLines(QStringLiteral("default"), QStringLiteral("g-friends.vcf"));
    QStringList expectedFriends = friendsBefore;
    // Anna's line is taken out of the old card; the rest must match line by line and in order.
    expectedFriends.removeAll(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:anna"));
    EXPECT_EQ(friendsAfter, expectedFriends);
    QStringList familyAfter = cardLines(QStringLiteral("default"), QStringLiteral("g-family.vcf"));
    // Here the place of the new line is left open: one line more, anna's among them, and the old
    // ones still present.
    EXPECT_EQ(familyAfter.size(), familyBefore.size() + 1);
    EXPECT_TRUE(familyAfter.contains(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:anna")));
    for (const QString &line : familyBefore)
        EXPECT_TRUE(familyAfter.contains(line)) << line.toStdString();

    EXPECT_EQ(rows("select nrMembers from tableVdGroup where groupId='" + clubId + "'"), QStringList{"1"});
    // An own group belongs to the person, so both cached rows of anna get the id, although the
    // editor was opened for the default address book.
    EXPECT_EQ(rows("select containerId, vdGroups from tableCache2 where personId='anna' order by containerId"),
              (QStringList{"archive|" + clubId, "default|" + clubId}));
    EXPECT_EQ(rows("select vdGroups from tableCache2 where personId='ben'"), QStringList{""});

    // And back.
    services->containers().containersWithGroups(QStringLiteral("1"));
    // Starts from the memberships the first save left in the model. The rows put Family before
    // Club, whereas the person's list is sorted by name.
    GroupsModel back = editorFor(model.personObj.arrayGroups());
    EXPECT_EQ(names(back.arrayFix), (QStringList{"Family=1", "Club=1"}));
    // Both groups are assigned now, so both ticks are in section 0.
    back.toggle(0, 0);
    back.toggle(0, 1);
    result = GroupMembershipSave(*services).save(back);
    EXPECT_EQ(result.changes, 2);
    EXPECT_TRUE(back.personObj.arrayGroups().isEmpty());
    EXPECT_EQ(cardLines(QStringLiteral("default"), QStringLiteral("g-family.vcf")), familyBefore);
    EXPECT_EQ(rows("select nrMembers from tableVdGroup where groupId='" + clubId + "'"), QStringList{"0"});
    // With distinct, a single empty result shows that both of anna's rows were cleared.
    EXPECT_EQ(rows("select distinct vdGroups from tableCache2 where personId='anna'"), QStringList{""});
}

TEST_F(MembershipSaveTest, AFailedOwnGroupWriteLeavesThatMembershipAsItWas)
{
    // The trigger makes an update of the cache table fail with the text "busy". Group cards are
    // files and are not affected.
    exec(QStringLiteral("create trigger refuse before update on tableCache2 begin select raise(abort, 'busy'); end"));
    GroupsModel model = editorFor({assigned("default", "g-friends", "Friends")});
    model.toggle(1, 0); // Family on
    model.toggle(2, 0); // Club on
    const GroupMembershipSave::Result result = GroupMembershipSave(*services).save(model);
    // Family went into its card and counts; Club failed and is reported in a message that ends
    // with the database's own text.
    EXPECT_EQ(result.changes, 1);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_EQ(result.messages.first(), QStringLiteral("Add to group \"Club\"\nFailed!\nbusy"));
    EXPECT_EQ(groupNamesOf(model.personObj), (QStringList{"Family", "Friends"}));
    EXPECT_EQ(rows("select nrMembers from tableVdGroup"), QStringList{"0"}) << "the count went back as well";
}

TEST_F(MembershipSaveTest, AVanishedGroupIsPassedOverWithANotice)
{
    GroupsModel model = editorFor({assigned("default", "g-friends", "Friends")});
    // The tick is set while Family still exists. Its card goes only afterwards, so the save meets
    // a row whose group is gone.
    model.toggle(1, 0); // Family on
    QFile::remove(root + QStringLiteral("/default/g-family.vcf"));
    store->rescan();
    const GroupMembershipSave::Result result = GroupMembershipSave(*services).save(model);
    EXPECT_EQ(result.changes, 0);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages.first().contains(QStringLiteral("Family")));
    // Family is not added to the person either, so the list shows what is really stored.
    EXPECT_EQ(groupNamesOf(model.personObj), QStringList{"Friends"});
}

TEST(GroupsModelHeights, FollowTheRowsAndStayOnScreen)
{
    EXPECT_EQ(GroupsModel::openingHeight(0, 37), 120);
    // Three rows of 37 plus 67 give 178; with no rows the height is the minimum of 120.
    EXPECT_EQ(GroupsModel::openingHeight(3, 37), 3 * 37 + 67);
    GroupsModel model;
    GroupsModel::Row row;
    // The heights depend on the number of rows, so empty rows will do.
    model.arrayFix = {row, row};
    model.custom1Array = {row};
    model.array2Custom = {row, row};
    // View mode counts the two assigned rows alone: 74 + 67 + 5 = 146.
    EXPECT_EQ(model.contentHeight(37, 2000), 2 * 37 + 67 + 5);
    model.editMode = true;
    // Editing counts all five rows and the extra sections: 185 + 67 + 39 + 59 + 5 = 355.
    EXPECT_EQ(model.contentHeight(37, 2000), 5 * 37 + 67 + 39 + 59 + 5);
    // The same 355 do not fit a screen of 300, and the height comes down to 160.
    EXPECT_EQ(model.contentHeight(37, 300), 160);
    model.arrayFix.clear();
    model.custom1Array.clear();
    model.array2Custom.clear();
    EXPECT_EQ(model.contentHeight(37, 2000), 120) << "never below 120";
}

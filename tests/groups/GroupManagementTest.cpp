// Creating, renaming and deleting groups from the groups list: the save
// decisions, the writes to the address books and the database, and what a
// failure leaves behind.

#include "GroupsStoreFixture.h"

#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainersAndGroups.h"
#include "groups/FilterModel.h"
#include "groups/GroupEditing.h"
#include "groups/GroupManagement.h"

#include <QHash>
#include <QTemporaryDir>

#include "core/SqlStatement.h"
#include "foundation/DataPaths.h"

#include <sqlite3.h>

// Googletest finds this overload by argument-dependent lookup, which searches the namespace of
// QString. It therefore stands in the global namespace and not in the unnamed one below, and
// failed comparisons print readable text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Action = GroupEditing::Action;

// Ties the model, the save decisions and the real writes together. The tests hold shared pointers
// to the model's own rows, so after a save they read the new id, name or mark from the pointer
// they already have.
class GroupManagementTest : public GroupsStoreTest
{
protected:
    // The groups list as it opens on the tree.
    FilterModel openGroupsList()
    {
        // Nothing is taken from this call directly; the containers are read from
        // arrayContainersAndGroups() below, so it has to come first.
        services->containers().containersWithGroups(QStringLiteral("1"));
        FilterModel model(2);
        FilterModel::Environment env;
        env.storeAvailable = true;
        env.containers = services->containers().arrayContainersAndGroups();
        model.buildRows(env);
        model.finishOpening();
        return model;
    }

    // The entry of a source by its stored name ("" for the new entry).
    static FilterSourceObj::Row entry(const FilterModel &model, const QString &containerId, const QString &name)
    {
        // The first match wins, and the no-group row is passed over, so an empty name can only
        // find a new entry. The name compared is the row's current one: after a rename the old
        // name yields nullptr, which the tests use to show that an entry is gone.
        for (const FilterSourceObj &source : model.arraySourceObjects) {
            if (source.containerId() != containerId)
                continue;
            for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                if (!row->without() && row->nameGroup() == name)
                    return row;
            }
        }
        return nullptr;
    }

    // The typed names are keyed by row address. A row missing from the hash answers with its own
    // name and so counts as unchanged; with an empty hash only the deletion marks have an effect.
    GroupEditing::SaveOutcome save(FilterModel &model, const QHash<const FilterGroupObj *, QString> &typed)
    {
        // This GroupEditing is a second one beside the test's own. Both work on the same model, so
        // the added entries and the deletion marks have to be found there and not in the editing
        // object.
        GroupManagement management(*services);
        return GroupEditing(model).save(
            [&typed](const FilterGroupObj &row) { return typed.value(&row, row.nameGroup()); }, &management);
    }
};

} // namespace

TEST(GroupEditingDecisions, SaveActionPerEntry)
{
    struct Case
    {
        const char *what;
        QString groupId;
        bool active;
        QString name;
        QString stored;
        qint64 members;
        Action action;
    };
    // An empty groupId stands for an entry not yet created. The mark outranks the name: an
    // inactive row is deleted although its name is unchanged and it has 3 members. Without the
    // mark, an emptied name deletes only at 0 members; with 2 the stored name comes back.
    const QList<Case> cases = {
        {"unchanged", "g1", true, "Friends", "Friends", 3, Action::None},
        {"renamed", "g1", true, "Mates", "Friends", 3, Action::Rename},
        {"marked for deletion", "g1", false, "Friends", "Friends", 3, Action::Delete},
        {"emptied, no members", "g1", true, "", "Friends", 0, Action::Delete},
        {"emptied, with members", "g1", true, "", "Friends", 2, Action::ShowStoredName},
        {"new with a name", "", true, "Choir", "", 0, Action::Create},
        {"new left empty", "", true, "", "", 0, Action::RemoveEntry},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GroupEditing::saveAction(c.groupId, c.active, c.name, c.stored, c.members), c.action) << c.what;
    // Only blanks and tabs around the name count as nothing.
    EXPECT_EQ(GroupEditing::trimmedName(QStringLiteral(" \tFriends \t")), QStringLiteral("Friends"));
    // Only the trailing blank goes; the line feed in front and the blank inside stay.
    // QString::trimmed() would take the line feed as well.
    EXPECT_EQ(GroupEditing::trimmedName(QStringLiteral("\nA B ")), QStringLiteral("\nA B"));
}

// A plain TEST without the fixture, so it sets up its own data folder and tables. One call has to
// clean a table of differently shaped lists.
TEST(GroupRemoval, TakesOutTheWholeIdentifierOnly)
{
    // The folder outlives the database made in it, and goes with the test.
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Has to precede the construction of the database, so that its file is made in the temporary
    // folder.
    DataPaths::setDataFolderOverride(dir.path());
    Database db;
    db.createTables();
    struct Case
    {
        const char *what;
        QString before;
        QString after;
    };
    const QString id = QStringLiteral("vd991460");
    // Identifiers are joined by "£§_", and one separator has to go with the identifier wherever it
    // stands. Replacing plain text would spoil the neighbour case: "vd9914601" contains "vd991460"
    // and would shrink to "1".
    const QList<Case> cases = {
        {"sole entry", "vd991460", ""},
        {"first", "vd991460£§_vd991461", "vd991461"},
        {"middle", "vd991462£§_vd991460£§_vd991461", "vd991462£§_vd991461"},
        {"last", "vd991461£§_vd991460", "vd991461"},
        {"a neighbour sharing the prefix", "vd9914601£§_vd991461", "vd9914601£§_vd991461"},
        {"twice", "vd991460£§_vd9914601£§_vd991460", "vd9914601"},
        {"none", "", ""},
    };
    // Each case becomes one row, p0 to p6, and the same index finds its expected value after the
    // removal.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SqlStatement insert(db.database(),
                            QStringLiteral("insert into tableCache2 (personId,containerId,vdGroups) values (?,'c',?)"));
        insert.bindAll({QStringLiteral("p%1").arg(i), cases.at(i).before});
        ASSERT_EQ(insert.step(), SQLITE_DONE);
    }
    ASSERT_TRUE(GroupManagement::removeVdGroupFromContacts(db.database(), id));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SqlStatement select(db.database(), QStringLiteral("select vdGroups from tableCache2 where personId=?"));
        select.bind(1, QStringLiteral("p%1").arg(i));
        ASSERT_EQ(select.step(), SQLITE_ROW);
        EXPECT_EQ(select.text(0), cases.at(i).after) << cases.at(i).what;
    }
    // The override is set through a static function and would outlast this test, so it is put back
    // here.
    DataPaths::setDataFolderOverride(QString());
}

TEST_F(GroupManagementTest, CreateRenameAndDeleteAGroupOfALocalAddressBook)
{
    FilterModel model = openGroupsList();
    GroupEditing editing(model);
    editing.beginEditing();
    // Read before the first write, as the mark that the value after the save has to exceed.
    const double before = services->storeAccess().dismissRefreshOnce();

    // Create: the new entry of the local source gets a name.
    FilterSourceObj::Row added = entry(model, QStringLiteral("default"), QString());
    ASSERT_TRUE(added);
    GroupEditing::SaveOutcome outcome = save(model, {{added.get(), QStringLiteral("  Choir ")}});
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QLatin1Char('\n')).toStdString();
    // The names are read from the card files under the root folder and not from the model, so this
    // proves the write itself.
    EXPECT_EQ(groupNames(QStringLiteral("default")), (QStringList{"Choir", "Friends"}));
    // The id is filled into the same row object. That makes the next save a rename: with an empty
    // id the row would count as new again.
    EXPECT_FALSE(added->groupId().isEmpty());
    EXPECT_EQ(added->nameGroup(), QStringLiteral("Choir")) << "created with the trimmed name";
    EXPECT_GT(services->storeAccess().dismissRefreshOnce(), before) << "an own write starts no refresh";
    EXPECT_FALSE(model.isEditing);

    // Rename.
    editing.beginEditing();
    // Saving ended the editing, so each further round begins it anew.
    outcome = save(model, {{added.get(), QStringLiteral("Chorus")}});
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_EQ(groupNames(QStringLiteral("default")), (QStringList{"Chorus", "Friends"}));
    EXPECT_EQ(outcome.renamed, QList<FilterSourceObj::Row>{added});
    EXPECT_FALSE(outcome.reloadList) << "no members: the list need not load again";

    // Delete by emptying the name of a group without members.
    editing.beginEditing();
    // The row has an id, an empty name and no members, which is the case that deletes without a
    // mark.
    outcome = save(model, {{added.get(), QString()}});
    EXPECT_EQ(groupNames(QStringLiteral("default")), QStringList{"Friends"});
    EXPECT_FALSE(entry(model, QStringLiteral("default"), QStringLiteral("Chorus")));
}

TEST_F(GroupManagementTest, AGroupWithMembersKeepsItsNameWhenEmptiedAndGoesOnlyWhenMarked)
{
    FilterModel model = openGroupsList();
    GroupEditing editing(model);
    editing.beginEditing();
    FilterSourceObj::Row friends = entry(model, QStringLiteral("default"), QStringLiteral("Friends"));
    // The single blank is trimmed to nothing, and Friends has anna as a member, so the save
    // returns the row for its stored name to be shown and leaves the card file alone.
    GroupEditing::SaveOutcome outcome = save(model, {{friends.get(), QStringLiteral(" ")}});
    EXPECT_EQ(outcome.showStoredName, QList<FilterSourceObj::Row>{friends});
    EXPECT_EQ(groupNames(QStringLiteral("default")), QStringList{"Friends"});

    editing.beginEditing();
    // Section 1 is the local source (after Archive); its first row is Friends.
    ASSERT_EQ(editing.commitDelete(1, 0), GroupEditing::DeleteStep::Ask);
    // Confirming only marks the row as inactive; the card file stays until the save.
    editing.confirmDelete(friends);
    EXPECT_FALSE(friends->active());
    // No name is typed, so the mark alone removes the group. Friends had a member, hence the list
    // has to load again, unlike after the rename of an empty group.
    outcome = save(model, {});
    EXPECT_TRUE(outcome.reloadList);
    EXPECT_TRUE(groupNames(QStringLiteral("default")).isEmpty());
}

TEST_F(GroupManagementTest, AReadOnlyAddressBookRefusesWithAMessageAndNothingChanges)
{
    FilterModel model = openGroupsList();
    // The address book was writable when the program classified it.
    ASSERT_TRUE(entry(model, QStringLiteral("archive"), QStringLiteral("Old")));
    // Comes after the list was opened, so the source still offers a new entry and the refusal is
    // met only while saving.
    setReadOnly(QStringLiteral("archive"), true);
    GroupEditing editing(model);
    editing.beginEditing();
    FilterSourceObj::Row old = entry(model, QStringLiteral("archive"), QStringLiteral("Old"));
    FilterSourceObj::Row added = entry(model, QStringLiteral("archive"), QString());
    const GroupEditing::SaveOutcome outcome =
        save(model, {{old.get(), QStringLiteral("Older")}, {added.get(), QStringLiteral("New")}});
    // Saving runs from the last entry to the first, so the new entry fails before the rename of
    // Old, and the messages stand in that order.
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_TRUE(outcome.failures.at(0).startsWith(QStringLiteral("Add group (New) failed\naddress book: Archive\n")))
        << outcome.failures.at(0).toStdString();
    EXPECT_TRUE(outcome.failures.at(1).startsWith(QStringLiteral("Rename group (Older) failed\naddress book: Archive")));
    EXPECT_EQ(outcome.showStoredName, QList<FilterSourceObj::Row>{old}) << "the old name shows again";
    EXPECT_EQ(old->nameGroup(), QStringLiteral("Old"));
    EXPECT_FALSE(entry(model, QStringLiteral("archive"), QString())) << "the failed new entry is dropped";
    EXPECT_EQ(groupNames(QStringLiteral("archive")), QStringList{"Old"});

    // With two failures the text carries the first message in full and the count of the others, 2
    // - 1 = 1.
    const QString text = GroupManagement::failureText(outcome.failures);
    EXPECT_TRUE(text.startsWith(outcome.failures.first()));
    EXPECT_TRUE(text.contains(QLatin1Char('1'))) << "and how many more failed";
}

TEST_F(GroupManagementTest, OwnGroupsAreNumberedFromVd991460AndDeletedFromEveryCachedContact)
{
    FilterModel model = openGroupsList();
    GroupEditing editing(model);
    editing.beginEditing();
    FilterSourceObj::Row first = entry(model, ContainerObj::vdContainerId, QString());
    ASSERT_TRUE(first);
    // The index counts arraySourceObjects, where the own groups come last. The entry is added
    // behind the first one, which decides the numbering below.
    FilterSourceObj::Row second = editing.addNewEntryToCustomSection(model.arraySourceObjects.size() - 1);
    GroupEditing::SaveOutcome outcome =
        save(model, {{first.get(), QStringLiteral("Club")}, {second.get(), QStringLiteral("Choir")}});
    EXPECT_TRUE(outcome.rereadVdGroups);
    // Entries are saved from the last: Choir first.
    EXPECT_EQ(second->groupId(), QStringLiteral("vd991460"));
    EXPECT_EQ(first->groupId(), QStringLiteral("vd991461"));
    EXPECT_EQ(rows("select groupId, txName, cdState, nrMembers from tableVdGroup order by groupId"),
              (QStringList{"vd991460|Choir|1|0", "vd991461|Club|1|0"}));

    insertCacheRow(QStringLiteral("anna"), QStringLiteral("default"), QStringLiteral("vd991460"));
    // Ben's list holds a longer identifier with the same beginning, the one to delete, and a group
    // that stays. Only the middle one may go.
    insertCacheRow(QStringLiteral("ben"), QStringLiteral("default"), QStringLiteral("vd9914601£§_vd991460£§_vd991461"));
    editing.beginEditing();
    editing.confirmDelete(second);
    outcome = save(model, {});
    EXPECT_TRUE(outcome.failures.isEmpty());
    // Deleting an own group keeps its row and turns cdState from 1 to 9.
    EXPECT_EQ(rows("select groupId, cdState from tableVdGroup order by groupId"),
              (QStringList{"vd991460|9", "vd991461|1"}));
    EXPECT_EQ(rows("select personId, vdGroups from tableCache2 order by personId"),
              (QStringList{"anna|", "ben|vd9914601£§_vd991461"}));
    // Deleted rows keep their number: the next group does not reuse it.
    EXPECT_EQ(GroupManagement(*services).createVdGroup(QStringLiteral("Band")).groupId, QStringLiteral("vd991462"));
}

TEST_F(GroupManagementTest, AFailedOwnRenameOrDeleteKeepsTheGroupAsItWas)
{
    GroupManagement management(*services);
    const QString id = management.createVdGroup(QStringLiteral("Club")).groupId;
    // This row is needed for the second half: SQLite fires the trigger once for each updated row,
    // so an update that met no row would not fail.
    insertCacheRow(QStringLiteral("anna"), QStringLiteral("default"), id);
    // Made after the group exists. From here on every update of tableVdGroup aborts with the text
    // "refused", which has to reach the result's message.
    exec(QStringLiteral("create trigger refuse before update on tableVdGroup begin select raise(abort, 'refused'); end"));

    GroupManagement::Result rename = management.renameVdGroup(id, QStringLiteral("Band"));
    EXPECT_FALSE(rename.ok());
    EXPECT_TRUE(rename.message.contains(QStringLiteral("refused")));
    GroupManagement::Result removal = management.deleteVdGroup(id, QStringLiteral("Club"));
    EXPECT_EQ(removal.message, QStringLiteral("Delete Vendaro group (Club) failed!\nMessage: refused"));
    EXPECT_EQ(rows("select txName, cdState from tableVdGroup"), QStringList{"Club|1"});
    EXPECT_EQ(rows("select vdGroups from tableCache2"), QStringList{id}) << "nothing taken out of the cache";

    // The cache update failing undoes the deletion mark as well.
    exec(QStringLiteral("drop trigger refuse"));
    // With the first trigger dropped the deletion mark can be written, and the failure moves to
    // the step that cleans the cache. cdState must still read 1 afterwards, so both writes have to
    // stand or fall together.
    exec(QStringLiteral("create trigger refuse before update on tableCache2 begin select raise(abort, 'no'); end"));
    removal = management.deleteVdGroup(id, QStringLiteral("Club"));
    EXPECT_FALSE(removal.ok());
    EXPECT_EQ(rows("select cdState from tableVdGroup"), QStringList{"1"});
}

TEST_F(GroupManagementTest, CancelPutsEveryEntryBack)
{
    FilterModel model = openGroupsList();
    GroupEditing editing(model);
    // Counted before editing begins, because beginEditing() adds one entry and
    // addNewEntryToCustomSection() another: 2 rows grow to 4 and must be 2 again after the cancel.
    const qsizetype before = model.arraySourceObjects.at(1).arrayGroups().size();
    editing.beginEditing();
    FilterSourceObj::Row friends = entry(model, QStringLiteral("default"), QStringLiteral("Friends"));
    editing.confirmDelete(friends);
    editing.addNewEntryToCustomSection(1);
    const QList<FilterSourceObj::Row> restored = editing.cancelEditing();
    EXPECT_TRUE(friends->active());
    EXPECT_TRUE(restored.contains(friends));
    EXPECT_EQ(model.arraySourceObjects.at(1).arrayGroups().size(), before);
    EXPECT_FALSE(model.isEditing);
    EXPECT_EQ(groupNames(QStringLiteral("default")), QStringList{"Friends"});
}

TEST_F(GroupManagementTest, EditingOffersOnlySourcesThatTakeGroupsAndMovesTheFocusWithinThem)
{
    FilterModel model = openGroupsList();
    // Archive and Contacts (local, by name), Exchange, the own groups.
    ASSERT_EQ(model.arraySourceObjects.at(1).containerId(), QStringLiteral("default"));
    GroupEditing editing(model);
    const QList<FilterSourceObj::Row> added = editing.beginEditing();
    EXPECT_EQ(added.size(), 3) << "not Exchange";
    EXPECT_EQ(model.numberOfSections(), 3);
    const FilterSourceObj &local = model.arraySourceObjects.at(1);
    // These indexes count arrayGroups() with the no-group row: 0 no group, 1 Friends, 2 the new
    // entry. commitDelete() and newEntryToShow() count without it, so there Friends is row 0 and
    // the new entry row 1.
    EXPECT_EQ(GroupEditing::nextRow(local, 0), 1) << "past the no-group row: Friends";
    EXPECT_EQ(GroupEditing::nextRow(local, 1), 2) << "the new entry";
    EXPECT_EQ(GroupEditing::nextRow(local, 2), -1);
    EXPECT_TRUE(editing.isLastEditableEntry(added.at(1).get()));
    // Counts all sources, Exchange at 2 included, whereas the section numbers given to
    // commitDelete() leave Exchange out and the own groups are section 2.
    EXPECT_EQ(editing.nextSectionAfter(1), 3) << "the own groups, past Exchange";
    // The new entry of the last source with more than one entry: Contacts.
    EXPECT_EQ(editing.newEntryToShow(), IndexPath::indexPathForRow(1, 1));
    // A new entry is removed at once by its delete control.
    EXPECT_EQ(editing.commitDelete(2, 0), GroupEditing::DeleteStep::Done);
    EXPECT_TRUE(model.arraySourceObjects.last().arrayGroups().isEmpty());
}

// Group editing in the groups list and the membership editor, as the user
// reaches them, on a real address-book tree and database.

#include "DialogFixture.h"
#include "WaitFor.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainersAndGroups.h"
#include "foundation/Defaults.h"
#include "groups/FilterToolBarController.h"
#include "groups/FilterViewControllerImpl.h"
#include "groups/FilterWindowControllerImpl.h"
#include "groups/GroupManagement.h"
#include "groups/GroupsToolBarController.h"
#include "groups/GroupsViewControllerImpl.h"
#include "groups/GroupsWindowControllerImpl.h"
#include "kit/KitTextField.h"
#include "controls/ListView.h"
#include "controls/SectionFooterLabel.h"
#include "person/ContactSheetController.h"
#include "controls/SCTextField.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class GroupEditorsTest : public DialogTest
{
protected:
    void openGroups()
    {
        filter->setParmFilter(2);
        filter->window();
        filter->callForGroups();
        filter->showWindow();
    }

    // The entry of a source by stored name ("" for the new entry).
    FilterSourceObj::Row entry(const QString &containerId, const QString &name) const
    {
        // The search goes by the stored name; what is typed in the field plays no part. No-group
        // rows are passed over, as they are not groups and could otherwise be taken for the new
        // entry. The result is null when nothing matches.
        for (const FilterSourceObj &source : dialog()->model().arraySourceObjects) {
            if (source.containerId() != containerId)
                continue;
            for (const FilterSourceObj::Row &row : source.arrayGroups()) {
                if (!row->without() && row->nameGroup() == name)
                    return row;
            }
        }
        return nullptr;
    }

    static AssignedObj assigned(const QString &container, const QString &id, const QString &name)
    {
        AssignedObj a;
        a.setContainerId(container);
        a.setGroupId(id);
        a.setGroupName(name);
        return a;
    }

    // The place of a group's row in the membership editor.
    static IndexPath rowNamed(GroupsViewControllerImpl &editor, const QString &name)
    {
        // The place is looked up anew in the model, since the section of a group depends on the
        // person's memberships. The first row of that name wins; without one the path is null,
        // which callers check before they use it.
        GroupsModel &model = editor.model();
        for (qint64 s = 0; s < model.numberOfSections(); ++s)
            for (qint64 r = 0; r < model.numberOfRowsInSection(s); ++r)
                if (const GroupsModel::Row *row = model.rowAt(s, r); row && row->group.groupName() == name)
                    return IndexPath::indexPathForRow(r, s);
        return IndexPath();
    }

    // What the event loop does after a handler returned: the posted work
    // first (views freed later, among others), then the deferred deletes.
    static void settle()
    {
        // Qt holds DeferredDelete events back from a plain sendPostedEvents when no event loop is
        // running, so the second call asks for them by type. The order matters: posted work may
        // itself call deleteLater, and that delete is then still carried out in the same settle().
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    bool annaIsColleague() const
    {
        // Reads the card from disk and not the model, so it tells what a save has really written.
        // A card that cannot be opened counts as false.
        QFile card(root + QStringLiteral("/default/g-colleagues.vcf"));
        return card.open(QIODevice::ReadOnly) && card.readAll().contains("urn:uuid:anna");
    }

    PersonObj anna() const
    {
        PersonObj person;
        person.setPersonId(QStringLiteral("anna"));
        person.setContainerId(QStringLiteral("default"));
        person.setArrayContainer({QStringLiteral("default")});
        person.setArrayGroups({assigned("default", "g-friends", "Friends")});
        return person;
    }
};

} // namespace

TEST_F(GroupEditorsTest, EditTypeAndSaveCreatesTheGroupCardWithoutARefresh)
{
    startToolBox();
    openGroups();
    filter->filterToolBarController()->buttonRight()->click();
    ASSERT_TRUE(dialog()->isEditing());
    FilterSourceObj::Row added = entry(QStringLiteral("default"), QString());
    ASSERT_TRUE(added && added->textField());
    // The keyboard focus as a click gives it: the rows are rebuilt for the
    // next empty entry while the field has the focus, and typing goes on in
    // the same field.
    filter->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(filter->window()));
    added->textField()->becomeFirstResponder();
    // Keys go to the widget that has the focus, which may be an inner part of the field. The
    // pointer is kept across the rebuild of the rows: if the field were replaced meanwhile, the
    // typed name would not arrive in full.
    QWidget *typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    EXPECT_TRUE(added->textField()->isFirstResponder());
    QTest::keyClicks(typing, QStringLiteral("Friends2"));
    EXPECT_EQ(added->textField()->text(), QStringLiteral("Friends2"));
    // An entry counts as empty when it has neither a stored name nor typed text. The one with
    // "Friends2" drops out by its text, which leaves the new entry; a higher count would mean that
    // typing on had added more.
    int empty = 0;
    for (const FilterSourceObj::Row &row : dialog()->model().arraySourceObjects.first().arrayGroups())
        empty += !row->without() && row->nameGroup().isEmpty() && row->textField()->text().isEmpty();
    EXPECT_EQ(empty, 1) << "one new empty entry follows the one typed in";
    const double before = box->contactServices().storeAccess().dismissRefreshOnce();
    filter->filterToolBarController()->buttonRight()->click();
    EXPECT_FALSE(dialog()->isEditing());
    EXPECT_EQ(groupNames(QStringLiteral("default")), (QStringList{"Colleagues", "Friends", "Friends2"}));
    EXPECT_GT(box->contactServices().storeAccess().dismissRefreshOnce(), before);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(area.calls.contains(QStringLiteral("callArrangeDetail"))) << "no members: no reload";
    EXPECT_TRUE(entry(QStringLiteral("default"), QStringLiteral("Friends2"))->selected()) << "a new group is shown";
    // The model of the list knows the new group.
    bool listed = false;
    // The rows of the dialog are not the whole result: the container list of the services has to
    // hold the group as well. Colleagues and Friends plus the new one make three.
    for (const ContainerObj &c : box->contactServices().containers().arrayContainersAndGroups())
        listed = listed || (c.containerId() == QLatin1String("default") && c.arrayGroups().size() == 3);
    EXPECT_TRUE(listed);
}

TEST_F(GroupEditorsTest, AddGroupStartsEditingButNotDuringAMailingReview)
{
    startToolBox();
    box->setAddGroupMode(true);
    openGroups();
    EXPECT_TRUE(dialog()->isEditing());
    // The request is used up by the opening, so a later opening does not start in edit mode by
    // itself. In the mailing case below it is cleared as well, even though editing is refused with
    // an alert.
    EXPECT_FALSE(box->addGroupMode());
    filter->close();

    box->setMailingMode(true);
    box->setAddGroupMode(true);
    openGroups();
    EXPECT_FALSE(dialog()->isEditing());
    EXPECT_FALSE(box->addGroupMode());
    EXPECT_FALSE(alerts.isEmpty());
    box->setMailingMode(false);
}

TEST_F(GroupEditorsTest, MembershipEditorSavesATickAndLivesUntilItsSaveReturned)
{
    startToolBox();
    GroupsWindowController *shared = GroupsWindowController::shared(box.get());
    ASSERT_TRUE(shared);
    EXPECT_EQ(GroupsWindowController::shared(box.get()), shared) << "one for the run";
    auto *groups = static_cast<GroupsWindowControllerImpl *>(shared);
    groups->setPersonObj(anna());
    groups->window();
    groups->callGroups();
    groups->showWindow();
    // A QPointer turns null by itself when the editor is deleted, which makes its lifetime
    // testable: still set right after Save, null once the deferred deletes have run.
    QPointer<GroupsViewControllerImpl> editor = groups->groupsViewController();
    ASSERT_TRUE(editor);
    EXPECT_EQ(box->groupsViewController(), editor.data());
    EXPECT_EQ(editor->model().counterSections, 1) << "view mode: the person's groups";
    ASSERT_TRUE(groups->groupsToolBarController()->buttonRight());
    groups->groupsToolBarController()->buttonRight()->click();
    EXPECT_TRUE(editor->editMode());
    EXPECT_EQ(groups->touchBarItemIdentifiers(), (QStringList{"groupsTbCancel", "groupsTbEdit"}));
    // Section 1: the other groups of Anna's address book (Colleagues).
    editor->tableView()->layoutIfNeeded();
    editor->tableView()->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(0, 1));
    groups->groupsToolBarController()->buttonRight()->click();

    EXPECT_FALSE(groups->window()->isVisible()) << "Save closed the window";
    EXPECT_TRUE(editor) << "released only after its save returned";
    // The box drops its pointer at once, while the object lives on until the deferred delete. An
    // editor deleted inside its own save would return into freed memory.
    EXPECT_EQ(box->groupsViewController(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    EXPECT_TRUE(area.calls.contains(QStringLiteral("updateGroupOfPerson")));
    // The membership is read back from the container list by group identifier. If the group is not
    // found the list stays empty and the check fails.
    QStringList members;
    for (const ContainerObj &c : box->contactServices().containers().arrayContainersAndGroups()) {
        for (const GroupObj &g : c.arrayGroups()) {
            if (g.groupId() == QLatin1String("g-colleagues"))
                members = g.arrayMembers();
        }
    }
    EXPECT_TRUE(members.contains(QStringLiteral("anna")));
}

TEST_F(GroupEditorsTest, MembershipEditorWithoutAChangeAnswersCanceled)
{
    startToolBox();
    auto *groups = static_cast<GroupsWindowControllerImpl *>(GroupsWindowController::shared(box.get()));
    groups->setPersonObj(anna());
    groups->window();
    groups->callGroups();
    groups->showWindow();
    // Edit and save are called directly, with no tick in between. The window closes as after a
    // real save, but updateGroupOfPerson is not called on the area, since no membership changed.
    groups->edit();
    groups->save();
    EXPECT_FALSE(groups->window()->isVisible());
    EXPECT_FALSE(area.calls.contains(QStringLiteral("updateGroupOfPerson")));
    // A new opening for the next person builds a new editor.
    groups->callGroups();
    groups->showWindow();
    EXPECT_TRUE(groups->window()->isVisible());
    groups->cancel();
    EXPECT_FALSE(groups->window()->isVisible());
}

TEST_F(GroupEditorsTest, ReturnOnANewNameLeavesOneEmptyEntryAndGoesToIt)
{
    startToolBox();
    openGroups();
    filter->filterToolBarController()->buttonRight()->click();
    ASSERT_TRUE(dialog()->isEditing());
    filter->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(filter->window()));
    // The entries of the default book with neither a stored nor a typed name.
    const auto empties = [this] {
        // The list is gathered afresh on each call, because typing rebuilds the rows and an older
        // list could hold former entries. The text field is tested for null before its text is
        // read.
        QList<FilterSourceObj::Row> out;
        for (const FilterSourceObj &source : dialog()->model().arraySourceObjects) {
            if (source.containerId() != QLatin1String("default"))
                continue;
            for (const FilterSourceObj::Row &row : source.arrayGroups())
                if (!row->without() && row->nameGroup().isEmpty() && row->textField()
                    && row->textField()->text().isEmpty())
                    out.append(row);
        }
        return out;
    };
    for (const QString &name : {QStringLiteral("Team"), QStringLiteral("Team2")}) {
        ASSERT_FALSE(empties().isEmpty());
        FilterSourceObj::Row added = empties().first();
        ASSERT_TRUE(added && added->textField());
        // In the first round the entry may still have to be given the focus. In the second it
        // should have it already, left there by Return.
        if (!added->textField()->isFirstResponder())
            added->textField()->becomeFirstResponder();
        ASSERT_TRUE(vendaro::test::waitFor([&] { return added->textField()->isFirstResponder(); }));
        QWidget *typing = QApplication::focusWidget();
        ASSERT_TRUE(typing);
        QTest::keyClicks(typing, name);
        QTest::keyClick(typing, Qt::Key_Return);
        // The focus may move only after events have run, so this polls instead of checking at
        // once. Its result is not used: the checks that follow repeat both conditions and name the
        // group after which they failed.
        vendaro::test::waitFor([&] {
            const QList<FilterSourceObj::Row> rows = empties();
            return rows.size() == 1 && rows.first()->textField()->isFirstResponder();
        });
        const QList<FilterSourceObj::Row> left = empties();
        ASSERT_EQ(left.size(), 1) << "after " << name.toStdString();
        // The keyboard waits in the one empty entry for the next name.
        EXPECT_TRUE(left.first()->textField()->isFirstResponder()) << "after " << name.toStdString();
    }
    filter->filterToolBarController()->buttonRight()->click();
    // The empty entry that was still open when saving makes no group: two names typed, two groups
    // added.
    EXPECT_EQ(groupNames(QStringLiteral("default")), (QStringList{"Colleagues", "Friends", "Team", "Team2"}));
}

TEST_F(GroupEditorsTest, MembershipEditorOpenedFromTheSheetSurvivesSaveCancelAndTheCloseBox)
{
    startToolBox();
    ContactSheetController sheet;
    sheet.setToolBox(box.get());
    sheet.setPersonObj(anna());
    // The box is given a sheet that lives on this function's stack, so the pointer is set back to
    // null at the end, before the sheet is destroyed.
    box->setAbPersonViewController(&sheet);
    auto *label = sheet.view()->findChild<SCTextField *>();
    ASSERT_TRUE(label);
    // findChild returns the first field of that type, so this check of the text also makes sure
    // that it is the groups label.
    ASSERT_EQ(label->stringValue(), QStringLiteral("Friends"));

    enum class End { Save, Cancel, CloseBox };
    // Five saves (each toggles Colleagues) and five cancels, the close box
    // in between.
    const End ends[] = {End::Save, End::Cancel, End::CloseBox, End::Save, End::Cancel, End::Save,
                        End::CloseBox, End::Cancel, End::Save, End::Cancel, End::Save, End::Cancel};
    // Mirrors what the card should say. Only a save flips it: true after the first, still true
    // after the cancel and the close box, false after the second, and true again after the fifth.
    bool colleague = false;
    for (const End end : ends) {
        SCOPED_TRACE(int(end));
        sheet.buttonGroups()->click();
        auto *groups = static_cast<GroupsWindowControllerImpl *>(box->groupsWindowController());
        ASSERT_TRUE(groups);
        QPointer<GroupsViewControllerImpl> editor = groups->groupsViewController();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(groups->window()->isVisible());
        groups->groupsToolBarController()->buttonRight()->click();
        ASSERT_TRUE(editor->editMode());
        switch (end) {
        case End::Save: {
            // Looked up by name because the row changes its section: once a save has made Anna a
            // member, Colleagues is among her own groups.
            const IndexPath row = rowNamed(*editor, QStringLiteral("Colleagues"));
            ASSERT_FALSE(row.isNull());
            editor->tableView()->layoutIfNeeded();
            editor->tableView()->userSelectedRowAtIndexPath(row);
            groups->groupsToolBarController()->buttonRight()->click();
            colleague = !colleague;
            break;
        }
        case End::Cancel:
            groups->groupsToolBarController()->buttonCancel()->click();
            break;
        case End::CloseBox:
            // Closing the window this way has to release the editor just as cancel does; one left
            // over would show in the null check below.
            groups->window()->close();
            break;
        }
        EXPECT_FALSE(groups->window()->isVisible());
        settle();
        EXPECT_FALSE(editor) << "released once the loop ran";
        EXPECT_EQ(annaIsColleague(), colleague);
        // The sheet shows, and opens the next editor with, the new groups.
        EXPECT_EQ(label->stringValue().contains(QStringLiteral("Colleagues")), colleague) << label->stringValue().toStdString();
        EXPECT_TRUE(label->stringValue().contains(QStringLiteral("Friends")));
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    box->setAbPersonViewController(nullptr);
}

// The note below the Vendaro groups takes three lines in the editor's narrow
// table: it gets them, and the window grows so that the whole note is seen.
TEST_F(GroupEditorsTest, MembershipEditorShowsTheWholeNoteBelowTheVendaroGroups)
{
    startToolBox();
    // An own group is made before the editor opens, so that there is a section for the note to
    // stand under. The check for the Newsletter row below guards this precondition.
    ASSERT_TRUE(GroupManagement(box->contactServices()).createVdGroup(QStringLiteral("Newsletter")).ok());
    box->contactServices().containers().containersWithGroups(QStringLiteral("1"));
    auto *groups = static_cast<GroupsWindowControllerImpl *>(GroupsWindowController::shared(box.get()));
    ASSERT_TRUE(groups);
    groups->setPersonObj(anna());
    groups->window();
    groups->callGroups();
    groups->showWindow();
    GroupsViewControllerImpl *editor = groups->groupsViewController();
    ASSERT_TRUE(editor);
    groups->groupsToolBarController()->buttonRight()->click();
    ASSERT_TRUE(editor->editMode());
    ASSERT_FALSE(rowNamed(*editor, QStringLiteral("Newsletter")).isNull());
    editor->tableView()->layoutIfNeeded();
    QApplication::processEvents();

    auto *note = editor->tableView()->findChild<SectionFooterLabel *>();
    ASSERT_TRUE(note);
    // Asks for the height that the text needs when wrapped at the note's present width. A note cut
    // to fewer lines would be lower than this.
    const QSizeF needed = note->sizeThatFits(QSizeF(note->width(), 0));
    EXPECT_GE(note->height(), needed.height()) << note->text().toStdString();
    // Its foot lies inside the window without scrolling.
    const QWidget *window = groups->window();
    // The lowest pixel line of the note is converted to window coordinates. Lines count from 0,
    // hence height - 1 on both sides: a note 48 high that starts at 300 ends at 347, which just
    // fits a window 348 high.
    const QPoint foot = note->mapTo(window, QPoint(0, note->height() - 1));
    EXPECT_LE(foot.y(), window->height() - 1) << "window " << window->height();
    groups->window()->close();
    settle();
}

// The selection-list dialog on a real address-book tree, database and
// settings: what each mode stores and reports, and how the window opens.

#include "DialogFixture.h"

#include "contacts/ContactServices.h"
#include "contacts/LabelsAllObj.h"
#include "core/StoredFormats.h"
#include "foundation/Defaults.h"
#include "groups/FilterToolBarController.h"
#include "groups/FilterViewControllerImpl.h"
#include "groups/FilterWindowControllerImpl.h"
#include "controls/ListView.h"
#include "ui/GeometryText.h"
#include "ui/Toolbar.h"
#include "ui/UiCoordinates.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

namespace {

// Drives the dialog through the calls its openers use, then checks the shown rows, the settings or
// the mailing table, and the words reported to the contact list or the receiver. In shownRows()
// "|" parts the sources, "," the rows, and "*" marks a tick.
class SelectionDialogTest : public DialogTest
{
protected:
    // Opens mode 2, the group filter of the contact list. The mode is set before the window is
    // made and the rows are loaded before it is shown.
    void openGroups()
    {
        filter->setParmFilter(2);
        filter->window();
        filter->callForGroups();
        filter->showWindow();
    }
    // A stored mailing, as the mailing window leaves it.
    void insertMailing(qint64 runNr, const QString &txgroup, const QString &txlabel)
    {
        // Type 2 matches the second argument the tests pass when they open a mailing. Both texts
        // go in with one arg() call, so a place marker inside the first is not filled with the
        // second.
        exec(QStringLiteral("insert into tableMailing (nrrun, nrtype, txname, txgroup, txlabel) values (%1, 2, "
                            "'Newsletter', '%2', '%3')")
                 .arg(runNr)
                 .arg(txgroup, txlabel));
    }
};

} // namespace

TEST_F(SelectionDialogTest, UntickingAGroupHidesItAndTheListFiltersAgain)
{
    startToolBox();
    openGroups();
    ASSERT_TRUE(dialog());
    // Sources by type then name: Contacts (local), Exchange, Work; then the
    // own groups (none yet).
    EXPECT_EQ(shownRows(), QStringLiteral("Without group*,Colleagues*,Friends*|Exchange / Exchange Server*|Without group*,Team*"));
    EXPECT_EQ(Defaults::string(QStringLiteral("areaHiddenGroups")), QString()) << "opening stores the rows as loaded";
    EXPECT_TRUE(area.calls.isEmpty()) << "opening reports nothing";
    EXPECT_EQ(box->filterViewController(), dialog());

    // The arguments are source and row: the third row of Contacts is Friends. Unticking stores its
    // id among the hidden ones and asks the list to filter once.
    click(0, 2);
    EXPECT_EQ(Defaults::string(QStringLiteral("areaHiddenGroups")), QStringLiteral("g-friends"));
    EXPECT_EQ(area.calls, QStringList{QStringLiteral("applyFilter")});
    click(1, 0);
    // "£§-" is the separator between ids. A row that stands for contacts without a group has the
    // id "none" followed by its source, here "noneexch".
    EXPECT_EQ(Defaults::string(QStringLiteral("areaHiddenGroups")), QStringLiteral("g-friends£§-noneexch"));
    EXPECT_EQ(shownRows(), QStringLiteral("Without group*,Colleagues*,Friends|Exchange / Exchange Server|Without group*,Team*"));
}

TEST_F(SelectionDialogTest, CombiningFollowsTheSwitchAndTheTicks)
{
    // Hides everything but Colleagues and Friends, so the dialog opens with two ticked groups of
    // one source, which is what combining needs.
    Defaults::setString(QStringLiteral("areaHiddenGroups"),
                        QStringLiteral("nonedefault£§-noneexch£§-nonework£§-g-team"));
    startToolBox();
    openGroups();
    SCButtonCheck *combine = dialog()->buttonCombine();
    ASSERT_TRUE(combine);
    EXPECT_TRUE(combine->isEnabled()) << "Colleagues and Friends of one source";
    // One click stores the switch and the ids of the ticked groups, and reports a single new
    // filtering.
    combine->click();
    EXPECT_EQ(Defaults::integer(QStringLiteral("areaCombinedGroupsOn")), 1);
    EXPECT_EQ(Defaults::string(QStringLiteral("areaCombinedGroups")), QStringLiteral("g-colleagues£§-g-friends"));
    EXPECT_EQ(area.calls, QStringList{QStringLiteral("applyFilter")});

    // Team of another source: combining is no longer possible.
    click(2, 1);
    // A tick in Work brings in a second source. The button goes off and the combined ids are
    // emptied, while the setting of the switch is kept.
    EXPECT_FALSE(combine->isEnabled());
    EXPECT_EQ(combine->state(), 0);
    EXPECT_EQ(Defaults::string(QStringLiteral("areaCombinedGroups")), QString());
    EXPECT_EQ(Defaults::integer(QStringLiteral("areaCombinedGroupsOn")), 1) << "the switch comes back on later";

    dialog()->buttonInvert()->click();
    EXPECT_EQ(Defaults::integer(QStringLiteral("areaGroupsInverted")), 1);
}

TEST_F(SelectionDialogTest, OpeningWithoutContactAccessLeavesTheStoredChoiceAlone)
{
    // Both settings are filled beforehand, so an opening that stored its empty list of rows would
    // be noticed.
    Defaults::setString(QStringLiteral("areaHiddenGroups"), QStringLiteral("g-friends"));
    Defaults::setString(QStringLiteral("areaCombinedGroups"), QStringLiteral("g-a£§-g-b"));
    // False starts the tool box without access to the contacts, so there are no groups to show and
    // the label appears instead.
    startToolBox(false);
    openGroups();
    EXPECT_TRUE(dialog()->labelNoGroups() && !dialog()->labelNoGroups()->isHidden());
    EXPECT_EQ(Defaults::string(QStringLiteral("areaHiddenGroups")), QStringLiteral("g-friends"));
    EXPECT_EQ(Defaults::string(QStringLiteral("areaCombinedGroups")), QStringLiteral("g-a£§-g-b"));
    // Editing needs the contacts as well: the call ends in an alert and the dialog stays out of
    // edit mode.
    dialog()->edit();
    EXPECT_FALSE(dialog()->isEditing());
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_TRUE(alerts.last().contains(QStringLiteral("Error")));
}

TEST_F(SelectionDialogTest, MailingGroupsStoreTheSendTypeAndReportIt)
{
    startToolBox();
    // Set before the opening, because the send popups are shown only while Cc or Bcc is in use.
    box->setActiveCcBcc(true);
    // A stored mailing group is its id, "£§:" and the send type. Unlike the filter's setting, this
    // list names the ticked groups, so only Team opens with a tick.
    insertMailing(7, QStringLiteral("g-team£§:1"), QString());
    filter->setParmDelegate(receiver);
    filter->setParmFilter(3);
    filter->window();
    filter->callForMailingGroups(7, 2);
    filter->showWindow();
    EXPECT_EQ(shownRows(), QStringLiteral("Without group,Colleagues,Friends|Exchange / Exchange Server|Without group,Team*"));

    click(0, 2); // Friends
    // A newly ticked group starts with send type 1 and is written in the order of the rows, so
    // Friends stands before Team.
    EXPECT_EQ(rows("select txgroup from tableMailing"), QStringList{"g-friends£§:1£§-g-team£§:1"});
    const FilterSourceObj::Row friends = dialog()->model().arraySourceObjects.at(0).arrayGroups().at(2);
    ASSERT_TRUE(friends->popupSend());
    EXPECT_TRUE(friends->popupSend()->isVisible()) << "ticked with Cc and Bcc on";
    // Colleagues is not ticked, so its popup stays hidden.
    EXPECT_FALSE(dialog()->model().arraySourceObjects.at(0).arrayGroups().at(1)->popupSend()->isVisible());

    // The third entry, index 2, is stored as send type 3; the types count from 1. Team keeps its
    // own type.
    dialog()->popupToCcBccChanged(friends->popupSend(), 2);
    EXPECT_EQ(rows("select txgroup from tableMailing"), QStringList{"g-friends£§:3£§-g-team£§:1"});
    EXPECT_EQ(receiver->calls.last(), QStringLiteral("groupsChanged:g-friends£§:3£§-g-team£§:1"));
}

TEST_F(SelectionDialogTest, AFailedMailingUpdateAlertsAndPutsTheRowsBack)
{
    startToolBox();
    insertMailing(3, QStringLiteral("g-team£§:1"), QString());
    // Makes the update of the mailing fail with a known text, which must turn up in the alert.
    exec(QStringLiteral("create trigger refuse before update on tableMailing begin select raise(abort, 'disk full'); end"));
    filter->setParmDelegate(receiver);
    filter->setParmFilter(3);
    filter->window();
    filter->callForMailingGroups(3, 2);
    click(0, 2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("disk full")));
    EXPECT_TRUE(receiver->calls.isEmpty()) << "no result word for a choice that was not stored";
    // The tick on Friends is taken back, so the rows agree again with the unchanged row in the
    // table.
    EXPECT_EQ(shownRows(), QStringLiteral("Without group,Colleagues,Friends|Exchange / Exchange Server|Without group,Team*"));
    EXPECT_EQ(rows("select txgroup from tableMailing"), QStringList{"g-team£§:1"});
}

TEST_F(SelectionDialogTest, MailingLabelsOfferTheCensusWhenNoneAreStored)
{
    startToolBox();
    // Both texts are empty: with no stored labels the dialog has to take its rows from the census.
    insertMailing(4, QString(), QString());
    const auto census = [](const QString &label, qint64 count) {
        LabelsAllObj l;
        l.setLabel(label);
        l.setCounter(count);
        return l;
    };
    // The census must be in place before the opening, which builds the rows from it.
    box->contactServices().setDictAllEmailLabels({{"home", census("home", 1)}, {"work", census("work", 2)}});
    filter->setParmDelegate(receiver);
    filter->setParmFilter(5);
    filter->window();
    filter->callForMailingAoN(4, 2);
    EXPECT_EQ(dialog()->model().arrayFix.size(), 0);
    ASSERT_EQ(dialog()->model().arrayCustom1.size(), 2);
    // With arrayFix empty, the census labels are the first section, and "work" is its second row.
    // A label is stored between ">>" and "<<".
    click(0, 1);
    EXPECT_EQ(rows("select txlabel from tableMailing"), QStringList{">>work<<"});
    EXPECT_EQ(receiver->calls, QStringList{"aonChanged:>>work<<"});
}

TEST_F(SelectionDialogTest, FieldsDeselectAllReportsTheEmptyChoice)
{
    startToolBox();
    // The export window that asked for the fields is open.
    QWidget exportWindow;
    exportWindow.show();
    box->setExportWindow(&exportWindow);
    filter->setParmDelegate(receiver);
    filter->setParmFilter(9);
    filter->window();
    // The list holds the chosen fields as one text and then the mode, 9. Without the second entry
    // the window does not open, as AWrongArgumentOpensNothing shows.
    filter->callForContactFields({QStringLiteral("compname£§-company"), 9});
    filter->showWindow();
    EXPECT_TRUE(filter->window()->isVisible());
    // No touch bar is shown: the toolbar offers deselect all and the
    // default fields.
    FilterToolBarController *toolbar = filter->filterToolBarController();
    ASSERT_TRUE(toolbar->toolBar()->isVisibleTo(filter->window()));
    ASSERT_TRUE(toolbar->segControlSelectAll());
    const QList<QToolButton *> segments = toolbar->segControlSelectAll()->findChildren<QToolButton *>();
    ASSERT_EQ(segments.size(), 2);
    // The second segment is deselect all. The receiver still gets its word, with nothing after the
    // colon, so it can tell an empty choice from no answer.
    segments.at(1)->click();
    EXPECT_EQ(receiver->calls, QStringList{"fieldsChanged:"});
    ASSERT_TRUE(toolbar->buttonRight() && toolbar->buttonRight()->isVisibleTo(filter->window()));
    toolbar->buttonRight()->click();
    // The default fields begin with the two given ones and go on after them, so only the start is
    // compared.
    EXPECT_TRUE(receiver->calls.last().startsWith(QStringLiteral("fieldsChanged:compname£§-company£§-")))
        << receiver->calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SelectionDialogTest, AWrongArgumentOpensNothing)
{
    startToolBox();
    filter->setParmFilter(9);
    filter->window();
    // The mode is missing from the list. The call is turned down, and showWindow() after it must
    // not bring up an empty window.
    filter->callForContactFields({QStringLiteral("compname")});
    filter->showWindow();
    EXPECT_FALSE(filter->window()->isVisible());
    filter->setParmFilter(10);
    filter->callForExportAddresses({QStringLiteral("City"), QStringLiteral("ZIP")});
    filter->showWindow();
    EXPECT_FALSE(filter->window()->isVisible());
}

TEST_F(SelectionDialogTest, AssignAnswersTheContactListWithTheGroup)
{
    startToolBox();
    filter->setParmFilter(4);
    filter->window();
    filter->callForAssign();
    filter->showWindow();
    // Assigning needs a real group: there are no rows for contacts without one, no ticks, and
    // Exchange, having no groups, is left out.
    EXPECT_EQ(shownRows(), QStringLiteral("Colleagues,Friends|Team"));
    click(1, 0);
    // One click is the whole answer. It carries the source, the group's id and its name, joined by
    // "£§-".
    EXPECT_EQ(area.calls, QStringList{"assignGroup:work£§-3£§-g-team£§-Team£§-1"});
}

TEST_F(SelectionDialogTest, MailingStatesHideTheUntickedAndCountFromTheList)
{
    startToolBox();
    box->setNfPersonExisting(true);
    filter->setParmFilter(6);
    filter->window();
    filter->callForFilter();
    // Opening asks the list two things in this order; the counts are not known yet and come in
    // later.
    EXPECT_EQ(area.calls, (QStringList{"determineNfExisting", "filterMailingCount"}));
    // The list answers through the shared dialog pointer. The counts are matched to the states by
    // position, so "nf-person" gets the seventh.
    box->filterViewController()->setParmArrayMailingCount({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(dialog()->model().mailingCountOf(QStringLiteral("nf-person")), 7);
    click(1, 1);
    // As with groups, the unticked state is what gets stored.
    EXPECT_EQ(Defaults::string(QStringLiteral("areaHiddenMailing")), QStringLiteral("ok-manual"));
    EXPECT_EQ(area.calls.last(), QStringLiteral("applyFilter"));
}

TEST_F(SelectionDialogTest, TheDialogLetsGoOfTheSharedObjectWhenItGoes)
{
    startToolBox();
    openGroups();
    ASSERT_EQ(box->filterViewController(), dialog());
    // A second opening without a close in between: the outgoing dialog must not clear the shared
    // pointer that now belongs to the new one.
    filter->setParmFilter(4);
    filter->callForAssign();
    EXPECT_EQ(box->filterViewController(), dialog()) << "the new opening's";
    // Destroying the window controller has to empty both shared pointers, or the tool box would
    // keep the addresses of deleted objects.
    filter.reset();
    EXPECT_EQ(box->filterViewController(), nullptr);
    EXPECT_EQ(box->filterWindow(), nullptr);
}

TEST_F(SelectionDialogTest, ToolbarShowsEditThenCancelAndSaveWhileEditing)
{
    startToolBox();
    openGroups();
    FilterToolBarController *toolbar = filter->filterToolBarController();
    EXPECT_TRUE(toolbar->toolBar()->isVisibleTo(filter->window()));
    ASSERT_TRUE(toolbar->buttonRight());
    EXPECT_EQ(toolbar->buttonRight()->text(), QStringLiteral("Edit"));
    EXPECT_EQ(filter->touchBarItemIdentifiers(), (QStringList{"filterTbAll", "filterTbEdit"}));
    // The right button serves twice, as Edit before this click and as Save after it.
    toolbar->buttonRight()->click();
    EXPECT_TRUE(dialog()->isEditing());
    EXPECT_EQ(toolbar->indexOfItem(FilterToolBarController::cancelButton), 0);
    EXPECT_EQ(toolbar->buttonRight()->text(), QStringLiteral("Save"));
    // The touch bar follows the toolbar: Cancel takes the place of the select-all item while the
    // edit item stays.
    EXPECT_EQ(filter->touchBarItemIdentifiers(), (QStringList{"filterTbCancel", "filterTbEdit"}));
    // Cancel works in two steps: while editing it ends the editing and keeps the window open.
    filter->cancel();
    EXPECT_FALSE(dialog()->isEditing());
    EXPECT_EQ(toolbar->indexOfItem(FilterToolBarController::cancelButton), -1);
    filter->cancel();
    EXPECT_FALSE(filter->window()->isVisible()) << "a second Cancel closes the window";
}

TEST_F(SelectionDialogTest, AHandMadeHeightAbove200CapsTheNextOpening)
{
    startToolBox();
    openGroups();
    const double opened = UiCoordinates::frameOfWindow(filter->window()).height();
    // Makes sure that the rows need more than 220, as otherwise the cap below would prove nothing.
    ASSERT_GT(opened, 230);
    filter->close();
    // 220 lies above the limit of 200 and below the natural height, so it is taken as the user's
    // own size and caps the next opening.
    Defaults::setString(filter->stringForHeightKey(), GeometryText::stringFromRect(QRectF(10, 10, 370, 220)));
    openGroups();
    EXPECT_EQ(UiCoordinates::frameOfWindow(filter->window()).height(), 220);
    filter->close();
    // 150 is under the limit and is ignored, so the window returns to its natural height.
    Defaults::setString(filter->stringForHeightKey(), GeometryText::stringFromRect(QRectF(10, 10, 370, 150)));
    openGroups();
    EXPECT_EQ(UiCoordinates::frameOfWindow(filter->window()).height(), opened) << "150 caps nothing";
    EXPECT_EQ(filter->window()->width(), 370);
}

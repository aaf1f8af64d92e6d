/*
 * Starts the main window through the shared fixture, drives it as a user would, with menu
 * triggers, typed keys, divider moves and toolbar changes, and checks what comes back through
 * `box()`, `area()`, `toolbar()` and `Defaults`. Persistence is tested by calling `relaunch()` and
 * reading the same values again, so each such check covers both writing and restoring. Where a
 * test cares about which list operation ran, it reads the strings in `list.calls` and clears them
 * just before the step in question. Modes and themes that a test switches on are switched back at
 * its end.
 */
#include "MainWindowFixture.h"

#include "app/MainMenu.h"
#include "controls/SSWindow.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "list/AreaViewController.h"
#include "list/ContactList.h"
#include "list/ContactListSource.h"
#include "list/RegisterView.h"
#include "list/RightPaneSlot.h"
#include "controls/ListView.h"
#include "list/MainWindowController.h"
#include "list/PanelLayout.h"
#include "person/PersonHeaderView.h"
#include "list/ToolBarController.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/PersonObj.h"
#include "kit/KitLabel.h"
#include "controls/SCSearchFieldCP.h"
#include "controls/SCSegmentedControlTB.h"
#include "ui/MenuTags.h"
#include "ui/SearchField.h"
#include "ui/SplitView.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarItem.h"
#include "ui/TouchBarModel.h"
#include "ui/UiCoordinates.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include <tuple>

namespace {

// Adds shorthands to the fixture for finding menu and toolbar items and for feeding the search
// field. The lookups go through `delegate` or `toolbar()` on each call, so after a relaunch they
// reach the current window and not the one before it.
class MainWindowTest : public MainWindowFixture
{
protected:
    SplitView &split() const { return *delegate->splitView(); }
    // Finds the menu in two steps: the top-level item by its tag first, then the entry inside it.
    // A tag therefore needs to be right only within its own menu.
    QAction *viewItem(qint64 tag) const
    {
        return MenuTags::subItemWithTag(MenuTags::topItemWithTag(delegate->nsMenu(), MainMenu::viewMenuTag), tag);
    }
    QAction *commandItem(qint64 tag) const
    {
        return MenuTags::subItemWithTag(MenuTags::topItemWithTag(delegate->nsMenu(), MainMenu::commandsMenuTag),
                                        tag);
    }
    ToolbarItem *item(const QString &identifier) const
    {
        return toolbar().toolBar()->itemWithIdentifier(identifier);
    }
    // Sends one key press and release per character, so the field reacts to each letter. Typing
    // "ann" yields three search requests, not one.
    void typeInSearch(const QString &text)
    {
        QTest::keyClicks(toolbar().searchField(), text);
    }
    // Delivers the focus-out event straight to the field, so the end of an edit can be tested even
    // where the platform gives the window no focus.
    void endSearchEdit()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(toolbar().searchField(), &out);
    }
};

TEST_F(MainWindowTest, TheWindowShowsTheListPanelBarsAndTheDefaultToolbar)
{
    launch();
    EXPECT_EQ(toolbar().toolBar()->itemIdentifiers(), ToolBarController::toolbarItemIdentifiers(false, box().os()));
    EXPECT_EQ(box().leftWidth(), PanelLayout::defaultLeftWidth);
    // The pane is wider than the list in it by `paneExtra`. The divider position is the pane's
    // width, while `leftWidth()` is the list's share, so the two must not be compared directly.
    EXPECT_EQ(split().position(), PanelLayout::defaultLeftWidth + PanelLayout::paneExtra);
    EXPECT_EQ(box().searchField(), toolbar().searchField());

    // The list lies in the left pane's toolkit window; the bars above the
    // split view in the content view.
    EXPECT_EQ(area().tableView()->frame(), QRectF(16, 0, 399, box().windowHeight() - 18));
    ASSERT_NE(area().viewBottom(), nullptr);
    EXPECT_EQ(area().viewBottom()->parentWidget(), delegate->contentView());
    EXPECT_TRUE(area().viewBottom()->isVisible()) << "a first installation shows the bottom bar";
    EXPECT_EQ(UiCoordinates::frameInParent(area().viewBottom()), QRectF(16, 0, 399, 18));
    EXPECT_FALSE(area().scrollerArea()->isVisible()) << "an empty list needs no scroll bar";

}

TEST_F(MainWindowTest, TheListShowsTheFoldersContactsWithTheirIndexCountAndPane)
{
    writeThreeNames();
    launch(false);
    // The names must be on disk before the launch above, since the list is filled from them while
    // the program starts.
    ContactList *contacts = delegate->contactList();
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(area().listData(), static_cast<AreaListData *>(contacts));
    QDeadlineTimer deadline(10000);
    // Loading goes on after the launch returns, so the test polls. The wait also ends at the
    // deadline without failing by itself; the checks that follow then report what is missing.
    while ((!contacts->firstStartupCompleted() || contacts->numberOfShownSections() < 2) && !deadline.hasExpired())
        settle(20);

    // Sorted by family name: B and D, two rows under D.
    EXPECT_EQ(contacts->shownSectionKeys(), QStringList({QStringLiteral("B"), QStringLiteral("D")}));
    // This local `list` hides the fixture's recorder of the same name, so `list.calls` is out of
    // reach for the rest of this test.
    ListView *list = area().tableView();
    // An assertion and not an expectation, because the next line asks for section 1, which exists
    // only if there are two.
    ASSERT_EQ(list->numberOfSections(), 2);
    EXPECT_EQ(list->numberOfRowsInSection(1), 2);
    // The index strip may hold views other than labels, so only the `KitLabel` children are
    // gathered, in the order in which they were added.
    QStringList strip;
    for (KitView *view : area().viewRegister()->subviews())
        if (auto *label = qobject_cast<KitLabel *>(view))
            strip.append(label->text());
    EXPECT_EQ(strip, QStringList({QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_TRUE(area().textEntries()->stringValue().contains(QLatin1Char('3'))) << area().textEntries()->stringValue().toStdString();
    // Once loaded, every item is usable.
    EXPECT_TRUE(item(ToolBarController::addButton)->isEnabled());
    EXPECT_TRUE(commandItem(MainMenu::printTag)->isEnabled());
    EXPECT_TRUE(toolbar().searchField()->isEnabled());

    // Typing narrows the rows; a row chosen fills the right pane.
    typeInSearch(QStringLiteral("cor"));
    // A fresh deadline, as loading may have used up much of the first one.
    deadline = QDeadlineTimer(10000);
    while (contacts->numberOfShownSections() != 1 && !deadline.hasExpired())
        settle(20);
    ASSERT_EQ(contacts->shownSectionKeys(), QStringList(QStringLiteral("D")));
    // Two rows stood under D before. Only one matches "cor", so both the sections and the rows
    // inside a section were filtered.
    EXPECT_EQ(list->numberOfRowsInSection(0), 1);
    list->selectRowAtIndexPath(IndexPath::indexPathForRow(0, 0), false, ListView::ScrollPositionNone);
    // The row is handed to the source directly, so the check on the right pane doesn't depend on
    // the list reporting a selection that was made in code.
    contacts->source().tableViewDidSelectRowAtIndexPath(list, IndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(contacts->rightPane().displayingPerson(), QStringLiteral("cora"));
}

TEST_F(MainWindowTest, TheDividerKeepsThePanesWidthOverRestarts)
{
    launch();
    split().setPosition(512);
    EXPECT_EQ(box().leftWidth(), 512 - PanelLayout::paneExtra);
    // The setting holds the pane's width, 512, and not the list's width. Reading it back therefore
    // has to take `paneExtra` off again.
    EXPECT_EQ(Defaults::integer(QStringLiteral("leftWidth")), 512);
    // And it reaches the settings file without anyone asking.
    QDeadlineTimer saved(10000);
    // `integer` gives the new value at once, while `storedInteger` gets there later, so only the
    // latter is polled.
    while (Defaults::storedInteger(QStringLiteral("leftWidth")) != 512 && !saved.hasExpired())
        settle(20);
    EXPECT_EQ(Defaults::storedInteger(QStringLiteral("leftWidth")), 512);
    split().setPosition(900);
    EXPECT_EQ(split().position(), 600) << "the divider stops at 600";
    // Goes back from the limit to 512, as the value from the last move is the one the restarts
    // restore.
    split().setPosition(512);
    // Several restarts reveal drift. If one conversion between pane and list width were left out,
    // the divider would move by `paneExtra` on each run, which a single restart shows less
    // clearly.
    for (int run = 0; run < 3; ++run) {
        relaunch();
        EXPECT_EQ(split().position(), 512) << "run " << run;
        EXPECT_EQ(box().leftWidth(), 512 - PanelLayout::paneExtra);
    }
}

TEST_F(MainWindowTest, ZoomStepsStopAtOneAndNineAndAreKept)
{
    launch();
    // Writing the setting alone doesn't tell the running window, so the relaunch is what brings
    // step 9 into effect.
    Defaults::setInteger(QStringLiteral("sizeList"), 9);
    relaunch();
    ASSERT_EQ(box().sizeValueList(), 9);
    // Fetched after the relaunch so that it belongs to the current toolbar. It is not used again
    // once the test relaunches below.
    SCSegmentedControlTB *zoom = toolbar().segControlZoom();
    // Segment 1 zooms in and segment 0 zooms out. At step 9 only the way down stays open, and the
    // menu items must agree with the segments.
    EXPECT_FALSE(zoom->isEnabledForSegment(1));
    EXPECT_FALSE(viewItem(MainMenu::zoomInTag)->isEnabled());
    EXPECT_TRUE(viewItem(MainMenu::zoomOutTag)->isEnabled());
    toolbar().zoomChanged(true);
    EXPECT_EQ(box().sizeValueList(), 9) << "a stray request leaves the range alone";

    // Eight triggers lead from 9 to 1. The menu item has to stay enabled down to step 2, because a
    // disabled `QAction` ignores `trigger()` and the count would stop short.
    for (int step = 8; step >= 1; --step)
        viewItem(MainMenu::zoomOutTag)->trigger();
    EXPECT_EQ(box().sizeValueList(), 1);
    EXPECT_FALSE(zoom->isEnabledForSegment(0));
    EXPECT_FALSE(viewItem(MainMenu::zoomOutTag)->isEnabled());
    EXPECT_TRUE(viewItem(MainMenu::zoomInTag)->isEnabled());
    // One step up from 1 gives 2. Reading 2 after the relaunch shows that a change made through
    // the toolbar is stored, not only one written to the settings by hand.
    toolbar().zoomChanged(true);
    relaunch();
    EXPECT_EQ(box().sizeValueList(), 2);
}

TEST_F(MainWindowTest, ViewSwitchesAndACustomisedToolbarSurviveRestarts)
{
    launch();
    // The starting values are remembered and the later checks expect their opposites, so the test
    // holds whatever the defaults are.
    const bool bottomBar = box().bottomBarVisible();
    const bool descriptions = box().buttonDesc();
    viewItem(MainMenu::bottomBarTag)->trigger();
    viewItem(MainMenu::buttonDescriptionTag)->trigger();
    viewItem(MainMenu::toolbarTag)->trigger();
    EXPECT_TRUE(toolbar().toolBar()->isHidden());

    // Taken while the toolbar is hidden: hiding it leaves its items in place, and they can still
    // be rearranged.
    QStringList chosen = toolbar().toolBar()->itemIdentifiers();
    chosen.removeAll(ToolBarController::printButton);
    chosen.append(ToolBarController::exportButton);
    // `chosen` is what the restarts must restore. The Filter and Refresh items added next are left
    // out of it on purpose, so finding either after a relaunch fails the comparison.
    toolbar().toolBar()->setItemIdentifiers(chosen);
    // Items that come and go at run time are never kept.
    toolbar().addButtonFilter(QStringLiteral("1"));
    toolbar().addButtonRefresh(QStringLiteral("1"));

    for (int run = 0; run < 3; ++run) {
        // Nothing is toggled inside the loop, so a switch that was flipped back or lost while
        // being restored shows up in a later run.
        relaunch();
        EXPECT_EQ(box().bottomBarVisible(), !bottomBar);
        EXPECT_EQ(area().viewBottom()->isVisible(), !bottomBar);
        EXPECT_EQ(box().buttonDesc(), !descriptions);
        // The button descriptions were toggled once. If they were on at the start they are off
        // now, which leaves icons without labels.
        EXPECT_EQ(toolbar().toolBar()->displayMode(),
                  descriptions ? Toolbar::DisplayMode::IconOnly : Toolbar::DisplayMode::IconAndLabel);
        EXPECT_TRUE(toolbar().toolBar()->isHidden());
        EXPECT_EQ(MenuTags::state(viewItem(MainMenu::toolbarTag)), MenuTags::State::Off);
        EXPECT_EQ(toolbar().toolBar()->itemIdentifiers(), chosen) << "run " << run;
    }

    // Find shows the toolbar again and keeps it shown.
    toolbar().searchChosen();
    EXPECT_FALSE(toolbar().toolBar()->isHidden());
    EXPECT_EQ(Defaults::integer(QStringLiteral("toolbarVisible")), 1);
}

TEST_F(MainWindowTest, ItemsComeAndGoAtTheirPlaces)
{
    launch();
    // Looks the place up anew on each call, because adding or removing an item shifts those after
    // it. An absent item gives -1.
    const auto index = [this](const QString &identifier) { return toolbar().indexOfItem(identifier); };
    const qsizetype groups = index(ToolBarController::groupButton);
    // Filter goes in where Groups stood and pushes it one place on: with Groups at n, Filter takes
    // n and Groups n + 1.
    toolbar().addButtonFilter(QStringLiteral("1"));
    EXPECT_EQ(index(ToolBarController::filterButton), groups);
    EXPECT_EQ(index(ToolBarController::groupButton), groups + 1);
    const QStringList withFilter = toolbar().toolBar()->itemIdentifiers();
    // Asking again for an item that is already there must not add a second one.
    toolbar().addButtonFilter(QStringLiteral("1"));
    EXPECT_EQ(toolbar().toolBar()->itemIdentifiers(), withFilter);
    toolbar().addButtonFilter(QStringLiteral("0"));
    EXPECT_EQ(index(ToolBarController::filterButton), -1);

    // Refresh normally has Zoom to go by. Taking Zoom out first forces the fixed place to be used.
    toolbar().toolBar()->removeItemAtIndex(index(ToolBarController::zoomButton));
    toolbar().addButtonRefresh(QStringLiteral("1"));
    EXPECT_EQ(index(ToolBarController::refreshButton), 5) << "without Zoom, Refresh stands at 5";

    // An item moved to the front is switched like any other.
    toolbar().toolBar()->removeItemAtIndex(index(ToolBarController::printButton));
    toolbar().toolBar()->insertItemWithItemIdentifier(ToolBarController::printButton, 0);
    // One call switches both the toolbar item and the matching command in the menu, so the two
    // can't disagree.
    toolbar().enableButtonPrint(QStringLiteral("0"));
    EXPECT_FALSE(item(ToolBarController::printButton)->isEnabled());
    EXPECT_FALSE(commandItem(MainMenu::printTag)->isEnabled());
    toolbar().enableButtonPrint(QStringLiteral("1"));
    EXPECT_TRUE(item(ToolBarController::printButton)->isEnabled());
}

TEST_F(MainWindowTest, TheAssignItemFollowsTheGroupsAndTheUsersRemoval)
{
    // The group card has to be written before the launch so that the total is above zero from the
    // start. The case where the first group appears is then staged through the stored total.
    writeCard(QStringLiteral("default"), QStringLiteral("friends"),
              {QStringLiteral("FN:Friends"), QStringLiteral("N:Friends;;;;"), QStringLiteral("UID:friends"),
               QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group")});
    launch();
    ASSERT_GT(box().contactServices().containers().totalGroups(), 0);
    const QString lastKey = QStringLiteral("assignButtonLastTotalGroups");

    // The first group brings the item back, before Groups, disabled as asked.
    toolbar().toolBar()->removeItemAtIndex(toolbar().indexOfItem(ToolBarController::assignButton));
    // A last total of 0 against a real total above 0 looks like the first group having just been
    // created. That change is what overrides the missing button, not the mere presence of groups.
    Defaults::setInteger(lastKey, 0);
    toolbar().enableButtonAssign(QStringLiteral("0"));
    const qsizetype at = toolbar().indexOfItem(ToolBarController::assignButton);
    ASSERT_GE(at, 0);
    EXPECT_EQ(toolbar().indexOfItem(ToolBarController::groupButton), at + 1);
    EXPECT_FALSE(item(ToolBarController::assignButton)->isEnabled());
    // The menu command stays available although the toolbar item was told to be disabled, so here
    // the two states are separate, unlike those of Print.
    EXPECT_TRUE(commandItem(MainMenu::assignTag)->isEnabled());
    // The call has also stored the new total. Without this, each later call would take the groups
    // for new ones and bring back a button the user had removed.
    EXPECT_GT(Defaults::integer(lastKey), 0);

    // "2" leaves its state as it is.
    toolbar().enableButtonAssign(QStringLiteral("1"));
    toolbar().enableButtonAssign(QStringLiteral("2"));
    EXPECT_TRUE(item(ToolBarController::assignButton)->isEnabled());

    // Removed by the user while groups exist, it stays removed.
    toolbar().toolBar()->removeItemAtIndex(toolbar().indexOfItem(ToolBarController::assignButton));
    // The same request as before now finds a stored total above zero, so it must not insert the
    // item again.
    toolbar().enableButtonAssign(QStringLiteral("1"));
    EXPECT_EQ(toolbar().indexOfItem(ToolBarController::assignButton), -1);
}

TEST_F(MainWindowTest, SearchOptionsSelectAllWithoutASearchText)
{
    launch();
    QMenu *menu = toolbar().searchMenu();
    // The menu entries are found by tag, which keeps the test free of their titles and positions.
    QAction *selectAll = MenuTags::itemWithTag(menu->actions(), 7);
    QAction *deselectAll = MenuTags::itemWithTag(menu->actions(), 8);
    ASSERT_NE(selectAll, nullptr);
    EXPECT_TRUE(box().searchInName()) << "name search is on when none was";
    selectAll->trigger();
    for (const char *key : {"searchInName", "searchInTel", "searchInDepart", "searchInPostal", "searchInNotes"})
        EXPECT_EQ(Defaults::integer(QString::fromLatin1(key)), 1) << key;
    EXPECT_TRUE(box().searchInNotes());
    // With every field chosen, selecting all has nothing left to do, so its entry turns off while
    // the opposite one stays open.
    EXPECT_FALSE(selectAll->isEnabled());
    EXPECT_TRUE(deselectAll->isEnabled());
    EXPECT_TRUE(list.calls.isEmpty()) << "no search text, no search";

    // Puts the text into the shared state without typing, so the log holds only the search that
    // the option change itself starts.
    box().setTextSearchField(QStringLiteral("ann"));
    MenuTags::itemWithTag(menu->actions(), 1)->trigger();
    EXPECT_TRUE(box().searchExact());
    // Changing how text is matched can bring in rows that were hidden, so the search covers the
    // whole list and is not a narrowing one.
    EXPECT_EQ(list.calls, QStringList{"search:0"});
}

TEST_F(MainWindowTest, TypingNarrowsOrRefiltersAndAnEmptyEndShowsTheWholeListOnce)
{
    launch();
    typeInSearch(QStringLiteral("ann"));
    // The number tells whether a search narrows the rows already shown. The first letter starts
    // from the whole list (0); the second and third can only reduce the result (1).
    EXPECT_EQ(list.calls, QStringList({"search:0", "search:1", "search:1"}));
    EXPECT_EQ(box().textSearchField(), QStringLiteral("ann"));
    EXPECT_TRUE(area().isSearching());

    list.calls.clear();
    QTest::keyClick(toolbar().searchField(), Qt::Key_Backspace);
    // Makes the list look empty before the next letter. The log was cleared ahead of the
    // Backspace, so the single entry below stands for both keys together.
    list.sections = 0;
    typeInSearch(QStringLiteral("x"));
    EXPECT_EQ(list.calls, QStringList({"search:0"})) << "an empty list cannot narrow";

    list.calls.clear();
    endSearchEdit();
    EXPECT_TRUE(list.calls.isEmpty()) << "an edit ending with text changes nothing";
    EXPECT_TRUE(area().isSearching());

    toolbar().searchField()->setFocus();
    // Selecting everything lets one Delete empty the field in a single step.
    toolbar().searchField()->selectAll();
    QTest::keyClick(toolbar().searchField(), Qt::Key_Delete);
    list.calls.clear();
    // Return and the loss of focus both end the edit. The log must still hold one entry, or the
    // whole list would be built twice.
    QTest::keyClick(toolbar().searchField(), Qt::Key_Return);
    endSearchEdit();
    EXPECT_EQ(list.calls, QStringList({"search:0"}));
    EXPECT_FALSE(area().isSearching());
}

TEST_F(MainWindowTest, EscapeEmptiesTheFieldOrCancelsTheMode)
{
    launch();
    QWidget *window = delegate->nsWindow();
    window->activateWindow();
    toolbar().searchField()->setFocus();
    typeInSearch(QStringLiteral("bo"));
    // Escape acts on the field only while it has the focus, and some platforms refuse that to a
    // test window, so the test is skipped there and not failed.
    if (!toolbar().searchField()->hasFocus())
        GTEST_SKIP() << "the platform gave the window no focus";
    QTest::keyClick(toolbar().searchField(), Qt::Key_Escape);
    EXPECT_TRUE(toolbar().searchField()->text().isEmpty());
    EXPECT_TRUE(box().textSearchField().isEmpty());
    EXPECT_FALSE(toolbar().searchField()->hasFocus());

    // Outside the field Escape ends the assignment mode.
    list.calls.clear();
    box().setAssignMode(true);
    toolbar().cancelSearch(nullptr);
    // In assignment mode the cancel request reaches the list as "done" and starts no search.
    EXPECT_EQ(list.calls, QStringList{"done"});
    box().setAssignMode(false);
}

TEST_F(MainWindowTest, AServiceCommandStoresTheSettingAndQuitsTheUsualWay)
{
    launch();
    QSignalSpy quit(delegate.get(), &AppDelegate::terminationRequested);
    // One letter short of the command, the text is still an ordinary search. The log is cleared
    // afterwards so that only the effect of the final letter is checked.
    typeInSearch(QStringLiteral("Tandem-Crates-BOL"));
    EXPECT_EQ(quit.count(), 0);
    list.calls.clear();
    typeInSearch(QStringLiteral("D"));
    EXPECT_EQ(quit.count(), 1);
    // The typed word ends in "BOLD", which stands for 1; the ending "faint" below gives 0. Upper
    // and lower case both match.
    EXPECT_EQ(Defaults::integer(QStringLiteral("exchangeGrouping")), 1);
    EXPECT_TRUE(list.calls.isEmpty()) << "the command starts no search";
    EXPECT_EQ(AreaViewController::serviceCommandValue(QStringLiteral("tandem-crates-faint")), 0);
    // A leading blank already makes the text no command, and -1 says so. Since 0 is a valid value,
    // callers can't treat it as "none".
    EXPECT_EQ(AreaViewController::serviceCommandValue(QStringLiteral(" tandem-crates-bold")), -1);
}

TEST_F(MainWindowTest, TheTouchBarIsRebuiltOnlyWhenAsked)
{
    launch();
    MainWindowController *controller = MainWindowController::of(delegate->nsWindow());
    ASSERT_NE(controller, nullptr);
    TouchBarModel *bar = controller->touchBar();
    EXPECT_EQ(bar->stripIdentifiers().first(), QStringLiteral("mainTbAdd"));
    // Text buttons are at least 65 points wide, one after another with 8-point gaps.
    const TouchBarModel::Button *groups = bar->button(QStringLiteral("mainTbGroups"));
    ASSERT_NE(groups, nullptr);
    EXPECT_GE(groups->frame.width(), 65);
    // Asking twice returns the same object, so reading the bar has no side effects.
    EXPECT_EQ(controller->touchBar(), bar);
    box().setAssignMode(true);
    EXPECT_EQ(controller->touchBar(), bar) << "kept until refreshed";
    controller->refreshTouchBar();
    // The bar is fetched again after the refresh and the old `bar` pointer is not used any more,
    // as it may no longer be the current one.
    EXPECT_EQ(controller->touchBar()->stripIdentifiers().last(), QStringLiteral("mainTbDone"));
    list.calls.clear();
    EXPECT_TRUE(controller->touchBar()->press(QStringLiteral("mainTbDone")));
    EXPECT_EQ(list.calls, QStringList{"done"});
    box().setAssignMode(false);
}

TEST_F(MainWindowTest, TheHeaderShowsTheNameWithoutTheCompanyAndNoRingInTheDark)
{
    launch();
    // With this setting on, names in the list carry the company. The header must leave it out
    // without touching the setting, which other views share.
    box().setCompanyInList(true);
    PersonObj person;
    NameObj names;
    names.setFirstName(QStringLiteral("Ada"));
    names.setLastName(QStringLiteral("Byron"));
    names.setCompany(QStringLiteral("Engines Ltd"));
    person.setNames(names);
    PersonHeaderView header(400, 0, &person, nullptr, nullptr, &box());
    header.buildHeader();
    EXPECT_FALSE(header.nameLabel()->text().contains(QStringLiteral("Engines")));
    EXPECT_TRUE(box().companyInList()) << "the shared setting is never switched";
    EXPECT_EQ(header.detailsLabel()->text(), QStringLiteral("Engines Ltd"));
    EXPECT_NE(header.viewWithTag(13), nullptr) << "the light appearance rings the photo";

    Defaults::setInteger(QStringLiteral("UiAppearance"), 2);
    // Changing the stored appearance isn't enough; the shared state has to work out the theme
    // again before a header built afterwards follows it.
    box().determineTheme();
    // A second header is built, since the first one was laid out under the light theme.
    PersonHeaderView dark(400, 0, &person, nullptr, nullptr, &box());
    dark.buildHeader();
    EXPECT_EQ(dark.viewWithTag(13), nullptr);
    // Puts the appearance back. The checks above are expectations, which let the test go on after
    // a failure, so this still runs.
    Defaults::setInteger(QStringLiteral("UiAppearance"), 0);
    box().determineTheme();
}

} // namespace

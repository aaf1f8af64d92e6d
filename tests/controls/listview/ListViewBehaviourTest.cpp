/*
 * Drives a ListView through cell creation and re-use, reloads, selection, keys, row menus and cell
 * buttons, with a Recorder serving as its data source and delegate. A test sets the Recorder's
 * rows and answers, attaches it, steers the list by offsets, clicks, key events or direct calls,
 * and compares the list's state with the Recorder's counters and call log. The log grows until
 * take() empties it, so a test takes it just before the step it wants to judge. Work the list puts
 * off needs a layout, a spin of the event loop or a wait before it can be checked.
 */
#include "kit/KitLabel.h"
#include "ListTestSupport.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace listtest;

namespace {

QList<qint64> manyRows(int sections, int perSection)
{
    // The parentheses matter: they ask for `sections` copies of `perSection`, while braces would
    // make a list of just those two numbers.
    return QList<qint64>(sections, perSection);
}

// Sends the key press straight to the list and returns once it is handled. The list needs no
// keyboard focus for this, and no release follows.
void key(ListView &list, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
}

TEST(ListViewCells, OnlyRowsInViewGetCellsAndScrolledRowsAreReused)
{
    ListView list(QRectF(0, 0, 320, 430));
    Recorder r;
    r.rows = manyRows(27, 1852); // 50,004 rows
    r.rowHeight = [](const IndexPath &) { return 38.0; };
    r.headerTitles = QStringList(27, QStringLiteral("A"));
    list.setDataSource(&r);
    list.setDelegate(&r);
    EXPECT_EQ(r.cellsAsked, 0); // a reload reads counts and heights only
    list.layoutIfNeeded();
    const int firstPage = r.cellsMade;
    // 430 / 38 is about 11.3 rows, and the first section's header takes some of that room, so the
    // count is checked as a range that allows for partly visible rows.
    EXPECT_GE(firstPage, 10);
    EXPECT_LE(firstPage, 13);
    EXPECT_EQ(list.visibleCells().size(), firstPage);

    // Cells that leave the view are filed for re-use after the new rows are
    // filled, so a jump by a whole page needs a second page of cells once.
    list.setContentOffset(QPointF(0, 400));
    list.setContentOffset(QPointF(0, 800));
    const int twoPages = r.cellsMade;
    EXPECT_LE(twoPages, 2 * firstPage + 2);
    // A jump of 400 in a view 430 high leaves 30 points of overlap, so nearly all cells change at
    // each step. The count must stay exactly where the second page left it.
    for (int page = 3; page <= 40; ++page)
        list.setContentOffset(QPointF(0, page * 400.0));
    EXPECT_EQ(r.cellsMade, twoPages);
    // Small steps from 16000 to 17400 bring rows in one or two at a time, the other way in which
    // cells change hands.
    for (int step = 1; step <= 200; ++step)
        list.setContentOffset(QPointF(0, 16000 + step * 7.0));
    EXPECT_EQ(r.cellsMade, twoPages);
    // A re-used cell still carries the text of its former row unless it is filled again, so a
    // stale cell shows up here.
    for (const IndexPath &p : list.indexPathsForVisibleRows())
        EXPECT_EQ(list.cellForRowAtIndexPath(p)->textLabel()->text(), text(p));
    // Each shown cell sits at its row.
    const IndexPath some = list.indexPathsForVisibleRows().at(3);
    EXPECT_EQ(list.cellForRowAtIndexPath(some)->frame(), list.rectForRowAtIndexPath(some));
    EXPECT_EQ(list.indexPathForCell(list.cellForRowAtIndexPath(some)), some);
}

// With an identifier per row, a filed cell fits no other row, so scrolling down never finds one to
// re-use. Without a limit the pool would grow by each row passed, here about 60000 / 43, or 1395
// rows.
TEST(ListViewCells, ThePoolStaysBoundedWhenEveryRowHasItsOwnIdentifier)
{
    ListView list(QRectF(0, 0, 320, 430));
    Recorder r;
    r.rows = {5000};
    r.identifier = [](const IndexPath &p) { return QStringLiteral("row-%1").arg(p.row); };
    attach(list, r);
    const qsizetype shown = list.visibleCells().size();
    for (int page = 1; page <= 150; ++page)
        list.setContentOffset(QPointF(0, page * 400.0));
    // Lets the event loop run first, so that cells whose removal was put off are gone before the
    // counting.
    spin(5);
    EXPECT_LE(list.reusableCellCount(), ListView::reusePoolLimit(shown));
    qsizetype cellsInList = 0;
    // Counts the cells among the subviews as well, because a cell dropped from the pool but left
    // in the list would not show in reusableCellCount().
    for (KitView *view : list.subviews())
        cellsInList += qobject_cast<ListCell *>(view) ? 1 : 0;
    EXPECT_LE(cellsInList, ListView::reusePoolLimit(shown) + shown + 2);
}

TEST(ListViewCells, CellsWithoutIdentifierAreDroppedAndMissingCellsLeaveRowsEmpty)
{
    ListView list(QRectF(0, 0, 320, 200));
    Recorder r;
    r.rows = {100};
    r.identifier = [](const IndexPath &) { return QString(); };
    attach(list, r);
    // A QPointer turns null when its object is destroyed, which lets the test tell a deleted cell
    // from one that is merely hidden or filed.
    QPointer<ListCell> first = list.cellForRowAtIndexPath(path(0, 0));
    // Offset 2000 is about row 46, so row 0 is far outside the 200 points in view.
    list.setContentOffset(QPointF(0, 2000));
    spin(5);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(list.reusableCellCount(), 0);
}

// A reload only marks the end-load call as due; the next layout sends it once. Layouts and scrolls
// with no reload before them must leave the counter alone.
TEST(ListViewReload, DidEndLoadOncePerReloadAtTheNextLayout)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {20};
    attach(list, r);
    // The first count comes from attaching, which already includes a layout.
    EXPECT_EQ(r.endLoads, 1);
    list.setNeedsLayout();
    list.layoutIfNeeded();
    EXPECT_EQ(r.endLoads, 1);
    list.reloadData();
    EXPECT_EQ(r.endLoads, 1);
    list.layoutIfNeeded();
    EXPECT_EQ(r.endLoads, 2);
    list.setContentOffset(QPointF(0, 100));
    EXPECT_EQ(r.endLoads, 2);
}

TEST(ListViewReload, ReloadClearsTheSelectionAndFillsTheCellsItHadAnew)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {20};
    attach(list, r);
    list.selectRowAtIndexPath(path(2, 0), false, 0);
    // Held across the reload to show that the cell object itself survives and is filled again.
    QPointer<ListCell> old = list.cellForRowAtIndexPath(path(2, 0));
    ASSERT_TRUE(old && old->isSelected());
    // Baselines for the two counters: a cell asked for may come from the pool, so asking and
    // making are counted apart.
    const int made = r.cellsMade;
    const int asked = r.cellsAsked;
    r.rows = {3};
    list.reloadData();
    EXPECT_TRUE(list.indexPathForSelectedRow().isNull());
    // Row 2 still exists among the three new rows, so the null answer means that the list has let
    // go of its cells, not that the path is out of range.
    EXPECT_EQ(list.cellForRowAtIndexPath(path(2, 0)), nullptr);
    // Until the layout asks for it again, a cell shows nothing of its row.
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->isHidden());
    list.layoutIfNeeded();
    EXPECT_EQ(list.visibleCells().size(), 3);
    EXPECT_EQ(list.contentSize().height(), 3 * 43);
    // Every row was asked for again, into the cells already made.
    EXPECT_EQ(r.cellsAsked, asked + 3);
    EXPECT_EQ(r.cellsMade, made);
    for (int row = 0; row < 3; ++row) {
        ListCell *cell = list.cellForRowAtIndexPath(path(row, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), text(path(row, 0)));
        EXPECT_FALSE(cell->isSelected());
        EXPECT_FALSE(cell->isHidden());
    }
}

TEST(ListViewReload, AListThatGotShorterOrLowerKeepsItsOffsetWithinTheContent)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {500};
    attach(list, r);
    // At the end of the list; then a search leaves one row.
    list.setContentOffset(list.maximumContentOffset());
    // The end is at 500 * 43 - 400 = 21100, far beyond anything a single row could fill.
    ASSERT_GT(list.contentOffset().y(), 10000);
    r.rows = {1};
    list.reloadData();
    list.layoutIfNeeded();
    EXPECT_EQ(list.contentOffset(), list.minimumContentOffset());
    EXPECT_EQ(list.indexPathsForVisibleRows(), QList<IndexPath>{path(0, 0)});

    // Smaller rows (zooming out at the end): the offset ends at the new end.
    r.rows = {500};
    list.reloadData();
    // Set before any layout: the reload has already measured the new rows, so the maximum offset
    // is valid at once.
    list.setContentOffset(list.maximumContentOffset());
    r.rowHeight = [](const IndexPath &) { return 20.0; };
    list.reloadData();
    list.layoutIfNeeded();
    // With rows of 20 the end moves from 21100 to 500 * 20 - 400 = 9600, and the offset has to
    // follow it.
    EXPECT_EQ(list.contentOffset(), list.maximumContentOffset());
    EXPECT_TRUE(list.indexPathsForVisibleRows().contains(path(499, 0)));

    // A taller frame shows more of the end, not space below it; a scroll on
    // its way past the new end stops there too.
    list.setContentOffset(QPointF(0, list.maximumContentOffset().y() - 10), true);
    // The running scroll aims at 9600 - 10 = 9590. With a height of 800 the end is at 10000 - 800
    // = 9200, so the target now lies past it and the animation has to stop.
    list.setFrame(QRectF(0, 0, 320, 800));
    EXPECT_FALSE(list.isScrollAnimating());
    EXPECT_EQ(list.contentOffset(), list.maximumContentOffset());
    // An offset inside the new content is left alone.
    list.setContentOffset(QPointF(0, 300));
    list.reloadData();
    EXPECT_EQ(list.contentOffset(), QPointF(0, 300));
}

TEST(ListViewSelection, EveryClickAsksTwiceAndTellsOnce)
{
    ListView list(QRectF(0, 0, 320, 400));
    // Without this the selected look fades by itself after a click, and the isSelected() checks
    // below would depend on timing.
    list.setKeepSelected(true);
    Recorder r;
    r.rows = {5};
    attach(list, r);
    list.show();
    click(list, centre(list, path(1, 0)));
    // The log writes section/row, while path() takes the row first: path(1, 0) appears as 0/1.
    EXPECT_EQ(r.take(), (QStringList{"willSelect 0/1", "willSelect 0/1", "didSelect 0/1"}));
    // Again on the selected row: the same chain.
    click(list, centre(list, path(1, 0)));
    EXPECT_EQ(r.take(), (QStringList{"willSelect 0/1", "willSelect 0/1", "didSelect 0/1"}));
    EXPECT_EQ(list.indexPathForSelectedRow(), path(1, 0));
    EXPECT_TRUE(list.cellForRowAtIndexPath(path(1, 0))->isSelected());

    click(list, centre(list, path(3, 0)));
    // A click that moves the selection sends no willDeselect or didDeselect, unlike
    // userSelectedRowAtIndexPath. The old cell just loses its look.
    EXPECT_EQ(r.take(), (QStringList{"willSelect 0/3", "willSelect 0/3", "didSelect 0/3"}));
    EXPECT_FALSE(list.cellForRowAtIndexPath(path(1, 0))->isSelected());
    EXPECT_TRUE(list.cellForRowAtIndexPath(path(3, 0))->isSelected());
}

// The selected row and the cell's selected look are two separate states: the look ends a moment
// after the click, while indexPathForSelectedRow() goes on naming the row.
TEST(ListViewSelection, WithoutKeepSelectedTheLookGoesButTheRowStays)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {5};
    attach(list, r);
    list.show();
    click(list, centre(list, path(2, 0)));
    ListCell *cell = list.cellForRowAtIndexPath(path(2, 0));
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(vendaro::test::waitUntil([cell] { return !cell->isSelected(); }));
    EXPECT_EQ(list.indexPathForSelectedRow(), path(2, 0));
}

TEST(ListViewSelection, AClickBetweenRowsSelectsNothing)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {2, 2};
    r.headerTitles = {QStringLiteral("A"), QStringLiteral("B")};
    attach(list, r);
    list.show();
    // The header of section 1 lies between the rows of both sections, so the point is inside the
    // content but on no row.
    click(list, list.rectForHeaderInSection(1).center());
    EXPECT_TRUE(r.take().isEmpty());
    EXPECT_TRUE(list.indexPathForSelectedRow().isNull());
}

// This path asks willSelect once, where a click asks twice, and it tells the delegate about the
// row being deselected.
TEST(ListViewSelection, ProgrammaticUserSelectionDeselectsThroughTheDelegate)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {5};
    attach(list, r);
    list.userSelectedRowAtIndexPath(path(0, 0));
    EXPECT_EQ(r.take(), (QStringList{"willSelect 0/0", "didSelect 0/0"}));
    list.userSelectedRowAtIndexPath(path(4, 0));
    // The order counts: the new row is approved first, then the old one is deselected, and
    // didSelect comes last, when the change is complete.
    EXPECT_EQ(r.take(), (QStringList{"willSelect 0/4", "willDeselect 0/0", "didDeselect 0/0", "didSelect 0/4"}));
    // The will-select answer replaces the row.
    r.redirectSelection = path(2, 0);
    list.userSelectedRowAtIndexPath(path(3, 0));
    EXPECT_EQ(list.indexPathForSelectedRow(), path(2, 0));
    EXPECT_EQ(r.take().last(), "didSelect 0/2");
    // Deselecting another row than the selected one does nothing.
    list.deselectRowAtIndexPath(path(1, 0), false);
    EXPECT_EQ(list.indexPathForSelectedRow(), path(2, 0));
    list.deselectRowAtIndexPath(path(2, 0), false);
    EXPECT_TRUE(list.indexPathForSelectedRow().isNull());
    EXPECT_FALSE(list.cellForRowAtIndexPath(path(2, 0))->isSelected());
}

TEST(ListViewSelection, SelectingScrollsTheRowToTheAskedPosition)
{
    ListView list(QRectF(0, 0, 320, 430));
    Recorder r;
    r.rows = {1000};
    attach(list, r);
    // The rows are 43 high with no headers, so row 500 starts at 500 * 43 = 21500.
    const double y = list.rectForRowAtIndexPath(path(500, 0)).y();
    list.selectRowAtIndexPath(path(500, 0), false, ListView::ScrollPositionTop);
    EXPECT_EQ(list.contentOffset().y(), y);
    list.scrollToRowAtIndexPath(path(500, 0), ListView::ScrollPositionMiddle, false);
    // Middle leaves half of the spare height above the row: (430 - 43) / 2 = 193.5, so the offset
    // is 21306.5. Bottom leaves all 387 points above it, giving 21113.
    EXPECT_EQ(list.contentOffset().y(), y - (430 - 43) / 2.0);
    list.scrollToRowAtIndexPath(path(500, 0), ListView::ScrollPositionBottom, false);
    EXPECT_EQ(list.contentOffset().y(), y - (430 - 43));
    list.scrollToRowAtIndexPath(path(999, 0), ListView::ScrollPositionTop, false);
    // Row 999 starts at 42957, but the furthest offset is 43000 - 430 = 42570, so the row ends up
    // at the bottom of the view instead of the top.
    EXPECT_EQ(list.contentOffset().y(), 1000 * 43 - 430); // no further than the content's end
    // A row that does not exist scrolls nothing.
    list.scrollToRowAtIndexPath(path(5000, 0), ListView::ScrollPositionTop, false);
    EXPECT_EQ(list.contentOffset().y(), 1000 * 43 - 430);
    EXPECT_TRUE(list.cellForRowAtIndexPath(path(999, 0)) != nullptr);
}

TEST(ListViewKeys, ArrowsWalkRowsAcrossNonEmptySections)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    // The empty middle section is the point of this setup: stepping from section 0 has to pass
    // over it in both directions.
    r.rows = {2, 0, 1};
    attach(list, r);
    list.show();
    key(list, Qt::Key_Down); // nothing selected: the first row
    EXPECT_EQ(list.indexPathForSelectedRow(), path(0, 0));
    key(list, Qt::Key_Down);
    EXPECT_EQ(list.indexPathForSelectedRow(), path(1, 0));
    r.take();
    key(list, Qt::Key_Down); // over the empty section
    EXPECT_EQ(list.indexPathForSelectedRow(), path(0, 2));
    EXPECT_EQ(r.take(), (QStringList{"willSelect 2/0", "willDeselect 0/1", "didDeselect 0/1", "didSelect 2/0"}));
    key(list, Qt::Key_Down); // the last row keeps the selection and sends nothing
    EXPECT_EQ(list.indexPathForSelectedRow(), path(0, 2));
    EXPECT_TRUE(r.take().isEmpty());
    key(list, Qt::Key_Up);
    EXPECT_EQ(list.indexPathForSelectedRow(), path(1, 0));
    // Direct calls walk like the arrow keys. The first reaches row 0 and the second has nowhere to
    // go, so the selection stays.
    list.moveUp();
    list.moveUp();
    EXPECT_EQ(list.indexPathForSelectedRow(), path(0, 0));
}

TEST(ListViewKeys, PageKeysScrollByWhatIsInView)
{
    ListView list(QRectF(0, 0, 320, 430));
    Recorder r;
    r.rows = {1000};
    attach(list, r);
    const IndexPath lastVisible = list.indexPathsForVisibleRows().last();
    key(list, Qt::Key_PageDown);
    // Page down puts the last visible row at the top. The scroll is animated, so its goal is read
    // from targetContentOffset(), which is known at once, while the rows in view arrive later.
    EXPECT_EQ(list.targetContentOffset().y(), list.rectForRowAtIndexPath(lastVisible).y());
    EXPECT_TRUE(vendaro::test::waitUntil(
        [&] { return list.indexPathsForVisibleRows().first() == lastVisible; }));
    key(list, Qt::Key_PageUp);
    // Page up is the reverse: the row that was first becomes the last one in view.
    EXPECT_TRUE(vendaro::test::waitUntil([&] { return list.indexPathsForVisibleRows().last() == lastVisible; }));
    // Override cursors form a stack shared by the whole application, so one left over from the
    // scrolling would carry into later tests.
    QApplication::restoreOverrideCursor();
}

TEST(ListViewMenu, RowMenuOnlyForCellsWithAMenuEditingStyle)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {5};
    r.menu = true;
    attach(list, r);
    list.show();

    // Editing styles 0 and 2: editing begins and ends, no menu.
    for (qint64 style : {0, 2}) {
        r.cellEditingStyle = style;
        // Reloads so that the cells are asked for again under the new style, then empties the log
        // so that the comparison below sees the click alone.
        list.reloadData();
        list.layoutIfNeeded();
        r.take();
        click(list, centre(list, path(1, 0)), Qt::RightButton);
        // Editing begins within the click but ends from the event loop, so it is still on here and
        // off after the spin.
        EXPECT_TRUE(list.isEditing());
        spin(5);
        EXPECT_FALSE(list.isEditing());
        EXPECT_EQ(r.take(), (QStringList{"willBeginEditing 0/1 editing=1", "didEndEditing 0/1 editing=0"}));
    }

    // Style 1: the row is selected for the menu, the menu pops up.
    r.cellEditingStyle = 1;
    list.reloadData();
    list.layoutIfNeeded();
    auto *action = new QAction(QStringLiteral("Delete"));
    bool triggered = false;
    QObject::connect(action, &QAction::triggered, [&] { triggered = true; });
    r.menuItems = {action};
    r.take();
    // Scheduled before the click, because an open popup menu can hold control in its own event
    // loop. The timer fires there, triggers the first action and closes the menu.
    QTimer::singleShot(50, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menu->actions().first()->trigger();
            menu->close();
        }
    });
    click(list, centre(list, path(3, 0)), Qt::RightButton);
    EXPECT_TRUE(vendaro::test::waitUntil([&triggered] { return triggered; }));
    // The flag is up while the selection for the menu is being made, which the Recorder notes, and
    // must be down again afterwards, or a later ordinary selection would look like one made by a
    // right click.
    EXPECT_TRUE(r.selectAfterRightClickSeen);
    EXPECT_FALSE(list.selectAfterRightClick());
    EXPECT_EQ(list.indexPathForSelectedRow(), path(3, 0));
    const QStringList log = r.take();
    // Only the two ends of the log are fixed: editing encloses both the selection and the menu.
    EXPECT_EQ(log.first(), "willBeginEditing 0/3 editing=1");
    EXPECT_TRUE(log.contains("didSelect 0/3"));
    EXPECT_TRUE(log.contains("menu 0/3"));
    EXPECT_EQ(log.last(), "didEndEditing 0/3 editing=0");
}

// Two separate refusals: first the delegate offers no menu, then it offers one but the row may not
// be edited. Neither may begin editing, so the log stays empty.
TEST(ListViewMenu, NoMenuWithoutTheDelegatesMenuOrWhenTheRowMayNotBeEdited)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {5};
    r.cellEditingStyle = 1;
    attach(list, r);
    list.show();
    click(list, centre(list, path(1, 0)), Qt::RightButton);
    // Gives put-off work a chance to run, so that a late call would still land in the log.
    spin(5);
    r.menu = true;
    r.canEdit = false;
    click(list, centre(list, path(1, 0)), Qt::RightButton);
    spin(5);
    EXPECT_TRUE(r.take().isEmpty());
    EXPECT_FALSE(list.isEditing());
}

TEST(ListViewCells, CellButtonsReachTheDataSource)
{
    ListView list(QRectF(0, 0, 320, 400));
    Recorder r;
    r.rows = {5};
    r.cellEditingStyle = 1;
    attach(list, r);
    ListCell *cell = list.cellForRowAtIndexPath(path(2, 0));
    cell->buttonMoveUpPressed();
    cell->buttonMoveDownPressed();
    cell->commitEditingStyle();
    // The cell passes its own path along, and the commit also carries the editing style, 1 here.
    EXPECT_EQ(r.take(), (QStringList{"moveUp 0/2", "moveDown 0/2", "commit 1 0/2"}));
    // A cell reaches the data source through its list. Once detached it has no one to tell, and
    // pressing its button does nothing.
    cell->setTableView(nullptr);
    cell->commitEditingStyle();
    EXPECT_TRUE(r.take().isEmpty());
}

} // namespace

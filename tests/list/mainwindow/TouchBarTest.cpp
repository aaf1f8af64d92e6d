/*
 * Checks which Touch Bar buttons are planned for a given state of the list, using plain
 * `TouchBarState` values and static functions, so no window or Touch Bar is needed. Each test
 * fills in a few flags and compares the identifiers in order, along with the gap between buttons
 * and whether an Assign button is expected.
 */
#include "list/MainWindowController.h"

#include <gtest/gtest.h>

namespace {

using State = MainWindowController::TouchBarState;

QStringList strip(const State &state)
{
    return MainWindowController::planStrip(state).identifiers;
}

TEST(TouchBar, TheStripFollowsTheListsState)
{
    State browsing;
    // A state with nothing set is ordinary browsing. There are no groups in it, so Assign is
    // missing.
    EXPECT_EQ(strip(browsing), QStringList({"mainTbAdd", "mainTbSearch", "mainTbGroups", "mainTbMailing",
                                            "mainTbExport", "mainTbPrint"}));
    EXPECT_FALSE(MainWindowController::planStrip(browsing).assignExisting);
    EXPECT_EQ(MainWindowController::planStrip(browsing).gap, 8);

    State assigning;
    assigning.assignMode = true;
    assigning.totalGroups = 3;
    EXPECT_EQ(strip(assigning), QStringList({"mainTbSearch", "mainTbAssign", "mainTbGroups", "mainTbDone"}));
    // Tells that the assign button is already part of the strip.
    EXPECT_TRUE(MainWindowController::planStrip(assigning).assignExisting);

    State review;
    review.mailingMode = true;
    review.totalGroups = 3;
    EXPECT_EQ(strip(review), QStringList({"mainTbSearch", "mainTbFilter", "mainTbGroups", "mainTbMailing",
                                          "mainTbExport", "mainTbPrint", "mainTbContinue"}));

    State newContact;
    newContact.wmPersonShown = true;
    newContact.isPersonViewNew = true;
    EXPECT_EQ(strip(newContact), QStringList({"mainTbSearch", "mainTbGroups"}));
}

TEST(TouchBar, BusyWorkersLeaveTheStripEmpty)
{
    // Goes through pointers to the flags and sets one at a time in a new state, so each flag has
    // to empty the strip by itself.
    for (bool State::*busy : {&State::loadThreadExecuting, &State::mailingThreadExecuting, &State::assignAllMode}) {
        State state;
        state.*busy = true;
        EXPECT_TRUE(strip(state).isEmpty());
    }
    State mailing;
    mailing.mailingThreadExecuting = true;
    // With no buttons to scroll, the scrolling item is left out as well and only the flexible
    // space remains.
    EXPECT_EQ(MainWindowController::defaultItemIdentifiers(mailing), QStringList{"FlexibleSpaceItem"});
    EXPECT_EQ(MainWindowController::defaultItemIdentifiers(State()),
              QStringList({"mainTbScroll", "FlexibleSpaceItem"}));
}

TEST(TouchBar, TheContactSheetAddsItsButtonsAfterASplit)
{
    State sheet;
    sheet.abPersonShown = true;
    const MainWindowController::StripPlan browsing = MainWindowController::planStrip(sheet);
    // The first six identifiers are the list's browsing buttons, so `mid(6)` leaves what the sheet
    // adds.
    EXPECT_EQ(browsing.identifiers.mid(6), QStringList({"mainTbSplit", "personTbDone", "personTbEditImage",
                                                        "personTbGroups", "personTbPrint"}));
    // The five added entries make eleven in all and the gap shrinks to 2. With only two added, as
    // for the new contact below, it is 8 again.
    EXPECT_EQ(browsing.gap, 2);

    // While editing there is no cancel: the sheet offers none.
    sheet.isEditing = true;
    EXPECT_EQ(strip(sheet).mid(6), QStringList({"mainTbSplit", "personTbEditImage", "personTbDone"}));
    sheet.isPersonViewNew = true;
    EXPECT_EQ(strip(sheet).mid(6), QStringList({"mainTbSplit", "personTbDone"}));
    EXPECT_EQ(MainWindowController::planStrip(sheet).gap, 8);
}

TEST(TouchBar, TheAssignButtonIsExpectedOnlyWithGroupsOutsideMailingAndNewContacts)
{
    State state;
    EXPECT_FALSE(MainWindowController::assignExpected(state));
    state.totalGroups = 1;
    EXPECT_TRUE(MainWindowController::assignExpected(state));
    state.mailingMode = true;
    EXPECT_FALSE(MainWindowController::assignExpected(state));
    // Mailing is switched off again first; otherwise the last check would pass because of it and
    // prove nothing about new contacts.
    state.mailingMode = false;
    state.abPersonShown = true;
    state.isPersonViewNew = true;
    EXPECT_FALSE(MainWindowController::assignExpected(state));
}

} // namespace

/*
 * Feeds made-up window states to `PanelLayout::arrange` and compares the frames it returns, with
 * no window involved. Two directions of y meet in these numbers: the list counts from the top
 * down, while the bars and the scroll bar count from the window's foot up. The last test covers
 * the conversion between the stored pane width and the list's width, which must be consistent in
 * both directions.
 */
#include "list/PanelLayout.h"

#include <gtest/gtest.h>

namespace {

// The common starting point, a list 400 wide in a window 600 high. No optional bar is asked for,
// so each test adds just those it measures.
PanelLayout::Input panel(bool scrollBarRight, qint64 zoom = 5)
{
    PanelLayout::Input in;
    in.leftWidth = 400;
    in.windowHeight = 600;
    in.sizeValueList = zoom;
    in.scrollBarOnTheRight = scrollBarRight;
    return in;
}

TEST(PanelLayout, TheScrollBarsSideSwapsStripListAndScrollBar)
{
    const PanelLayout::Frames right = PanelLayout::arrange(panel(true));
    EXPECT_EQ(right.indexStrip, QRectF(0, 20, 32, 600));
    // The list is one less than `leftWidth`, 399. Starting at 32, right of the strip, it ends at
    // 431, which is where the scroll bar begins.
    EXPECT_EQ(right.list, QRectF(32, 0, 399, 600));
    EXPECT_EQ(right.activityIndicator, QRectF(7, 2, 19, 19));
    EXPECT_EQ(right.scroller, QRectF(431, 0, 15, 600));

    const PanelLayout::Frames left = PanelLayout::arrange(panel(false));
    // Mirrored, the scroll bar takes the left edge, the list starts at 16 and the strip at 16 +
    // 400 = 416.
    EXPECT_EQ(left.indexStrip, QRectF(416, 20, 32, 600));
    EXPECT_EQ(left.list, QRectF(16, 0, 399, 600));
    EXPECT_EQ(left.activityIndicator, QRectF(421, 2, 19, 19));
    EXPECT_EQ(left.scroller, QRectF(0, 0, 15, 600));
    EXPECT_FALSE(left.bottomBarShown);
}

TEST(PanelLayout, EveryShownBarTakesItsHeightFromTheList)
{
    PanelLayout::Input in = panel(false);
    in.headerShown = true;
    in.doneWidth = 60;
    in.footerShown = true;
    in.continueWidth = 90;
    in.bottomBarVisible = true;
    const PanelLayout::Frames f = PanelLayout::arrange(in);
    // Header 52, footer 42 and bottom bar 18 leave 488 of 600. The y of 52 is the header above it,
    // counted from the top.
    EXPECT_EQ(f.list, QRectF(16, 52, 399, 600 - 52 - 42 - 18));
    // The scroll bar runs beside the list, from the window's foot up.
    EXPECT_EQ(f.scroller, QRectF(0, 60, 15, 600 - 52 - 42 - 18));
    // Counted from the foot, the header starts at 600 - 52 = 548. The buttons in it are placed
    // relative to the bar, not to the window.
    EXPECT_EQ(f.header.bar, QRectF(16, 548, 399, 52));
    EXPECT_EQ(f.header.done, QRectF(399 - 60 - 5, 16, 60, 22));
    // Done starts at 399 - 60 - 5 = 334. The two switches, 48 wide each, are set against that
    // edge, so a wider Done button moves both to the left.
    EXPECT_EQ(f.header.allOn, QRectF(334 - 96, 0, 48, 28));
    EXPECT_EQ(f.header.allOff, QRectF(334 - 48, 0, 48, 28));
    EXPECT_EQ(f.bottomBar, QRectF(16, 0, 399, 18));
    EXPECT_EQ(f.footer.bar, QRectF(16, 18, 399, 42)) << "the footer stands on the bottom bar";
    EXPECT_EQ(f.footer.continueButton, QRectF(399 - 90 - 5, 6, 90, 22));
}

TEST(PanelLayout, FooterTextsFollowZoomAndBottomBar)
{
    struct Case
    {
        qint64 zoom;
        bool bottomBar;
        double okY;
        double errorY;
        double font;
    };
    // Steps 2 and 3 sit on either side of the font change from 12 to 13, and 1 and 9 are the ends
    // of the range. A shown bottom bar raises the texts by one: y is 20 at step 2 with it, 19 at
    // step 1 without.
    for (const Case &c : {Case{2, true, 20, 4, 12}, Case{3, true, 21, 5, 13}, Case{1, false, 19, 3, 12},
                          Case{9, false, 20, 4, 13}}) {
        PanelLayout::Input in = panel(true, c.zoom);
        in.footerShown = true;
        in.continueWidth = 80;
        in.bottomBarVisible = c.bottomBar;
        const PanelLayout::Footer f = PanelLayout::arrange(in).footer;
        EXPECT_EQ(f.textOk, QRectF(10, c.okY, 399 - 80 - 5 - 10, 18)) << c.zoom << c.bottomBar;
        EXPECT_EQ(f.textError.y(), c.errorY) << c.zoom << c.bottomBar;
        EXPECT_EQ(f.fontSize, c.font);
    }
}

TEST(PanelLayout, ProgressPanelAndBottomBarFollowTheZoomStep)
{
    PanelLayout::Input in = panel(true, 2);
    in.progressShown = true;
    in.bottomBarVisible = true;
    PanelLayout::Frames small = PanelLayout::arrange(in);
    EXPECT_EQ(small.progress.panel, QRectF(32, 548, 400, 52));
    EXPECT_EQ(small.progress.indicator, QRectF(9, 12, 23, 20));
    EXPECT_EQ(small.progress.text, QRectF(40, 33, 360, 18));
    EXPECT_EQ(small.progress.bar, QRectF(40, 21, 325, 11));
    EXPECT_EQ(small.progress.cancel, QRectF(366, 19, 34, 34));
    EXPECT_EQ(small.textEntries, QRectF(10, 0, 380, 16));
    EXPECT_EQ(small.entriesFontSize, 11);

    // The same input is reused, so only the zoom step and the assignment mode differ from the
    // first half.
    in.sizeValueList = 3;
    in.assignMode = true;
    PanelLayout::Frames larger = PanelLayout::arrange(in);
    EXPECT_EQ(larger.progress.indicator, QRectF(9, 17, 23, 20));
    EXPECT_EQ(larger.progress.image, QRectF(9, 17, 23, 20));
    EXPECT_EQ(larger.progress.text, QRectF(40, 34, 360, 18));
    EXPECT_EQ(larger.progress.bar, QRectF(40, 20, 325, 13));
    EXPECT_EQ(larger.textEntries, QRectF(10, 0, 380, 18));
    EXPECT_EQ(larger.entriesFontSize, 12);
}

TEST(PanelLayout, TheStoredPaneWidthComesBackAsTheListsWidth)
{
    // Inside 300 to 600 the list gets 46 less than the pane: 446 gives 400. An unset 0, a negative
    // value or one just outside either limit falls back to 400.
    for (const auto &[stored, leftWidth] : {std::pair<qint64, double>{0, 400}, {299, 400}, {300, 254},
                                            {446, 400}, {600, 554}, {601, 400}, {-5, 400}}) {
        EXPECT_EQ(PanelLayout::leftWidthFromSetting(stored), leftWidth) << stored;
    }
    // A pane moved and stored reads back as the same pane.
    const double paneWidth = 512.7;
    const double listWidth = PanelLayout::leftWidthFromSetting(PanelLayout::settingFromPaneWidth(paneWidth));
    EXPECT_EQ(listWidth + PanelLayout::paneExtra, 512);
}

} // namespace

/*
 * Checks the layout arithmetic for cells on its own: numbers go in, frames come out, and no widget
 * is made. Many expected values are written as sums, such as 290 - 16 - 22, to keep the parts of a
 * width visible. Results of one function feed the next, as the columns do for the double frames,
 * and the badge and text frames for the filter counter.
 */
#include "controls/CellGeometry.h"

#include <gtest/gtest.h>

namespace {

CellGeometry::ListMetrics list(double width, double rowHeight = 44)
{
    CellGeometry::ListMetrics m;
    m.frameWidth = width;
    m.rowHeight = rowHeight;
    return m;
}

TEST(CellGeometry, UsableWidth)
{
    EXPECT_EQ(CellGeometry::usableWidth(list(360), 15, true), 327);
    EXPECT_EQ(CellGeometry::usableWidth(list(360), 15, false), 330);
    CellGeometry::ListMetrics inset = list(360);
    // The right content inset is added and both side insets of the cell are taken off: 327 + 4 -
    // 11 = 320.
    inset.contentInsetRight = 4;
    inset.cellInset = {0, 6, 0, 5};
    EXPECT_EQ(CellGeometry::usableWidth(inset, 15, true), 327 + 4 - 11);
    // Without a list the width is based on 0.
    EXPECT_EQ(CellGeometry::usableWidth(CellGeometry::ListMetrics(), 15, true), -33);
}

TEST(CellGeometry, SimpleLabelByMode)
{
    const double usable = CellGeometry::usableWidth(list(320), 15, true); // 287
    struct Case
    {
        qint64 mode;
        bool accessory;
        double width;
        QRectF expected;
    };
    // Mode 4 starts at 8 and is 287 - 43 = 244 wide. Mode 0 keeps the margin of 15 and gives up 13
    // when there is an accessory.
    const Case cases[] = {
        {4, false, 320, QRectF(8, 0, usable - 43, 43)},
        {2, false, 320, QRectF(8, 0, usable - 33, 43)},
        {13, true, 320, QRectF(8, 0, usable - 43, 43)},
        {0, false, 320, QRectF(15, 0, usable, 43)},
        {0, true, 320, QRectF(15, 0, usable - 13, 43)},
    };
    // In mode 4 the label ends 35 short of the usable width at both list widths: 8 + 244 = 252 of
    // 287 here, 15 + 317 = 332 of 367 below.
    for (const Case &c : cases)
        EXPECT_EQ(CellGeometry::simpleLabelFrame(c.mode, c.accessory, list(c.width), usable, 15), c.expected)
            << c.mode << c.accessory;
    // Off the 320-point width the narrow x is the margin.
    EXPECT_EQ(CellGeometry::simpleLabelFrame(4, false, list(400), 367, 15), QRectF(15, 0, 367 - 50, 43));
}

TEST(CellGeometry, DoubleColumns)
{
    // The title takes 0.3 of the width, rounded down, and the text the rest: 90 and 210 of 300.
    // With an accessory the text is 13 narrower.
    const CellGeometry::DoubleColumns plain = CellGeometry::doubleColumns(0, false, 300, 400, 15);
    EXPECT_EQ(plain.titleWidth, 90);
    EXPECT_EQ(plain.textWidth, 210);
    EXPECT_EQ(CellGeometry::doubleColumns(0, true, 300, 400, 15).textWidth, 197);
    const CellGeometry::DoubleFrames frames = CellGeometry::doubleFrames(0, plain, 0, 44);
    EXPECT_EQ(frames.title, QRectF(15, 0, 89, 43));
    EXPECT_EQ(frames.text, QRectF(105, 0, 210, 43));
    EXPECT_EQ(frames.textLines, 2);

    // On a 320-point list mode 4 leaves 257, of which the title gets 77, so the arrow starts at 83
    // and the text at 106.
    const CellGeometry::DoubleColumns arrow = CellGeometry::doubleColumns(4, true, 300, 320, 15);
    EXPECT_EQ(arrow.x, 8);
    EXPECT_EQ(arrow.width, 300 - 43);
    EXPECT_EQ(arrow.titleWidth, std::floor(257 * 0.3f));
    EXPECT_EQ(CellGeometry::doubleFrames(4, arrow, 0, 44).text.x(), 8 + arrow.titleWidth + 21);
    EXPECT_EQ(CellGeometry::doubleArrowFrame(arrow), QRectF(8 + arrow.titleWidth - 2, 15, 9, 13));
    EXPECT_EQ(CellGeometry::doubleColumns(23, false, 300, 320, 15).width, 292);

    // Arrow room: editing follows the editing accessory, else accessory 1 or mode 4.
    EXPECT_TRUE(CellGeometry::doubleArrowRoom(true, 1, 0, 0));
    EXPECT_FALSE(CellGeometry::doubleArrowRoom(true, 0, 1, 4));
    EXPECT_TRUE(CellGeometry::doubleArrowRoom(false, 0, 0, 4));
    EXPECT_TRUE(CellGeometry::doubleArrowRoom(false, 0, 1, 0));
}

TEST(CellGeometry, TallDoubleRowsTakeTheirTextHeight)
{
    const CellGeometry::DoubleColumns columns = CellGeometry::doubleColumns(25, false, 300, 400, 15);
    // The mode decides how much of the measured 160 counts: 25 caps it at 100, 15 takes it whole,
    // 5 gives 0.
    const double height = CellGeometry::doubleCapTextHeight(25, 160);
    EXPECT_EQ(height, 100);
    const CellGeometry::DoubleFrames tall = CellGeometry::doubleFrames(25, columns, height, 60);
    // Tall means that the text needs more than the row's height less 1, here 100 against 59. A
    // line count of 0 then lifts the limit of two lines.
    EXPECT_TRUE(tall.tall);
    EXPECT_EQ(tall.textLines, 0);
    EXPECT_EQ(tall.title.height(), 100);
    EXPECT_EQ(tall.text.height(), 100);
    EXPECT_EQ(tall.title.y(), 1);
    // A cell of 101 holds 100 points: not tall.
    EXPECT_FALSE(CellGeometry::doubleFrames(25, columns, height, 101).tall);
    EXPECT_EQ(CellGeometry::doubleCapTextHeight(15, 160), 160);
    EXPECT_EQ(CellGeometry::doubleCapTextHeight(5, 160), 0);
}

TEST(CellGeometry, SwitchRow)
{
    // The switch starts at 275 with 9 points above and below it. The label ends at 262, which
    // keeps 13 between the two.
    const CellGeometry::SwitchFrames at44 = CellGeometry::switchFrames(44, 2, 300, 15);
    EXPECT_EQ(at44.switchFrame, QRectF(300 + 15 - 45 + 5, 9, 45, 26));
    EXPECT_EQ(at44.labelLines, 2);
    EXPECT_EQ(at44.label, QRectF(15, 0, 247, 43));
    EXPECT_EQ(CellGeometry::switchFrames(40, 2, 300, 15).labelLines, 1);
    EXPECT_EQ(CellGeometry::switchSize(1), QSizeF(38, 22));
    EXPECT_EQ(CellGeometry::switchSize(3), QSizeF(52, 30));
    EXPECT_EQ(CellGeometry::switchSize(7), QSizeF(55, 32));
}

TEST(CellGeometry, FilterRow)
{
    EXPECT_EQ(CellGeometry::filterWidth(300, true, true, 15), 260);
    EXPECT_EQ(CellGeometry::filterWidth(300, false, true, 15), 290);
    EXPECT_EQ(CellGeometry::filterWidth(300, false, false, 15), 300);
    // Centred by its height: (36 - 18) / 2 = 9. The width of 30 is provisional, since the counter
    // sets it from the measured text, 16 + 11 = 27.
    const QRectF badge = CellGeometry::filterBadgeFrame(36);
    EXPECT_EQ(badge, QRectF(0, 9, 30, 18));
    const QRectF text = CellGeometry::filterTextFrame(290, 36, 15);
    const auto none = CellGeometry::filterCounter(0, 0, badge, text, 290);
    EXPECT_TRUE(none.badgeHidden);
    EXPECT_EQ(none.textWidth, 287 - 14);
    const auto twelve = CellGeometry::filterCounter(12, 16, badge, text, 290);
    EXPECT_FALSE(twelve.badgeHidden);
    EXPECT_EQ(twelve.badge, QRectF(290 - 16 - 22, 9, 27, 18));
    EXPECT_EQ(twelve.textWidth, 290 - 16 - 22 - 15);
}

TEST(CellGeometry, DateRow)
{
    EXPECT_EQ(CellGeometry::dateMetrics(0).labelHeight, 1);
    EXPECT_EQ(CellGeometry::dateMetrics(3).fontSize, 13);
    EXPECT_EQ(CellGeometry::dateMetrics(9).stripHeight, 22);
    // In mode 4 either the flag or a last argument of 1 is enough for the wide inset of 47.
    EXPECT_EQ(CellGeometry::dateInsetX(4, true, 0), 47);
    EXPECT_EQ(CellGeometry::dateInsetX(4, false, 1), 47);
    EXPECT_EQ(CellGeometry::dateInsetX(4, false, 2), 10);
    EXPECT_EQ(CellGeometry::dateInsetX(12, true, 0), 10);
    EXPECT_EQ(CellGeometry::dateWidth(300, 15, true, false, 2), 300);
    EXPECT_EQ(CellGeometry::dateWidth(300, 15, true, true, 1), 330);
    EXPECT_EQ(CellGeometry::dateWidth(300, 15, false, false, 2), 330);
    EXPECT_EQ(CellGeometry::dateMainFrame(3, 47, 330, 21), QRectF(0, 0, 330, 21));
    EXPECT_EQ(CellGeometry::dateMainFrame(1, 47, 330, 21), QRectF(47, 0, 283, 21));

    const QRectF main(47, 0, 283, 21);
    // Room for both and the centred main text would run into the side text.
    const auto crowded = CellGeometry::dateSideLayout(330, main, 200, 100);
    // Centred, the main text starts at what the row has left: 330 - 200 - 100 - 10 = 20.
    EXPECT_TRUE(crowded.sideShown);
    EXPECT_TRUE(crowded.mainCentred);
    EXPECT_EQ(crowded.main, QRectF(20, 0, 200, 21));
    const auto roomy = CellGeometry::dateSideLayout(330, main, 60, 40);
    // Centring would begin at a main text of 330 - 2 * 40 - 20 = 230, and 60 is far below that, so
    // the label keeps the whole row.
    EXPECT_TRUE(roomy.sideShown);
    EXPECT_FALSE(roomy.mainCentred);
    EXPECT_EQ(roomy.main, QRectF(0, 0, 330, 21));
    // 250 and 80 with the gap of 10 make 340, more than 330, so the side text gives way.
    EXPECT_FALSE(CellGeometry::dateSideLayout(330, main, 250, 80).sideShown);
}

} // namespace

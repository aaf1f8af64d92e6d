/*
 * Checks how the list turns row counts, heights, titles, insets and a table header into
 * rectangles, a content size and hit tests, and how a row's place in its section decides its
 * corners and separator. Tests set the Recorder's answers before attaching it, which builds the
 * section cache, and compare the list's rectangles with sums made from those answers. An answer
 * changed later takes effect at the next reloadData(), while a change of width rebuilds the cache
 * by itself. Paths are written row first, then section.
 */
#include "ListTestSupport.h"
#include "controls/SectionFooterLabel.h"
#include "controls/SectionTitleLabel.h"

#include <gtest/gtest.h>

using namespace listtest;

namespace {

TEST(ListViewGeometry, OneSectionWhenTheDataSourceDoesNotSay)
{
    ListView list(QRectF(0, 0, 300, 400));
    Recorder r;
    r.answersSections = false;
    // Two counts are given on purpose: with no answer about sections the list takes one, so the 7
    // must not be read.
    r.rows = {5, 7};
    attach(list, r);
    EXPECT_EQ(list.numberOfSections(), 1);
    ASSERT_EQ(list.sections().size(), 1);
    EXPECT_EQ(list.sections().first().numberOfRows(), 5);
    // 43 points a row by default, no titles so no headers.
    EXPECT_EQ(list.contentSize().height(), 5 * 43);
}

TEST(ListViewGeometry, RectanglesFollowHeadersRowsFootersAndInsets)
{
    ListView list(QRectF(0, 0, 300, 400));
    auto *tableHeader = new KitView(QRectF(0, 0, 300, 50));
    list.setTableHeaderView(tableHeader);
    // The insets take 10 from the left and 20 from the right, so each rectangle below starts at x
    // = 10 and is 300 - 30 = 270 wide.
    list.setCellInset({0, 10, 0, 20});
    Recorder r;
    r.rows = {2, 0, 3};
    r.headerHeight = 20;
    r.footerHeight = 5;
    r.headerTitles = {QStringLiteral("A"), QString(), QStringLiteral("C")};
    r.footerTitles = {QStringLiteral("a"), QString(), QStringLiteral("c")};
    // Unequal heights show whether offsets are really summed: the rows of section 0 are 30 and 31
    // high, which puts its footer 61 below its header.
    r.rowHeight = [](const IndexPath &p) { return 30.0 + p.row; };
    attach(list, r);

    // The title's label may need more than the 20 asked for, depending on the font, so the height
    // is taken from the list with 20 as its floor.
    const double header = std::max(20.0, list.sections().at(0).headerHeight);
    // Section 0 starts below the table header.
    EXPECT_EQ(list.rectForHeaderInSection(0), QRectF(10, 50, 270, header));
    EXPECT_EQ(list.rectForRowAtIndexPath(path(0, 0)), QRectF(10, 50 + header, 270, 30));
    EXPECT_EQ(list.rectForRowAtIndexPath(path(1, 0)), QRectF(10, 50 + header + 30, 270, 31));
    EXPECT_EQ(list.rectForFooterInSection(0), QRectF(10, 50 + header + 61, 270, 5));
    EXPECT_EQ(list.rectForSection(0).height(), header + 61 + 5);
    // A section without titles has neither header nor footer.
    EXPECT_EQ(list.sections().at(1).sectionHeight(), 0);
    const double third = 50 + list.rectForSection(0).height();
    EXPECT_EQ(list.rectForSection(2).y(), third);
    EXPECT_EQ(list.rectForRowAtIndexPath(path(2, 2)).y(), third + list.sections().at(2).headerHeight + 30 + 31);
    EXPECT_EQ(list.rectForTitleAtSection(2), list.rectForHeaderInSection(2));
    EXPECT_EQ(list.contentSize().height(), third + list.rectForSection(2).height());

    // In turn: a null path, a row past the end of its section, a row in an empty section, and a
    // section that does not exist.
    for (const IndexPath &bad : {IndexPath(), path(2, 0), path(0, 1), path(0, 7)})
        EXPECT_EQ(list.rectForRowAtIndexPath(bad), QRectF()) << text(bad).toStdString();
    EXPECT_EQ(list.rectForTitleAtSection(9), QRectF());
}

TEST(ListViewGeometry, RowsThatShareOneHeightAreAskedOncePerSection)
{
    ListView list(QRectF(0, 0, 300, 400));
    Recorder r;
    r.rows = {50000, 0, 3};
    r.sharedHeights = true;
    r.rowHeight = [](const IndexPath &p) { return 30.0 + p.section; };
    attach(list, r);
    // The empty section is not asked.
    EXPECT_EQ(r.heightsAsked, 2);
    // The last of 50000 rows starts at 49999 * 30 = 1499970, although just one height was asked
    // for in its section.
    EXPECT_EQ(list.rectForRowAtIndexPath(path(49999, 0)), QRectF(0, 49999 * 30.0, 300, 30));
    EXPECT_EQ(list.rectForRowAtIndexPath(path(2, 2)).height(), 32);
    EXPECT_EQ(list.contentSize().height(), 50000 * 30.0 + 3 * 32);

    // Without the answer, each row is asked for its own.
    r.sharedHeights = false;
    r.heightsAsked = 0;
    list.reloadData();
    // 50000 + 0 + 3 questions, all asked during the reload itself, with no layout in between.
    EXPECT_EQ(r.heightsAsked, 50003);
}

TEST(ListViewGeometry, TitleHeadersGrowWithTheirLabelAndZeroHeightsSuppressThem)
{
    ListView list(QRectF(0, 0, 300, 400));
    Recorder r;
    r.rows = {1, 1};
    r.headerTitles = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    r.footerTitles = {QStringLiteral("Footnote"), QString()};
    attach(list, r);
    const ListSection &first = list.sections().at(0);
    auto *label = qobject_cast<SectionTitleLabel *>(first.headerView.data());
    ASSERT_NE(label, nullptr);
    // The height of 999 is there to be out of the way: the text is limited by the width alone, as
    // in the header.
    const double labelHeight = label->textSizeWithin(QSizeF(300, 999)).height();
    ASSERT_GT(labelHeight, 14);
    EXPECT_EQ(first.headerHeight, labelHeight + 8);
    // Laid out, the label fills the header's place.
    EXPECT_EQ(label->frame(), list.rectForHeaderInSection(0));
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "  Alpha");
    // The footer label is 10 points in from each side.
    auto *footer = qobject_cast<SectionFooterLabel *>(first.footerView.data());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(first.footerHeight, 37);
    EXPECT_EQ(footer->frame(), list.rectForFooterInSection(0).adjusted(10, 0, -10, 0));

    // A height of zero wins over the title, which is still set: no label is made and the header
    // takes no room.
    r.headerHeight = 0;
    list.reloadData();
    EXPECT_EQ(list.sections().at(0).headerView, nullptr);
    EXPECT_EQ(list.sections().at(0).headerHeight, 0);
}

TEST(ListViewGeometry, RowsInARectangleAndAtAPoint)
{
    ListView list(QRectF(0, 0, 300, 400));
    Recorder r;
    r.rows = {3, 3};
    r.headerTitles = {QStringLiteral("A"), QStringLiteral("B")};
    r.footerHeight = 0;
    attach(list, r);
    const QRectF header1 = list.rectForHeaderInSection(1);
    EXPECT_TRUE(list.indexPathForRowAtPoint(header1.center()).isNull());
    // A point above the content gives a null path, not the first row.
    EXPECT_TRUE(list.indexPathForRowAtPoint(QPointF(150, -5)).isNull());
    EXPECT_EQ(list.indexPathForRowAtPoint(centre(list, path(2, 1))), path(2, 1));
    // The boundary between two rows belongs to the lower one.
    EXPECT_EQ(list.indexPathForRowAtPoint(list.rectForRowAtIndexPath(path(1, 0)).topLeft() + QPointF(5, 0)),
              path(1, 0));
    // Starts 1 point into row 2 of section 0, which uses up 42 of the 43 points. The header takes
    // its own height, and the last point reaches into row 0 of section 1. The header adds no path
    // of its own.
    const QRectF span(0, list.rectForRowAtIndexPath(path(2, 0)).y() + 1, 300, header1.height() + 43);
    EXPECT_EQ(list.indexPathsForRowsInRect(span), (QList<IndexPath>{path(2, 0), path(0, 1)}));
}

TEST(ListViewGeometry, GroupedRowsAreRoundedAtTheEndsOfTheirSection)
{
    // 600 points hold all four rows, so each has a cell to look at.
    ListView list(QRectF(0, 0, 300, 600), ListView::StyleGrouped);
    Recorder r;
    r.rows = {1, 3};
    attach(list, r);
    ListCell *only = list.cellForRowAtIndexPath(path(0, 0));
    ListCell *first = list.cellForRowAtIndexPath(path(0, 1));
    ListCell *middle = list.cellForRowAtIndexPath(path(1, 1));
    ListCell *last = list.cellForRowAtIndexPath(path(2, 1));
    ASSERT_TRUE(only && first && middle && last);
    EXPECT_EQ(only->cornerRadius(), 12);
    // A row alone in its section is both first and last, so it gets the upper and the lower
    // corners together.
    EXPECT_EQ(only->maskedCorners(), KitView::AllCorners);
    EXPECT_TRUE(only->clipsToBounds());
    EXPECT_EQ(first->maskedCorners(), KitView::TopLeftCorner | KitView::TopRightCorner);
    EXPECT_EQ(last->maskedCorners(), KitView::BottomLeftCorner | KitView::BottomRightCorner);
    EXPECT_EQ(middle->cornerRadius(), 0);
    EXPECT_FALSE(middle->clipsToBounds());
    // The last row of every section has no separator.
    EXPECT_EQ(only->separatorStyle(), 0);
    EXPECT_EQ(last->separatorStyle(), 0);
    EXPECT_EQ(middle->separatorStyle(), 1);
}

TEST(ListViewGeometry, PlainListsHaveSeparatorsAndAWhiteBackground)
{
    ListView list(QRectF(0, 0, 300, 200));
    Recorder r;
    r.rows = {2};
    attach(list, r);
    // Row 1 is the last one here and still has its separator, which sets plain lists apart from
    // grouped ones.
    EXPECT_EQ(list.cellForRowAtIndexPath(path(1, 0))->separatorStyle(), 1);
    EXPECT_EQ(list.backgroundColor().toQColor(), QColor(Qt::white));
    // The colour part began as a float. 0.88f widened to double is not equal to 0.88, so the
    // expected value takes the same route to allow an exact comparison.
    EXPECT_EQ(list.separatorColor().components()[0], double(0.88f));
}

TEST(ListViewGeometry, WidthChangeRebuildsTheSectionCache)
{
    ListView list(QRectF(0, 0, 300, 400));
    Recorder r;
    r.rows = {1};
    r.headerTitles = {QStringLiteral("A fairly long section title that wraps on a narrow list")};
    attach(list, r);
    const double wide = list.sections().at(0).headerHeight;
    // No reload or layout follows: the narrower frame alone must wrap the title over more lines
    // and measure the header again.
    list.setFrame(QRectF(0, 0, 120, 400));
    EXPECT_GT(list.sections().at(0).headerHeight, wide);
    EXPECT_EQ(list.rectForRowAtIndexPath(path(0, 0)).width(), 120);
}

} // namespace

/*
 * Exercises list cells without a list, then the height record of a section and the section labels.
 * A cell's look follows from state set earlier, so the tests set that state, make the call that
 * applies it, such as setAccessoryType(), setSelected() or layoutSubviews(), and then read frames
 * and colours. The accessory, separator and button views stay once made and are emptied or hidden,
 * which is why some checks look for a null pointer and others for a hidden view. Cells made
 * without a size are 320 by 43.
 */
#include "kit/KitButton.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "controls/ListCell.h"
#include "controls/ListCellSeparator.h"
#include "controls/ListSection.h"
#include "controls/PaletteColor.h"
#include "controls/SectionFooterLabel.h"
#include "controls/SectionTitleLabel.h"

#include <gtest/gtest.h>

namespace {

const PaletteColor Accent = PaletteColor::colorWithRed(0, 0.35, 0.8, 1);

// Compares components, so two colours made in different ways count as the same when their values
// are.
bool sameColour(const KitColor &a, const KitColor &b)
{
    return a.components() == b.components();
}

TEST(ListCell, TickAndMoveButtonsSitCentredOnTheRight)
{
    ListCell cell(0, QStringLiteral("c"));
    cell.setCanHaveMoveButtons(true);
    cell.setIndexPath(IndexPath::indexPathForRow(0, 0));
    // Set after the move buttons and the path, on which its layout depends, and set again below
    // once the path has changed.
    cell.setAccessoryType(3);
    ASSERT_NE(cell.accessoryView(), nullptr);
    // Counted from the right edge, the down button spans 286 to 312, the up button 260 to 286 and
    // the tick 228 to 248. The tick keeps the room for both buttons even here, where there is no
    // up button.
    EXPECT_EQ(cell.accessoryView()->frame(), QRectF(320 - 92, 9, 20, 20));
    EXPECT_FALSE(cell.accessoryView()->image().isNull());
    // Row 0 has no way up.
    EXPECT_EQ(cell.buttonMoveUp(), nullptr);
    ASSERT_NE(cell.buttonMoveDown(), nullptr);
    EXPECT_EQ(cell.buttonMoveDown()->frame(), QRectF(320 - 34, 4, 26, 34));

    cell.setIndexPath(IndexPath::indexPathForRow(2, 0));
    cell.setAccessoryType(3);
    ASSERT_NE(cell.buttonMoveUp(), nullptr);
    EXPECT_EQ(cell.buttonMoveUp()->frame(), QRectF(320 - 60, 4, 26, 34));
    EXPECT_FALSE(cell.buttonMoveUp()->isHidden());

    cell.setAccessoryType(0);
    EXPECT_TRUE(cell.accessoryView()->image().isNull());
    EXPECT_TRUE(cell.buttonMoveUp()->isHidden());
    EXPECT_TRUE(cell.buttonMoveDown()->isHidden());
}

TEST(ListCell, TickPositionByMarginAndMoveButtons)
{
    struct Case
    {
        double margin;
        bool moves;
        double x;
    };
    // A margin of 10 decides alone: 320 - 20 - 10 = 290, with or without move buttons. At margin 0
    // the tick starts 92 from the edge if the buttons need room and 32 if not.
    for (const Case &c : {Case{10, true, 290}, Case{10, false, 290}, Case{0, true, 228}, Case{0, false, 288}}) {
        ListCell cell(0, QSizeF(320, 60), QStringLiteral("c"));
        cell.setAccessoryRightMargin(c.margin);
        cell.setCanHaveMoveButtons(c.moves);
        cell.setAccessoryType(3);
        EXPECT_EQ(cell.accessoryView()->frame(), QRectF(c.x, 18, 20, 20)) << c.margin << c.moves;
    }
}

TEST(ListCell, SelectionRecoloursTheCellAndRestoresItsFirstBackground)
{
    ListCell cell(0, QStringLiteral("c"));
    cell.setBackgroundColor(PaletteColor::whiteColor());
    cell.setSelectedBackgroundColor(Accent);
    cell.textLabel()->setText(QStringLiteral("Name"));
    cell.setSelected(true);
    EXPECT_TRUE(cell.isSelected());
    EXPECT_TRUE(cell.isHighlighted());
    EXPECT_TRUE(sameColour(cell.backgroundColor(), Accent));
    EXPECT_TRUE(cell.textLabel()->isHighlighted());
    // A colour set during the selection isn't taken as the one to go back to: deselecting still
    // restores white.
    cell.setBackgroundColor(PaletteColor::systemPinkColor());
    cell.setSelected(false);
    EXPECT_TRUE(sameColour(cell.backgroundColor(), PaletteColor::whiteColor()));
    EXPECT_FALSE(cell.textLabel()->isHighlighted());
}

TEST(ListCell, SelectionStyleNoneIgnoresSelectingButStillRestores)
{
    ListCell cell(0, QStringLiteral("c"));
    cell.setBackgroundColor(PaletteColor::whiteColor());
    cell.setSelectedBackgroundColor(Accent);
    // Pink after white tells two outcomes apart: an ignored selection leaves pink in place, while
    // deselecting brings back white.
    cell.setBackgroundColor(PaletteColor::systemPinkColor());
    cell.setSelectionStyle(0);
    cell.setSelected(true);
    EXPECT_FALSE(cell.isSelected());
    EXPECT_TRUE(sameColour(cell.backgroundColor(), PaletteColor::systemPinkColor()));
    cell.setSelected(false);
    EXPECT_TRUE(sameColour(cell.backgroundColor(), PaletteColor::whiteColor()));
}

TEST(ListCell, TaggedSelectionViewsFollowTheSelectionBackground)
{
    ListCell cell(0, QStringLiteral("c"));
    cell.setBackgroundColor(PaletteColor::whiteColor());
    cell.setSelectedBackgroundColor(Accent);
    auto *selection = new KitView(QRectF(0, 0, 320, 42));
    // Tags tell the cell what to do with a row's own views: 888 takes the selection colour in
    // place of the cell, 777 and 778 follow it, and 887 is a frame hidden during the selection.
    selection->setTag(888);
    auto *follow = new KitView;
    follow->setTag(777);
    auto *followOrWhite = new KitView;
    followOrWhite->setTag(778);
    auto *photoFrame = new KitView;
    photoFrame->setTag(887);
    photoFrame->setClipsToBounds(true);
    auto *button = new KitButton;
    // Sits inside the button to show that highlighting stops at a button and doesn't go on to its
    // subviews.
    auto *buttonLabel = new KitLabel;
    button->addSubview(buttonLabel);
    for (KitView *v : {static_cast<KitView *>(follow), static_cast<KitView *>(followOrWhite),
                       static_cast<KitView *>(photoFrame), static_cast<KitView *>(button)})
        selection->addSubview(v);
    cell.contentView()->addSubview(selection);

    cell.setSelected(true);
    EXPECT_TRUE(sameColour(selection->backgroundColor(), Accent));
    EXPECT_TRUE(sameColour(follow->backgroundColor(), Accent));
    EXPECT_TRUE(sameColour(followOrWhite->backgroundColor(), Accent));
    EXPECT_TRUE(photoFrame->isHidden());
    EXPECT_TRUE(sameColour(cell.backgroundColor(), PaletteColor::whiteColor())); // the cell itself keeps its colour
    EXPECT_FALSE(button->isHighlighted());      // buttons are left out
    EXPECT_FALSE(buttonLabel->isHighlighted()); // and what is inside them

    cell.setSelected(false);
    EXPECT_TRUE(sameColour(selection->backgroundColor(), PaletteColor::whiteColor()));
    EXPECT_TRUE(sameColour(followOrWhite->backgroundColor(), PaletteColor::whiteColor()));
    EXPECT_FALSE(photoFrame->isHidden());

    // A photo frame that does not clip stays hidden once hidden.
    photoFrame->setClipsToBounds(false);
    cell.photoFrameHide(true);
    cell.photoFrameHide(false);
    EXPECT_TRUE(photoFrame->isHidden());

    // Always-highlighted colours without selecting.
    cell.setHighlightedAlways(true);
    EXPECT_FALSE(cell.isSelected());
    EXPECT_TRUE(sameColour(selection->backgroundColor(), Accent));
}

TEST(ListCell, LayoutMakesRoomForSeparatorEditingAndImage)
{
    ListCell cell(0, QSizeF(300, 44), QStringLiteral("c"));
    cell.textLabel()->setText(QStringLiteral("Title"));
    // Called directly, as there is no list here to lay the cell out. The label then runs from 10
    // to 295, which leaves 5 on the right.
    cell.layoutSubviews();
    EXPECT_EQ(cell.contentView()->frame(), QRectF(0, 0, 300, 44));
    EXPECT_EQ(cell.textLabel()->frame(), QRectF(10, 0, 285, 44));

    cell.setSeparatorStyle(2, PaletteColor::lightGrayColor());
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    cell.imageView()->setImage(image);
    cell.layoutSubviews();
    // The separator takes the last of the 44 points, so the content shrinks to 43. The image spans
    // 5 to 35, and the text starts 5 after it at 40 and still ends at 295.
    EXPECT_EQ(cell.separatorView()->frame(), QRectF(15, 43, 285, 1));
    EXPECT_EQ(cell.contentView()->frame(), QRectF(0, 0, 300, 43));
    EXPECT_EQ(cell.imageView()->frame(), QRectF(5, 0, 30, 43));
    EXPECT_EQ(cell.textLabel()->frame(), QRectF(40, 0, 255, 43));

    cell.setEditingStyle(1);
    cell.setEditing(true);
    cell.layoutSubviews();
    // The content moves 24 to the right and loses as much width, so its right edge stays at 300.
    // The button spans 3 to 37 and overlaps it, which is why the stacking order matters below.
    EXPECT_EQ(cell.contentView()->frame(), QRectF(24, 0, 276, 43));
    ASSERT_NE(cell.buttonEditingStyle(), nullptr);
    EXPECT_EQ(cell.buttonEditingStyle()->frame(), QRectF(3, 5, 34, 34));
    // The button stays after editing ends; the content moves back.
    cell.setEditing(false);
    cell.layoutSubviews();
    EXPECT_NE(cell.buttonEditingStyle(), nullptr);
    EXPECT_EQ(cell.contentView()->frame(), QRectF(0, 0, 300, 43));
    // Stacking: separator on top, the content below the editing button.
    const QList<KitView *> order = cell.subviews();
    EXPECT_EQ(order.last(), cell.separatorView());
    EXPECT_LT(order.indexOf(cell.contentView()), order.indexOf(cell.buttonEditingStyle()));

    cell.setSeparatorStyle(0, PaletteColor::lightGrayColor());
    EXPECT_TRUE(cell.separatorView()->isHidden());
}

TEST(ListCell, DefaultsAndLazyViews)
{
    ListCell cell(5, QStringLiteral("id"));
    EXPECT_EQ(cell.frame(), QRectF(0, 0, 320, 43));
    EXPECT_EQ(cell.style(), 5);
    EXPECT_EQ(cell.reuseIdentifier(), "id");
    // Has to be asked before textLabel(), which makes the content view as a side effect; the check
    // after that call expects it to exist.
    EXPECT_FALSE(cell.hasContentView());
    EXPECT_EQ(cell.detailTextLabel(), nullptr);
    EXPECT_EQ(cell.selectionStyle(), 1);
    EXPECT_EQ(cell.indentationWidth(), 10);
    EXPECT_FALSE(cell.showingDeleteConfirmation());
    EXPECT_TRUE(cell.separatorView()->isHidden());
    KitLabel *label = cell.textLabel();
    EXPECT_TRUE(cell.hasContentView());
    EXPECT_EQ(label->font().weight(), QFont::Bold);
    EXPECT_EQ(label->font().pixelSize(), 17);
    EXPECT_TRUE(ListCell(QRectF()).reuseIdentifier().isNull());
}

TEST(ListSectionRecord, KeepsOnlyTheLatestHeights)
{
    ListSection section;
    section.headerHeight = 10;
    section.footerHeight = 5;
    section.setNumberOfRows(3, {10, 20, 30});
    // Replaces the earlier rows outright and adds nothing to them: 7 + 8 = 15, and with header 10
    // and footer 5 the section is 30 high.
    section.setNumberOfRows(2, {7, 8});
    EXPECT_EQ(section.numberOfRows(), 2);
    EXPECT_EQ(section.rowHeight(0), 7);
    EXPECT_EQ(section.rowHeight(1), 8);
    EXPECT_EQ(section.rowsHeight, 15);
    EXPECT_EQ(section.sectionHeight(), 30);
    // Row offsets count from the first row and leave out the header: 7, not 17.
    EXPECT_EQ(section.rowOffset(1), 7);
    // An offset on the border of two rows belongs to the later one: 6.9 is in row 0, 7 in row 1.
    // Past the last row the result is the number of rows, here 2, which is not a valid row index,
    // so callers have to check for it.
    EXPECT_EQ(section.firstRowEndingAfter(6.9), 0);
    EXPECT_EQ(section.firstRowEndingAfter(7), 1);
    EXPECT_EQ(section.firstRowEndingAfter(20), 2);
}

// Rows of one height are placed by computation, not by stored sums: the
// places must be the ones the sums give.
TEST(ListSectionRecord, RowsOfOneHeightArePlacedAsTheirSumsWould)
{
    // Height 0 is the case in which dividing an offset by the height gives no usable row. 44.5 is
    // exact in binary, so sums and products can be compared without a tolerance.
    for (const double height : {0.0, 44.5}) {
        for (const qint64 rows : {0, 1, 3}) {
            ListSection section;
            section.setNumberOfRows(rows, QList<double>(rows, height));
            EXPECT_EQ(section.rowsHeight, double(rows) * height);
            for (qint64 r = 0; r < rows; ++r) {
                EXPECT_EQ(section.rowOffset(r), double(r) * height);
                EXPECT_EQ(section.rowHeight(r), height);
            }
            for (const double offset : {-1.0, 0.0, 44.4, 44.5, 89.0, 100.0, 1000.0}) {
                // Counts row by row as the reference. For 3 rows of 44.5, offset 89 gives 2,
                // because rows 0 and 1 end at 44.5 and 89. At height 0 an offset of 0 or more
                // gives the row count, and -1 gives 0.
                qint64 expected = 0;
                while (expected < rows && double(expected + 1) * height <= offset)
                    ++expected;
                EXPECT_EQ(section.firstRowEndingAfter(offset), expected)
                    << "height " << height << ", rows " << rows << ", offset " << offset;
            }
        }
    }
    // Rows beyond the heights given have none.
    ListSection section;
    section.setNumberOfRows(3, {5});
    EXPECT_EQ(section.rowsHeight, 5);
    EXPECT_EQ(section.rowOffset(2), 5);
    EXPECT_EQ(section.rowHeight(2), 0);
}

TEST(SectionLabels, TitlesGetTwoLeadingSpacesUnlessOffset)
{
    // The label comes back without a parent, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<SectionTitleLabel> plain(
        SectionTitleLabel::sectionLabelWithTitle(QStringLiteral("Friends"), KitColor(), 300, 0));
    std::unique_ptr<SectionTitleLabel> offset(
        SectionTitleLabel::sectionLabelWithTitle(QStringLiteral("Friends"), KitColor(), 300, 10));
    EXPECT_EQ(plain->text(), "  Friends");
    EXPECT_EQ(offset->text(), "Friends");
    EXPECT_EQ(plain->frame().width(), 300);
    // The height is that of the text wrapped at the given width of 300. The null colour passed
    // above turns into dark grey.
    EXPECT_EQ(plain->frame().height(), plain->textSizeWithin(QSizeF(300, 999)).height());
    EXPECT_TRUE(sameColour(plain->textColor(), PaletteColor::darkGrayColor()));
    EXPECT_EQ(plain->numberOfLines(), 4);

    std::unique_ptr<SectionFooterLabel> footer(SectionFooterLabel::sectionFooterWithTitle(QStringLiteral("n"), 0));
    EXPECT_EQ(footer->text(), "  n");
    EXPECT_EQ(footer->font().pixelSize(), 13);
}

} // namespace

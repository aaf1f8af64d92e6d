/*
 * Builds rows through CellBuilders into real cells and views and reads the results back by tag.
 * The third argument of the builder calls chooses between two paths: false makes the subviews,
 * true refills those made before. Tests therefore build first, then refill the same cell and check
 * it through the label pointers kept from the first call. Many frames derive from the list's
 * usable width, 327 for a 360-point list and 287 for a 320-point one, and a CellEnvironment has to
 * be set before the build that should use it.
 */
#include "controls/CellBuilders.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "kit/KitSwitch.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"

#include <gtest/gtest.h>

namespace {

// Looks below the root and not at the root itself, so a tag on the root can't match. The search
// ends at the first view with the tag: if that one isn't a T, the result is null, just as when no
// view has the tag.
template<typename T>
T *tagged(KitView *root, qint64 tag)
{
    for (KitView *v : root->subviews())
        if (KitView *found = v->viewWithTag(tag))
            return qobject_cast<T *>(found);
    return nullptr;
}

TEST(CellBuilders, UsableWidthOfAList)
{
    // The usable width is the list's width less 33, and insets of 5 on both sides take 10 more. No
    // list counts as width 0, hence -33.
    CellBuilders builders;
    ListView list(QRectF(0, 0, 360, 400));
    EXPECT_EQ(builders.usableWidthOfTableView(&list), 327);
    list.setCellInset({0, 5, 0, 5});
    EXPECT_EQ(builders.usableWidthOfTableView(&list), 317);
    EXPECT_EQ(builders.usableWidthOfTableView(nullptr), -33);
}

TEST(CellBuilders, SimpleRowIsBuiltOnceAndRefilledOnReuse)
{
    CellBuilders builders;
    ListView list(QRectF(0, 0, 320, 400));
    list.setRowHeight(44);
    ListCell cell(0, QStringLiteral("simple"));
    builders.simpleCellView(&cell, &list, false, QStringLiteral("First"), PaletteColor::blackColor(), 44, 4);
    auto *label = tagged<KitLabel>(cell.contentView(), 1);
    ASSERT_NE(label, nullptr);
    // 287 usable less 43 is 244 wide, and the height is the row's 44 less 1.
    EXPECT_EQ(label->frame(), QRectF(8, 0, builders.usableWidthOfTableView(&list) - 43, 43));
    EXPECT_EQ(label->text(), "First");
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
    EXPECT_DOUBLE_EQ(label->minimumScaleFactor(), 0.9);
    EXPECT_EQ(label->highlightedTextColor().toQColor(), QColor(Qt::white));

    builders.simpleCellView(&cell, &list, true, QStringLiteral("Second"), KitColor(), 44, 4);
    // Still one subview: the refill wrote into the label made above, so the pointer to it stays
    // good.
    EXPECT_EQ(cell.contentView()->subviews().size(), 1);
    EXPECT_EQ(label->text(), "Second");

    // Re-use of a cell another builder filled changes nothing and makes nothing.
    ListCell other(0, QStringLiteral("x"));
    builders.simpleCellView(&other, &list, true, QStringLiteral("Lost"), KitColor(), 44, 0);
    EXPECT_TRUE(other.contentView()->subviews().isEmpty());
}

TEST(CellBuilders, SimpleRowColoursFollowTheEnvironmentWithoutAGivenColour)
{
    CellBuilders builders;
    CellEnvironment env;
    env.colorLabel = PaletteColor::systemGray2Color();
    env.highlightedTitleColor = PaletteColor::systemPinkColor();
    // Set before the build, since a null colour in the call below falls back to these two colours.
    builders.setCellEnvironment(env);
    ListView list(QRectF(0, 0, 400, 400));
    ListCell cell(0, QStringLiteral("simple"));
    builders.simpleCellView(&cell, &list, false, QStringLiteral("x"), KitColor(), 44, 0);
    auto *label = tagged<KitLabel>(cell.contentView(), 1);
    EXPECT_EQ(label->textColor().components(), env.colorLabel.components());
    EXPECT_EQ(label->highlightedTextColor().components(), env.highlightedTitleColor.components());
    // A given colour other than black has no highlighted colour.
    ListCell red(0, QStringLiteral("simple"));
    builders.simpleCellView(&red, &list, false, QStringLiteral("x"), PaletteColor::redColor(), 44, 0);
    EXPECT_TRUE(tagged<KitLabel>(red.contentView(), 1)->highlightedTextColor().isNull());
}

TEST(CellBuilders, DoubleRowInArrowModeAndTallText)
{
    CellBuilders builders;
    ListView list(QRectF(0, 0, 320, 400));
    ListCell cell(0, QStringLiteral("double"));
    // Mode 4 puts an arrow between title and text. The tags are 1 for the title, 2 for the text, 3
    // for the arrow and 4 for the line.
    builders.doubleCellView(&cell, &list, false, QStringLiteral("Phone"), QStringLiteral("+49 30 1234"), 44, 4);
    KitView *content = cell.contentView();
    auto *title = tagged<KitLabel>(content, 1);
    auto *text = tagged<KitLabel>(content, 2);
    auto *arrow = tagged<KitImageView>(content, 3);
    KitView *line = content->viewWithTag(4);
    ASSERT_TRUE(title && text && arrow && line);
    EXPECT_EQ(title->text(), "Phone");
    EXPECT_EQ(text->text(), "+49 30 1234");
    EXPECT_EQ(line->frame().width(), 0.5);
    EXPECT_EQ(line->backgroundColor().components(), PaletteColor::colorWithRed(207 / 255.0, 207 / 255.0, 209 / 255.0, 1).components());
    EXPECT_FALSE(arrow->image().isNull());
    EXPECT_EQ(title->font().pixelSize(), 15); // fontContent 17 less 2

    ListView wide(QRectF(0, 0, 400, 400));
    ListCell note(0, QStringLiteral("note"));
    // 660 characters, enough to pass the 100 points at which mode 25 caps the text height. As 100
    // is more than the 60-point row holds, both labels take the full 100 and the text loses its
    // line limit.
    const QString longText = QString(QStringLiteral("many words ")).repeated(60);
    builders.doubleCellView(&note, &wide, false, QStringLiteral("Note"), longText, 60, 25);
    auto *noteText = tagged<KitLabel>(note.contentView(), 2);
    EXPECT_EQ(noteText->numberOfLines(), 0);
    EXPECT_EQ(noteText->frame().height(), 100);
    EXPECT_EQ(tagged<KitLabel>(note.contentView(), 1)->frame().height(), 100);
}

TEST(CellBuildersSwitch, BuildsLabelAndSwitchAndReportsPresses)
{
    CellBuilders builders;
    CellEnvironment env;
    env.sizeValueList = 2;
    builders.setCellEnvironment(env);
    ListView list(QRectF(0, 0, 360, 400));
    ListCell cell(0, QStringLiteral("switch"));
    int pressed = 0;
    builders.switchCellView(&cell, &list, false, QStringLiteral("Birthday"), 44, true, true,
                            [&](KitControl *) { ++pressed; }, 42);
    auto *label = tagged<KitLabel>(&cell, 1001);
    auto *control = tagged<KitSwitch>(&cell, 42);
    ASSERT_TRUE(label && control);
    // x is 302, so the 45-point switch ends at 347, 5 past the usable width and the margin of 15.
    // y is half of 44 less 26.
    EXPECT_EQ(control->frame(), QRectF(327 + 15 - 45 + 5, 9, 45, 26));
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_TRUE(control->isOn());
    control->sendActionsForControlEvents(KitControl::TouchDown);
    EXPECT_EQ(pressed, 1);
    // On and enabled both go from true to false, so a refill that left the earlier row's state on
    // the control would show.
    builders.switchCellView(&cell, &list, true, QStringLiteral("Anniversary"), 44, false, false, {}, 42);
    EXPECT_EQ(label->text(), "Anniversary");
    EXPECT_FALSE(control->isOn());
    EXPECT_FALSE(control->isEnabled());
}

TEST(CellBuildersFilter, BadgeShowsTheCounterOrHides)
{
    CellBuilders builders;
    ListView list(QRectF(0, 0, 360, 400));
    list.setRowHeight(37);
    ListCell cell(0, QStringLiteral("filter"));
    builders.filterCellView(&cell, &list, false, QStringLiteral("Family"), 12, QImage(), true);
    auto *badge = tagged<KitLabel>(cell.contentView(), 2);
    auto *text = tagged<KitLabel>(cell.contentView(), 1);
    ASSERT_TRUE(badge && text);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->text(), "12");
    // The row is 327 less 10, or 317 wide, and the badge ends 11 before that, at 306, whatever the
    // font: it starts its text width plus 22 before 317 and is as wide as its text plus 11.
    EXPECT_EQ(badge->frame().right(), 327 - 10 - 11);
    EXPECT_EQ(text->frame().width(), badge->frame().x() - 15);
    EXPECT_EQ(badge->cornerRadius(), 4);

    builders.filterCellView(&cell, &list, true, QStringLiteral("Friends"), 0, QImage(), true);
    EXPECT_TRUE(badge->isHidden());
    EXPECT_EQ(text->text(), "Friends");
    EXPECT_EQ(text->frame().width(), 317 - 3 - 14);
}

TEST(CellBuildersDate, ColoursFollowAppearanceDesignAndCaller)
{
    CellBuilders builders;
    ListView list(QRectF(0, 0, 360, 400));
    KitView view(QRectF(0, 0, 360, 22));
    builders.dateCellView(&view, &list, false, QStringLiteral("Today"), QString(), 4, true, 1);
    EXPECT_EQ(view.backgroundColor().components(), PaletteColor::colorWithRed(0.08627, 0.81176, 0.97254, 1).components());
    auto *main = tagged<KitLabel>(&view, 2);
    ASSERT_NE(main, nullptr);
    // The 357 are the usable 327 plus a margin of 15 on both sides. The text starts at 47 and is
    // narrower by as much.
    EXPECT_EQ(main->frame(), QRectF(47, 0, 357 - 47, 21));
    EXPECT_EQ(main->text(), "Today");
    EXPECT_EQ(tagged<KitLabel>(&view, 3), nullptr);
    EXPECT_EQ(view.viewWithTag(1), nullptr); // large-screen layout: no strip

    CellEnvironment dark;
    dark.darkMode = true;
    dark.designToday = 2;
    builders.setCellEnvironment(dark);
    // Same view and same last argument, yet another background: the refill takes the colour from
    // the environment now set.
    builders.dateCellView(&view, &list, true, QStringLiteral("Tomorrow"), QString(), 4, true, 1);
    EXPECT_EQ(view.backgroundColor().components(),
              PaletteColor::colorWithRed(226 / 255.0, 74 / 255.0, 89 / 255.0, 1).components());
    KitView other(QRectF(0, 0, 360, 22));
    builders.dateCellView(&other, &list, false, QStringLiteral("x"), QStringLiteral("side"), 4, false, 3);
    EXPECT_EQ(other.backgroundColor().components(), PaletteColor::systemGray5Color().components());
    auto *side = tagged<KitLabel>(&other, 3);
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(side->isHidden());
    EXPECT_EQ(side->textColor().components(), PaletteColor::systemGray2Color().components());
}

// A re-used row measures its new main text across the whole row, not
// within the width an earlier, shorter text left the label.
TEST(CellBuildersDate, AReusedRowPlacesTheSideTextByTheWholeNewText)
{
    CellBuilders builders;
    ListView list(QRectF(0, 0, 360, 400));
    KitView view(QRectF(0, 0, 360, 22));
    const QString side = QStringLiteral("in 3 days");
    // "Mo" is short enough to leave the main label across the whole row, so the width read from it
    // below is the row's, and centred() can reckon with it.
    builders.dateCellView(&view, &list, false, QStringLiteral("Mo"), side, 4, false, 2);
    auto *main = tagged<KitLabel>(&view, 2);
    auto *sideLabel = tagged<KitLabel>(&view, 3);
    ASSERT_TRUE(main && sideLabel);
    const double width = main->frame().width();
    const double s = sideLabel->textSizeWithin(sideLabel->frame().size()).width();
    const auto widthOf = [&](const QString &text) {
        // A fresh label of the full width measures the text free of whatever width the main label
        // has at that time.
        KitLabel probe(QRectF(0, 0, width, main->frame().height()));
        probe.setFont(main->font());
        probe.setText(text);
        return probe.textSizeWithin(probe.frame().size()).width();
    };
    // Texts long enough to centre the main label, short enough to keep the side text.
    const auto centred = [&](double m) { return m >= width - 2 * s - 20 && width > m + s + 10; };
    QString first = QStringLiteral("W");
    // Stops at the first length that fits, or once the text fills the row. A font with no fitting
    // length then ends in the assertion below and not in an endless loop.
    while (!centred(widthOf(first)) && widthOf(first) < width)
        first += QLatin1Char('W');
    const QString second = first + QLatin1Char('W');
    ASSERT_TRUE(centred(widthOf(first)) && centred(widthOf(second))) << "no text fits this font";

    // Leaves the main label just as wide as the first text. The second is one letter longer, so
    // measuring it within that width would give too small a result.
    builders.dateCellView(&view, &list, true, first, side, 4, false, 2);
    EXPECT_EQ(main->frame().width(), widthOf(first));
    builders.dateCellView(&view, &list, true, second, side, 4, false, 2);
    EXPECT_EQ(main->frame().width(), widthOf(second));
    // In a row of 357, a text of 230 and a side text of 60 give x = 57: text, gap of 10 and side
    // text together end flush with the row.
    EXPECT_EQ(main->frame().x(), width - widthOf(second) - s - 10);
    EXPECT_FALSE(sideLabel->isHidden());
}

} // namespace

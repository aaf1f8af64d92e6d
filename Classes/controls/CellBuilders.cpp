/*
 * Fills list cells in several layouts: one label, title with text, switch, filter with counter,
 * and date header. A fresh cell gets its subviews created, styled and tagged; a reused one has
 * them looked up by tag, and both then run through the same code that sets what changes from row
 * to row. Frames come from CellGeometry, while fonts, colours and the base inset come from a
 * CellEnvironment. Whatever is set only in the creation branch stays with the cell, so a cell
 * should return to the builder, and to the kind of row, it was made for.
 */
#include "controls/CellBuilders.h"

#include "controls/CellGeometry.h"
#include "core/SharedBox.h"
#include "kit/KitFont.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "kit/KitSwitch.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"

namespace {
// Tags are meaningful within one builder only, so numbers repeat: 1 is the title of a double cell,
// the text of a filter cell and the strip of a date cell. A cell reused by a different builder
// could hand out the wrong view.
enum Tags {
    LabelTag = 1,
    TitleTag = 1,
    TextTag = 2,
    ArrowTag = 3,
    LineTag = 4,
    // The switch beside this label carries a tag chosen by the caller. That tag must differ from
    // 1001, or the lookup of one could land on the other.
    SwitchLabelTag = 1001,
    FilterTextTag = 1,
    BadgeTag = 2,
    IconTag = 3,
    StripTag = 1,
    MainTag = 2,
    SideTag = 3,
};

// Searches below the parent's children, so the parent's own tag is not compared. The first view
// with the tag decides: if it has another type the answer is null and the search does not go on,
// which is why the builders test each result before using it.
template<typename T>
T *tagged(KitView *parent, qint64 tag)
{
    for (KitView *child : parent->subviews()) {
        if (KitView *found = child->viewWithTag(tag))
            return qobject_cast<T *>(found);
    }
    return nullptr;
}

PaletteColor rgb255(int r, int g, int b)
{
    return PaletteColor::colorWithRed(PaletteColor::floatColor(r), PaletteColor::floatColor(g),
                                      PaletteColor::floatColor(b), 1);
}

// The list's editing state selects which of the cell's two accessory types counts. A null list is
// taken as not editing.
bool accessoryOne(const ListCell *cell, const ListView *list)
{
    const bool editing = list && list->isEditing();
    return (editing ? cell->editingAccessoryType() : cell->accessoryType()) == 1;
}
} // namespace

// Copies the values out of the box, so one environment stays the same for the whole building of a
// cell even if the box changes afterwards.
CellEnvironment CellBuilders::environmentOf(const SharedBox &box)
{
    CellEnvironment environment;
    environment.defPosX = box.defPosX();
    environment.ipad = box.ipad();
    environment.fontDefault = box.fontDefault();
    environment.fontContent = box.fontContent();
    environment.sizeValueList = box.sizeValueList();
    environment.colorLabel = box.colorLabel();
    environment.titleColor = box.titleColor();
    environment.highlightedTitleColor = box.highlightedTitleColor();
    environment.darkMode = box.darkMode();
    environment.designToday = box.designToday();
    return environment;
}

// With a box the values are read again on each call, so a changed font or dark mode reaches the
// next cell that is filled. Without one the stored environment answers.
CellEnvironment CellBuilders::cellEnvironment() const
{
    return m_box ? environmentOf(*m_box) : m_environment;
}

double CellBuilders::usableWidthOfTableView(const ListView *tableView) const
{
    const CellEnvironment env = cellEnvironment();
    return CellGeometry::usableWidth(CellGeometry::metricsOf(tableView), env.defPosX, env.ipad);
}

// On reuse only the text is replaced. Colour, mode and list width take effect when the label is
// created, so rows that differ in these should not share reused cells. The unnamed number has no
// influence.
void CellBuilders::simpleCellView(ListCell *cell, ListView *tableView, bool reuseCell, const QString &text,
                                  const KitColor &textColor, double, qint64 mode) const
{
    KitLabel *label = nullptr;
    if (reuseCell) {
        label = tagged<KitLabel>(cell->contentView(), LabelTag);
    } else {
        const CellEnvironment env = cellEnvironment();
        const CellGeometry::ListMetrics metrics = CellGeometry::metricsOf(tableView);
        const double usable = CellGeometry::usableWidth(metrics, env.defPosX, env.ipad);
        label = new KitLabel(CellGeometry::simpleLabelFrame(mode, accessoryOne(cell, tableView), metrics, usable,
                                                            env.defPosX));
        label->setTag(LabelTag);
        label->setNumberOfLines(2);
        label->setBackgroundColor(PaletteColor::clearColor());
        label->setFont(env.fontDefault);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.9);
        label->setLineBreakMode(KitLabel::TruncateTail);
        label->setTextAlignment(Qt::AlignLeft);
        // A null colour means the environment's label colours, including the highlighted one. A
        // given colour brings a highlighted colour only when it is black, which turns white; for
        // others none is set here.
        if (!textColor.isNull()) {
            label->setTextColor(textColor);
            if (PaletteColor(textColor).isEqual(PaletteColor::blackColor()))
                label->setHighlightedTextColor(PaletteColor::whiteColor());
        } else {
            label->setTextColor(env.colorLabel);
            label->setHighlightedTextColor(env.highlightedTitleColor);
        }
        cell->contentView()->addSubview(label);
    }
    if (label)
        label->setText(text);
}

// Works in a fixed order: the columns give the text width, the text width gives the wrapped text
// height, and that height with the cell height gives the final frames. This runs for reused cells
// too, because a new text can need another height.
void CellBuilders::doubleCellView(ListCell *cell, ListView *tableView, bool reuseCell, const QString &title,
                                  const QString &text, double cellHeight, qint64 mode) const
{
    const CellEnvironment env = cellEnvironment();
    const CellGeometry::ListMetrics metrics = CellGeometry::metricsOf(tableView);
    const double usable = CellGeometry::usableWidth(metrics, env.defPosX, env.ipad);
    const bool arrowRoom = CellGeometry::doubleArrowRoom(metrics.editing, cell->editingAccessoryType(),
                                                         cell->accessoryType(), mode);
    const CellGeometry::DoubleColumns columns =
        CellGeometry::doubleColumns(mode, arrowRoom, usable, metrics.frameWidth, env.defPosX);
    double textHeight = 0;
    // In modes that do not measure, the height stays 0 and is passed on like that.
    if (CellGeometry::doubleMeasuresText(mode)) {
        // The width is held to the text column and the height left practically open at 9999, so
        // the result is the height of the wrapped text. The cap for the mode is applied
        // afterwards.
        const QSizeF size = KitLabel::textSize(text, env.fontContent, KitLabel::TruncateTail, 0,
                                               QSizeF(columns.textWidth, 9999));
        textHeight = CellGeometry::doubleCapTextHeight(mode, size.height());
    }

    KitView *content = cell->contentView();
    KitLabel *titleLabel = nullptr;
    KitLabel *textLabel = nullptr;
    KitImageView *arrow = nullptr;
    KitView *line = nullptr;
    if (reuseCell) {
        titleLabel = tagged<KitLabel>(content, TitleTag);
        arrow = tagged<KitImageView>(content, ArrowTag);
        line = tagged<KitView>(content, LineTag);
        textLabel = tagged<KitLabel>(content, TextTag);
    } else {
        titleLabel = new KitLabel;
        titleLabel->setTag(TitleTag);
        titleLabel->setNumberOfLines(2);
        titleLabel->setLineBreakMode(KitLabel::TruncateTail);
        titleLabel->setBackgroundColor(PaletteColor::clearColor());
        // The title is two points smaller than the content font: 17 gives 15.
        titleLabel->setFont(KitFont::systemFont(KitFont::pointSize(env.fontContent) - 2));
        titleLabel->setTextColor(env.titleColor);
        titleLabel->setHighlightedTextColor(env.highlightedTitleColor);
        content->addSubview(titleLabel);
        // Only mode 4 has an arrow and a line. In other modes both pointers stay null, on creation
        // as well as after a lookup. Their frames are set here once and are not adjusted when the
        // cell is reused.
        if (mode == 4) {
            arrow = new KitImageView(CellGeometry::doubleArrowFrame(columns));
            arrow->setTag(ArrowTag);
            arrow->setContentMode(KitContentMode::ScaleAspectFit);
            content->addSubview(arrow);
            line = new KitView(CellGeometry::doubleLineFrame(columns, cellHeight));
            line->setTag(LineTag);
            content->addSubview(line);
        }
        textLabel = new KitLabel;
        textLabel->setTag(TextTag);
        textLabel->setLineBreakMode(KitLabel::TruncateTail);
        textLabel->setFont(env.fontContent);
        textLabel->setBackgroundColor(PaletteColor::clearColor());
        textLabel->setTextColor(env.colorLabel);
        content->addSubview(textLabel);
    }

    // The layout also decides how many lines the text may take, so the line count is set together
    // with the frames on each fill.
    const CellGeometry::DoubleFrames frames = CellGeometry::doubleFrames(mode, columns, textHeight, cellHeight);
    if (textLabel)
        textLabel->setNumberOfLines(frames.textLines);
    if (titleLabel)
        titleLabel->setFrame(frames.title);
    if (textLabel)
        textLabel->setFrame(frames.text);
    // A fresh cell in the tall layout gets neither an image for its arrow nor a colour for its
    // line.
    if (!frames.tall && mode == 4) {
        if (arrow)
            arrow->setImage(KitImage::named(QStringLiteral("arrowAccessory7")));
        // Chosen on each such fill, so a reused line follows a change of dark mode, whereas the
        // label colours stay as they were at creation.
        if (line)
            line->setBackgroundColor(env.darkMode ? rgb255(227, 227, 229) : rgb255(207, 207, 209));
    }
    if (titleLabel)
        titleLabel->setText(title);
    if (textLabel)
        textLabel->setText(text);
}

// A reused cell must be passed the tag it was built with, otherwise the switch is not found and
// its state is left alone. The label height and both frames also date from creation.
void CellBuilders::switchCellView(KitView *view, ListView *tableView, bool reuseCell, const QString &text,
                                  double cellHeight, bool on, bool enabled, const KitControl::Action &action,
                                  qint64 tag) const
{
    KitLabel *label = nullptr;
    KitSwitch *control = nullptr;
    if (reuseCell) {
        label = tagged<KitLabel>(view, SwitchLabelTag);
        control = tagged<KitSwitch>(view, tag);
    } else {
        const CellEnvironment env = cellEnvironment();
        const double usable = usableWidthOfTableView(tableView);
        const CellGeometry::SwitchFrames frames =
            CellGeometry::switchFrames(cellHeight, env.sizeValueList, usable, env.defPosX);
        label = new KitLabel(frames.label);
        label->setTag(SwitchLabelTag);
        label->setNumberOfLines(frames.labelLines);
        label->setLineBreakMode(KitLabel::TruncateTail);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.8);
        label->setBackgroundColor(PaletteColor::clearColor());
        label->setFont(env.fontDefault);
        label->setTextColor(env.colorLabel);
        label->setTextAlignment(Qt::AlignLeft);
        view->addSubview(label);
        control = new KitSwitch(frames.switchFrame);
        control->setTag(tag);
        // Attached once, at creation. A reused switch keeps this first action and ignores the one
        // passed later, so the action should not depend on the row it was first built for.
        control->addTarget(KitControl::TouchDown, action);
        view->addSubview(control);
    }
    if (label)
        label->setText(text);
    // State and availability are set on each fill, since a reused switch still shows those of its
    // previous row.
    if (control) {
        control->setOn(on);
        control->setEnabled(enabled);
    }
}

// The text first gets its full width, then the counter takes its share of it. Icon frame and badge
// height are fixed at creation, while the text frame is worked out again on each fill.
void CellBuilders::filterCellView(ListCell *cell, ListView *tableView, bool reuseCell, const QString &text,
                                  qint64 counter, const QImage &icon, bool selectable) const
{
    const CellEnvironment env = cellEnvironment();
    const CellGeometry::ListMetrics metrics = CellGeometry::metricsOf(tableView);
    const double usable = CellGeometry::usableWidth(metrics, env.defPosX, env.ipad);
    const double w = CellGeometry::filterWidth(usable, metrics.editing, selectable, env.defPosX);
    // One less than the row height, so a row of 44 gives 43.
    const double h = metrics.rowHeight - 1;

    KitView *content = cell->contentView();
    KitLabel *textLabel = nullptr;
    KitLabel *badge = nullptr;
    KitImageView *iconView = nullptr;
    if (reuseCell) {
        textLabel = tagged<KitLabel>(content, FilterTextTag);
        badge = tagged<KitLabel>(content, BadgeTag);
        iconView = tagged<KitImageView>(content, IconTag);
    } else {
        textLabel = new KitLabel;
        textLabel->setTag(FilterTextTag);
        textLabel->setLineBreakMode(KitLabel::TruncateTail);
        textLabel->setTextAlignment(Qt::AlignLeft);
        textLabel->setBackgroundColor(PaletteColor::clearColor());
        textLabel->setFont(env.fontDefault);
        textLabel->setAdjustsFontSizeToFitWidth(true);
        textLabel->setMinimumScaleFactor(0.8);
        textLabel->setTextColor(env.colorLabel);
        content->addSubview(textLabel);

        badge = new KitLabel(CellGeometry::filterBadgeFrame(h));
        badge->setTag(BadgeTag);
        badge->setTextColor(PaletteColor::whiteColor());
        badge->setBackgroundColor(env.darkMode ? rgb255(108, 108, 108) : PaletteColor::grayColor());
        badge->setFont(KitFont::boldSystemFont(13));
        badge->setTextAlignment(Qt::AlignRight);
        badge->setCornerRadius(4);
        badge->setClipsToBounds(true);
        content->addSubview(badge);

        iconView = new KitImageView(CellGeometry::filterIconFrame(w, env.defPosX));
        iconView->setTag(IconTag);
        iconView->setContentMode(KitContentMode::ScaleAspectFit);
        content->addSubview(iconView);
    }

    // An earlier fill may have narrowed this label for a counter. Restoring the full frame first
    // keeps the width from shrinking further each time the cell is reused.
    if (textLabel) {
        textLabel->setFrame(CellGeometry::filterTextFrame(w, h, env.defPosX));
        textLabel->setText(text);
    }
    if (badge && textLabel) {
        const QString counterText = QString::number(counter);
        double counterWidth = 0;
        // Below 1 nothing is measured: the badge keeps its old text and the layout receives a
        // width of 0.
        if (counter >= 1) {
            badge->setText(counterText);
            // Measured in a generous area instead of the badge's own frame, so a badge sized for
            // "5" does not limit the width found for "1000".
            counterWidth = badge->textSizeWithin(QSizeF(999, 99)).width();
        }
        const CellGeometry::FilterCounter layout =
            CellGeometry::filterCounter(counter, counterWidth, badge->frame(), textLabel->frame(), w);
        badge->setHidden(layout.badgeHidden);
        // A hidden badge keeps its last frame, which is handed to the layout again on the next
        // fill.
        if (!layout.badgeHidden)
            badge->setFrame(layout.badge);
        QRectF textFrame = textLabel->frame();
        textFrame.setWidth(layout.textWidth);
        textLabel->setFrame(textFrame);
    }
    // Set on each fill so that a reused cell does not go on showing the icon of an earlier row.
    if (iconView)
        iconView->setImage(icon);
}

// The main text shares its row with an optional side text. The labels are made once, while the
// background, the texts and the division of the row are settled on each fill.
void CellBuilders::dateCellView(KitView *view, ListView *tableView, bool reuseCell, const QString &text,
                                const QString &subText, qint64 sizeList, bool showPhoto, qint64 caller) const
{
    const CellEnvironment env = cellEnvironment();
    // Null, not empty, means no side text: an empty but non-null string still creates the side
    // label and takes part in the width calculation.
    const bool hasSub = !subText.isNull();
    const double width = CellGeometry::dateWidth(usableWidthOfTableView(tableView), env.defPosX, hasSub, env.ipad,
                                                 caller);
    KitView *strip = nullptr;
    KitLabel *main = nullptr;
    KitLabel *side = nullptr;
    if (reuseCell) {
        strip = tagged<KitView>(view, StripTag);
        main = tagged<KitLabel>(view, MainTag);
        side = tagged<KitLabel>(view, SideTag);
    } else {
        const CellGeometry::DateMetrics metrics = CellGeometry::dateMetrics(sizeList);
        const double insetX = CellGeometry::dateInsetX(sizeList, showPhoto, caller);
        // On an iPad no strip is made, so the pointer stays null there and the colouring below
        // skips it.
        if (!env.ipad) {
            strip = new KitView(QRectF(0, 0, 1000, metrics.stripHeight));
            strip->setTag(StripTag);
            view->addSubview(strip);
        }
        main = new KitLabel(CellGeometry::dateMainFrame(caller, insetX, width, metrics.labelHeight));
        main->setTag(MainTag);
        if (caller == 2 || caller == 3)
            main->setTextAlignment(Qt::AlignRight);
        main->setBackgroundColor(PaletteColor::clearColor());
        main->setFont(KitFont::boldSystemFont(metrics.fontSize));
        // Text colours are fixed at creation, unlike the background, which is chosen anew on each
        // fill.
        if (!env.darkMode)
            main->setTextColor(PaletteColor::whiteColor());
        else if (caller <= 1)
            main->setTextColor(rgb255(233, 233, 233));
        else
            main->setTextColor(PaletteColor::colorWithWhite(1, 0.9));
        view->addSubview(main);
        // A cell built without a side text has no side label, and reusing it with one does not add
        // it. Rows with and without a side text should therefore not share cells.
        if (hasSub) {
            // Lies over the main label's row at the same top and spans the full width, so its
            // centred text sits in the middle of the row until the layout below decides whether
            // both fit.
            side = new KitLabel(QRectF(0, main->frame().y(), width, metrics.labelHeight));
            side->setTag(SideTag);
            side->setTextAlignment(Qt::AlignHCenter);
            side->setBackgroundColor(PaletteColor::clearColor());
            side->setFont(KitFont::boldSystemFont(metrics.fontSize - 2));
            if (!env.darkMode)
                side->setTextColor(PaletteColor::grayColor());
            else
                side->setTextColor(caller < 2 ? PaletteColor::systemGray4Color() : PaletteColor::systemGray2Color());
            view->addSubview(side);
        }
    }

    // The caller matters only in dark mode: with designToday 2, caller 1 gives 226, 74, 89 and
    // caller 2 gives the system gray. In light mode designToday alone decides.
    PaletteColor background;
    if (!env.darkMode)
        background = env.designToday == 2 ? rgb255(255, 119, 127)
                                          : PaletteColor::colorWithRed(0.08627, 0.81176, 0.97254, 1);
    else if (caller <= 1)
        background = env.designToday == 2 ? rgb255(226, 74, 89) : rgb255(20, 108, 228);
    else
        background = PaletteColor::systemGray5Color();
    view->setBackgroundColor(background);
    if (strip)
        strip->setBackgroundColor(background);

    if (main)
        main->setText(text);
    if (side)
        side->setText(subText);
    if (hasSub && main && side) {
        // The main label spans the row before its text is measured: a label
        // narrowed by an earlier text would cut the new one short.
        main->setFrame(QRectF(0, main->frame().y(), width, main->frame().height()));
        const double m = main->textSizeWithin(main->frame().size()).width();
        // Nothing here narrows the side label after its creation, so it is measured without being
        // widened first.
        const double s = side->textSizeWithin(side->frame().size()).width();
        // Takes the row width and both measured text widths, and answers with the main label's
        // final frame, whether it is centred and whether the side text is shown.
        const CellGeometry::DateSideLayout layout = CellGeometry::dateSideLayout(width, main->frame(), m, s);
        main->setFrame(layout.main);
        side->setHidden(!layout.sideShown);
        if (layout.mainCentred)
            main->setTextAlignment(Qt::AlignHCenter);
    }
}

/*
 * Builds and refills the cells of a contact list, along with its section headers, its index strip
 * and the rows that show only a text. For a contact row, areaCellView creates the subviews when
 * the cell is new, then colours, places and fills them on every call. The creating and the filling
 * step share no pointers: subviews are found again by tag, and the row switch by its type. Which
 * subviews exist is decided at creation, and the filling step adapts to what it finds. The methods
 * keep no state between calls except the scaled placeholder photos.
 */
#include "list/ContactCellBuilder.h"

#include "core/GlobalLoc.h"
#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "list/ContactRowGeometry.h"
#include "controls/ListCell.h"
#include "controls/PaletteColor.h"
#include "list/IndexStripEntries.h"
#include "list/RegisterView.h"
#include "list/RowSwitch.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Placeholders kept scaled; more only after zoom steps or appearances
// changed many times, and then they are all made again.
constexpr qsizetype maxScaledPlaceholders = 16;

// Gives null both when no view has the tag and when the view found is of another type, since
// qobject_cast passes null through. Callers therefore test the result and skip subviews that this
// kind of row was built without.
template <typename View>
View *tagged(KitView *parent, qint64 tag)
{
    return qobject_cast<View *>(parent->viewWithTag(tag));
}

// Searches the direct subviews by type, because fillSwitch overwrites the switch's tag with a
// number made from the row's place, so no fixed tag could find it. Null means the row has no
// switch, as outside switch mode or when a refusal stands in its place.
RowSwitch *rowSwitchIn(KitView *content)
{
    for (KitView *view : content->subviews())
        if (auto *control = qobject_cast<RowSwitch *>(view))
            return control;
    return nullptr;
}

// Serves ordinary rows as well as mailing review rows whose state has no colour of its own.
KitColor rowBackground(bool dark)
{
    return dark ? KitColor(PaletteColor::systemGray6Color()) : KitColor(PaletteColor::whiteColor());
}

// Darkens by taking 0.1 from red, green and blue, stopping at zero, and keeps alpha: 0.95 becomes
// 0.85, while 0.05 becomes 0.
KitColor lowered(const KitColor &color)
{
    const std::array<double, 4> c = color.components();
    return KitColor::fromComponents(std::max(0.0, c[0] - 0.1), std::max(0.0, c[1] - 0.1), std::max(0.0, c[2] - 0.1),
                                    c[3]);
}

// The four states that fillBackgrounds paints in a colour, 1 and 2 with okColor, 8 and 9 with
// notOkColor. The same test turns the comment text white in a mailing review and sets the row
// switch to on, so a new state added here changes all of these.
bool stateShowsColour(qint64 assign)
{
    return assign == 1 || assign == 2 || assign == 8 || assign == 9;
}

// True when an assignment row gets a text instead of a switch: either assign is -1 or ssGrouping
// is false. A mailing review never shows a refusal, even with both modes set.
bool refusalShown(const ContactRowValues &values, const ContactRowValues::Context &context)
{
    return context.switchMode && context.assignMode && !context.mailingReview
           && (values.assign == -1 || !values.ssGrouping);
}

// Every type other than 1 falls to the individual image. That is enough because createSubviews
// makes the icon only for types 1 and 2.
QString contactTypeImage(qint64 contactType, bool highlighted)
{
    if (contactType == 1)
        return highlighted ? QStringLiteral("ct_unified_high") : QStringLiteral("ct_unified");
    return highlighted ? QStringLiteral("ct_individual_high") : QStringLiteral("ct_individual");
}

} // namespace

// Most rows show the placeholder. Drawn from the image as it is stored, the
// painter scaled it down in every row at every paint; it is scaled once per
// size instead, to the pixels of a row's photo, and drawn as it is.
QImage ContactCellBuilder::placeholderPhoto(bool isPerson, const QSize &pixels, qreal scale)
{
    const QImage stored =
        KitImage::named(isPerson ? QStringLiteral("photoFramelessMac") : QStringLiteral("photoCompanyFramelessMac"));
    // There is nothing to scale without an image or a target size, so the stored image goes back
    // as it is and nothing is cached.
    if (stored.isNull() || pixels.isEmpty())
        return stored;
    // A few entries: one per appearance, kind and zoom step used.
    static QHash<std::pair<qint64, qint64>, QImage> scaled;
    // Width and height are packed into one number, the width in the upper 32 bits, so 40x30 and
    // 30x40 get different keys. The hash is a plain static without a lock, so calls have to stay
    // on one thread.
    const std::pair<qint64, qint64> key(stored.cacheKey(), (qint64(pixels.width()) << 32) | pixels.height());
    auto it = scaled.constFind(key);
    if (it != scaled.constEnd())
        return *it;
    // Emptying the hash does not harm photos already handed out: QImage shares its data by
    // reference count, so rows keep theirs.
    if (scaled.size() >= maxScaledPlaceholders)
        scaled.clear();
    // Expanding fills the whole target and may exceed it on one side: a 200x100 image scaled for
    // 40x40 becomes 80x40. The photo view fills by aspect and clips to its bounds, which cuts the
    // surplus.
    QImage image = stored.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // With the ratio set, Qt takes the pixels as device pixels: 80 pixels at a scale of 2 are
    // drawn 40 units wide.
    image.setDevicePixelRatio(scale);
    return *scaled.insert(key, image);
}

// Entry point for a contact row. With reuseCell the subviews are kept, so the cell must have been
// built for the same kind of row: same modes, same photo style, and the same presence of source
// icon, type icon and refusal. Fonts and the comment's colour are also set only at creation, so a
// change of the size step s needs new cells.
void ContactCellBuilder::areaCellView(ListCell *cell, bool reuseCell, const QImage &photo,
                                      const ContactRowValues &values, const ContactRowValues::Context &context,
                                      const Look &look, const SwitchAction &action)
{
    KitView *content = cell->contentView();
    if (!reuseCell)
        createSubviews(content, values, context, action);
    fillBackgrounds(cell, values, context, look);
    placeAndFill(content, photo, values, context, look);
    cell->setEditingStyle(values.editingStyle);
    // A row whose state brings its own selection colour uses that one; the others get the accent
    // colour.
    if (values.hasStateSelectionColor(context)) {
        const std::array<double, 4> c = values.stateSelectionColor(context.dark);
        cell->setSelectedBackgroundColor(KitColor::fromComponents(c[0], c[1], c[2], c[3]));
    } else {
        cell->setSelectedBackgroundColor(look.accentColor);
    }
}

// Adds the subviews and sets what does not depend on the list's width; frames and most contents
// follow in placeAndFill. It does not look for earlier subviews, so running it twice on one
// content view would double them.
void ContactCellBuilder::createSubviews(KitView *content, const ContactRowValues &values,
                                        const ContactRowValues::Context &context, const SwitchAction &action)
{
    const qint64 s = context.s;
    // The ring belongs to rounded photos in the light appearance only. Other rows have no view
    // with RingTag, and placeAndFill then skips it.
    if (context.roundedPhotos && !context.dark) {
        auto *ring = new KitView;
        ring->setTag(RingTag);
        ring->setBackgroundColor(KitColor::fromComponents(0.87, 0.8588, 0.8549, 1));
        content->addSubview(ring);
    }
    auto *photo = new KitImageView;
    photo->setTag(PhotoTag);
    photo->setContentMode(KitContentMode::ScaleAspectFill);
    photo->setClipsToBounds(true);
    content->addSubview(photo);

    auto *groups = new KitLabel;
    groups->setTag(GroupNamesTag);
    groups->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groups->setFont(KitFont::systemFont(ContactRowGeometry::groupNamesFontSize(s)));
    groups->setHighlightedTextColor(context.dark ? KitColor(PaletteColor::lightGrayColor())
                                                 : KitColor(PaletteColor::whiteColor()));
    groups->setLineBreakMode(KitLabel::TruncateTail);
    content->addSubview(groups);

    auto *bar = new KitView;
    bar->setTag(ColorBarTag);
    bar->setCornerRadius(2);
    content->addSubview(bar);

    auto *name = new KitLabel;
    name->setTag(NameTag);
    name->setFont(KitFont::systemFont(ContactRowGeometry::nameFontSize(s)));
    name->setHighlightedTextColor(PaletteColor::whiteColor());
    name->setLineBreakMode(KitLabel::TruncateTail);
    content->addSubview(name);

    auto *comment = new KitLabel;
    comment->setTag(CommentTag);
    comment->setFont(KitFont::systemFont(ContactRowGeometry::commentFontSize(s)));
    comment->setHighlightedTextColor(PaletteColor::whiteColor());
    comment->setLineBreakMode(KitLabel::TruncateTail);
    const bool whiteComment = context.mailingReview && stateShowsColour(values.assign);
    comment->setTextColor(whiteComment ? KitColor(PaletteColor::whiteColor()) : KitColor(PaletteColor::darkGrayColor()));
    content->addSubview(comment);

    if (context.mailingReview) {
        auto *state = new KitImageView;
        state->setTag(MailingStateTag);
        state->setContentMode(KitContentMode::ScaleAspectFit);
        content->addSubview(state);
    }
    // The mere existence of this view counts later: placeAndFill reads it to place the group names
    // and the contact type icon. A row without a source icon must therefore not get an empty view
    // here.
    if (!values.sourceIcon.isEmpty()) {
        auto *icon = new KitImageView;
        icon->setTag(SourceIconTag);
        icon->setContentMode(KitContentMode::ScaleAspectFit);
        icon->setCornerRadius(1.5);
        content->addSubview(icon);
    }
    if (!context.mailingReview && (values.contactType == 1 || values.contactType == 2)) {
        auto *icon = new KitImageView;
        icon->setTag(ContactTypeIconTag);
        content->addSubview(icon);
    }
    // Everything below concerns the right-hand control, which exists only in switch mode.
    if (!context.switchMode)
        return;
    // The refusal replaces both button and switch. Because of the early return rowSwitchIn finds
    // nothing in such a row, and names are not shortened for a switch.
    if (refusalShown(values, context)) {
        auto *refusal = new KitLabel;
        refusal->setTag(RefusalTag);
        refusal->setTextColor(PaletteColor::redColor());
        refusal->setBackgroundColor(context.dark ? KitColor(PaletteColor::blackColor())
                                                 : KitColor(PaletteColor::whiteColor()));
        refusal->setAlpha(0.9);
        refusal->setNumberOfLines(3);
        refusal->setLineBreakMode(KitLabel::WordWrap);
        refusal->setFont(KitFont::systemFont(ContactRowGeometry::refusalFontSize(s)));
        // At the small size steps the text may shrink to 80 percent of its font size to fit its
        // three lines.
        if (s <= 3) {
            refusal->setAdjustsFontSizeToFitWidth(true);
            refusal->setMinimumScaleFactor(0.8);
        }
        content->addSubview(refusal);
        return;
    }
    auto *button = new KitButton;
    button->setTag(SwitchButtonTag);
    content->addSubview(button);
    auto *control = new RowSwitch;
    control->setBackgroundImage(KitImage::named(QStringLiteral("switchOff.png")), KitControl::Normal);
    control->setBackgroundImage(KitImage::named(QStringLiteral("switchOff.png")), KitControl::Highlighted);
    // The lambda holds its own copy of the action, since the parameter is only a reference and the
    // switch is pressed long after this call. Without an action the switch is still shown but
    // triggers nothing from here.
    if (action)
        control->addTarget(KitControl::TouchDown, [action](KitControl *sender) {
            if (auto *row = qobject_cast<RowSwitch *>(sender))
                action(row);
        });
    content->addSubview(control);
}

// In a mailing review the colour lies on the cell and tells the row's state: 1 and 2 take okColor,
// 8 and 9 notOkColor, anything else the normal row background.
void ContactCellBuilder::fillBackgrounds(ListCell *cell, const ContactRowValues &values,
                                         const ContactRowValues::Context &context, const Look &look)
{
    KitView *content = cell->contentView();
    if (context.mailingReview) {
        KitColor background = rowBackground(context.dark);
        if (values.assign == 1 || values.assign == 2)
            background = look.okColor;
        else if (values.assign == 8 || values.assign == 9)
            background = look.notOkColor;
        cell->setBackgroundColor(background);
        if (stateShowsColour(values.assign))
            cell->setSelectedBackgroundColor(lowered(background));
        // The content view lies over the cell's background, so it has to be clear for the state
        // colour to be seen.
        content->setBackgroundColor(PaletteColor::clearColor());
        return;
    }
    cell->setBackgroundColor(rowBackground(context.dark));
    if (values.isCurrent)
        content->setBackgroundColor(PaletteColor::clearColor());
}

// Sets frames and contents of whatever subviews the cell has, so it runs for new and reused cells
// alike. fillSwitch has to come last, because it shortens the group names' frame that is set here.
void ContactCellBuilder::placeAndFill(KitView *content, const QImage &photo, const ContactRowValues &values,
                                      const ContactRowValues::Context &context, const Look &look)
{
    const qint64 s = context.s;
    const double W = look.width;
    const double textX = ContactRowGeometry::textX(s, context.roundedPhotos, context.photos, look.highDensity);
    const bool hasComment = !values.commentText.isEmpty();

    if (auto *image = tagged<KitImageView>(content, PhotoTag)) {
        // With photos turned off the view stays in the cell but gets an empty frame, so the same
        // subviews serve both settings.
        image->setFrame(context.photos ? ContactRowGeometry::photoFrame(s, context.roundedPhotos, look.highDensity)
                                       : QRectF());
        image->setCornerRadius(ContactRowGeometry::photoCornerRadius(s, context.roundedPhotos));
        image->setImage(photo);
    }
    if (KitView *ring = content->viewWithTag(RingTag)) {
        const QRectF frame = ContactRowGeometry::ringFrame(s, context.roundedPhotos, look.highDensity);
        ring->setFrame(frame);
        ring->setCornerRadius(frame.height() / 2);
        // Without a photo there is nothing for the ring to surround.
        ring->setHidden(!context.roundedPhotos || photo.isNull());
    }
    // Texts end before the row's switch instead of running under it.
    const auto besideSwitch = [&](QRectF frame) {
        // Only the right edge moves, and only to the left. With the switch starting at 260, a
        // frame ending at 300 is cut to 256, while one ending at 200 stays. Rows without a switch
        // keep their full frame.
        if (rowSwitchIn(content))
            frame.setRight(std::min(frame.right(), ContactRowGeometry::switchFrame(s, W).left() - 4));
        return frame;
    };
    if (auto *name = tagged<KitLabel>(content, NameTag)) {
        name->setTextColor(look.colorLabel);
        name->setFrame(besideSwitch(ContactRowGeometry::nameFrame(s, W, textX, hasComment)));
        name->setText(values.text);
    }
    if (auto *comment = tagged<KitLabel>(content, CommentTag)) {
        comment->setFrame(besideSwitch(ContactRowGeometry::commentFrame(s, W, textX, hasComment)));
        comment->setText(values.commentText);
    }
    if (auto *state = tagged<KitImageView>(content, MailingStateTag)) {
        QImage highlighted;
        state->setFrame(ContactRowGeometry::mailingStateFrame(s, W));
        state->setImage(mailingStateImage(values, &highlighted));
        state->setHighlightedImage(highlighted);
    }
    // The layout asks which icon views exist, not what the values say, so the gaps left for icons
    // match the views really present in the cell.
    const bool typeIcon = content->viewWithTag(ContactTypeIconTag) != nullptr;
    const bool sourceIcon = content->viewWithTag(SourceIconTag) != nullptr;
    if (KitView *bar = content->viewWithTag(ColorBarTag)) {
        bar->setFrame(ContactRowGeometry::colorBarFrame(s, W, context.mailingReview));
        bar->setHidden(!values.showColor);
        bar->setBackgroundColor(KitColor::fromComponents(values.color[0], values.color[1], values.color[2],
                                                         values.color[3]));
    }
    if (auto *icon = tagged<KitImageView>(content, SourceIconTag)) {
        icon->setFrame(ContactRowGeometry::sourceIconFrame(s, W, context.mailingReview, values.showColor, typeIcon));
        icon->setImage(KitImage::named(values.sourceIcon));
    }
    if (auto *groups = tagged<KitLabel>(content, GroupNamesTag)) {
        ContactRowGeometry::GroupNamesContext where;
        where.switchMode = context.switchMode;
        where.mailingReview = context.mailingReview;
        where.colorShown = values.showColor;
        where.sourceIcon = sourceIcon;
        where.hasPhoneMail = values.hasPhoneMail;
        where.manually = values.manually;
        groups->setFrame(ContactRowGeometry::groupNamesFrame(s, W, textX, where));
        const bool light = !context.dark;
        // In the light appearance the group names are dark grey for every state. In the dark one
        // they turn white once assign is above zero and are light grey otherwise.
        groups->setTextColor(light ? KitColor(PaletteColor::darkGrayColor())
                                   : (values.assign <= 0 ? KitColor(PaletteColor::lightGrayColor())
                                                         : KitColor(PaletteColor::whiteColor())));
        groups->setText(values.groupNames);
    }
    if (auto *icon = tagged<KitImageView>(content, ContactTypeIconTag)) {
        icon->setFrame(ContactRowGeometry::contactTypeIconFrame(s, W, sourceIcon));
        icon->setImage(KitImage::named(contactTypeImage(values.contactType, false)));
        icon->setHighlightedImage(KitImage::named(contactTypeImage(values.contactType, true)));
    }
    fillSwitch(content, values, context, W);
}

// Fills either the refusal or the switch with its button, whichever createSubviews made; outside
// switch mode it finds none of them and does nothing.
void ContactCellBuilder::fillSwitch(KitView *content, const ContactRowValues &values,
                                    const ContactRowValues::Context &context, double W)
{
    const qint64 s = context.s;
    if (auto *refusal = tagged<KitLabel>(content, RefusalTag)) {
        refusal->setFrame(ContactRowGeometry::refusalFrame(s, W));
        // A false ssGrouping decides the text first, even if assign is -1 as well; the other text
        // appears only when ssGrouping is true.
        refusal->setText(GlobalLoc::localized(values.ssGrouping ? QStringLiteral("area-other-ab")
                                                                : QStringLiteral("area-grouping-ns")));
        // The reason is wider than the switch it stands for: the group
        // names end before it.
        if (auto *groups = tagged<KitLabel>(content, GroupNamesTag)) {
            const QRectF frame = groups->frame();
            // Names reaching to 300 beside a refusal at 220 end at 216. If the refusal begins left
            // of the names, the width becomes 0 instead of negative.
            const double right = std::min(frame.right(), refusal->frame().x() - 4);
            groups->setFrame(QRectF(frame.x(), frame.y(), std::max(0.0, right - frame.x()), frame.height()));
        }
    }
    if (KitView *button = content->viewWithTag(SwitchButtonTag))
        button->setFrame(ContactRowGeometry::switchButtonFrame(s, W));
    if (RowSwitch *control = rowSwitchIn(content)) {
        control->setFrame(ContactRowGeometry::switchFrame(s, W));
        // The tag below alone would not identify a place for certain: section 2, row 15 gives
        // 300015, but section 0, row 100000 gives the same 200000 as section 1, row 0. Hence the
        // pair is stored separately.
        control->setPlace(values.allSection, values.allRow);
        // The tag the rows have always had; the place itself is kept above.
        control->setTag(100000 * (values.allSection + 1) + values.allRow);
        // States 1, 2, 8 and 9 show on and 0 shows off. Any other value leaves the switch as it
        // was.
        if (stateShowsColour(values.assign))
            control->setOn(true);
        else if (values.assign == 0)
            control->setOn(false);
    }
}

// Picks the image from hasPhoneMail and manually, then a variant for assign 1 or 9. Those two
// states already show the strong variant and get no highlighted one. With no phone or mail and
// manually 0, assign 1 gives "noAoNwhite" alone, while assign 0 gives "noAoN" with "noAoNwhite"
// for highlighting.
QImage ContactCellBuilder::mailingStateImage(const ContactRowValues &values, QImage *highlighted)
{
    const bool selectedState = values.assign == 1 || values.assign == 9;
    QString name;
    QString high;
    if (values.hasPhoneMail) {
        switch (values.manually) {
        case 3:
            name = QStringLiteral("manualRight");
            break;
        case 2:
            name = selectedState ? QStringLiteral("manualLeft") : QStringLiteral("manualLeftGray");
            high = selectedState ? QString() : QStringLiteral("manualLeft");
            break;
        case 1:
            name = QStringLiteral("manual");
            break;
        // A row with phone or mail and no manual value from 1 to 3 shows no state image at all.
        default:
            break;
        }
    } else {
        const QString base = values.manually == 0 ? QStringLiteral("noAoN") : QStringLiteral("manualNoAoN");
        name = selectedState ? base + QStringLiteral("white") : base;
        high = selectedState ? QString() : base + QStringLiteral("white");
    }
    // The out parameter may be null. Otherwise it is always written, with an empty image if there
    // is no variant, so that a reused cell loses the highlighted image of its earlier row.
    if (highlighted)
        *highlighted = high.isEmpty() ? QImage() : KitImage::named(high);
    return name.isEmpty() ? QImage() : KitImage::named(name);
}

// Uses the cell's own text label and needs no subviews of its own. The content is widened to the
// list first, as the cell may still have another width.
void ContactCellBuilder::placeholderCell(ListCell *cell, const QString &text, double listWidth)
{
    cell->setSelectionStyle(0);
    KitView *content = cell->contentView();
    QRectF frame = content->frame();
    frame.setWidth(listWidth);
    content->setFrame(frame);
    KitLabel *label = cell->textLabel();
    label->setFont(KitFont::systemFont(12));
    label->setNumberOfLines(2);
    label->setTextColor(PaletteColor::grayColor());
    label->setText(text);
}

// Works out the layout of text above button without touching a cell, so the row's height can be
// known before the cell exists. For a list 300 wide, a text 30.2 high and a button of 24, the text
// is 280 wide and 31 high and ends at 41; the button's centre is at 61 and the height 85, unless
// the normal row height is larger.
ContactCellBuilder::NoAccessRow ContactCellBuilder::noAccessRow(const QString &text, double listWidth,
                                                                double buttonHeight)
{
    constexpr double top = 10;
    constexpr double side = 10;
    constexpr double gap = 8;
    constexpr double foot = 12;
    // Kept at 1 or more, so a very narrow list does not ask for a text measured in zero or
    // negative width.
    const double width = std::max(listWidth - 2 * side, 1.0);
    const QSizeF size = KitLabel::textSize(text, KitFont::systemFont(12), KitLabel::WordWrap, 0, QSizeF(width, 0));
    NoAccessRow row;
    row.text = QRectF(side, top, width, std::ceil(size.height()));
    row.buttonCentreY = row.text.bottom() + gap + buttonHeight / 2;
    row.height = std::max(ContactRowGeometry::rowHeight(0, false), row.text.bottom() + gap + buttonHeight + foot);
    return row;
}

// Font size, word wrap and unlimited lines must stay equal to those measured in noAccessRow, or
// the text would no longer fit the frame computed there. Each call adds another label, so the cell
// should come without one.
void ContactCellBuilder::noAccessCell(ListCell *cell, const QString &text, double listWidth, double buttonHeight)
{
    cell->setSelectionStyle(0);
    KitView *content = cell->contentView();
    QRectF frame = content->frame();
    frame.setWidth(listWidth);
    content->setFrame(frame);
    // A label of its own: the cell's text label is centred in the row, where
    // the button stands.
    auto *label = new KitLabel(noAccessRow(text, listWidth, buttonHeight).text);
    label->setObjectName(QStringLiteral("noAccessText"));
    label->setFont(KitFont::systemFont(12));
    label->setNumberOfLines(0);
    label->setLineBreakMode(KitLabel::WordWrap);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextColor(PaletteColor::grayColor());
    label->setBackgroundColor(PaletteColor::clearColor());
    label->setText(text);
    content->addSubview(label);
}

// The key "nf" is a marker for a localized text; all other keys are shown as they are.
QString ContactCellBuilder::headerText(const QString &key)
{
    return key == QLatin1String("nf") ? GlobalLoc::localized(QStringLiteral("area-notfound")) : key;
}

// Returns a new view without a parent, which the caller has to put into a view or release. Its tag
// carries the section number.
KitView *ContactCellBuilder::headerView(const QString &key, qint64 section, const ContactRowValues::Context &context,
                                        const Look &look)
{
    KitColor background;
    KitColor text;
    if (look.designList == 2) {
        background = context.dark ? KitColor::fromComponents(0.3451, 0.6039, 1.0, 0.9)
                                  : KitColor::fromComponents(0.5451, 0.8039, 1.0, 0.9);
        text = PaletteColor::whiteColor();
    } else {
        background = context.dark ? KitColor(PaletteColor::systemGray3Color())
                                  : KitColor::fromComponents(0.9059, 0.9176, 0.9333, 1);
        // Replaces the colour's own alpha with 0.9, so these headers are as translucent as those
        // of design 2, whatever alpha the chosen colour brings.
        const std::array<double, 4> c = background.components();
        background = KitColor::fromComponents(c[0], c[1], c[2], 0.9);
        text = look.designList == 1 ? KitColor(PaletteColor::grayColor()) : look.colorLabel;
    }
    auto *view = new KitView(ContactRowGeometry::headerViewFrame());
    view->setTag(section);
    view->setBackgroundColor(background);
    auto *label = new KitLabel(ContactRowGeometry::headerLabelFrame(context.s));
    // The header behind paints the translucent colour across the list's
    // width; painted again under the text it would show a second shade.
    label->setBackgroundColor(PaletteColor::clearColor());
    label->setFont(KitFont::boldSystemFont(ContactRowGeometry::headerFontSize(context.s)));
    label->setTextColor(text);
    label->setText(key.isEmpty() ? QString() : headerText(key));
    view->addSubview(label);
    return view;
}

namespace {

// Whether the strip's labels already show these entries: each list load
// asks again, and mostly for the same letters.
bool stripShows(RegisterView *strip, const QList<IndexStripEntries::Entry> &entries, qint64 s)
{
    qsizetype i = 0;
    const QFont font = KitFont::boldSystemFont(ContactRowGeometry::indexFontSize(s));
    for (KitView *view : strip->subviews()) {
        const auto *label = qobject_cast<KitLabel *>(view);
        if (!label)
            continue;
        if (i >= entries.size() || label->text() != entries.at(i).text || label->tag() != entries.at(i).section
            || label->frame() != ContactRowGeometry::indexLabelFrame(i, s) || label->font() != font)
            return false;
        ++i;
    }
    // Catches a strip with too few labels: with A and B shown and A, B, C wanted, the loop finds
    // no difference but i ends at 2, not 3.
    return i == entries.size();
}

} // namespace

// Rebuilds the strip's labels only if the wanted entries differ from the shown ones.
void ContactCellBuilder::indexStrip(RegisterView *strip, const QStringList &keys, qint64 s, double height)
{
    const double entryHeight = ContactRowGeometry::indexLabelFrame(0, s).height();
    // Counts the whole labels that fit: a height of 205 with entries of 14 gives 14. A negative
    // height is passed on as -1 instead of a count.
    const qint64 capacity = height < 0 ? -1 : qint64(std::floor(height / entryHeight));
    const QList<IndexStripEntries::Entry> entries = IndexStripEntries::entries(keys, capacity);
    if (stripShows(strip, entries, s))
        return;
    // Only labels are removed, so any other subview of the strip survives the rebuild.
    for (KitView *view : strip->subviews())
        if (qobject_cast<KitLabel *>(view))
            view->removeAndRelease();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto *label = new KitLabel(ContactRowGeometry::indexLabelFrame(i, s));
        label->setText(entries.at(i).text);
        label->setTag(entries.at(i).section);
        label->setTextColor(KitColor::fromComponents(0, 0.4784, 1, 1));
        label->setBackgroundColor(PaletteColor::clearColor());
        label->setFont(KitFont::boldSystemFont(ContactRowGeometry::indexFontSize(s)));
        label->setTextAlignment(Qt::AlignCenter);
        strip->addSubview(label);
    }
}

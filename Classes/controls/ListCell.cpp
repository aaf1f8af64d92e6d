/*
 * Builds a list row from sibling views: backgrounds, content, accessory, editing and move buttons,
 * and a separator. Most parts are made on first need; layoutSubviews then gives the main ones
 * their frames and restores the stacking order, so code that adds a part relies on a later layout
 * pass. Selection recolours descendants found by tag and passes the highlight down the view tree.
 * Button presses go to the list together with the cell's index path.
 */
#include "controls/ListCell.h"

#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "controls/ListCellSeparator.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"

namespace {
// y that centres a control of the height in a cell: the whole part of the
// difference, halved by integer division.
double centredY(double cellHeight, double height)
{
    // A 24 point control in a 43 point cell gets y 9: the difference of 19 is halved without its
    // remainder.
    return double(qint64(cellHeight - height) / 2);
}
} // namespace

ListCell::ListCell(qint64 style, const QString &reuseIdentifier)
    : ListCell(style, QSizeF(320, 43), reuseIdentifier)
{
}

ListCell::ListCell(qint64 style, const QSizeF &size, const QString &reuseIdentifier)
    : KitView(QRectF(QPointF(), size))
{
    setUp(style, reuseIdentifier);
}

ListCell::ListCell(const QRectF &frame)
    : KitView(frame)
{
    setUp(0, QString());
}

// Each constructor ends up here, so the separator exists from the start and the other methods use
// it without a null test.
void ListCell::setUp(qint64 style, const QString &reuseIdentifier)
{
    m_style = style;
    m_reuseIdentifier = reuseIdentifier;
    m_separator = new ListCellSeparator;
    addSubview(m_separator);
}

KitView *ListCell::contentView()
{
    // Asking for the view creates it, so code that only tests for content must read the field. The
    // field is set before layoutSubviews runs, which lets that pass give the new view its frame at
    // once.
    if (!m_contentView) {
        m_contentView = new KitView;
        addSubview(m_contentView);
        layoutSubviews();
    }
    return m_contentView;
}

KitImageView *ListCell::imageView()
{
    // The view gets no frame here; layoutSubviews sets one, and only in style 0.
    if (!m_imageView) {
        m_imageView = new KitImageView;
        m_imageView->setContentMode(KitContentMode::Center);
        contentView()->addSubview(m_imageView);
    }
    return m_imageView;
}

KitLabel *ListCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new KitLabel;
        m_textLabel->setBackgroundColor(PaletteColor::clearColor());
        m_textLabel->setTextColor(PaletteColor::blackColor());
        m_textLabel->setHighlightedTextColor(PaletteColor::whiteColor());
        m_textLabel->setFont(KitFont::boldSystemFont(17));
        contentView()->addSubview(m_textLabel);
    }
    return m_textLabel;
}

void ListCell::setBackgroundView(KitView *view)
{
    // Setting the same view again must stop here, or it would be released and then added back.
    if (view == m_backgroundView)
        return;
    if (m_backgroundView)
        m_backgroundView->removeAndRelease();
    m_backgroundView = view;
    if (view)
        addSubview(view);
    // Also runs for a null view, so removing the background leaves the cell clear as well.
    setBackgroundColor(PaletteColor::clearColor());
}

void ListCell::setSelectedBackgroundView(KitView *view)
{
    if (view == m_selectedBackgroundView)
        return;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeAndRelease();
    m_selectedBackgroundView = view;
    if (view) {
        // A view installed while the cell is already selected shows at once.
        view->setHidden(!m_selected);
        addSubview(view);
    }
}

void ListCell::setSeparatorStyle(qint64 style, const KitColor &color)
{
    m_separatorStyle = style;
    const bool wasHidden = m_separator->isHidden();
    m_separator->setSeparatorStyle(style, color);
    if (wasHidden != m_separator->isHidden())
        setNeedsLayout(); // the content loses or regains the line's point
    if (style != 0)
        bringSubviewToFront(m_separator);
}

KitView *ListCell::descendantWithTag(qint64 tag)
{
    // The search starts below the cell, so the cell's own tag cannot be taken for that of a part.
    // The first match in subview order wins.
    for (KitView *view : subviews()) {
        if (KitView *found = view->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void ListCell::setSelected(bool selected, bool)
{
    // Style 0 refuses selection but lets deselection through, so the normal colours can still be
    // restored.
    if (selected && m_selectionStyle == 0)
        return;
    if (KitView *selectionBackground = descendantWithTag(SelectionBackgroundTag)) {
        // Colours are applied on every call, even when the selected state stays the same. The
        // follower views below copy this view's colour, so it has to be set first.
        selectionBackground->setBackgroundColor(selected ? m_selectedBackgroundColor : firstBackColor());
        photoFrameHide(selected);
        if (KitView *follow = descendantWithTag(FollowSelectionTag))
            follow->setBackgroundColor(selectionBackground->backgroundColor());
        if (KitView *followOrWhite = descendantWithTag(FollowSelectionOrWhiteTag))
            followOrWhite->setBackgroundColor(selected ? selectionBackground->backgroundColor()
                                                       : KitColor(PaletteColor::whiteColor()));
    } else if (!m_selectedBackgroundColor.isNull()) {
        setBackgroundColor(selected ? m_selectedBackgroundColor : firstBackColor());
    }
    // The stored state and the views' highlight change only on a real change of selection, and
    // both flags move together.
    if (selected != m_selected && m_selectionStyle != 0) {
        m_selected = selected;
        m_highlighted = selected;
        updateSelectionState();
    }
}

// Does nothing: the highlight goes with setSelected or is forced through setHighlightedAlways.
void ListCell::setHighlighted(bool) {}

// Recolours and highlights without touching the stored flags or asking for the selection style, so
// the next updateSelectionState puts the views back in line with those flags.
void ListCell::setHighlightedAlways(bool highlighted)
{
    if (KitView *selectionBackground = descendantWithTag(SelectionBackgroundTag)) {
        selectionBackground->setBackgroundColor(highlighted ? m_selectedBackgroundColor : backgroundColor());
        photoFrameHide(highlighted);
        if (KitView *follow = descendantWithTag(FollowSelectionTag))
            follow->setBackgroundColor(selectionBackground->backgroundColor());
        if (KitView *followOrWhite = descendantWithTag(FollowSelectionOrWhiteTag))
            followOrWhite->setBackgroundColor(highlighted ? selectionBackground->backgroundColor()
                                                          : KitColor(PaletteColor::whiteColor()));
    }
    setHighlightedForViews(highlighted, subviews());
}

void ListCell::photoFrameHide(bool hide)
{
    KitView *frameView = descendantWithTag(PhotoFrameTag);
    if (!frameView)
        return;
    // Hiding is unconditional, but only a frame view that clips to its bounds is shown again; one
    // that does not clip stays as it is.
    if (hide)
        frameView->setHidden(true);
    else if (frameView->clipsToBounds())
        frameView->setHidden(false);
}

void ListCell::updateSelectionState()
{
    const bool show = m_selected || m_highlighted;
    if (m_selectedBackgroundView) {
        m_selectedBackgroundView->setHidden(!show);
        // Directly above the plain background, so the content stays visible.
        if (show) {
            // stackUnder moves the plain background beneath the selected one, which keeps its own
            // place; layoutSubviews is what lowers both below the content.
            if (m_backgroundView)
                m_backgroundView->stackUnder(m_selectedBackgroundView);
            else
                sendSubviewToBack(m_selectedBackgroundView);
        }
    }
    setHighlightedForViews(show, subviews());
}

void ListCell::setHighlightedForViews(bool highlighted, const QList<KitView *> &views)
{
    for (KitView *view : views) {
        // Skips the button and everything inside it, so selecting the row does not alter the look
        // of its buttons.
        if (qobject_cast<KitButton *>(view))
            continue;
        view->setHighlighted(highlighted);
        setHighlightedForViews(highlighted, view->subviews());
    }
}

void ListCell::setAccessoryType(qint64 type)
{
    const double w = frame().width();
    const double hf = frame().height();
    const double y = centredY(hf, 24);
    if (type == 3) {
        if (!m_accessoryView) {
            m_accessoryView = new KitImageView(QRectF(w - 32, y, 20, 20));
            addSubview(m_accessoryView);
        }
        // An explicit right margin wins over the room for move buttons. In a 320 point cell the
        // mark sits at 288 by default, at 290 with a margin of 10, and at 228 with move buttons,
        // which start at 260.
        double x = w - 32;
        if (m_accessoryRightMargin > 0)
            x = w - m_accessoryRightMargin - 20;
        else if (m_canHaveMoveButtons)
            x = w - 92;
        m_accessoryView->setFrame(QRectF(x, y, 20, 20));
        m_accessoryView->setImage(KitImage::named(QStringLiteral("checkmarkAccessory")));
        if (m_canHaveMoveButtons) {
            // The first row of a section cannot move up, so its button is hidden or never made.
            setMoveUp(m_indexPath.row > 0);
            setMoveDown(true);
        }
    } else {
        // The accessory view is kept and only emptied, ready for the next check mark.
        if (m_accessoryView)
            m_accessoryView->setImage(QImage());
        if (m_canHaveMoveButtons) {
            setMoveUp(false);
            setMoveDown(false);
        }
    }
    m_accessoryType = type;
    // Runs the layout directly, so parts added above take their place in the stacking order before
    // this returns.
    layoutSubviews();
}

KitButton *ListCell::makeMoveButton(const QRectF &frame, const QString &image, bool down)
{
    auto *button = new KitButton(frame);
    button->setBackgroundImage(KitImage::named(image), KitControl::Normal);
    // The handler holds a plain pointer to the cell, so the button must not outlive it.
    button->addTarget(KitControl::TouchUpInside, [this, down](KitControl *) {
        if (down)
            buttonMoveDownPressed();
        else
            buttonMoveUpPressed();
    });
    addSubview(button);
    return button;
}

void ListCell::setMoveUp(bool show)
{
    if (m_buttonMoveUp) {
        m_buttonMoveUp->setHidden(!show);
        return;
    }
    // Hiding a button that was never made needs no work, so cells without move buttons create
    // none.
    if (!show)
        return;
    const double w = frame().width();
    m_buttonMoveUp = makeMoveButton(QRectF(w - 60, centredY(frame().height(), 34), 26, 34),
                                    QStringLiteral("arrowMoveUp"), false);
    m_buttonMoveUp->setContentMode(KitContentMode::Center);
}

void ListCell::setMoveDown(bool show)
{
    if (m_buttonMoveDown) {
        m_buttonMoveDown->setHidden(!show);
        return;
    }
    if (!show)
        return;
    const double w = frame().width();
    m_buttonMoveDown = makeMoveButton(QRectF(w - 34, centredY(frame().height(), 34), 26, 34),
                                      QStringLiteral("arrowMoveDown"), true);
}

ListView *ListCell::tableView() const
{
    return m_tableView;
}

void ListCell::setTableView(ListView *tableView)
{
    m_tableView = tableView;
}

void ListCell::commitEditingStyle()
{
    // A cell without a list ignores the press. The index path is read at press time, so it must be
    // updated whenever the cell is given another row; the move buttons depend on it too.
    if (m_tableView)
        m_tableView->commitEditingStyle(m_indexPath);
}

void ListCell::buttonMoveUpPressed()
{
    if (m_tableView)
        m_tableView->buttonMoveUpPressed(m_indexPath);
}

void ListCell::buttonMoveDownPressed()
{
    if (m_tableView)
        m_tableView->buttonMoveDownPressed(m_indexPath);
}

void ListCell::layoutSubviews()
{
    KitView::layoutSubviews();
    const double bw = frame().width();
    const double bh = frame().height();
    // Editing indents only when there is an editing style. A 320 by 44 cell with a visible
    // separator then has its content at x 24, 296 wide and 43 high.
    const bool indent = m_editing && m_editingStyle != 0;
    const double x = indent ? 24 : 0;
    const double width = indent ? bw - 24 : bw;
    const bool separatorShown = !m_separator->isHidden();
    const double h = separatorShown ? bh - 1 : bh;
    const QRectF area(x, 0, width, h);

    if (m_backgroundView)
        m_backgroundView->setFrame(area);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(area);
    if (m_contentView)
        m_contentView->setFrame(area);

    if (m_editingStyle != 0) {
        // The button is made at the first layout in editing mode and kept from then on; its image
        // follows the style at that moment.
        if (!m_buttonEditingStyle && m_editing) {
            m_buttonEditingStyle = new KitButton;
            if (m_editingStyle == 1)
                m_buttonEditingStyle->setBackgroundImage(KitImage::named(QStringLiteral("editingDelete")),
                                                         KitControl::Normal);
            else if (m_editingStyle == 2)
                m_buttonEditingStyle->setBackgroundImage(KitImage::named(QStringLiteral("editingInsert")),
                                                         KitControl::Normal);
            m_buttonEditingStyle->addTarget(KitControl::TouchDown,
                                            [this](KitControl *) { commitEditingStyle(); });
            addSubview(m_buttonEditingStyle);
        }
        // The button spans x 3 to 37 and so overlaps content indented to 24, which is why it has
        // to be raised above the content below.
        if (m_buttonEditingStyle)
            m_buttonEditingStyle->setFrame(QRectF(3, centredY(frame().height(), 34), 34, 34));
    }

    // Bottom to top: backgrounds, content, accessory, buttons, separator.
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->lower();
    // Lowered last, and therefore lowest: each lower() goes beneath all siblings, so swapping
    // these two steps would cover the selected background.
    if (m_backgroundView)
        m_backgroundView->lower();
    // Each raise() goes to the very top, so the order of this list is the stacking order. Parts
    // not yet made are null and skipped.
    for (KitView *view : {static_cast<KitView *>(m_contentView), static_cast<KitView *>(m_accessoryView),
                          static_cast<KitView *>(m_buttonEditingStyle), static_cast<KitView *>(m_buttonMoveUp),
                          static_cast<KitView *>(m_buttonMoveDown)}) {
        if (view)
            view->raise();
    }

    if (separatorShown) {
        // The line fills the point that h left free at the bottom; style 2 starts it 15 points in.
        m_separator->setFrame(m_separatorStyle == 2 ? QRectF(15, bh - 1, bw - 15, 1) : QRectF(0, bh - 1, bw, 1));
        m_separator->raise();
    }

    if (m_style == 0) {
        // An image view without an image takes no room. In a 320 point wide content area the label
        // starts at 40 and is 275 wide beside an image, or starts at 10 and is 305 wide without
        // one; the lower bound of 0 prevents negative widths in very narrow cells.
        const double iw = m_imageView && !m_imageView->image().isNull() ? 30 : 0;
        if (m_imageView)
            m_imageView->setFrame(QRectF(5, 0, iw, h));
        if (m_textLabel)
            m_textLabel->setFrame(QRectF(5 + iw + 5, 0, std::max(width - (iw + 10) - 5, 0.0), h));
    }
}

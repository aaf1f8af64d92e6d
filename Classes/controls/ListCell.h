#pragma once

#include "controls/IndexPath.h"
#include "kit/KitView.h"

#include <QPointer>
#include <QString>

class KitButton;
class KitImageView;
class KitLabel;
class ListCellSeparator;
class ListView;

// One row of a ListView: a content view, in style 0 an image and a text label
// placed by the cell, a separator line at the foot, a tick accessory, move-up
// and move-down buttons, an editing button, and a selection look.
//
// The selection look recolours the cell itself, or, when the cell holds a
// view tagged 888, that view (and views tagged 777 and 778 with it; a view
// tagged 887 is a photo frame hidden while selected). Deselecting restores
// the cell's first background colour.
class ListCell : public KitView
{
    Q_OBJECT
public:
    enum Tag {
        SelectionBackgroundTag = 888,
        PhotoFrameTag = 887,
        FollowSelectionTag = 777,
        FollowSelectionOrWhiteTag = 778,
    };

    ListCell(qint64 style, const QString &reuseIdentifier);
    ListCell(qint64 style, const QSizeF &size, const QString &reuseIdentifier);
    explicit ListCell(const QRectF &frame = QRectF());

    qint64 style() const { return m_style; }
    // A null identifier means the cell is never re-used.
    const QString &reuseIdentifier() const { return m_reuseIdentifier; }

    KitView *contentView();
    KitImageView *imageView();
    KitLabel *textLabel();
    KitLabel *detailTextLabel() const { return nullptr; }
    bool hasContentView() const { return m_contentView != nullptr; }

    KitView *backgroundView() const { return m_backgroundView; }
    void setBackgroundView(KitView *view);
    KitView *selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(KitView *view);

    ListCellSeparator *separatorView() const { return m_separator; }
    qint64 separatorStyle() const { return m_separatorStyle; }
    // Called by the list view's layout.
    void setSeparatorStyle(qint64 style, const KitColor &color);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    // Cells show no highlight of their own.
    void setHighlighted(bool highlighted) override;
    void setHighlightedAlways(bool highlighted);
    void photoFrameHide(bool hide);
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }
    bool showingDeleteConfirmation() const { return false; }

    qint64 selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(qint64 style) { m_selectionStyle = style; }
    qint64 indentationLevel() const { return m_indentationLevel; }
    void setIndentationLevel(qint64 level) { m_indentationLevel = level; }
    double indentationWidth() const { return m_indentationWidth; }
    void setIndentationWidth(double width) { m_indentationWidth = width; }

    qint64 accessoryType() const { return m_accessoryType; }
    void setAccessoryType(qint64 type);
    qint64 editingAccessoryType() const { return m_editingAccessoryType; }
    void setEditingAccessoryType(qint64 type) { m_editingAccessoryType = type; }
    KitImageView *accessoryView() const { return m_accessoryView; }
    double accessoryRightMargin() const { return m_accessoryRightMargin; }
    void setAccessoryRightMargin(double margin) { m_accessoryRightMargin = margin; }

    // 0 none, 1 delete, 2 insert, 3 and 4 row menus without an editing image.
    qint64 editingStyle() const { return m_editingStyle; }
    void setEditingStyle(qint64 style) { m_editingStyle = style; }
    KitButton *buttonEditingStyle() const { return m_buttonEditingStyle; }
    KitButton *buttonMoveUp() const { return m_buttonMoveUp; }
    KitButton *buttonMoveDown() const { return m_buttonMoveDown; }
    void setMoveUp(bool show);
    void setMoveDown(bool show);
    bool canHaveMoveButtons() const { return m_canHaveMoveButtons; }
    void setCanHaveMoveButtons(bool can) { m_canHaveMoveButtons = can; }

    ListView *tableView() const;
    void setTableView(ListView *tableView);
    const IndexPath &indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath &path) { m_indexPath = path; }

    const KitColor &selectedBackgroundColor() const { return m_selectedBackgroundColor; }
    void setSelectedBackgroundColor(const KitColor &color) { m_selectedBackgroundColor = color; }

    // Actions of the editing and move buttons: passed to the list view with
    // the cell's index path; a cell without a list ignores them.
    void commitEditingStyle();
    void buttonMoveUpPressed();
    void buttonMoveDownPressed();

    void layoutSubviews() override;

    // Tells the views and all views inside them the highlighted state,
    // leaving out buttons and everything inside buttons.
    static void setHighlightedForViews(bool highlighted, const QList<KitView *> &views);

private:
    void setUp(qint64 style, const QString &reuseIdentifier);
    KitView *descendantWithTag(qint64 tag);
    void updateSelectionState();
    KitButton *makeMoveButton(const QRectF &frame, const QString &image, bool down);

    qint64 m_style = 0;
    QString m_reuseIdentifier;
    KitView *m_contentView = nullptr;
    KitImageView *m_imageView = nullptr;
    KitLabel *m_textLabel = nullptr;
    KitView *m_backgroundView = nullptr;
    KitView *m_selectedBackgroundView = nullptr;
    ListCellSeparator *m_separator = nullptr;
    KitImageView *m_accessoryView = nullptr;
    KitButton *m_buttonEditingStyle = nullptr;
    KitButton *m_buttonMoveUp = nullptr;
    KitButton *m_buttonMoveDown = nullptr;
    QPointer<ListView> m_tableView;
    IndexPath m_indexPath;
    KitColor m_selectedBackgroundColor;
    qint64 m_separatorStyle = 0;
    qint64 m_selectionStyle = 1;
    qint64 m_indentationLevel = 0;
    double m_indentationWidth = 10;
    qint64 m_accessoryType = 0;
    qint64 m_editingAccessoryType = 0;
    double m_accessoryRightMargin = 0;
    qint64 m_editingStyle = 0;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_canHaveMoveButtons = false;
};

#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

#include <QMenu>
#include <QWidget>

// One item of a Toolbar, known by its identifier. Its content is either a
// view (a button, a search field, a segmented control), which acts on its
// own, or an image, which the toolbar shows as a button that runs the item's
// action; an item with a menu shows its menu when pressed. The label is shown
// under the content when the toolbar shows labels.
//
// The identifiers spaceItem and flexibleSpaceItem stand for a fixed gap and
// a gap that takes the room left over; the toolbar makes them itself.
class ToolbarItem : public QObject
{
    Q_OBJECT
public:
    static inline const QString spaceItem = QStringLiteral("SpaceItem");
    static inline const QString flexibleSpaceItem = QStringLiteral("FlexibleSpaceItem");
    static bool isSpace(const QString &identifier)
    {
        return identifier == spaceItem || identifier == flexibleSpaceItem;
    }

    using Action = std::function<void()>;

    explicit ToolbarItem(const QString &identifier, QObject *parent = nullptr);
    ~ToolbarItem() override;

    QString itemIdentifier() const { return m_identifier; }

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // The name the customisation dialog lists the item under; the label when
    // empty.
    QString paletteLabel() const { return m_paletteLabel; }
    void setPaletteLabel(const QString &label) { m_paletteLabel = label; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);

    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    // The view shown as the item's content; the item owns it until the
    // toolbar shows it.
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);
    const Action &action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    // A menu shown when the item is pressed (not owned).
    QMenu *menu() const { return m_menu; }
    void setMenu(QMenu *menu) { m_menu = menu; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Limits of the content's size; an empty size sets no limit.
    QSizeF minSize() const { return m_minSize; }
    void setMinSize(const QSizeF &size);
    QSizeF maxSize() const { return m_maxSize; }
    void setMaxSize(const QSizeF &size);

    // Runs the action, as a press of the item's button does.
    void trigger();

Q_SIGNALS:
    // Label, tool tip, image, view, enabled state or size limits changed.
    void changed();

private:
    QString m_identifier;
    QString m_label;
    QString m_paletteLabel;
    QString m_toolTip;
    QIcon m_image;
    QPointer<QWidget> m_view;
    Action m_action;
    QPointer<QMenu> m_menu;
    bool m_enabled = true;
    QSizeF m_minSize;
    QSizeF m_maxSize;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QToolBar>

class QHBoxLayout;
class QSpacerItem;
class ToolbarDelegate;
class ToolbarItem;

// A window's toolbar of items known by identifier. A delegate names the
// default and the allowed items and makes each item; the program inserts and
// removes items at run time by index; the user reorders, adds and removes
// allowed items in a small dialog ("Customize Toolbar…" in the toolbar's
// context menu).
//
// The order of the items is kept in the settings under configurationKey()
// after every change, holding only allowed identifiers: items the program
// adds for a while (and that are not allowed) are never stored, and a stored
// identifier that is no longer allowed is dropped when the toolbar loads.
//
// Items the delegate names as selectable show which one of them is
// selected; pressing one selects it before its action runs. Items the program
// inserts and removes at run time (at the right end, for example) never
// disturb that choice.
//
// A toolbar that the user may not customise keeps no configuration: it
// always shows its default items.
//
// Subclasses may show items their own way (makeItemWidget).
class Toolbar : public QToolBar
{
    Q_OBJECT
public:
    enum class DisplayMode { IconAndLabel, IconOnly };

    // The identifier names the stored configuration.
    explicit Toolbar(const QString &identifier, QWidget *parent = nullptr);
    ~Toolbar() override;

    QString identifier() const { return m_identifier; }
    QString configurationKey() const;

    ToolbarDelegate *delegate() const { return m_delegate; }
    void setDelegate(ToolbarDelegate *delegate) { m_delegate = delegate; }

    // Fills the toolbar from the stored configuration, or from the default
    // items when none is stored. Call once the delegate is set.
    void loadItems();

    QList<ToolbarItem *> items() const;
    QStringList itemIdentifiers() const;
    qsizetype count() const { return m_entries.size(); }
    // The first item with the identifier; none when there is none.
    ToolbarItem *itemWithIdentifier(const QString &identifier) const;
    // -1 when there is none.
    qsizetype indexOfItem(const QString &identifier) const;

    // Inserts a new item made by the delegate; the index is clamped to the
    // items present. Nothing happens when the delegate makes none.
    void insertItemWithItemIdentifier(const QString &identifier, qsizetype index);
    // Nothing happens for an index out of range.
    void removeItemAtIndex(qsizetype index);
    // Shows exactly these items in this order. Items already shown are kept
    // with their state (the first unused one of each identifier).
    void setItemIdentifiers(const QStringList &identifiers);

    // The selected one of the selectable items; empty when none is.
    QString selectedItemIdentifier() const { return m_selected; }
    // Selects the item when it is selectable; any other identifier selects
    // none.
    void setSelectedItemIdentifier(const QString &identifier);

    DisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(DisplayMode mode);

    bool allowsUserCustomization() const { return m_allowsCustomization; }
    void setAllowsUserCustomization(bool allows) { m_allowsCustomization = allows; }
    // Opens the customisation dialog; applies and stores what the user chose.
    void runCustomizationPalette();

    // The allowed identifiers in the order the customisation dialog offers
    // them: the shown items first, then the others; spaces may repeat.
    static QStringList customizationOrder(const QStringList &shown, const QStringList &allowed);
    // What is kept of a list of identifiers: only allowed ones (spaces are
    // always allowed).
    static QStringList storable(const QStringList &identifiers, const QStringList &allowed);

Q_SIGNALS:
    // The items or their order changed.
    void itemsChanged();

protected:
    // The widget that shows the item in the toolbar; the default shows the
    // item's view, or a button with its image, and its label below.
    virtual QWidget *makeItemWidget(ToolbarItem *item);
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Entry
    {
        ToolbarItem *item = nullptr;
        QWidget *widget = nullptr;
    };

    ToolbarItem *makeItem(const QString &identifier, bool willBeInserted);
    QWidget *makeSpaceWidget(const QString &identifier) const;
    Entry makeEntry(ToolbarItem *item);
    void insertEntry(qsizetype index, const Entry &entry);
    void dropEntry(const Entry &entry);
    void fitTrailingSpace();
    void applyDisplayMode(QWidget *widget) const;
    void applySelection(const Entry &entry) const;
    bool isSelectable(const QString &identifier) const;
    QStringList allowedIdentifiers() const;
    void saveConfiguration() const;

    QString m_identifier;
    ToolbarDelegate *m_delegate = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QSpacerItem *m_trailingSpace = nullptr;
    QList<Entry> m_entries;
    DisplayMode m_displayMode = DisplayMode::IconOnly;
    bool m_allowsCustomization = true;
    bool m_loading = false;
    QString m_selected;
};

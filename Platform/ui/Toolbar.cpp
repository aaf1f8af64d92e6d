/*
 * Builds a toolbar from a list of identifiers. Each one becomes an entry, an item with the widget
 * that shows it, kept at the same index in m_entries and in the strip's layout. The delegate
 * supplies the items other than spaces, so it has to be set before loadItems, which takes the
 * stored list or the delegate's default one. Later changes to the list are saved to Defaults when
 * customization is allowed, and itemsChanged follows.
 */
#include "ui/Toolbar.h"

#include "foundation/Defaults.h"
#include "ui/ToolbarCustomizeDialog.h"
#include "ui/ToolbarDelegate.h"
#include "ui/ToolbarItem.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name by which applyDisplayMode finds an item's label again.
const char *const labelName = "toolbarItemLabel";
// Marks the buttons made here for selectable items, so applySelection leaves other tool buttons,
// such as those inside an item's own view, alone.
const char *const selectableProperty = "toolbarSelectable";
constexpr int spaceWidth = 16;
constexpr int itemSpacing = 4;

// Keeps a button made for an image item in step with the item.
void followItem(QToolButton *button, ToolbarItem *item)
{
    button->setIcon(item->image());
    button->setToolTip(item->toolTip());
    button->setEnabled(item->isEnabled());
}

// The button of a selectable item: it shows whether its item is the
// selected one, which the toolbar decides; a click does not toggle it.
class SelectableButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    // A checkable QToolButton would toggle here at each click; with this empty, the check mark
    // changes only through setChecked in applySelection.
    void nextCheckState() override {}
};

// The button of an item with a menu: it shows its image only, without a
// menu mark. Drawn by the style with the application's current palette (a
// style sheet would keep the palette of the appearance it was set in, white
// in the dark one), and no longer raised once its menu closed with the
// pointer elsewhere: the window a menu item opens takes the pointer's leave.
class MenuButton : public QToolButton
{
public:
    MenuButton(QMenu *menu, QWidget *parent)
        : QToolButton(parent)
    {
        setMenu(menu);
        setPopupMode(QToolButton::InstantPopup);
        connect(menu, &QMenu::aboutToHide, this, [this] {
            // aboutToHide comes while the menu is still open, so the pointer is looked at once
            // control is back in the event loop.
            QTimer::singleShot(0, this, [this] {
                if (!rect().contains(mapFromGlobal(QCursor::pos())))
                    setAttribute(Qt::WA_UnderMouse, false);
                update();
            });
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Only the option used for this painting loses the menu mark; the menu stays attached and
        // opens as before.
        option.features &= ~QStyleOptionToolButton::HasMenu;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

// An item's own view comes before any button. Without one, a selectable item gets a
// SelectableButton even if it has a menu, then a menu decides for a MenuButton, and the rest get a
// plain button. The result is a child of `parent` and is deleted with it.
QWidget *contentOf(ToolbarItem *item, QWidget *parent, bool selectable)
{
    if (QWidget *view = item->view()) {
        view->setParent(parent);
        view->setToolTip(item->toolTip());
        return view;
    }
    QMenu *menu = item->menu();
    QToolButton *button = selectable ? new SelectableButton(parent)
                          : menu     ? new MenuButton(menu, parent)
                                     : new QToolButton(parent);
    if (selectable) {
        button->setProperty(selectableProperty, true);
        button->setCheckable(true);
    }
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFocusPolicy(Qt::NoFocus);
    followItem(button, item);
    // The button is the context of this connection, so it ends when either the item or the button
    // goes.
    QObject::connect(item, &ToolbarItem::changed, button, [button, item] { followItem(button, item); });
    // An item with a menu is not triggered by a click, which opens the menu instead. MenuButton
    // attached its menu when it was made, so only the selectable button still needs it.
    if (!menu) {
        QObject::connect(button, &QToolButton::clicked, item, [item] { item->trigger(); });
    } else if (selectable) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return button;
}

// Only widths are limited; a width of 0 or less sets no limit, and fractions are cut off.
void applyLimits(QWidget *content, const ToolbarItem *item)
{
    if (item->minSize().width() > 0)
        content->setMinimumWidth(int(item->minSize().width()));
    if (item->maxSize().width() > 0)
        content->setMaximumWidth(int(item->maxSize().width()));
}

} // namespace

Toolbar::Toolbar(const QString &identifier, QWidget *parent)
    : QToolBar(parent)
    , m_identifier(identifier)
{
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    // The window's own menu of toolbars would offer to hide this one; the
    // toolbar has a context menu of its own.
    setContextMenuPolicy(Qt::DefaultContextMenu);
    toggleViewAction()->setVisible(false);

    m_strip = new QWidget(this);
    m_strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QHBoxLayout(m_strip);
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_layout->setSpacing(itemSpacing);
    m_trailingSpace = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The spacer stays last in the layout. Entry widgets are inserted before it, which is why an
    // index in m_entries is also the index in the layout.
    m_layout->addSpacerItem(m_trailingSpace);
    addWidget(m_strip);
}

Toolbar::~Toolbar() = default;

QString Toolbar::configurationKey() const
{
    // The toolbar "main" is stored under "toolbar-main-items"; toolbars with the same identifier
    // share one stored list.
    return QStringLiteral("toolbar-%1-items").arg(m_identifier);
}

QStringList Toolbar::allowedIdentifiers() const
{
    return m_delegate ? m_delegate->toolbarAllowedItemIdentifiers(const_cast<Toolbar *>(this)) : QStringList();
}

void Toolbar::loadItems()
{
    if (!m_delegate)
        return;
    const QStringList allowed = allowedIdentifiers();
    QStringList identifiers;
    // A stored list counts only while customization is allowed, and identifiers that are no longer
    // allowed drop out of it. An empty stored list still counts, so a toolbar the user emptied
    // stays empty.
    if (m_allowsCustomization && Defaults::contains(configurationKey()))
        identifiers = storable(Defaults::object(configurationKey()).toStringList(), allowed);
    else
        identifiers = m_delegate->toolbarDefaultItemIdentifiers(this);
    // Keeps setItemIdentifiers from saving. Otherwise the default list would be stored at the
    // first load, and later changes to the defaults would never show.
    m_loading = true;
    setItemIdentifiers(identifiers);
    m_loading = false;
}

QList<ToolbarItem *> Toolbar::items() const
{
    QList<ToolbarItem *> result;
    for (const Entry &entry : m_entries)
        result.append(entry.item);
    return result;
}

QStringList Toolbar::itemIdentifiers() const
{
    QStringList result;
    for (const Entry &entry : m_entries)
        result.append(entry.item->itemIdentifier());
    return result;
}

ToolbarItem *Toolbar::itemWithIdentifier(const QString &identifier) const
{
    const qsizetype index = indexOfItem(identifier);
    return index < 0 ? nullptr : m_entries.at(index).item;
}

// Finds the first match only; spaces may occur several times under one identifier. Returns -1 when
// there is none.
qsizetype Toolbar::indexOfItem(const QString &identifier) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item->itemIdentifier() == identifier)
            return i;
    }
    return -1;
}

// Spaces are made here without asking the delegate. For other identifiers the result may be null,
// and callers then leave the item out. The toolbar becomes the parent of whatever the delegate
// returns.
ToolbarItem *Toolbar::makeItem(const QString &identifier, bool willBeInserted)
{
    if (ToolbarItem::isSpace(identifier))
        return new ToolbarItem(identifier, this);
    if (!m_delegate)
        return nullptr;
    ToolbarItem *item = m_delegate->toolbarItemForItemIdentifier(this, identifier, willBeInserted);
    if (item)
        item->setParent(this);
    return item;
}

QWidget *Toolbar::makeSpaceWidget(const QString &identifier) const
{
    // Made without a parent; inserting it into the strip's layout gives it one.
    auto *space = new QWidget;
    if (identifier == ToolbarItem::flexibleSpaceItem)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(spaceWidth);
    return space;
}

// Stacks the item's content above its label in one widget, which the layout and the display mode
// then handle as a unit. Deleting that widget deletes both.
QWidget *Toolbar::makeItemWidget(ToolbarItem *item)
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    const bool selectable = isSelectable(item->itemIdentifier());
    QWidget *content = contentOf(item, widget, selectable);
    applyLimits(content, item);
    if (auto *button = qobject_cast<QToolButton *>(content); button && selectable) {
        // A press selects the item; the item's own action follows at the
        // release and may select another one.
        const QString identifier = item->itemIdentifier();
        connect(button, &QToolButton::pressed, this, [this, identifier] { setSelectedItemIdentifier(identifier); });
    }
    column->addWidget(content, 0, Qt::AlignHCenter);
    auto *label = new QLabel(item->label(), widget);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setAlignment(Qt::AlignHCenter);
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
    column->addWidget(label, 0, Qt::AlignHCenter);
    QPointer<QLabel> guard(label);
    // The label is the context and a child of `widget`, so this does not run once either is gone.
    // The display mode is applied again because the new text may be empty, which hides the label,
    // or no longer empty.
    connect(item, &ToolbarItem::changed, label, [this, guard, item, widget] {
        if (!guard)
            return;
        guard->setText(item->label());
        applyDisplayMode(widget);
    });
    return widget;
}

void Toolbar::applyDisplayMode(QWidget *widget) const
{
    // Only direct children are searched, so a label of that name deeper inside an item's own view
    // is not touched.
    if (auto *label = widget->findChild<QLabel *>(QString::fromLatin1(labelName), Qt::FindDirectChildrenOnly))
        label->setVisible(m_displayMode == DisplayMode::IconAndLabel && !label->text().isEmpty());
}

bool Toolbar::isSelectable(const QString &identifier) const
{
    return m_delegate
        && m_delegate->toolbarSelectableItemIdentifiers(const_cast<Toolbar *>(this)).contains(identifier);
}

void Toolbar::applySelection(const Entry &entry) const
{
    for (auto *button : entry.widget->findChildren<QToolButton *>()) {
        if (button->property(selectableProperty).toBool())
            button->setChecked(entry.item->itemIdentifier() == m_selected);
    }
}

void Toolbar::setSelectedItemIdentifier(const QString &identifier)
{
    // An identifier that is not selectable clears the selection. The choice is kept even when no
    // such item is shown; makeEntry applies it when the item is added later.
    m_selected = isSelectable(identifier) ? identifier : QString();
    for (const Entry &entry : std::as_const(m_entries))
        applySelection(entry);
}

// The delegate hears of the item before its widget is built, so what it changes in the item shows
// from the start. Spaces are not announced. The entry is not yet in m_entries or the layout;
// insertEntry does that.
Toolbar::Entry Toolbar::makeEntry(ToolbarItem *item)
{
    if (m_delegate && !ToolbarItem::isSpace(item->itemIdentifier()))
        m_delegate->toolbarWillAddItem(this, item);
    Entry entry;
    entry.item = item;
    entry.widget = ToolbarItem::isSpace(item->itemIdentifier()) ? makeSpaceWidget(item->itemIdentifier())
                                                                  : makeItemWidget(item);
    applyDisplayMode(entry.widget);
    applySelection(entry);
    return entry;
}

void Toolbar::insertEntry(qsizetype index, const Entry &entry)
{
    m_entries.insert(index, entry);
    m_layout->insertWidget(int(index), entry.widget);
    fitTrailingSpace();
}

// The entry must already be out of m_entries: fitTrailingSpace reads the item of each entry left
// there, and this one's item has just been deleted.
void Toolbar::dropEntry(const Entry &entry)
{
    m_layout->removeWidget(entry.widget);
    // The item's view sits in the widget: both go.
    delete entry.widget;
    delete entry.item;
    fitTrailingSpace();
}

// Items keep their own width and line up from the left; only flexible spaces
// take the room left over. Without one, the space after the last item takes
// it, so the items do not spread out over a wide window, nor move when an
// item with a flexible space before it comes and goes.
void Toolbar::fitTrailingSpace()
{
    const bool flexible = std::any_of(m_entries.cbegin(), m_entries.cend(), [](const Entry &entry) {
        return entry.item->itemIdentifier() == ToolbarItem::flexibleSpaceItem;
    });
    m_trailingSpace->changeSize(0, 0, flexible ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Minimum);
    // A layout does not notice changeSize on a spacer by itself; without this it would go on using
    // the old size policy.
    m_layout->invalidate();
}

void Toolbar::insertItemWithItemIdentifier(const QString &identifier, qsizetype index)
{
    ToolbarItem *item = makeItem(identifier, true);
    if (!item)
        return;
    // The index is held to the ends: with three items, 99 appends and -1 inserts at the front.
    insertEntry(std::clamp<qsizetype>(index, 0, m_entries.size()), makeEntry(item));
    saveConfiguration();
    Q_EMIT itemsChanged();
}

void Toolbar::removeItemAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry entry = m_entries.takeAt(index);
    dropEntry(entry);
    saveConfiguration();
    Q_EMIT itemsChanged();
}

// Reuses entries whose identifier is still wanted, so their items and widgets survive a new order.
// From A, space, B to B, space, C, the entries of B and the space are moved, C is made and A is
// deleted. Reused entries are not announced to the delegate again.
void Toolbar::setItemIdentifiers(const QStringList &identifiers)
{
    QList<Entry> previous = m_entries;
    // The old widgets leave the layout first, so that only the trailing spacer is left and the new
    // indexes match from 0 on.
    for (const Entry &entry : std::as_const(m_entries))
        m_layout->removeWidget(entry.widget);
    m_entries.clear();

    for (const QString &identifier : identifiers) {
        const auto kept = std::find_if(previous.begin(), previous.end(), [&identifier](const Entry &entry) {
            return entry.item->itemIdentifier() == identifier;
        });
        if (kept != previous.end()) {
            insertEntry(m_entries.size(), *kept);
            // Each old entry serves once; a second space in the new list takes another old one or
            // is made new.
            previous.erase(kept);
        } else if (ToolbarItem *item = makeItem(identifier, true)) {
            insertEntry(m_entries.size(), makeEntry(item));
        }
    }
    for (const Entry &entry : std::as_const(previous))
        dropEntry(entry);
    if (!m_loading)
        saveConfiguration();
    Q_EMIT itemsChanged();
}

void Toolbar::setDisplayMode(DisplayMode mode)
{
    m_displayMode = mode;
    for (const Entry &entry : std::as_const(m_entries))
        applyDisplayMode(entry.widget);
}

// Keeps order and repeats. Spaces pass even when they are not among the allowed: A, space, X with
// A and B allowed gives A, space.
QStringList Toolbar::storable(const QStringList &identifiers, const QStringList &allowed)
{
    QStringList result;
    for (const QString &identifier : identifiers) {
        if (ToolbarItem::isSpace(identifier) || allowed.contains(identifier))
            result.append(identifier);
    }
    return result;
}

// What is shown comes first in its order, then the allowed identifiers not yet in it: A, space
// with A and B allowed gives A, space, B.
QStringList Toolbar::customizationOrder(const QStringList &shown, const QStringList &allowed)
{
    QStringList result = storable(shown, allowed);
    for (const QString &identifier : allowed) {
        if (!result.contains(identifier))
            result.append(identifier);
    }
    return result;
}

void Toolbar::saveConfiguration() const
{
    if (!m_delegate || !m_allowsCustomization)
        return;
    // An item put in by the program but not among the allowed ones is left out of the stored list,
    // though it stays in the toolbar.
    Defaults::setObject(configurationKey(), storable(itemIdentifiers(), allowedIdentifiers()));
}

void Toolbar::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_allowsCustomization || !m_delegate) {
        // An ignored event goes on to the parent widget, which may show a menu of its own.
        event->ignore();
        return;
    }
    QMenu menu(this);
    menu.addAction(tr("Customize Toolbar…"), this, &Toolbar::runCustomizationPalette);
    menu.exec(event->globalPos());
}

void Toolbar::runCustomizationPalette()
{
    if (!m_delegate)
        return;
    ToolbarCustomizeDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        // This saves the list and sends itemsChanged, so the new order is already in Defaults when
        // synchronize is called.
        setItemIdentifiers(dialog.chosenIdentifiers());
        Defaults::synchronize();
    }
}

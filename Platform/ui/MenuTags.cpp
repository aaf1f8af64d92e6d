/*
 * Keeps tags, check states and the auto-enable flag as dynamic properties on the actions and menus
 * themselves, so there is no table to maintain and an entry goes when its object does. The
 * setSubItem methods walk from the menu bar to the first top item with one tag, then to the first
 * item of its menu with the other. The lookups pass null along, so a missing top item changes
 * nothing.
 */
#include "ui/MenuTags.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
const char *const tagProperty = "vdMenuTag";
const char *const stateProperty = "vdMenuState";
const char *const autoenablesProperty = "vdAutoenablesItems";
} // namespace

void MenuTags::setTag(QAction *item, qint64 tag)
{
    if (item)
        item->setProperty(tagProperty, tag);
}

qint64 MenuTags::tag(const QAction *item)
{
    return item ? item->property(tagProperty).toLongLong() : 0;
}

QAction *MenuTags::itemWithTag(const QList<QAction *> &items, qint64 tag)
{
    for (QAction *item : items) {
        // An untagged item also reads as tag 0, so without the isValid test a search for 0 would
        // return it.
        if (item->property(tagProperty).isValid() && MenuTags::tag(item) == tag)
            return item;
    }
    return nullptr;
}

QAction *MenuTags::topItemWithTag(const QMenuBar *menuBar, qint64 tag)
{
    return menuBar ? itemWithTag(menuBar->actions(), tag) : nullptr;
}

QList<QAction *> MenuTags::topItemsWithTag(const QMenuBar *menuBar, qint64 tag)
{
    QList<QAction *> found;
    if (!menuBar)
        return found;
    const QList<QAction *> items = menuBar->actions();
    for (QAction *item : items) {
        if (item->property(tagProperty).isValid() && MenuTags::tag(item) == tag)
            found.append(item);
    }
    return found;
}

QAction *MenuTags::subItemWithTag(const QAction *topItem, qint64 tag)
{
    if (!topItem || !topItem->menu())
        return nullptr;
    return itemWithTag(topItem->menu()->actions(), tag);
}

void MenuTags::setAutoenablesItems(QMenu *menu, bool on)
{
    if (menu)
        menu->setProperty(autoenablesProperty, on);
}

bool MenuTags::autoenablesItems(const QMenu *menu)
{
    if (!menu)
        return false;
    const QVariant value = menu->property(autoenablesProperty);
    // A menu whose flag was never set counts as on.
    return !value.isValid() || value.toBool();
}

void MenuTags::setSubItemEnabled(const QMenuBar *menuBar, qint64 topTag, qint64 subTag, bool enabled)
{
    QAction *top = topItemWithTag(menuBar, topTag);
    if (!top)
        return;
    // Happens even when the sub-item is missing; left on, menu validation could override the state
    // set below.
    setAutoenablesItems(top->menu(), false);
    if (QAction *sub = subItemWithTag(top, subTag))
        sub->setEnabled(enabled);
}

void MenuTags::setSubItemState(const QMenuBar *menuBar, qint64 topTag, qint64 subTag, State state)
{
    if (QAction *sub = subItemWithTag(topItemWithTag(menuBar, topTag), subTag))
        setState(sub, state);
}

void MenuTags::setSubItemTitle(const QMenuBar *menuBar, qint64 topTag, qint64 subTag, const QString &title)
{
    if (QAction *sub = subItemWithTag(topItemWithTag(menuBar, topTag), subTag))
        sub->setText(title);
}

void MenuTags::setState(QAction *item, State state)
{
    if (!item)
        return;
    // Stored because the check mark cannot tell Mixed from On; state reads this value before
    // looking at the mark.
    item->setProperty(stateProperty, int(state));
    item->setCheckable(true);
    item->setChecked(state != State::Off);
}

MenuTags::State MenuTags::state(const QAction *item)
{
    if (!item)
        return State::Off;
    const QVariant value = item->property(stateProperty);
    if (!value.isValid())
        return item->isChecked() ? State::On : State::Off;
    return State(value.toInt());
}

void MenuTags::setTarget(QAction *item, QObject *context, std::function<void()> action)
{
    if (!item)
        return;
    // Runs even when context or action is missing, so such a call leaves the item without an
    // action.
    clearTarget(item);
    if (context && action)
        QObject::connect(item, &QAction::triggered, context, [action = std::move(action)] { action(); });
}

void MenuTags::clearTarget(QAction *item)
{
    // Null receiver and slot match every connection of triggered, including those made outside
    // setTarget.
    if (item)
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
}

#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// Menu items found by number: every item the program changes later carries a
// tag, so code can reach "the Print item of the File menu" without holding
// the action. Tags live on the actions; top-level items are the menu-bar
// actions, sub-items the actions of their menus.
class MenuTags
{
public:
    enum class State { Off, On, Mixed };

    static void setTag(QAction *item, qint64 tag);
    static qint64 tag(const QAction *item);

    // The first item with the tag; none when no item has it.
    static QAction *itemWithTag(const QList<QAction *> &items, qint64 tag);
    static QAction *topItemWithTag(const QMenuBar *menuBar, qint64 tag);
    static QAction *subItemWithTag(const QAction *topItem, qint64 tag);
    // Every top-level item with the tag.
    static QList<QAction *> topItemsWithTag(const QMenuBar *menuBar, qint64 tag);

    // Whether the menu's items are enabled by whoever validates menus before
    // they open; on by default. Set off, only explicit enabling counts.
    static void setAutoenablesItems(QMenu *menu, bool on);
    static bool autoenablesItems(const QMenu *menu);

    // Turns automatic enabling of the top item's menu off and enables or
    // disables its sub-item; nothing without the top item.
    static void setSubItemEnabled(const QMenuBar *menuBar, qint64 topTag, qint64 subTag, bool enabled);
    // Nothing when either item is missing.
    static void setSubItemState(const QMenuBar *menuBar, qint64 topTag, qint64 subTag, State state);
    static void setSubItemTitle(const QMenuBar *menuBar, qint64 topTag, qint64 subTag, const QString &title);

    // The check state of an item: Off, On or Mixed (shown checked, since
    // desktop menus have no mixed mark).
    static void setState(QAction *item, State state);
    static State state(const QAction *item);

    // Gives the item one action to run when chosen, replacing any earlier
    // one; the action ends with the context object.
    static void setTarget(QAction *item, QObject *context, std::function<void()> action);
    // The item then does nothing when chosen.
    static void clearTarget(QAction *item);
};

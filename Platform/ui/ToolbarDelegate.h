#pragma once

#include <QString>
#include <QStringList>

class Toolbar;
class ToolbarItem;

// What a Toolbar asks of the object that fills it: the items it shows
// without customisation, the items the user may choose from, and each item
// by identifier.
class ToolbarDelegate
{
public:
    virtual ~ToolbarDelegate() = default;

    virtual QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) = 0;
    virtual QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) = 0;
    // A new item for the identifier, or none for an identifier the delegate
    // does not know. The toolbar takes ownership. The spaces never reach the
    // delegate.
    virtual ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                                      bool willBeInsertedIntoToolbar) = 0;
    // The items that show a selected state, one at a time (the panes of a
    // preferences window); none by default.
    virtual QStringList toolbarSelectableItemIdentifiers(Toolbar *toolbar)
    {
        (void)toolbar;
        return {};
    }
    // The item is about to appear in the toolbar.
    virtual void toolbarWillAddItem(Toolbar *toolbar, ToolbarItem *item)
    {
        (void)toolbar;
        (void)item;
    }
};

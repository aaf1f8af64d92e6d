#pragma once

#include <QString>

class QWidget;
class ToolBox;

// The preferences window's controller, made once per run from its panes and
// title (PreferencesWindowControllerImpl); the application delegate opens
// and places it, the panes put their right-hand toolbar items into it.
class PreferencesWindowController
{
public:
    // Identifiers of the items a pane may add at the right of the toolbar;
    // the first is the toolbar's own flexible space (ToolbarItem).
    static inline const QString flexibleSpaceIdentifier = QStringLiteral("FlexibleSpaceItem");
    static inline const QString buttonEditIdentifier = QStringLiteral("button-edit");
    static inline const QString buttonDoneIdentifier = QStringLiteral("button-done");

    virtual ~PreferencesWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
    // Shows the pane with the identifier, or the first pane when none has it.
    virtual void selectControllerWithIdentifier(const QString &identifier) = 0;
    // Places the window again: its stored place, or the default beside the
    // main window.
    virtual void windowSizeAndPos() = 0;

    // Adds the item at the end of the toolbar unless it is there already;
    // "button-edit" and "button-done" also enable the right button.
    virtual void addTabBarItemWithIdentifier(const QString &identifier) {}
    // Removes the item; "button-edit" and "button-done" also disable the
    // right button.
    virtual void removeTabBarItemWithIdentifier(const QString &identifier) {}
    // Rebuilds the touch-bar strip after the right items changed.
    virtual void refreshTouchBarPref() {}
};

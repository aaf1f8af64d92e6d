#pragma once

#include <QString>

class PreferencesWindowController;
class QWidget;
class ToolBox;

// One pane of the preferences window (general, list, advanced, accounts),
// handed to the preferences window controller when it is made. Panes derive
// from PreferencesViewController, which keeps the shared services object,
// makes the view on first use and carries the edit-button protocol.
//
// The window asks every pane for its identifier, toolbar image and label
// (the label is also the window title while the pane is shown), the height
// and width of its content, and whether it takes part (isActive). It sends
// the four appearance calls around every switch, in this order: the old
// pane's viewWillDisappear, commitEditing (false keeps the old pane and ends
// the switch), viewDidDisappear; then the new pane's viewWillAppear (where a
// pane lays itself out and settles usedHeight) and viewDidAppear.
class PreferencesPane
{
public:
    // The panes in the order the preferences window shows them.
    enum class Kind { General, List, Advanced, Account };

    // The width of the General, List and Advanced panes.
    static constexpr double defaultWidth = 535;

    virtual ~PreferencesPane() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // "GeneralPreferences", "ListPreferences", "AdvancedPreferences" or
    // "AccountPreferences".
    virtual QString identifier() const = 0;
    // The name of the toolbar item's image (ui/NamedImage).
    virtual QString toolbarItemImage() const = 0;
    virtual QString toolbarItemLabel() const = 0;
    // Height and width of the pane's content in points; the window fits
    // itself to them, so no pane is cut.
    virtual double usedHeight() const = 0;
    virtual double usedWidth() const { return defaultWidth; }
    virtual bool hasResizableWidth() const { return false; }
    virtual bool hasResizableHeight() const { return false; }
    virtual bool isActive() const { return true; }

    // The pane's view, made on first use; the window shows it while the pane
    // is selected and hands it back (without a parent) when it leaves.
    virtual QWidget *view() = 0;
    // The window the pane is shown in, set by that window; panes with an edit
    // mode put their Edit and Done items into its toolbar.
    virtual void setWindowController(PreferencesWindowController *windowController) {}

    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}
    // Finishes pending edits; false keeps the pane on screen.
    virtual bool commitEditing() { return true; }
    // The window's Edit and Done button, for panes that add it.
    virtual void edit() {}
    virtual void done() {}
};

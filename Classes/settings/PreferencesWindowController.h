#pragma once

#include <QString>

class QWidget;
class ToolBox;

// The preferences window's controller, made once per run from its panes and
// title; implemented by the preferences subsystem.
class PreferencesWindowController
{
public:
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
};

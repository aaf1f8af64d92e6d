#pragma once

class QWidget;
class ToolBox;

// The list display settings window's controller: a new one for every
// list-settings command; it registers listSettingsWindow. Implemented by the
// preferences subsystem.
class ListSettingsWindowController
{
public:
    virtual ~ListSettingsWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // Loads the window on first use.
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
};

#pragma once

class QWidget;
class ToolBox;

// The help window's controller: created once and reused for the run; it
// registers its window as the shared object's helpWindow. Implemented by the
// preferences subsystem.
class HelpWindowController
{
public:
    virtual ~HelpWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
    // Re-colours the help page for the current appearance.
    virtual void changeThemeHelp() = 0;
};

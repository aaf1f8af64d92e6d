#pragma once

class QWidget;
class ToolBox;

// The test window of the HTML message editor, opened from the main menu;
// implemented by the mailing subsystem.
class HtmlWindowController
{
public:
    virtual ~HtmlWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // Loads the window on first use.
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
};

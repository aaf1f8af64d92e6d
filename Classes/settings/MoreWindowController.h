#pragma once

class QWidget;
class ToolBox;

// The about and product window's controller: created once and reused for the
// run; it registers moreWindow and moreViewController. Implemented by the
// preferences subsystem.
class MoreWindowController
{
public:
    virtual ~MoreWindowController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    virtual QWidget *window() const = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
};

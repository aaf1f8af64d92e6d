#pragma once

#include <QString>

class ToolBox;

// The main window's toolbar controller as the launch wires it; it puts its
// toolbar into the main window itself. Implemented by the contact list
// subsystem.
class ToolBarController
{
public:
    virtual ~ToolBarController() = default;

    virtual void setToolBox(ToolBox *toolBox) = 0;
    // Enables the zoom controls for the current list size.
    virtual void handleZoomButtons() = 0;
    // "1" adds the Refresh item (the automatic refresh is off for the run).
    virtual void addButtonRefresh(const QString &add) = 0;
};

#pragma once

#include "app/SSWindowController.h"

class ToolBox;

// The main window's window controller: clicks that no view takes, the
// cancel command and the touch bar. Implemented by the contact list
// subsystem; it attaches itself to the main window.
class MainWindowController : public SSWindowController
{
public:
    virtual void setToolBox(ToolBox *toolBox) = 0;
};

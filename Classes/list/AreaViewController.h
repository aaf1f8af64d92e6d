#pragma once

#include <QString>

// The contact list controller (the list panel) as the application delegate
// reaches it through the shared services object; implemented by the contact
// list subsystem.
class AreaViewController
{
public:
    virtual ~AreaViewController() = default;

    // Ends the mailing review or the assignment mode.
    virtual void done() = 0;
    // Starts a new contact in the right pane.
    virtual void add() = 0;
    // Opens the mailing window on its stored mailings.
    virtual void buttonMailingAreaPressed() = 0;
    // Asks the delegate to open the print window for the shown list.
    virtual void handlePrintFromMenu() = 0;
    // "1", "0" or "2" (leave as it is): the state of the toolbar's Groups and
    // Filter items while their dialog is open.
    virtual void buttonGroupsSetSelected(const QString &selected) = 0;
    virtual void buttonFilterSetSelected(const QString &selected) = 0;
    // The main window changed its size; the shared object holds the new one.
    virtual void windowDidResize() = 0;
    // Re-colours the list for the current appearance.
    virtual void changeThemeArea() = 0;
};

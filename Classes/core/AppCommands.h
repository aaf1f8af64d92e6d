#pragma once

#include <QVariantList>

class PersonObj;
class TableMailingObj;

// The commands that the toolbar, the menus and the panes of the features send
// to the application: most open a window of another feature, closing first
// the windows it competes with. The application implements them and hands
// them out through the shared services object (appCommands()), so a feature
// reaches another feature's window without depending on the application or
// on that feature.
class AppCommands
{
public:
    virtual ~AppCommands() = default;

    // Main window.
    virtual void cancelPressed() = 0;
    virtual void add() = 0;
    virtual void print() = 0;
    // Called when the toolbar is shown or hidden.
    virtual void setWindowMinSize() = 0;
    virtual void themeChanged() = 0;
    // Quits through the normal termination path.
    virtual void terminate() = 0;

    // Selection-list dialog.
    virtual void buttonGroupsPressed() = 0;
    virtual void buttonAssignPressed() = 0;
    virtual void buttonFilterPressed() = 0;
    virtual void openFilterForMailingGroups(const TableMailingObj &mailing) = 0;
    virtual void openFilterForMailingAoN(const TableMailingObj &mailing) = 0;
    virtual void openFilterForContactFields(const QVariantList &fields) = 0;
    virtual void openFilterForExportAddresses(const QVariantList &addresses) = 0;

    // Other windows.
    virtual void buttonMailingPressed() = 0;
    virtual void buttonExportPressed() = 0;
    virtual void buttonListSettingsPressed() = 0;
    // With a person: the print window for that person alone.
    virtual void showPrintWindowController(const PersonObj *person = nullptr) = 0;
    virtual void openPreferences() = 0;
    virtual void showHelp() = 0;
    virtual void showMoreScreen() = 0;

    // Services.
    virtual void buttonFeedbackPressed() = 0;
    virtual void launchCalendarApp() = 0;
};

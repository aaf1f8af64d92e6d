#pragma once

#include <QString>

#include <functional>

class StepProgressPanel;

// What group assignment mode needs of the list panel that hosts it. Every
// call comes on the main thread.
class AssignmentHost
{
public:
    virtual ~AssignmentHost() = default;

    // The list view shows the rows again (states, switches, group names).
    virtual void reloadTableView() = 0;
    virtual void handleSearch(qint64 mode) = 0;
    // The panel lays out its bars again (the header bar came or went).
    virtual void arrange() = 0;
    // Toolbar items and touch bar follow the mode.
    virtual void handleToolBarButtonStatus() = 0;
    // Closes the membership editor, export and print windows where open.
    virtual void closeCompetingWindows() = 0;
    // Closes the selection-list dialog where open.
    virtual void closeSelectionList() = 0;
    // Whether the list view takes clicks.
    virtual void setListInteraction(bool enabled) = 0;
    // An alert on the main window.
    virtual void alert(const QString &title, const QString &message) = 0;
    // A confirmation sheet on the main window; onOk runs on its first button.
    virtual void confirm(const QString &message, const QString &informative, const std::function<void()> &onOk) = 0;
    // Tutorial hint n on the main window.
    virtual void tutorial(qint64 number) = 0;
    // The refresh and load of the list.
    virtual void handleRefreshContacts() = 0;
    virtual void handleLoadLaunch() = 0;
    // The row of a full-list place changed outside a reload: its switch and
    // group names follow the record where the row is on screen.
    virtual void rowChanged(qint64 allSection, qint64 allRow) = 0;
    // The header bar of the mode (Done, all on, all off) with its title;
    // hidden when the mode ends. The all buttons are off while a run is busy.
    virtual void showHeaderBar(const QString &title) = 0;
    virtual void hideHeaderBar() = 0;
    virtual void setAllOnOffEnabled(bool enabled) = 0;
    // The panel the all-on and all-off runs count on.
    virtual StepProgressPanel &progressPanel() = 0;
};

#pragma once

#include "list/ListCommands.h"
#include "mailing/MailingCounters.h"

#include <QPointF>
#include <QString>

class AssignmentHeaderBar;
class ListView;
class QWidget;
class StepProgressPanel;

// What the contact list's data asks of the panel that shows it: the list
// view, the index strip, the load spinner, the count text and the toolbar
// items that follow the list. Every call comes on the main thread. The
// defaults do nothing, so a panel overrides what it has.
class ContactListPanel
{
public:
    virtual ~ContactListPanel() = default;

    // Reloads the list view and its scroll bar.
    virtual void loadTableViewOnMain() {}
    // Rebuilds the labels of the index strip from the shown sections.
    virtual void sectionIndexTitlesForTableView() {}
    // The load spinner; with refreshWrites the refresh image shows too.
    virtual void startActivityInd(bool refreshWrites) { (void)refreshWrites; }
    virtual void stopActivityInd() {}
    virtual void hideImageRefresh() {}
    // A refresh could not write the table; shown until the next one starts.
    virtual void refreshFailed(const QString &message) { (void)message; }
    // The count text of the bottom bar.
    virtual void setCountText(const QString &text) { (void)text; }
    // Toolbar items ("1" on, "0" off).
    virtual void searchFieldEnable(const QString &enable) { (void)enable; }
    virtual void buttonGroupOn(const QString &on) { (void)on; }
    virtual void buttonFilterOn(const QString &on) { (void)on; }
    // The state of every toolbar item, and the blocking signal to the
    // export and print windows, after a change of mode or worker.
    virtual void handleToolBarButtonStatus() {}
    virtual void handleBlocking() {}
    // The refresh's Assign item rule.
    virtual void handleBarButtons() {}

    // The panel's list view; none before it loaded.
    virtual ListView *tableView() { return nullptr; }
    // The main window's content view, where the bars lie.
    virtual QWidget *contentView() { return nullptr; }
    // Lays the panel out again (bars came or went).
    virtual void arrange() {}
    // The button of the no-access placeholder, centred at a point of the
    // list, or hidden.
    virtual void showSysPrefButton(bool shown, const QPointF &centre) { (void)shown, (void)centre; }
    // Every toolbar item at once.
    virtual void setToolbarItems(const ListCommands::ToolbarStatus &status) { (void)status; }
    // The touch bar follows the list's state.
    virtual void refreshTouchBar() {}
    // The header bar and the progress panel changed (built, shown,
    // hidden): the panel places them.
    virtual void headerBarChanged(const AssignmentHeaderBar &bar) { (void)bar; }
    virtual void progressPanelChanged(const StepProgressPanel &panel) { (void)panel; }
    // The footer bar of mailing mode with its counts and Continue, or
    // hidden.
    virtual void showMailingFooter(bool shown, const MailingCounters::Footer &footer)
    {
        (void)shown;
        (void)footer;
    }
};

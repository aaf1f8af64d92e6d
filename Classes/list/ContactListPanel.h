#pragma once

#include <QString>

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
};

#pragma once

#include <QString>

// What the contact refresh needs of the contact list panel that shows the
// cached rows: its search, its size, its reload, its spinner and its Assign
// item. Every call comes on the main thread.
class RefreshListHost
{
public:
    virtual ~RefreshListHost() = default;

    // A search runs or is requested; the refresh waits for neither.
    virtual bool searchPending() const = 0;
    // Cancels the running search and drops a pending search request.
    virtual void cancelSearch() = 0;
    // Whether the list shows no entries at all.
    virtual bool listIsEmpty() const = 0;
    // Reloads the list from the cache table.
    virtual void handleLoadLaunch() = 0;
    // A reload was asked for and has not started yet.
    virtual bool loadRequested() const = 0;
    // Calls off the running reload, which the refresh's writes would make
    // stale, when the list has been shown once; false when none was called
    // off. The refresh reloads the list when it ends.
    virtual bool cancelLoad() = 0;
    // Starts the spinner; with refreshWrites also shows the refresh image.
    virtual void startActivityInd(bool refreshWrites) = 0;
    virtual void stopActivityInd() = 0;
    // Hides the refresh image at the end of a refresh.
    virtual void hideImageRefresh() = 0;
    // The refresh ended, after hideImageRefresh, with writes that did not
    // reach the table (the database is read-only, locked or full): shown
    // where the refresh shows its progress, until the next refresh starts.
    // The refresh is tried again later on its own.
    virtual void refreshFailed(const QString &message) = 0;
    // Lets the toolbar re-evaluate its Assign item.
    virtual void handleBarButtons() = 0;
};

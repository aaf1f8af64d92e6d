#pragma once

#include "contacts/RefreshListHost.h"

class ContactRefresh;
class Database;
class ToolBox;

// The refresh's list while the program has no contact list panel: nothing
// to search, show or spin. What the list's first load would do, ask for the
// first refresh of the run, its reload does.
class LaunchRefreshHost : public RefreshListHost
{
public:
    LaunchRefreshHost(ToolBox &toolBox, ContactRefresh &refresh);

    bool searchPending() const override { return false; }
    void cancelSearch() override {}
    // Empty while the cache table has no rows.
    bool listIsEmpty() const override;
    void handleLoadLaunch() override;
    bool loadRequested() const override { return false; }
    bool cancelLoad() override { return false; }
    void startActivityInd(bool) override {}
    void stopActivityInd() override {}
    void hideImageRefresh() override {}
    // Nothing shows a refresh yet: the user hears of the first failure of
    // the run in an alert.
    void refreshFailed(const QString &message) override;
    void handleBarButtons() override {}

private:
    ToolBox &m_toolBox;
    ContactRefresh &m_refresh;
    bool m_failureShown = false;
};

#pragma once

#include "list/AreaListData.h"
#include "controls/ListViewDataSource.h"

#include <functional>

// The list of the panel until the contact list is part of the program: no
// rows. Its first load completes at once and tells the panel, which then
// enables its toolbar items as after any load.
class AreaListStandIn : public AreaListData, public ListViewDataSource
{
public:
    // Runs when a load completes.
    void setLoadCompleted(std::function<void()> completed) { m_loadCompleted = std::move(completed); }

    void handleLoadLaunch() override;
    void handleSearch(qint64) override {}
    bool firstStartupCompleted() const override { return m_firstStartupCompleted; }
    qint64 numberOfShownSections() const override { return 0; }
    ListViewDataSource *tableDataSource() override { return this; }
    ListViewDelegate *tableDelegate() override { return nullptr; }

    qint64 numberOfSectionsInTableView(ListView *) override { return 0; }
    qint64 tableViewNumberOfRowsInSection(ListView *, qint64) override { return 0; }
    ListCell *tableViewCellForRowAtIndexPath(ListView *, const IndexPath &) override { return nullptr; }

private:
    bool m_firstStartupCompleted = false;
    std::function<void()> m_loadCompleted;
};

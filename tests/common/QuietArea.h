#pragma once

#include "list/AreaViewController.h"

#include <QString>

// The contact list without its panel, for windows that talk to the list:
// the commands and layout calls that would reach the panel's views do
// nothing. A test's own list overrides what it records or answers.
class QuietArea : public AreaViewController
{
public:
    void done() override {}
    void add() override {}
    void buttonMailingAreaPressed() override {}
    void handlePrintFromMenu() override {}
    void buttonGroupsSetSelected(const QString &) override {}
    void buttonFilterSetSelected(const QString &) override {}
    void windowDidResize() override {}
    void changeThemeArea() override {}
    void loadTableViewOnMain() override {}
    void handleReloadTableView() override {}
    void handleSearch(qint64) override {}
    void handleLoadLaunch() override {}
    void handleRefreshContacts() override {}
    void updateScroller() override {}
    void arrange() override {}
};

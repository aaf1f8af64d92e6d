#pragma once

#include "core/ToolBox.h"
#include "list/AreaViewController.h"

#include <QMainWindow>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class KitHostView;

// The contact list as the preferences subsystem sees it: every call is
// recorded.
class RecordingArea : public AreaViewController
{
public:
    QStringList calls;
    void done() override { calls << "done"; }
    void add() override { calls << "add"; }
    void buttonMailingAreaPressed() override { calls << "buttonMailingAreaPressed"; }
    void handlePrintFromMenu() override { calls << "handlePrintFromMenu"; }
    void buttonGroupsSetSelected(const QString &) override { calls << "buttonGroupsSetSelected"; }
    void buttonFilterSetSelected(const QString &) override { calls << "buttonFilterSetSelected"; }
    void windowDidResize() override { calls << "windowDidResize"; }
    void changeThemeArea() override { calls << "changeThemeArea"; }
    void loadTableViewOnMain() override { calls << "loadTableViewOnMain"; }
    void handleReloadTableView() override { calls << "handleReloadTableView"; }
    void handleSearch(qint64 mode) override { calls << QStringLiteral("handleSearch:%1").arg(mode); }
    void handleLoadLaunch() override { calls << "handleLoadLaunch"; }
    void handleRefreshContacts() override { calls << "handleRefreshContacts"; }
    void updateScroller() override { calls << "updateScroller"; }
    void arrange() override { calls << "arrange"; }
};

// A fresh settings file and address-book folder per test, a shown main
// window with the list panel's host view, and the shared object built on
// them with the recording list.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings to write, and address books to make, before the shared object
    // exists.
    virtual void prepare() {}
    void makeToolBox();
    // Waits until the contact store answered the access request.
    void waitForAddressBooks();
    // An address book (container) folder with a display name and cards.
    void addAddressBook(const QString &folder, const QString &name, int cards);

    static void settle();

    QString contactsRoot;
    std::unique_ptr<QMainWindow> mainWindow;
    KitHostView *hostView = nullptr;
    RecordingArea area;
    std::unique_ptr<ToolBox> box;
};

#pragma once

#include "app/AppDelegate.h"
#include "app/WindowFactory.h"
#include "list/AreaListData.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class AreaViewController;
class ToolBarController;
class ToolBox;

// The list the panel shows in these tests: it records what the panel asks.
class RecordingList : public AreaListData
{
public:
    void handleLoadLaunch() override { calls.append(QStringLiteral("load")); }
    void handleSearch(qint64 mode) override { calls.append(QStringLiteral("search:%1").arg(mode)); }
    bool firstStartupCompleted() const override { return loaded; }
    qint64 numberOfShownSections() const override { return sections; }
    QStringList shownSectionKeys() const override { return keys; }
    ListViewDataSource *tableDataSource() override { return nullptr; }
    ListViewDelegate *tableDelegate() override { return nullptr; }
    void done() override { calls.append(QStringLiteral("done")); }

    QStringList calls;
    bool loaded = true;
    qint64 sections = 1;
    QStringList keys;
};

// A fresh settings file, data folder and contact folder per test, and the
// real main window launched on them; relaunch() ends the run as quitting
// does and starts the program again on the same settings.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // With recording on, the panel shows the recording list instead of the
    // program's contact list once the window is up.
    void launch(bool recording = true);
    void relaunch();
    void endRun();
    // Writes a card into a container of the contact folder.
    void writeCard(const QString &container, const QString &name, const QStringList &lines) const;
    // Anna Berg, Carl Dahl and Cora Dietz in "default": sections B and D.
    void writeThreeNames() const;
    // Lets deferred start-up work and the contact store's answer happen.
    static void settle(int milliseconds = 50);

    ToolBox &box() const;
    ToolBarController &toolbar() const;
    AreaViewController &area() const;

    QString contactsRoot;
    QByteArray savedContacts;
    // The window makers the program gets; none by default.
    WindowFactory factory;
    std::unique_ptr<AppDelegate> delegate;
    RecordingList list;
};

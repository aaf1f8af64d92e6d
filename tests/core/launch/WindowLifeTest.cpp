// How the main window and the auxiliary windows move, close, minimise and
// come back together, and how appearance changes spread.

#include "LaunchFixture.h"
#include "ui/SplitView.h"

#include "EventLoop.h"

#include "ui/ApplicationEvents.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "foundation/Defaults.h"
#include "groups/FilterViewController.h"
#include "groups/GroupsViewController.h"
#include "app/MainMenu.h"
#include "ui/MenuTags.h"
#include "settings/MoreViewController.h"
#include "controls/SSWindow.h"
#include "core/ToolBox.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>

namespace {

// One object stands in for three controllers, so a test can register it three times and find the
// order of the calls in a single log. Each setter receives the part of the object that matches its
// interface.
class ThemeViews : public FilterViewController, public GroupsViewController, public MoreViewController
{
public:
    explicit ThemeViews(CallLog &log)
        : m_log(log)
    {
    }
    void arrangeAfterZoom() override {}
    void changeThemeFilter() override { m_log.add(QStringLiteral("filterView.changeThemeFilter")); }
    void changeThemeGroups() override { m_log.add(QStringLiteral("groupsView.changeThemeGroups")); }
    void changeThemeMore(bool withoutRebuild) override
    {
        // The flag is written as a number, 0 for false and 1 for true.
        m_log.add(QStringLiteral("moreView.changeThemeMore:%1").arg(withoutRebuild));
    }

private:
    CallLog &m_log;
};

// True means that both items are enabled; false means that at least one is not. Both must exist in
// the commands menu, since the results of the lookups are used unchecked.
bool closeItemsEnabled(const QMenuBar *bar)
{
    QAction *commands = MenuTags::topItemWithTag(bar, MainMenu::commandsMenuTag);
    return MenuTags::subItemWithTag(commands, MainMenu::closeKeyWindowTag)->isEnabled()
           && MenuTags::subItemWithTag(commands, MainMenu::closeAllWindowsTag)->isEnabled();
}

} // namespace

class WindowLifeTest : public LaunchFixture
{
protected:
    void SetUp() override
    {
        // Goes first, because the launch needs the settings file and data folder prepared there.
        LaunchFixture::SetUp();
        launchWithMocks();
        // The program's first activation brings windows forward too; it is
        // over before a test begins.
        ASSERT_TRUE(vendaro::test::waitUntil([this] { return box().isAppForeground(); }));
        // Drops what the launch logged, so the tests can compare the list from its start.
        log.calls.clear();
    }
};

TEST_F(WindowLifeTest, ClosingTheMainWindowDisablesTheCloseItemsAndWithoutTrayEndsTheRun)
{
    // Connected before the window closes, so that the signal sent during close() is counted.
    QSignalSpy quitting(delegate.get(), &AppDelegate::terminationRequested);
    ASSERT_TRUE(closeItemsEnabled(delegate->nsMenu()));
    delegate->nsWindow()->close();
    EXPECT_FALSE(closeItemsEnabled(delegate->nsMenu()));
    EXPECT_EQ(quitting.count(), 1);

    // Called directly in place of a real activation: once the main window is key again, the close
    // items come back.
    delegate->windowDidBecomeKey();
    EXPECT_TRUE(closeItemsEnabled(delegate->nsMenu()));
}

TEST_F(WindowLifeTest, ReopenBringsTheMainWindowAndEveryOpenAuxiliaryWindowBack)
{
    delegate->showPrintWindowController();
    delegate->showHelp();
    delegate->nsWindow()->hide();

    EXPECT_FALSE(delegate->applicationShouldHandleReopen());
    spin();
    EXPECT_TRUE(delegate->nsWindow()->isVisible());
    // The last window of the order ends up as the key window.
    EXPECT_EQ(QApplication::activeWindow(), help->mockWindow());

    delegate->openPreferences();
    // Makes the main window active first, so that the check below can't pass just because the
    // preferences were still active from being opened.
    QApplication::setActiveWindow(delegate->nsWindow());
    delegate->applicationDidBecomeActive();
    spin();
    EXPECT_EQ(QApplication::activeWindow(), preferences->mockWindow());
    EXPECT_TRUE(box().isAppForeground());
}

TEST_F(WindowLifeTest, MovingPlacesEveryOpenAuxiliaryWindowListSettingsLast)
{
    QWidget *mailing = openRegisteredWindow([this](QWidget *w) { box().setMailingWindow(w); }, "mailing");
    QWidget *notes = openRegisteredWindow([this](QWidget *w) { box().setNotesWindow(w); }, "notes");
    QWidget *settings = openRegisteredWindow([this](QWidget *w) { box().setListSettingsWindow(w); }, "settings");
    QWidget *closed = openRegisteredWindow([this](QWidget *w) { box().setPhotoWindow(w); }, "photo");
    // Registered but hidden, so it must get no call although it has a controller.
    closed->hide();
    MockAttachedController c1(log, QStringLiteral("settings"), settings);
    MockAttachedController c2(log, QStringLiteral("mailing"), mailing);
    MockAttachedController c3(log, QStringLiteral("notes"), notes);
    MockAttachedController c4(log, QStringLiteral("photo"), closed);
    // Cleared after the windows are shown and the controllers attached, so that only the effects
    // of the move remain.
    log.calls.clear();

    QElapsedTimer sinceMove;
    // Started before the move, so the measured time covers at least the window's rest. If it is
    // still below the limit after spin(), the move can't have been passed on yet and the log must
    // be empty.
    sinceMove.start();
    delegate->nsWindow()->move(delegate->nsWindow()->pos() + QPoint(15, 10));
    // The move is passed on once the window rests. A loaded machine may take
    // longer than the rest to come back here, and then it has rightly passed.
    spin();
    if (sinceMove.elapsed() < SSWindow::moveSettleMilliseconds)
        EXPECT_TRUE(log.calls.isEmpty());
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return log.calls.size() >= 3; }));
    // Gives a surplus call the chance to arrive, so that it would show up in the comparison with
    // exactly three entries.
    spin();
    EXPECT_EQ(log.calls, (QStringList{"mailing.resetWindowPos", "notes.resetWindowPos", "settings.resetWindowPos"}));
    // The result is left unused because the check below repeats the condition and names the window
    // that is active instead.
    vendaro::test::waitUntil([settings] { return QApplication::activeWindow() == settings; });
    EXPECT_EQ(QApplication::activeWindow(), settings)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
}

TEST_F(WindowLifeTest, MinimisingPutsAwayTheWindowsThatBelongToTheList)
{
    delegate->buttonExportPressed();
    spin();
    delegate->buttonFilterPressed();
    delegate->showHelp();
    delegate->openPreferences();
    QWidget *mailing = openRegisteredWindow([this](QWidget *w) { box().setMailingWindow(w); }, "mailing");

    // Calls the handler directly; the main window itself is not minimised. The four command
    // windows are hidden, while the mailing window stays.
    delegate->windowWillMiniaturize();
    EXPECT_FALSE(exporter->mockWindow()->isVisible());
    EXPECT_FALSE(filter->mockWindow()->isVisible());
    EXPECT_FALSE(help->mockWindow()->isVisible());
    EXPECT_FALSE(preferences->mockWindow()->isVisible());
    EXPECT_TRUE(mailing->isVisible());
}

TEST_F(WindowLifeTest, ResizeTellsTheSharedObjectAndTheList)
{
    delegate->nsWindow()->resize(720, 480);
    spin();
    EXPECT_EQ(box().windowWidth(), delegate->splitView()->width());
    EXPECT_EQ(box().windowHeight(), delegate->splitView()->height());
    // The height counts everything in the window's outer frame that the split view doesn't cover,
    // and so includes the title bar where the platform draws one.
    EXPECT_EQ(box().toolBarHeight(), delegate->nsWindow()->frameGeometry().height() - delegate->splitView()->height());
    EXPECT_GT(box().toolBarHeight(), 0);
    EXPECT_FALSE(log.of(QStringLiteral("area.windowDidResize")).isEmpty());
}

TEST_F(WindowLifeTest, AppearanceChangeReachesEveryControllerAfterTheMainView)
{
    ThemeViews views(log);
    box().setFilterViewController(&views);
    box().setGroupsViewController(&views);
    box().setMoreViewController(&views);
    // Help has to be open to be told of the change. Opening it leaves entries of its own, which
    // the next line removes.
    delegate->showHelp();
    log.calls.clear();

    delegate->themeChanged();
    // The change is only scheduled by themeChanged(); the controllers hear of it when the event
    // loop turns in spin().
    EXPECT_TRUE(log.calls.isEmpty());
    spin();
    EXPECT_EQ(log.calls, (QStringList{"area.changeThemeArea", "moreView.changeThemeMore:0",
                                      "filterView.changeThemeFilter", "groupsView.changeThemeGroups",
                                      "help.changeThemeHelp"}));
    // The views object is local and dies at the end of this body, before TearDown() runs, so the
    // shared object must let go of it here.
    box().setFilterViewController(nullptr);
    box().setGroupsViewController(nullptr);
    box().setMoreViewController(nullptr);
}

TEST_F(WindowLifeTest, GoingToTheBackgroundSavesTheFrame)
{
    Defaults::remove(AppDelegate::mainWindowFrameKey);
    // Set explicitly so that the false expected below is certain to come from resigning.
    box().setIsAppForeground(true);
    delegate->applicationWillResignActive();
    EXPECT_FALSE(box().isAppForeground());
    EXPECT_FALSE(Defaults::string(AppDelegate::mainWindowFrameKey).isEmpty());

    // Removed again so that the second check shows that terminating also saves the frame and
    // doesn't find the text from before.
    Defaults::remove(AppDelegate::mainWindowFrameKey);
    delegate->applicationWillTerminate();
    EXPECT_FALSE(Defaults::string(AppDelegate::mainWindowFrameKey).isEmpty());
}

TEST_F(WindowLifeTest, StoreChangesAreObservedInTheForegroundAndTheBackground)
{
    const ContactStoreAccess &access = box().contactServices().storeAccess();
    // The launch's own activation has passed (SetUp).
    EXPECT_TRUE(box().isAppForeground());
    EXPECT_EQ(access.counterObserverAddressBook(), 1);
    delegate->applicationWillResignActive();
    EXPECT_EQ(access.counterObserverAddressBook(), 2);
    delegate->applicationDidBecomeActive();
    // The second activation in a row must change nothing: the counter goes from 1 to 2 in the
    // background, returns to 1 with the first activation and stays there, with the observer still
    // registered.
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(access.counterObserverAddressBook(), 1);
    EXPECT_TRUE(access.isObserverRegistered());
}

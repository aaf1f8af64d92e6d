// The launch from the main window's frame to the main view controller, with a
// fresh and with an existing data folder, and the menus it builds.

#include "LaunchFixture.h"

#include "contacts/ContactBox.h"
#include "foundation/Defaults.h"
#include "ui/GeometryText.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "app/MainMenu.h"
#include "ui/MenuTags.h"
#include "controls/SSWindow.h"
#include "list/ToolBarController.h"
#include "ui/SplitView.h"
#include "core/ToolBox.h"
#include "ui/TrayMenu.h"
#include "ui/WindowFrame.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>

#include <sqlite3.h>

namespace {

// Opens a connection of its own, apart from the application's, and reads the table names from
// SQLite's catalogue. A file that can't be opened and a statement that can't be prepared both give
// an empty list, so a failure shows up as a mismatch in the caller's comparison. The names come
// sorted, which lets the caller compare them with a fixed list.
QStringList tablesInFile(const QString &path)
{
    QStringList names;
    sqlite3 *db = nullptr;
    // Without the create flag a missing file is an error and is not made by the check itself.
    // SQLite can hand back a handle even when opening fails, so it is closed on this path too;
    // closing a null handle does nothing.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return names;
    }
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' order by name", -1, &statement,
                       nullptr);
    // The statement stays null when preparing failed, and then the loop is skipped. The column
    // text is valid only until the next step, so it is copied into a QString at once.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return names;
}

// What another program (or the user) finds in the settings file on disk.
QVariant storedOnDisk(const QString &file, const QString &key)
{
    // A key that is absent gives an invalid QVariant, which toLongLong() turns into 0.
    return QSettings(file, QSettings::IniFormat).value(key);
}

} // namespace

// Adds nothing to the fixture but a suite name. Each test launches for itself, because some must
// write settings first and others need certain modifier keys or a second run.
class LaunchTest : public LaunchFixture
{
};

TEST_F(LaunchTest, FirstLaunchInstallsSettingsDatabaseAndMainViewController)
{
    launch();

    ToolBox &b = box();
    // Nothing has stored a data version in the fresh settings file, so the old version reads 0,
    // and that makes this run an installation and not an update.
    EXPECT_EQ(delegate->oldVersion(), 0);
    EXPECT_TRUE(b.doInstall());
    EXPECT_FALSE(b.doUpdate());
    // The data version and the first-installation settings are on disk at once.
    EXPECT_EQ(storedOnDisk(settingsFile, QStringLiteral("internalVersion")).toLongLong(), b.versionInteger());
    EXPECT_TRUE(Defaults::contains(QStringLiteral("installDate")));
    EXPECT_EQ(Defaults::integer(QStringLiteral("searchInName")), 1);
    // The shared object follows the settings the installation wrote.
    EXPECT_TRUE(b.searchInName());
    EXPECT_TRUE(b.activeCcBcc());
    EXPECT_TRUE(b.sortByLastName());

    // The whole list is compared, so an additional table fails here just as a missing one does. A
    // new table must be entered at its place in the alphabetical order.
    EXPECT_EQ(tablesInFile(dataFolder + QStringLiteral("/meinedb.sqlite3")),
              (QStringList{"tableAccount", "tableCache2", "tableExport", "tableMailDet", "tableMailing",
                           "tableVdGroup"}));
    EXPECT_NE(b.database(), nullptr);

    // These compare addresses: the shared object must point to the very objects the delegate
    // holds, not to equal ones.
    EXPECT_EQ(b.appCommands(), delegate.get());
    EXPECT_EQ(b.nsWindow(), delegate->nsWindow());
    EXPECT_EQ(b.kitView(), delegate->kitViewLeft());
    EXPECT_EQ(b.kitViewRight(), delegate->kitViewRight());
    EXPECT_EQ(ContactBox::toolBox(), &b.contactServices());
    // Stops the test here when the controller is missing, since the lines below call through the
    // pointer.
    ASSERT_NE(delegate->mainViewController(), nullptr);
    EXPECT_EQ(b.mainViewController(), delegate->mainViewController());
    EXPECT_EQ(delegate->mainViewController()->view()->superview(), delegate->kitViewLeft()->kitWindow());
    EXPECT_TRUE(delegate->nsWindow()->isVisible());
    EXPECT_EQ(delegate->nsWindow()->windowTitle(), QStringLiteral("Vendaro"));
    // The shared object knows the content size before any list is built.
    EXPECT_GT(b.windowWidth(), 0);
    EXPECT_EQ(b.windowHeight(), delegate->splitView()->height());
}

TEST_F(LaunchTest, LaterLaunchKeepsTheDataAndCountsTheLaunch)
{
    launch();
    // Both values are copied before endRun(), because box() reaches the shared object through the
    // delegate, which endRun() tears down.
    const qint64 version = box().versionInteger();
    const QDateTime installed = Defaults::date(QStringLiteral("installDate"));
    // The row goes in through the application's own connection. The last check of the test counts
    // it, so a failed insert ends the test here.
    ASSERT_EQ(sqlite3_exec(box().database(),
                           "insert into tableVdGroup (groupId,txName,cdState,nrMembers) values('vd1','Club',1,3)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    endRun();

    launch();
    EXPECT_EQ(delegate->oldVersion(), version);
    EXPECT_FALSE(box().doInstall());
    EXPECT_FALSE(box().doUpdate());
    EXPECT_FALSE(box().firstTimeNewVersion());
    // Two launches have taken place and the count is 1: the installing launch is not counted.
    EXPECT_EQ(storedOnDisk(settingsFile, QStringLiteral("launchCount")).toLongLong(), 1);
    EXPECT_EQ(Defaults::date(QStringLiteral("installDate")), installed);
    EXPECT_EQ(box().entriesInTable(QStringLiteral("tableVdGroup"), QStringLiteral("groupId=?"), {QStringLiteral("vd1")}),
              1);
}

TEST_F(LaunchTest, OlderDataVersionsUpgradeAndOnlyOldCachesWaitForTheInstallationRun)
{
    struct Case
    {
        qint64 stored;
        bool doUpdate;
    };
    // The two versions lie on either side of the limit for a cache rebuild. With 450 the launch
    // stores the current version at once; with 399 it asks for the update and leaves 399 in the
    // settings. Both passes use the same settings file and data folder, so the second begins with
    // what the first left behind.
    for (const Case c : {Case{450, false}, Case{399, true}}) {
        SCOPED_TRACE(c.stored);
        launch();
        const qint64 version = box().versionInteger();
        endRun();
        // Written between two runs, so that the next launch finds it as the version an earlier run
        // left.
        Defaults::setInteger(QStringLiteral("internalVersion"), c.stored);

        launch();
        EXPECT_EQ(delegate->oldVersion(), c.stored);
        EXPECT_TRUE(box().firstTimeNewVersion());
        EXPECT_EQ(box().doUpdate(), c.doUpdate);
        EXPECT_FALSE(box().doInstall());
        // A pending cache rebuild keeps the old data version until the run
        // completes, so an interrupted run starts over.
        EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), c.doUpdate ? c.stored : version);
        EXPECT_TRUE(box().existsTable(QStringLiteral("tableCache2")));
        // Ends the run so that the next pass launches without a delegate still standing.
        endRun();
    }
}

TEST_F(LaunchTest, HeldAltKeySuspendsTheRefreshAndSaysSo)
{
    // Alt alone suspends the refresh. The second half launches with Shift, Control and Meta
    // together and expects neither the flag, nor the refresh button, nor the alert.
    launchWithMocks(Qt::AltModifier);
    EXPECT_TRUE(box().optKeyAtStart());
    const QStringList alert = answerNextAlert();
    EXPECT_EQ(alert, (QStringList{QStringLiteral("Option key (alt) pressed at startup"),
                                  QStringLiteral("You pressed option key (alt) at startup. Data refresh has been "
                                                 "suspended.\nPlease use refresh button.")}));
    endRun();

    log.calls.clear();
    launch(mockFactory(), Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_FALSE(box().optKeyAtStart());
    // The index is -1 when the toolbar doesn't hold the item.
    EXPECT_EQ(delegate->toolBarController()->indexOfItem(ToolBarController::refreshButton), -1);
    // When no alert comes, the wait runs its full length, so this uses 1.2 seconds in place of the
    // default 30.
    EXPECT_TRUE(answerNextAlert(1200).isEmpty());
}

TEST_F(LaunchTest, ToolbarControllerIsWiredBeforeTheRefreshItemIsAdded)
{
    // Alt is held because the refresh item is wanted here; a launch without Alt leaves it out.
    launch(mockFactory(), Qt::AltModifier);
    ToolBarController *toolbar = delegate->toolBarController();
    EXPECT_EQ(box().toolBarController(), toolbar);
    EXPECT_EQ(toolbar->toolBox(), &box());
    // Refresh stands right after Zoom.
    EXPECT_EQ(toolbar->indexOfItem(ToolBarController::refreshButton),
              toolbar->indexOfItem(ToolBarController::zoomButton) + 1);
    // The Alt launch brings up its alert here as well, so it is waited for and taken before the
    // test ends.
    answerNextAlert();
}

TEST_F(LaunchTest, StoredFrameIsRestoredAndSavedBackUnchanged)
{
    // The text holds the origin and then the size, as {{x, y}, {width, height}}. It is stored
    // before launch(), which is where the frame is restored.
    const QString stored = QStringLiteral("{{50, 40}, {600, 400}}");
    Defaults::setString(AppDelegate::mainWindowFrameKey, stored);
    launch();
    EXPECT_EQ(WindowFrame::frameText(delegate->nsWindow()), stored);

    // (The first installation switched the button descriptions on.)
    box().setButtonDesc(false);
    // With the key removed, the text found below can only have been written by the call that
    // follows.
    Defaults::remove(AppDelegate::mainWindowFrameKey);
    delegate->applicationWillResignActive();
    EXPECT_EQ(Defaults::string(AppDelegate::mainWindowFrameKey), stored);
}

TEST_F(LaunchTest, ButtonDescriptionsShareOfTheFrameIsGivenBackAtLaunch)
{
    Defaults::setInteger(QStringLiteral("buttonDescription"), 1);
    const QString stored = QStringLiteral("{{50, 40}, {600, 400}}");
    Defaults::setString(AppDelegate::mainWindowFrameKey, stored);
    launch();
    // The descriptions take 13 units of height. The launch adds them to the stored height, 400 +
    // 13 = 413, and lowers the origin by as much, 40 - 13 = 27. The y axis points up, so the top
    // edge stays at 440 in both frames.
    EXPECT_EQ(WindowFrame::frameText(delegate->nsWindow()), QStringLiteral("{{50, 27}, {600, 413}}"));
    // Saved with the descriptions on, the frame text is the one stored before.
    ASSERT_TRUE(box().buttonDesc());
    // Saving reverses the step: 27 + 13 = 40 and 413 - 13 = 400. Without this the window would
    // grow by 13 with each run.
    delegate->saveMainWindowFrame();
    EXPECT_EQ(Defaults::string(AppDelegate::mainWindowFrameKey), stored);
}

TEST_F(LaunchTest, SavedFrameLeavesOutTheButtonDescriptions)
{
    launch();
    WindowFrame::setFrame(delegate->nsWindow(), QRectF(20, 100, 500, 450));
    box().setButtonDesc(true);
    delegate->saveMainWindowFrame();
    // The descriptions' 13 units come off the height, 450 - 13 = 437, and go onto the origin, 100
    // + 13 = 113, so the top edge remains at 550. With the descriptions off, the frame is saved as
    // it is.
    EXPECT_EQ(Defaults::string(AppDelegate::mainWindowFrameKey), QStringLiteral("{{20, 113}, {500, 437}}"));
    box().setButtonDesc(false);
    delegate->saveMainWindowFrame();
    EXPECT_EQ(Defaults::string(AppDelegate::mainWindowFrameKey), QStringLiteral("{{20, 100}, {500, 450}}"));
}

TEST(LaunchPlacement, WindowWithoutStoredFrameIsCentredAndRaised)
{
    // Each axis takes half of the screen size less the window size, and y is then raised by 60:
    // (1440 - 1000) / 2 = 220 and (900 - 700) / 2 + 60 = 160.
    EXPECT_EQ(AppDelegate::centredFrameOrigin(QSizeF(1440, 900), QSizeF(1000, 700)), QPointF(220, 160));
    // Halves go away from zero.
    EXPECT_EQ(AppDelegate::centredFrameOrigin(QSizeF(1441, 901), QSizeF(1000, 700)), QPointF(221, 161));
    // Both halves are -0.5 and become -1. The raise is added after rounding: -1 + 60 = 59, while
    // rounding 59.5 at the end would give 60.
    EXPECT_EQ(AppDelegate::centredFrameOrigin(QSizeF(999, 699), QSizeF(1000, 700)), QPointF(-1, 59));
    // Without a main screen its frame counts as zero.
    EXPECT_EQ(AppDelegate::centredFrameOrigin(QSizeF(0, 0), QSizeF(1000, 700)), QPointF(-500, -290));
}

TEST_F(LaunchTest, MainMenuCarriesTheFixedTagsAndTranslatedTitles)
{
    launch();
    const QMenuBar *bar = delegate->nsMenu();
    ASSERT_NE(bar, nullptr);
    QAction *commands = MenuTags::topItemWithTag(bar, MainMenu::commandsMenuTag);
    ASSERT_NE(commands, nullptr);
    // Tags 3, 4 and 5 occur in this menu and in the view menu below, so a tag identifies an item
    // only together with its top menu.
    for (qint64 tag : {1, 2, 3, 4, 5, 6, 10, 11, 12})
        EXPECT_NE(MenuTags::subItemWithTag(commands, tag), nullptr) << tag;
    ASSERT_NE(MenuTags::topItemWithTag(bar, MainMenu::editMenuTag), nullptr);
    QAction *view = MenuTags::topItemWithTag(bar, MainMenu::viewMenuTag);
    ASSERT_NE(view, nullptr);
    for (qint64 tag : {3, 4, 5, 7, 99})
        EXPECT_NE(MenuTags::subItemWithTag(view, tag), nullptr) << tag;

    QStringList titles;
    // Collects the items one level down and relies on every top item having a menu.
    for (QAction *top : bar->actions()) {
        for (QAction *item : top->menu()->actions())
            titles.append(item->text());
    }
    for (const char *title : {"Quit Vendaro", "Vendaro Help", "Feedback (Email)"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title << " in " << titles.join(", ").toStdString();
}

TEST(LaunchMenus, EditMenuLosesTrailingPaletteDictationAndSeparator)
{
    struct Case
    {
        QStringList items; // "-" is a separator
        QStringList kept;
    };
    // The palette item is tested first, then dictation, then the separator, and each goes only if
    // it is last at its turn. In the first case all three go one after another and leave "copy".
    // In the fourth the separator hides the other two from their tests, so it alone is removed.
    const QList<Case> cases = {
        {{"copy", "-", "startDictation", "orderFrontCharacterPalette"}, {"copy"}},
        {{"copy", "-", "orderFrontCharacterPalette"}, {"copy"}},
        {{"copy", "startDictation"}, {"copy"}},
        // Each test looks at the item that is last at that moment.
        {{"copy", "orderFrontCharacterPalette", "startDictation", "-"}, {"copy", "orderFrontCharacterPalette", "startDictation"}},
        {{"copy", "-", "paste"}, {"copy", "-", "paste"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items.join(QLatin1Char(' ')).toStdString());
        QMenuBar bar;
        QMenu *edit = bar.addMenu(QStringLiteral("Edit"));
        // The clean-up finds the edit menu by this tag, not by its title.
        MenuTags::setTag(edit->menuAction(), MainMenu::editMenuTag);
        for (const QString &name : c.items) {
            if (name == QLatin1String("-"))
                edit->addSeparator();
            else
                edit->addAction(name)->setObjectName(name);
        }
        MainMenu::cleanUpEditMenu(&bar);
        QStringList kept;
        for (const QAction *item : edit->actions())
            kept.append(item->isSeparator() ? QStringLiteral("-") : item->objectName());
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(LaunchTest, TrayMenuOffersTheMainWindowThePreferencesAndQuit)
{
    launch();
    ASSERT_NE(delegate->nsDockMenu(), nullptr);
    QStringList items;
    // Separators are skipped, so the test fixes the entries, their order and their texts but not
    // how they are grouped.
    for (const QAction *item : delegate->nsDockMenu()->menu()->actions()) {
        if (!item->isSeparator())
            items.append(item->objectName() + QLatin1Char('=') + item->text());
    }
    EXPECT_EQ(items, (QStringList{"openMainWindow=Main Window", "openPreferences=Preferences…",
                                  "terminate=Quit Vendaro"}));
}

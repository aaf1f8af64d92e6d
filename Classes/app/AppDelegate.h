#pragma once

#include "app/CommandRouter.h"
#include "core/AppCommands.h"
#include "core/GlobalLoc.h"
#include "app/MainViewController.h"
#include "controls/SSWindowDelegate.h"
#include "core/UpgradeSteps.h"
#include "app/WindowFactory.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <functional>
#include <memory>

class ApplicationEvents;
class ContactCache;
class ContactList;
class InstallationRun;
class KitHostView;
class QMenuBar;
class MainWindowController;
class SplitView;
class ToolBarController;
class SSWindow;
class ToolBox;
class TrayMenu;

// The spine of the program: it builds the main window and its menus, starts
// the program (settings, database, shared services object, main view
// controller), routes the commands of menus, toolbar and tray to the windows
// of the subsystems, and keeps the auxiliary windows in step with the main
// window and with the application's activation. One instance lives for the
// whole run, on the main thread.
class AppDelegate : public QObject, public SSWindowDelegate, public AppCommands
{
    Q_OBJECT
public:
    explicit AppDelegate(WindowFactory factory = {}, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The whole start: awakeFromNib, then applicationDidFinishLaunching.
    void launch();
    // Title, menu translation, appearance observation and the tray menu.
    void awakeFromNib();
    // The launch sequence proper, ending with the main view controller.
    void applicationDidFinishLaunching();

    // The installation or update run (first caching of the contacts). The
    // shared object asks for it on the main thread, once the contact store has
    // answered, when doInstall or doUpdate is set.
    void updateOrInstallation();

    static QString translatedTitle(const QString &title) { return GlobalLoc::translatedTitle(title); }
    // Called by the toolbar when it is shown or hidden; the window keeps its
    // own minimum size.
    void setWindowMinSize() override {}

    // Where the main window goes without a stored frame: centred on the main
    // screen (halves rounded away from zero), then 60 points higher.
    static QPointF centredFrameOrigin(const QSizeF &screenSize, const QSizeF &windowSize);
    // The modifier keys read at launch; tests replace the query.
    void setModifierQuery(std::function<Qt::KeyboardModifiers()> query) { m_modifierQuery = std::move(query); }

    // Window life.
    void applicationDidBecomeActive();
    // The tray icon was clicked; always false (nothing else is to be done).
    bool applicationShouldHandleReopen();
    void applicationWillResignActive();
    void applicationWillTerminate();
    void reopenAllControllerWindows();
    void saveMainWindowFrame();
    void resetWindowPos(QWidget *window);
    void themeChanged() override;
    // Quits through the normal termination path.
    void terminate() override;

    // The main window's delegate.
    bool windowShouldClose(QObject *sender) override;
    void windowWillClose() override;
    void windowDidBecomeKey() override;
    void windowWillMiniaturize() override;
    void windowDidResize() override;
    void windowDidMove() override;

    // Commands (CommandRouter has the rules).
    void cancelPressed() override { m_commands->cancelPressed(); }
    void add() override { m_commands->add(); }
    void addGroup() { m_commands->addGroup(); }
    void buttonGroupsPressed() override { m_commands->buttonGroupsPressed(); }
    void buttonAssignPressed() override { m_commands->buttonAssignPressed(); }
    void buttonMailingPressed() override { m_commands->buttonMailingPressed(); }
    void buttonExportPressed() override { m_commands->buttonExportPressed(); }
    void buttonListSettingsPressed() override { m_commands->buttonListSettingsPressed(); }
    void showPrintWindowController(const PersonObj *person = nullptr) override
    {
        m_commands->showPrintWindowController(person);
    }
    void showHtmlWindowController() { m_commands->showHtmlWindowController(); }
    void buttonFilterPressed() override { m_commands->buttonFilterPressed(); }
    void openFilterForMailingGroups(const TableMailingObj &mailing) override
    {
        m_commands->openFilterForMailingGroups(mailing);
    }
    void openFilterForMailingAoN(const TableMailingObj &mailing) override
    {
        m_commands->openFilterForMailingAoN(mailing);
    }
    void openFilterForContactFields(const QVariantList &fields) override
    {
        m_commands->openFilterForContactFields(fields);
    }
    void openFilterForExportAddresses(const QVariantList &addresses) override
    {
        m_commands->openFilterForExportAddresses(addresses);
    }
    void launchCalendarApp() override { m_commands->launchCalendarApp(); }
    void buttonFeedbackPressed() override { m_commands->buttonFeedbackPressed(); }
    void openPreferences() override { m_commands->openPreferences(); }
    void openMainWindow() { m_commands->openMainWindow(); }
    void closePreferences() { m_commands->closePreferences(); }
    void print() override { m_commands->print(); }
    void closeAllWindows(qint64 tag) { m_commands->closeAllWindows(tag); }
    void showHelp() override { m_commands->showHelp(); }
    void showMoreScreen() override { m_commands->showMoreScreen(); }
    void doDatabaseVerification() { m_commands->doDatabaseVerification(); }
    // Find: the toolbar's search field takes the focus.
    void searchChosen();

    // Fields.
    CommandRouter &commands() const { return *m_commands; }
    ToolBox *toolBox() const { return m_toolBox.get(); }
    MainViewController *mainViewController() const { return m_mainViewController; }
    qint64 oldVersion() const { return m_oldVersion; }
    SSWindow *nsWindow() const { return m_nsWindow.get(); }
    QMenuBar *nsMenu() const { return m_nsMenu; }
    SplitView *splitView() const { return m_splitView; }
    QWidget *contentView() const { return m_contentView; }
    KitHostView *kitViewLeft() const { return m_kitViewLeft; }
    KitHostView *kitViewRight() const { return m_kitViewRight; }
    ToolBarController *toolBarController() const { return m_toolBarController.get(); }
    TrayMenu *nsDockMenu() const { return m_nsDockMenu; }
    ContactCache *contactCache() const { return m_contactCache.get(); }
    ContactList *contactList() const { return m_contactList.get(); }
    InstallationRun *installationRun() const { return m_installationRun.get(); }

    // Settings keys and texts of the launch.
    static inline const QString mainWindowFrameKey = QStringLiteral("main-window-frame");
    static constexpr double buttonDescriptionHeight = 13;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // terminate() was called; the event loop ends next.
    void terminationRequested();

private:
    void buildMainWindow();
    void createDockMenu();
    void restoreMainWindowFrame();
    void createToolBox();
    void testOptionKey();
    void applyDataVersion();
    void applyMirrors(const UpgradeSteps::Mirrors &mirrors);
    void createMainViewController();
    void createContactList();
    void prepareContactCache();

    WindowFactory m_factory;
    // Declared first: everything below refers to it and goes before it.
    std::unique_ptr<ToolBox> m_toolBox;
    std::unique_ptr<ContactCache> m_contactCache;
    // The list the list panel shows; it outlives the cache's refresh, which
    // reports to it.
    std::unique_ptr<ContactList> m_contactList;
    std::unique_ptr<InstallationRun> m_installationRun;
    std::unique_ptr<SSWindow> m_nsWindow;
    QMenuBar *m_nsMenu = nullptr;
    QWidget *m_contentView = nullptr;
    QSize m_lastContentSize;
    SplitView *m_splitView = nullptr;
    KitHostView *m_kitViewLeft = nullptr;
    KitHostView *m_kitViewRight = nullptr;
    QPointer<MainViewController> m_mainViewController;
    std::unique_ptr<ToolBarController> m_toolBarController;
    std::unique_ptr<MainWindowController> m_mainWindowController;
    std::unique_ptr<CommandRouter> m_commands;
    TrayMenu *m_nsDockMenu = nullptr;
    ApplicationEvents *m_applicationEvents = nullptr;
    std::function<Qt::KeyboardModifiers()> m_modifierQuery;
    // Bursts of resizes bring the auxiliary windows forward once.
    QTimer m_reopenAfterResize;
    qint64 m_oldVersion = 0;
    bool m_terminating = false;
};

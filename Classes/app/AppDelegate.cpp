#include "app/AppDelegate.h"

#include "core/AppLog.h"
#include "ui/ApplicationEvents.h"
#include "list/AreaViewController.h"
#include "contacts/ContactBox.h"
#include "contacts/AonArray.h"
#include "contacts/ContactCache.h"
#include "foundation/Defaults.h"
#include "groups/FilterViewController.h"
#include "ui/GeometryText.h"
#include "groups/GroupsViewController.h"
#include "app/InstallationRun.h"
#include "app/LaunchProblems.h"
#include "foundation/DataPaths.h"
#include "foundation/PrivateFiles.h"
#include "foundation/SettingsFile.h"
#include "core/DatabaseRecovery.h"
#include "ui/KeyboardModifiers.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "app/MainMenu.h"
#include "app/MainViewController.h"
#include "settings/MoreViewController.h"
#include "ui/NamedImage.h"
#include "controls/SSWindow.h"
#include "list/MainWindowController.h"
#include "list/ToolBarController.h"
#include "contacts/ContactRefresh.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "list/MailingReviewMode.h"
#include "controls/SSWindowController.h"
#include "app/ToolBoxFactory.h"
#include "core/ToolBox.h"
#include "ui/TrayMenu.h"
#include "ui/UiAppearance.h"
#include "ui/UiCoordinates.h"
#include "ui/WindowFrame.h"
#include "ui/WindowOrder.h"
#include "ui/WindowPlacement.h"
#include "ui/SplitView.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcStart, "vendaro.launch")

namespace {

constexpr QSize initialWindowSize(1000, 700);
constexpr int initialListWidth = 360;
constexpr int optionKeyAlertDelayMs = 800;
constexpr int resizeSettleMs = 120;
const char *const supportAddress = "support@vendaro.app";

// A damaged settings file or database was kept under another name and
// replaced by a new one: the user hears of it once, at the launch that did
// it.
void tellRecoveredFiles(SharedBox &box, const QString &databaseCopy)
{
    QStringList lines;
    const QString settingsCopy = SettingsFile::takeDamagedCopy();
    if (!settingsCopy.isEmpty())
        lines << GlobalLoc::localized(QStringLiteral("settings-damaged"))
                     .arg(QDir::toNativeSeparators(Defaults::filePath()), QDir::toNativeSeparators(settingsCopy));
    if (!databaseCopy.isEmpty())
        lines << GlobalLoc::localized(QStringLiteral("database-damaged"))
                     .arg(QDir::toNativeSeparators(Database::filePath()), QDir::toNativeSeparators(databaseCopy));
    if (lines.isEmpty())
        return;
    for (const QString &line : std::as_const(lines))
        qCWarning(lcStart).noquote() << line;
    box.alertOnMain({GlobalLoc::localized(QStringLiteral("damaged-files-title")), lines.join(QStringLiteral("\n\n"))});
}

} // namespace

AppDelegate::AppDelegate(WindowFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_modifierQuery(&KeyboardModifiers::current)
{
    buildMainWindow();
    m_commands = std::make_unique<CommandRouter>(m_factory);
    m_reopenAfterResize.setSingleShot(true);
    m_reopenAfterResize.setInterval(resizeSettleMs);
    connect(&m_reopenAfterResize, &QTimer::timeout, this, &AppDelegate::reopenAllControllerWindows);
}

AppDelegate::~AppDelegate()
{
    // The installation run and the cache drain their workers, whose last
    // steps may still draw into the main window: they end while it exists.
    m_installationRun.reset();
    // The review reads the cache's index as long as it has one.
    if (m_contactList)
        m_contactList->mailingReview().aonSource = {};
    m_contactCache.reset();
    // The list goes before the panel that shows it, which must not reach it
    // while the window is taken down.
    if (AreaViewController *area = m_toolBox ? m_toolBox->areaViewController() : nullptr)
        area->setListData(nullptr);
    if (m_contactList) {
        m_contactList->setRefresh(nullptr);
        m_contactList->setPanel(nullptr);
    }
    m_contactList.reset();
    if (m_nsWindow)
        m_nsWindow->setDelegate(nullptr);
}

// The main window as the program lays it out: a content view filled by the
// split view with the list panel's and the detail panel's host views (the
// panel's bars and scroll bars lie above it in the content view), the menu
// bar, the toolbar and the window's controller.
void AppDelegate::buildMainWindow()
{
    m_nsWindow = std::make_unique<SSWindow>();
    m_contentView = new QWidget(m_nsWindow.get());
    auto *fill = new QVBoxLayout(m_contentView);
    fill->setContentsMargins(0, 0, 0, 0);
    m_splitView = new SplitView(m_contentView);
    fill->addWidget(m_splitView);
    m_kitViewLeft = new KitHostView(m_splitView);
    m_kitViewRight = new KitHostView(m_splitView);
    m_splitView->addWidget(m_kitViewLeft);
    m_splitView->addWidget(m_kitViewRight);
    m_splitView->setSizes({initialListWidth, initialWindowSize.width() - initialListWidth});
    m_splitView->setVisible(false);
    m_nsWindow->setCentralWidget(m_contentView);
    // The content changes its size also when the window does not: when the
    // toolbar is shown, hidden or shows its labels.
    m_contentView->installEventFilter(this);
    m_nsWindow->resize(initialWindowSize);
    m_nsMenu = MainMenu::build(m_nsWindow.get(), this);
    m_toolBarController = std::make_unique<ToolBarController>(m_nsWindow.get());
    m_mainWindowController = std::make_unique<MainWindowController>(m_nsWindow.get());
}

void AppDelegate::launch()
{
    awakeFromNib();
    applicationDidFinishLaunching();
}

void AppDelegate::awakeFromNib()
{
    m_nsWindow->setWindowTitle(QStringLiteral("Vendaro"));
    MainMenu::translateTitles(m_nsMenu);
    m_splitView->setVisible(true);
    connect(UiAppearance::instance(), &UiAppearance::systemAppearanceChanged, this, &AppDelegate::themeChanged);
    createDockMenu();
}

void AppDelegate::createDockMenu()
{
    m_nsDockMenu = new TrayMenu(MainMenu::buildDockMenu(this), NamedImage::icon(QStringLiteral("appIcon")),
                                QStringLiteral("Vendaro"), this);
    connect(m_nsDockMenu, &TrayMenu::reopenRequested, this, [this] { applicationShouldHandleReopen(); });
    // Closing the main window ends the program unless the tray can bring it
    // back (windowWillClose decides); auxiliary windows never end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Launch --------------------------------------------------------------------------------

void AppDelegate::applicationDidFinishLaunching()
{
    MainMenu::cleanUpEditMenu(m_nsMenu);
    restoreMainWindowFrame();
    m_nsWindow->setDelegate(this);
    WindowOrder::makeKeyAndOrderFront(m_nsWindow.get());

    createToolBox();
    windowDidResize();
    m_toolBox->setAppCommands(this);
    m_toolBox->setNsWindow(m_nsWindow.get());
    AppLog::setEmailSupport(QString::fromLatin1(supportAddress));
    testOptionKey();

    ContactBox::setToolBox(&m_toolBox->contactServices());
    LaunchProblems problems;
    QString reason;
    if (!DataPaths::makeDataFolder(&reason))
        problems.add(GlobalLoc::localized(QStringLiteral("data-folder-cannot-create"))
                         .arg(QDir::toNativeSeparators(DataPaths::dataFolderPath()), reason));
    // Earlier versions made these readable by every local user.
    PrivateFiles::mendTree(DataPaths::dataFolderPath());
    SettingsFile::mendModes(Defaults::filePath());
    const QString damagedDatabase = DatabaseRecovery::setAsideIfDamaged(Database::filePath());
    m_toolBox->databaseOpen();
    applyDataVersion();
    m_toolBox->createTables();
    problems.add(m_toolBox->problem());
    if (!damagedDatabase.isEmpty()) {
        // The new database's cache is built from the address books as at a
        // first installation; it has nothing to migrate.
        m_oldVersion = 0;
        m_toolBox->setDoInstall(true);
        m_toolBox->setDoUpdate(false);
    }
    tellRecoveredFiles(*m_toolBox, damagedDatabase);
    if (!Defaults::synchronize())
        problems.add(GlobalLoc::localized(QStringLiteral("settings-cannot-save"))
                         .arg(QDir::toNativeSeparators(Defaults::filePath())));
    problems.show(*m_toolBox);
    // What the settings file holds, not what this run remembers: a data
    // version that was written but not saved means a damaged installation.
    if (Defaults::storedInteger(QStringLiteral("internalVersion")) == 0)
        m_toolBox->corruptMessage();
    createMainViewController();
    prepareContactCache();
    setWindowMinSize();

    m_applicationEvents = new ApplicationEvents(this);
    connect(m_applicationEvents, &ApplicationEvents::didBecomeActive, this, &AppDelegate::applicationDidBecomeActive);
    connect(m_applicationEvents, &ApplicationEvents::willResignActive, this,
            &AppDelegate::applicationWillResignActive);
    connect(m_applicationEvents, &ApplicationEvents::willTerminate, this, &AppDelegate::applicationWillTerminate);
    qCInfo(lcStart) << "launch done";
}

QPointF AppDelegate::centredFrameOrigin(const QSizeF &screenSize, const QSizeF &windowSize)
{
    constexpr double raise = 60;
    return QPointF(std::round((screenSize.width() - windowSize.width()) / 2),
                   std::round((screenSize.height() - windowSize.height()) / 2) + raise);
}

void AppDelegate::restoreMainWindowFrame()
{
    const QString stored = Defaults::string(mainWindowFrameKey);
    QRectF frame;
    if (!stored.isEmpty()) {
        frame = GeometryText::rectFromString(stored);
        // The frame is stored without the button descriptions' share of the
        // toolbar, which grows a window on the designed platform when they
        // are switched on. Here the toolbar lies inside the window, so that
        // share is given back or the window would shrink at every start.
        if (Defaults::flag(QStringLiteral("buttonDescription")))
            frame.adjust(0, -buttonDescriptionHeight, 0, 0);
    } else {
        const QRectF screen = UiCoordinates::mainScreenFrame();
        const QSizeF size = WindowFrame::frame(m_nsWindow.get()).size();
        frame = QRectF(centredFrameOrigin(screen.size(), size), size);
    }
    WindowFrame::setFrame(m_nsWindow.get(), frame);
    // As the desktop would: a frame stored with another set of screens is
    // moved to where the window can be seen.
    m_nsWindow->setGeometry(WindowPlacement::onScreen(m_nsWindow->geometry()));
}

void AppDelegate::createToolBox()
{
    m_toolBox = ToolBoxFactory::make();
    m_contactCache = std::make_unique<ContactCache>(*m_toolBox);
    m_toolBox->setSplitView(m_splitView);
    m_toolBox->setKitView(m_kitViewLeft);
    m_toolBox->setKitViewRight(m_kitViewRight);
    m_toolBox->setToolBarController(m_toolBarController.get());
    if (m_toolBarController) {
        m_toolBarController->setToolBox(m_toolBox.get());
        m_toolBarController->handleZoomButtons();
    }
    if (m_mainWindowController)
        m_mainWindowController->setToolBox(m_toolBox.get());
    m_commands->setToolBox(m_toolBox.get());
    // The request is queued to the event loop; the delegate may be gone by
    // the time it runs.
    m_toolBox->setInstallationRun([self = QPointer<AppDelegate>(this)] {
        if (self)
            self->updateOrInstallation();
    });
}

void AppDelegate::testOptionKey()
{
    if (!KeyboardModifiers::isOptionKeyDown(m_modifierQuery()))
        return;
    m_toolBox->setOptKeyAtStart(true);
    if (m_toolBarController)
        m_toolBarController->addButtonRefresh(QStringLiteral("1"));
    QTimer::singleShot(optionKeyAlertDelayMs, m_toolBox.get(), [box = m_toolBox.get()] {
        box->alertOnMain({QStringLiteral("Option key (alt) pressed at startup"),
                          QStringLiteral("You pressed option key (alt) at startup. Data refresh has been "
                                         "suspended.\nPlease use refresh button."),
                          QString()});
    });
}

void AppDelegate::applyDataVersion()
{
    UpgradeSteps steps(*m_toolBox);
    ToolBox *box = m_toolBox.get();
    UpgradeSteps::LaunchResult result =
        steps.applyDataVersion(box->versionInteger(), [box](qint64 mode) { box->initTutorial(mode); });
    InstallationRun::rememberPendingRun(result);
    m_oldVersion = result.oldVersion;
    box->setDoInstall(result.doInstall);
    box->setDoUpdate(result.doUpdate);
    box->setFirstTimeNewVersion(result.firstTimeNewVersion);
    applyMirrors(result.mirrors);
    if (result.showHelpAfterSeconds > 0)
        QTimer::singleShot(result.showHelpAfterSeconds * 1000, this, [this] { showHelp(); });
}

void AppDelegate::applyMirrors(const UpgradeSteps::Mirrors &m)
{
    ToolBox &box = *m_toolBox;
    const auto apply = [](const auto &value, auto setter) {
        if (value)
            setter(*value);
    };
    apply(m.activeCcBcc, [&box](bool v) { box.setActiveCcBcc(v); });
    apply(m.sortByLastName, [&box](bool v) { box.setSortByLastName(v); });
    apply(m.buttonDesc, [&box](bool v) { box.setButtonDesc(v); });
    apply(m.roundPhotos, [&box](bool v) { box.setRoundPhotos(v); });
    apply(m.searchInName, [&box](bool v) { box.setSearchInName(v); });
    apply(m.searchInDepart, [&box](bool v) { box.setSearchInDepart(v); });
    apply(m.searchInTel, [&box](bool v) { box.setSearchInTel(v); });
    apply(m.searchInPostal, [&box](bool v) { box.setSearchInPostal(v); });
    apply(m.searchInNotes, [&box](bool v) { box.setSearchInNotes(v); });
    apply(m.designList, [&box](qint64 v) { box.setDesignList(v); });
    apply(m.bottomBarVisible, [&box](bool v) { box.setBottomBarVisible(v); });
    apply(m.showPhotoInList, [&box](bool v) { box.setShowPhotoInList(v); });
    apply(m.companyInList, [&box](bool v) { box.setCompanyInList(v); });
    apply(m.showTutorial, [&box](bool v) { box.setShowTutorial(v); });
    apply(m.displayOrdering, [&box](qint64 v) { box.setDisplayOrdering(v); });
    apply(m.scrollBarOnTheRight, [&box](bool v) { box.setScrollBarOnTheRight(v); });
}

void AppDelegate::createMainViewController()
{
    auto *controller = new MainViewController(this);
    controller->setToolBox(m_toolBox.get());
    ContactCache *cache = m_contactCache.get();
    // A first caching that failed has left nothing to refresh: the refresh
    // tries it again instead.
    controller->setRefreshContacts([this, cache] {
        if (m_installationRun && m_installationRun->failed())
            m_installationRun->retry();
        else
            cache->refresh().handleRefreshContacts();
    });
    createContactList();
    controller->setContactList(m_contactList.get());
    m_toolBox->setMainViewController(controller);
    m_mainViewController = controller;
    if (KitWindow *window = m_kitViewLeft->kitWindow()) {
        window->addSubview(controller->view());
        window->makeKeyAndVisible();
    }
}

void AppDelegate::createContactList()
{
    m_contactList = std::make_unique<ContactList>(*m_toolBox);
    ContactRefresh &refresh = m_contactCache->refresh();
    m_contactList->setRefresh(&refresh);
    // From now on the refresh searches, reloads and spins the shown list.
    refresh.setListHost(&m_contactList->model());
    m_contactList->closeWindows = [this](bool selectionList, bool membershipEditor, bool exportPrint, bool mailing) {
        m_commands->closeWindows(selectionList, membershipEditor, exportPrint, mailing);
    };
    m_contactList->openPrintWindow = [this] { showPrintWindowController(); };
    // The mailing review searches recipients by address in the cache's index.
    ContactCache *cache = m_contactCache.get();
    m_contactList->mailingReview().aonSource = [cache] { return cache->aonArray().entries(); };
    if (m_factory.mailingWindowWithTab) {
        ToolBox *box = m_toolBox.get();
        auto open = m_factory.mailingWindowWithTab;
        m_contactList->openMailingWindow = [box, open](qint64 tab) { open(box, tab); };
    }
}

void AppDelegate::prepareContactCache()
{
    m_installationRun = std::make_unique<InstallationRun>(*m_toolBox, m_contactCache->writer());
    m_installationRun->setOldVersion(m_oldVersion);
    m_installationRun->setProgressHost(m_kitViewLeft);
    ContactCache *cache = m_contactCache.get();
    ToolBox *box = m_toolBox.get();
    m_installationRun->setLoadLaunch([cache, box] {
        cache->loadLaunch();
        // The panel loads its list too; a list that also hears of the load
        // through the refresh takes the two requests as one.
        if (AreaViewController *area = box->areaViewController())
            area->handleLoadLaunch();
    });
    m_installationRun->setTerminate([this] { terminate(); });
    // Without a pending run the list loads at once; until the list panel
    // exists (and loads itself) this asks for the first refresh of the run.
    if (!m_toolBox->doInstall() && !m_toolBox->doUpdate())
        m_contactCache->loadLaunch();
}

void AppDelegate::updateOrInstallation()
{
    if (m_installationRun)
        m_installationRun->updateOrInstallation();
}

// Activation and termination --------------------------------------------------------------

void AppDelegate::applicationDidBecomeActive()
{
    // Quitting closes the windows, which can hand the activation around once
    // more; coming to the front then would start a refresh and its alerts.
    if (m_terminating)
        return;
    reopenAllControllerWindows();
    if (m_mainViewController)
        m_mainViewController->appWillEnterForeground();
}

bool AppDelegate::applicationShouldHandleReopen()
{
    WindowOrder::makeKeyAndOrderFront(m_nsWindow.get());
    reopenAllControllerWindows();
    return false;
}

void AppDelegate::applicationWillResignActive()
{
    saveMainWindowFrame();
    if (m_mainViewController)
        m_mainViewController->appDidEnterBackground();
}

void AppDelegate::applicationWillTerminate()
{
    m_terminating = true;
    saveMainWindowFrame();
    if (m_mainViewController)
        m_mainViewController->appWillTerminate();
}

void AppDelegate::terminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    Q_EMIT terminationRequested();
    QCoreApplication::quit();
}

void AppDelegate::reopenAllControllerWindows()
{
    if (!m_toolBox)
        return;
    ToolBox &b = *m_toolBox;
    for (QWidget *window : {b.mailingWindow(), b.filterWindow(), b.groupsWindow(), b.exportWindow(), b.printWindow(),
                            b.messageWindow(), b.attachWindow(), b.photoWindow(), b.moreWindow(), b.helpWindow(),
                            b.prefWindow()}) {
        if (MacBox::windowIsOpen(window))
            WindowOrder::makeKeyAndOrderFront(window);
    }
}

void AppDelegate::saveMainWindowFrame()
{
    if (!m_nsWindow)
        return;
    QRectF frame = WindowFrame::frame(m_nsWindow.get());
    if (m_toolBox && m_toolBox->buttonDesc())
        frame.adjust(0, buttonDescriptionHeight, 0, 0);
    Defaults::setString(mainWindowFrameKey, GeometryText::stringFromRect(frame));
}

// The main window -----------------------------------------------------------------------

bool AppDelegate::windowShouldClose(QObject *)
{
    // The tray icon brings a closed main window back; there is no window
    // list in the menu to add it to.
    return true;
}

void AppDelegate::windowWillClose()
{
    if (m_toolBox) {
        m_toolBox->menuSubMenuEnabled(MainMenu::commandsMenuTag, MainMenu::closeKeyWindowTag, false);
        m_toolBox->menuSubMenuEnabled(MainMenu::commandsMenuTag, MainMenu::closeAllWindowsTag, false);
    }
    // Without a tray nothing could bring the window back.
    if (!m_nsDockMenu || !m_nsDockMenu->isShown())
        terminate();
}

void AppDelegate::windowDidBecomeKey()
{
    if (!m_toolBox)
        return;
    m_toolBox->menuSubMenuEnabled(MainMenu::commandsMenuTag, MainMenu::closeKeyWindowTag, true);
    m_toolBox->menuSubMenuEnabled(MainMenu::commandsMenuTag, MainMenu::closeAllWindowsTag, true);
}

void AppDelegate::windowWillMiniaturize()
{
    if (!m_toolBox)
        return;
    ToolBox &b = *m_toolBox;
    for (QWidget *window :
         {b.exportWindow(), b.filterWindow(), b.groupsWindow(), b.printWindow(), b.helpWindow(), b.moreWindow()})
        WindowOrder::orderOut(window);
    if (PreferencesWindowController *preferences = m_commands->preferencesWindowController())
        WindowOrder::orderOut(preferences->window());
}

void AppDelegate::searchChosen()
{
    if (m_toolBarController)
        m_toolBarController->searchChosen();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentView && event->type() == QEvent::Resize)
        windowDidResize();
    return QObject::eventFilter(watched, event);
}

void AppDelegate::windowDidResize()
{
    if (!m_toolBox)
        return;
    // The window reports its own resizes before its content follows: only
    // a new content size is news.
    if (m_contentView->size() == m_lastContentSize)
        return;
    m_lastContentSize = m_contentView->size();
    m_toolBox->setWindowWidth(m_contentView->width());
    m_toolBox->setWindowHeight(m_contentView->height());
    m_toolBox->setToolBarHeight(m_nsWindow->frameGeometry().height() - m_contentView->height());
    if (m_mainViewController)
        m_mainViewController->windowDidResize();
    if (AreaViewController *area = m_toolBox->areaViewController())
        area->windowDidResize();
    m_reopenAfterResize.start();
}

void AppDelegate::windowDidMove()
{
    if (!m_toolBox)
        return;
    ToolBox &b = *m_toolBox;
    for (QWidget *window : {b.mailingWindow(), b.exportWindow(), b.filterWindow(), b.groupsWindow(), b.prefWindow(),
                            b.messageWindow(), b.attachWindow(), b.photoWindow(), b.printWindow(), b.moreWindow(),
                            b.helpWindow(), b.notesWindow(), b.listSettingsWindow()}) {
        if (MacBox::windowIsOpen(window))
            resetWindowPos(window);
    }
}

void AppDelegate::resetWindowPos(QWidget *window)
{
    if (SSWindowController *controller = SSWindowController::controllerOf(window))
        controller->resetWindowPos();
    WindowOrder::makeKeyAndOrderFront(window);
}

void AppDelegate::themeChanged()
{
    if (!m_toolBox)
        return;
    m_toolBox->determineTheme();
    if (m_mainViewController)
        m_mainViewController->changeThemeMain();
    // The others follow once the shared object's colours are in place; each
    // is looked up when its turn comes, so one closed meanwhile is skipped.
    ToolBox *box = m_toolBox.get();
    QTimer::singleShot(0, box, [box] {
        if (AreaViewController *area = box->areaViewController())
            area->changeThemeArea();
    });
    QTimer::singleShot(0, box, [box] {
        if (MoreViewController *more = box->moreViewController())
            more->changeThemeMore(false);
    });
    QTimer::singleShot(0, box, [box] {
        if (FilterViewController *filter = box->filterViewController())
            filter->changeThemeFilter();
    });
    QTimer::singleShot(0, box, [box] {
        if (GroupsViewController *groups = box->groupsViewController())
            groups->changeThemeGroups();
    });
    QTimer::singleShot(0, this, [this] {
        if (HelpWindowController *help = m_commands->helpWindowController())
            help->changeThemeHelp();
    });
}

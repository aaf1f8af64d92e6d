/*
 * Carries out the application's window commands: each one closes the windows that would compete
 * with it, brings the main window forward where needed, then builds or reuses a controller from
 * the factory and shows it. The tool box is the shared state: it holds the open windows and the
 * mode flags, and most commands end at once without it. A new controller is set up in a fixed
 * order: tool box and mode first, then window(), then its content, then showWindow(). Filter,
 * help, more and preferences controllers are kept for the next use, while export, print, list
 * settings and test windows get a new controller each time. The three commands that open the
 * group, assignment and export dialogs put off building them to the next turn of the event loop,
 * so closing finishes first.
 */
#include "app/CommandRouter.h"

#include "core/AppLog.h"
#include "list/AreaViewController.h"
#include "ui/CalendarLauncher.h"
#include "contacts/DatabaseVerification.h"
#include "foundation/Defaults.h"
#include "core/GlobalLoc.h"
#include "core/GroupsWindowController.h"
#include "mailing/MailingWindowController.h"
#include "foundation/OsVersion.h"
#include "contacts/PersonObj.h"
#include "controls/SSWindowController.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "ui/WindowOrder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcCommands, "vendaro.commands")

namespace {

// Closes the window when it is open: through the controller given, else
// through the controller attached to the window, else the window itself.
template <class Controller>
void closeIfOpen(QWidget *window, Controller *controller)
{
    // A window that is not open is left alone even when its controller exists, so the close
    // commands can be repeated freely.
    if (!MacBox::windowIsOpen(window))
        return;
    if (controller)
        controller->close();
    else if (SSWindowController *attached = SSWindowController::controllerOf(window))
        attached->close();
    else
        window->close();
}

// For windows whose controller the router does not hold. The null pointer carries no type to
// deduce, so the template argument is spelled out; with no controller given, the lookup goes on to
// the attached one and then to the window.
void closeIfOpen(QWidget *window)
{
    closeIfOpen<SSWindowController>(window, nullptr);
}

// The windows a "close all" concerns: shown or minimised top-level windows,
// not menus or tool tips.
QList<QWidget *> applicationWindows()
{
    // The result is a list of its own, complete before the caller closes the first window.
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        if (MacBox::windowIsOpen(widget))
            windows.append(widget);
    }
    return windows;
}

// A controller that was never built is null and matches nothing. The test of the window keeps a
// null window from matching a controller that has none either.
bool isWindowOf(const QWidget *window, const auto *controller)
{
    return controller && window && controller->window() == window;
}

} // namespace

CommandRouter::CommandRouter(WindowFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
}

CommandRouter::~CommandRouter() = default;

// Null until the tool box is set, so callers that need a real window check the tool box first.
QWidget *CommandRouter::mainWindow() const
{
    return m_toolBox ? m_toolBox->nsWindow() : nullptr;
}

void CommandRouter::bringMainWindowToFront() const
{
    WindowOrder::makeKeyAndOrderFront(mainWindow());
}

// Closing ----------------------------------------------------------------------------

void CommandRouter::closeMailingWindow() const
{
    // Like the other close helpers down to the competing windows, this uses the tool box without a
    // test; the caller must have checked it.
    closeIfOpen(m_toolBox->mailingWindow(), m_toolBox->mailingViewController());
}

void CommandRouter::closeGroupsWindow() const
{
    closeIfOpen(m_toolBox->groupsWindow(), m_toolBox->groupsWindowController());
}

void CommandRouter::closeExportWindow() const
{
    closeIfOpen(m_toolBox->exportWindow(), m_toolBox->exportWindowController());
}

void CommandRouter::closePrintWindow() const
{
    closeIfOpen(m_toolBox->printWindow(), m_toolBox->printWindowController());
}

void CommandRouter::closeFilterWindow() const
{
    // The window comes from the tool box but the controller is the router's own. When the router
    // has built none, closing falls back to the controller attached to the window.
    closeIfOpen(m_toolBox->filterWindow(), m_filter.get());
}

void CommandRouter::closeListSettingsWindow() const
{
    closeIfOpen(m_toolBox->listSettingsWindow(), m_listSettings.get());
}

void CommandRouter::closeMailingAuxiliaryWindows() const
{
    // The router holds no controller for these three, so each closes through its attached
    // controller or by itself.
    closeIfOpen(m_toolBox->messageWindow());
    closeIfOpen(m_toolBox->attachWindow());
    closeIfOpen(m_toolBox->photoWindow());
}

// The selection-list and list settings windows are not among these; a command that needs them gone
// closes them itself.
void CommandRouter::closeCompetingWindows() const
{
    closeMailingWindow();
    closeGroupsWindow();
    closeExportWindow();
    closePrintWindow();
}

// The flags are independent of each other, and exportPrint covers two windows: (false, true, true,
// false) closes the groups, export and print windows and leaves the other two alone.
void CommandRouter::closeWindows(bool selectionList, bool membershipEditor, bool exportPrint, bool mailing)
{
    if (!m_toolBox)
        return;
    if (selectionList)
        closeFilterWindow();
    if (membershipEditor)
        closeGroupsWindow();
    if (exportPrint) {
        closeExportWindow();
        closePrintWindow();
    }
    if (mailing)
        closeMailingWindow();
}

// Tag 10 closes the active window and does nothing when no window of the application is active;
// tag 11 goes through all open windows. Any other tag is ignored.
void CommandRouter::closeAllWindows(qint64 tag)
{
    constexpr qint64 keyWindowOnly = 10;
    constexpr qint64 everyWindow = 11;
    if (tag == keyWindowOnly) {
        if (QWidget *key = QApplication::activeWindow())
            closeWindowOfApplication(key);
    } else if (tag == everyWindow) {
        for (QWidget *window : applicationWindows())
            closeWindowOfApplication(window);
    }
}

// Finds the one way to close this window, from the most specific to the most general: preferences,
// an attached controller, the router's own controllers, then the main window. Each match ends the
// search, so a window is not closed twice.
void CommandRouter::closeWindowOfApplication(QWidget *window)
{
    // The preferences window closes without being asked.
    if (isWindowOf(window, m_preferences.get())) {
        m_preferences->close();
        return;
    }
    if (SSWindowController *controller = SSWindowController::controllerOf(window)) {
        // A controller that answers decides itself whether its window closes.
        if (!controller->windowShouldClose(this))
            controller->close();
        return;
    }
    // The matches are worked out while the list is built, but the closures wait. An unbuilt
    // controller gives false, so the closure that would use its null pointer does not run.
    const std::initializer_list<std::pair<bool, std::function<void()>>> known = {
        {isWindowOf(window, m_filter.get()), [this] { m_filter->close(); }},
        {isWindowOf(window, m_help.get()), [this] { m_help->close(); }},
        {isWindowOf(window, m_more.get()), [this] { m_more->close(); }},
        {isWindowOf(window, m_export.get()), [this] { m_export->close(); }},
        {isWindowOf(window, m_print.get()), [this] { m_print->close(); }},
        {isWindowOf(window, m_html.get()), [this] { m_html->close(); }},
        {isWindowOf(window, m_listSettings.get()), [this] { m_listSettings->close(); }},
    };
    for (const auto &[matches, close] : known) {
        if (matches) {
            close();
            return;
        }
    }
    // The main window's own controller closes it; until the contact list
    // brings that controller, the window closes itself, which asks its
    // delegate first. Windows without any controller (alerts) stay.
    if (window == mainWindow())
        window->close();
}

void CommandRouter::closePreferences()
{
    if (m_preferences)
        m_preferences->close();
}

// Main window -----------------------------------------------------------------------

void CommandRouter::cancelPressed()
{
    if (!m_toolBox)
        return;
    AreaViewController *area = m_toolBox->areaViewController();
    // Only the mailing review and the assignment mode have something to end.
    // The system contact card has no cancel of its own, so Cancel leaves it
    // alone.
    if (area && (m_toolBox->mailingMode() || m_toolBox->assignMode()))
        area->done();
}

void CommandRouter::add()
{
    if (!m_toolBox)
        return;
    bringMainWindowToFront();
    if (AreaViewController *area = m_toolBox->areaViewController())
        area->add();
}

void CommandRouter::openMainWindow()
{
    bringMainWindowToFront();
}

void CommandRouter::print()
{
    if (!m_toolBox)
        return;
    if (AreaViewController *area = m_toolBox->areaViewController())
        area->handlePrintFromMenu();
}

void CommandRouter::buttonMailingPressed()
{
    if (!m_toolBox)
        return;
    bringMainWindowToFront();
    if (AreaViewController *area = m_toolBox->areaViewController())
        area->buttonMailingAreaPressed();
}

// Selection-list dialog -------------------------------------------------------------

FilterWindowController *CommandRouter::ensureFilterWindowController()
{
    // Built on first use and then kept. If the factory delivers nothing, the member stays null and
    // the next call tries again. The tool box is handed over only at creation.
    if (!m_filter && m_factory.filterWindowController) {
        m_filter = m_factory.filterWindowController();
        if (m_filter)
            m_filter->setToolBox(m_toolBox);
    }
    return m_filter.get();
}

// Common path of all selection-list dialogs. The controller is reused, so the mode must be set on
// each call, before the window is asked for; prepare then fills the dialog before it is shown.
// prepare runs inside this call, so callers may capture their arguments by reference. Without a
// controller neither prepare nor its side effects on the list's buttons happen.
void CommandRouter::openFilter(qint64 mode, const std::function<void(FilterWindowController &)> &prepare)
{
    FilterWindowController *filter = ensureFilterWindowController();
    if (!filter)
        return;
    filter->setParmFilter(mode);
    filter->window();
    prepare(*filter);
    filter->showWindow();
}

void CommandRouter::addGroup()
{
    if (!m_toolBox)
        return;
    // Set before the dialog is requested, because the dialog opens later and the flag must already
    // stand by then.
    m_toolBox->setAddGroupMode(true);
    buttonGroupsPressed();
}

void CommandRouter::buttonGroupsPressed()
{
    if (!m_toolBox)
        return;
    closeCompetingWindows();
    bringMainWindowToFront();
    // The dialog is built after this event, once the closed windows are gone.
    QTimer::singleShot(0, this, [this] {
        openFilter(2, [this](FilterWindowController &filter) {
            filter.callForGroups();
            if (AreaViewController *area = m_toolBox->areaViewController())
                area->buttonGroupsSetSelected(QStringLiteral("2"));
        });
    });
}

void CommandRouter::buttonAssignPressed()
{
    if (!m_toolBox)
        return;
    closeCompetingWindows();
    closeFilterWindow();
    bringMainWindowToFront();
    // The router is the timer's context object, so the pending call is dropped if the router is
    // destroyed first. The captured pointer therefore stays valid.
    QTimer::singleShot(0, this, [this] {
        openFilter(4, [](FilterWindowController &filter) { filter.callForAssign(); });
    });
}

void CommandRouter::buttonFilterPressed()
{
    if (!m_toolBox)
        return;
    closeCompetingWindows();
    // Opens within this event, unlike the groups and assignment dialogs, and does not bring the
    // main window forward.
    openFilter(6, [this](FilterWindowController &filter) {
        filter.callForFilter();
        if (AreaViewController *area = m_toolBox->areaViewController())
            area->buttonFilterSetSelected(QStringLiteral("2"));
    });
}

void CommandRouter::openFilterForMailingGroups(const TableMailingObj &mailing)
{
    if (!m_toolBox)
        return;
    // The selection-list window itself is not closed here, so an open one is switched to mode 3 in
    // place; the other mailing variant closes it first.
    closeMailingAuxiliaryWindows();
    openFilter(3, [&mailing](FilterWindowController &filter) { filter.callForMailingGroups(mailing); });
}

void CommandRouter::openFilterForMailingAoN(const TableMailingObj &mailing)
{
    if (!m_toolBox)
        return;
    closeFilterWindow();
    closeMailingAuxiliaryWindows();
    openFilter(5, [&mailing](FilterWindowController &filter) { filter.callForMailingAoN(mailing); });
}

void CommandRouter::openFilterForContactFields(const QVariantList &fields)
{
    // Exactly two entries are expected, the second being the dialog's mode: with 7 in second place
    // the dialog opens in mode 7. A value that is no number converts to 0.
    if (!m_toolBox || fields.size() != 2)
        return;
    closeFilterWindow();
    openFilter(fields.at(1).toLongLong(),
               [&fields](FilterWindowController &filter) { filter.callForContactFields(fields); });
}

void CommandRouter::openFilterForExportAddresses(const QVariantList &addresses)
{
    if (!m_toolBox)
        return;
    closeFilterWindow();
    openFilter(10, [&addresses](FilterWindowController &filter) { filter.callForExportAddresses(addresses); });
}

// Other windows -----------------------------------------------------------------------

void CommandRouter::buttonExportPressed()
{
    if (!m_toolBox)
        return;
    closeCompetingWindows();
    bringMainWindowToFront();
    QTimer::singleShot(0, this, [this] {
        std::unique_ptr<ExportWindowController> exporter =
            m_factory.exportWindowController ? m_factory.exportWindowController() : nullptr;
        if (!exporter)
            return;
        // The tool box gets the new pointer before the member takes ownership. The assignment
        // destroys the previous controller, and by then the tool box no longer points to it; the
        // move does not change the new controller's address.
        m_toolBox->setExportWindowController(exporter.get());
        m_export = std::move(exporter);
        m_export->setToolBox(m_toolBox);
        m_export->window();
        m_export->callNormal();
        m_export->showWindow();
    });
}

void CommandRouter::buttonListSettingsPressed()
{
    if (!m_toolBox)
        return;
    closeGroupsWindow();
    closeExportWindow();
    closePrintWindow();
    closeFilterWindow();
    // The new controller is made before the old one is given up, so when the factory delivers
    // nothing the previous one stays in place.
    std::unique_ptr<ListSettingsWindowController> settings =
        m_factory.listSettingsWindowController ? m_factory.listSettingsWindowController() : nullptr;
    if (!settings)
        return;
    m_listSettings = std::move(settings);
    m_listSettings->setToolBox(m_toolBox);
    m_listSettings->window();
    m_listSettings->showWindow();
}

void CommandRouter::showPrintWindowController(const PersonObj *person)
{
    if (!m_toolBox)
        return;
    closeCompetingWindows();
    std::unique_ptr<PrintWindowController> printer =
        m_factory.printWindowController ? m_factory.printWindowController() : nullptr;
    if (!printer)
        return;
    // Same order as for the export: the tool box is switched to the new controller before the old
    // one is destroyed by the assignment.
    m_toolBox->setPrintWindowController(printer.get());
    m_print = std::move(printer);
    m_print->setToolBox(m_toolBox);
    // Only a person makes a single-person print; a command without one (the
    // toolbar's button included) prints the shown list.
    if (person) {
        // The sub-mode is set before the window is asked for and the person is added after it.
        // With a person it is 3; without one it is 1 in mailing mode and 0 otherwise.
        m_print->setParmSubMode(3);
        m_print->window();
        m_print->addPersonObj(*person);
    } else {
        m_print->setParmSubMode(m_toolBox->mailingMode() ? 1 : 0);
        m_print->window();
    }
    m_print->showWindow();
}

void CommandRouter::showHtmlWindowController()
{
    if (!m_toolBox)
        return;
    closeCompetingWindows();
    std::unique_ptr<HtmlWindowController> html =
        m_factory.htmlWindowController ? m_factory.htmlWindowController() : nullptr;
    if (!html)
        return;
    // The test window is no print window: it stays out of the print window's
    // slot, where the list would hand it the contacts to print.
    m_html = std::move(html);
    m_html->setToolBox(m_toolBox);
    m_html->window();
    m_html->showWindow();
}

// Returns true only with a finished controller in the member. On a missing factory, no pane at all
// or no controller it returns false and the member is null, so the next opening tries again.
bool CommandRouter::buildPreferencesWindowController()
{
    if (!m_factory.preferencesPane || !m_factory.preferencesWindowController)
        return false;
    WindowFactory::Panes panes;
    // The panes are handed to the window in this order; one that is left out does not shift the
    // order of the rest.
    for (PreferencesPane::Kind kind : {PreferencesPane::Kind::General, PreferencesPane::Kind::List,
                                       PreferencesPane::Kind::Advanced, PreferencesPane::Kind::Account}) {
        // A pane whose subsystem is not part of this build is left out; the
        // window shows the panes that exist.
        std::unique_ptr<PreferencesPane> pane = m_factory.preferencesPane(kind);
        if (!pane)
            continue;
        pane->setToolBox(m_toolBox);
        panes.push_back(std::move(pane));
    }
    if (panes.empty())
        return false;
    m_preferences =
        m_factory.preferencesWindowController(std::move(panes), GlobalLoc::localized(QStringLiteral("General")));
    if (!m_preferences)
        return false;
    m_preferences->setToolBox(m_toolBox);
    // The tool box learns the window only here, since the controller is kept for later openings.
    m_toolBox->setPrefWindow(m_preferences->window());
    return true;
}

void CommandRouter::openPreferences()
{
    if (!m_toolBox)
        return;
    closeListSettingsWindow();
    // An existing controller only has its size and position renewed; the first opening builds it.
    // Both ways then select the stored pane before the window shows.
    if (m_preferences)
        m_preferences->windowSizeAndPos();
    else if (!buildPreferencesWindowController())
        return;
    m_preferences->selectControllerWithIdentifier(Defaults::string(QStringLiteral("Pref-Selected-Identifier")));
    m_preferences->showWindow();
    if (QWidget *window = m_preferences->window()) {
        window->raise();
        window->activateWindow();
    }
}

HelpWindowController *CommandRouter::ensureHelpWindowController()
{
    if (!m_help && m_factory.helpWindowController)
        m_help = m_factory.helpWindowController();
    return m_help.get();
}

MoreWindowController *CommandRouter::ensureMoreWindowController()
{
    if (!m_more && m_factory.moreWindowController)
        m_more = m_factory.moreWindowController();
    return m_more.get();
}

void CommandRouter::showHelp()
{
    if (!m_toolBox)
        return;
    if (HelpWindowController *help = ensureHelpWindowController()) {
        // The tool box is passed on at each opening, not only when the controller is built.
        help->setToolBox(m_toolBox);
        help->showWindow();
    }
}

void CommandRouter::showMoreScreen()
{
    if (!m_toolBox)
        return;
    if (MoreWindowController *more = ensureMoreWindowController()) {
        more->setToolBox(m_toolBox);
        more->showWindow();
    }
}

// Services -----------------------------------------------------------------------------

void CommandRouter::doDatabaseVerification()
{
    // The returned report is not used here; the feedback command calls the same check with another
    // argument and puts the result into its mail.
    if (m_toolBox)
        DatabaseVerification::isDatabaseCorrupt(*m_toolBox, QStringLiteral("1"));
}

// Builds the mail link from its arguments and a few application-wide texts. Version 2.1 and
// language en, for instance, give a subject with "(v2.1en, " followed by the device model and the
// system version.
QUrl CommandRouter::feedbackUrl(const QString &supportAddress, const QString &versionString, const QString &language,
                                const QString &osVersion, const QString &report)
{
    QString word = GlobalLoc::text(QStringLiteral("more-feedback"));
    // An ampersand separates the fields of a mail link, so the word goes in with a plus instead:
    // "Q&A" becomes "Q+A".
    word.replace(QLatin1Char('&'), QLatin1Char('+'));
    // All six values are filled in by one call, so a percent sign followed by a digit inside a
    // value is not taken for a placeholder.
    const QString subject = QStringLiteral("%1 %2 (v%3%4, %5 %6)")
                                .arg(TextUtils::productName(), word, versionString, language,
                                     OsVersion::deviceModel(), osVersion);
    // The three line breaks leave room above the report for the user's own text.
    return TextUtils::mailToLink(supportAddress, subject, QStringLiteral("\n\n\n") + report);
}

void CommandRouter::buttonFeedbackPressed()
{
    if (!m_toolBox)
        return;
    // The check runs first because its report becomes the end of the mail. The alert appears only
    // when the system could not open the link.
    const QString report = DatabaseVerification::isDatabaseCorrupt(*m_toolBox, QStringLiteral("f"));
    if (!QDesktopServices::openUrl(feedbackUrl(AppLog::emailSupport(), m_toolBox->versionString(),
                                               m_toolBox->language(), m_toolBox->stringOs(), report)))
        m_toolBox->alertOnMain(AppLog::noMailProgramAlert());
}

void CommandRouter::launchCalendarApp()
{
    // Needs no tool box. The outcome arrives through the callback, and a failed start is only
    // logged, not shown to the user.
    CalendarLauncher::launch([](bool started) {
        if (!started)
            qCWarning(lcCommands) << "no calendar program is registered for text/calendar";
    });
}

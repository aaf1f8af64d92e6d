#pragma once

#include "app/WindowFactory.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>

#include <memory>

class PersonObj;
class QWidget;
class TableMailingObj;
class ToolBox;

// The commands of the main menu, the toolbar, the tray menu and of other
// windows that open auxiliary windows. Every command that opens a window
// first closes the windows that would compete with it, then creates or reuses
// the window's controller, hands it the shared services object and shows the
// window. The controllers come from the window factory; a window whose
// subsystem is not part of the build is simply not opened.
//
// Main thread only. Commands before the shared object exists do nothing.
class CommandRouter : public QObject
{
    Q_OBJECT
public:
    explicit CommandRouter(WindowFactory factory, QObject *parent = nullptr);
    ~CommandRouter() override;

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }

    // Main window.
    void cancelPressed();
    void add();
    void openMainWindow();
    void print();
    void closeAllWindows(qint64 tag);
    // Closes the windows a command of the list competes with (any of them
    // may be closed already).
    void closeWindows(bool selectionList, bool membershipEditor, bool exportPrint, bool mailing);

    // Selection-list dialog.
    void addGroup();
    void buttonGroupsPressed();
    void buttonAssignPressed();
    void buttonFilterPressed();
    void openFilterForMailingGroups(const TableMailingObj &mailing);
    void openFilterForMailingAoN(const TableMailingObj &mailing);
    void openFilterForContactFields(const QVariantList &fields);
    void openFilterForExportAddresses(const QVariantList &addresses);

    // Other windows.
    void buttonMailingPressed();
    void buttonExportPressed();
    void buttonListSettingsPressed();
    // With a person: the print window for that person alone; without one: for
    // the shown list (in mailing mode, for the mailing's recipients).
    void showPrintWindowController(const PersonObj *person = nullptr);
    void showHtmlWindowController();
    void openPreferences();
    void closePreferences();
    void showHelp();
    void showMoreScreen();

    // Services.
    void doDatabaseVerification();
    void buttonFeedbackPressed();
    void launchCalendarApp();
    // The feedback mail: subject and body percent-encoded into a mailto link.
    static QUrl feedbackUrl(const QString &supportAddress, const QString &versionString, const QString &language,
                            const QString &osVersion, const QString &report);

    // Controllers kept for the run (none until first used) and the ones the
    // last command made.
    FilterWindowController *filterWindowController() const { return m_filter.get(); }
    HelpWindowController *helpWindowController() const { return m_help.get(); }
    MoreWindowController *moreWindowController() const { return m_more.get(); }
    PreferencesWindowController *preferencesWindowController() const { return m_preferences.get(); }
    ExportWindowController *exportWindowController() const { return m_export.get(); }
    PrintWindowController *printWindowController() const { return m_print.get(); }
    HtmlWindowController *htmlWindowController() const { return m_html.get(); }
    ListSettingsWindowController *listSettingsWindowController() const { return m_listSettings.get(); }

    // Made on first use; none when the build has no such window.
    FilterWindowController *ensureFilterWindowController();
    HelpWindowController *ensureHelpWindowController();
    MoreWindowController *ensureMoreWindowController();

private:
    QWidget *mainWindow() const;
    void bringMainWindowToFront() const;
    void closeMailingWindow() const;
    void closeGroupsWindow() const;
    void closeExportWindow() const;
    void closePrintWindow() const;
    void closeFilterWindow() const;
    void closeListSettingsWindow() const;
    void closeMailingAuxiliaryWindows() const;
    // The mailing, membership editor, export and print windows.
    void closeCompetingWindows() const;
    // Sets the mode, loads the window, runs the mode's preparation and shows it.
    void openFilter(qint64 mode, const std::function<void(FilterWindowController &)> &prepare);
    bool buildPreferencesWindowController();
    void closeWindowOfApplication(QWidget *window);

    WindowFactory m_factory;
    ToolBox *m_toolBox = nullptr;
    std::unique_ptr<FilterWindowController> m_filter;
    std::unique_ptr<HelpWindowController> m_help;
    std::unique_ptr<MoreWindowController> m_more;
    std::unique_ptr<PreferencesWindowController> m_preferences;
    std::unique_ptr<ExportWindowController> m_export;
    std::unique_ptr<PrintWindowController> m_print;
    std::unique_ptr<HtmlWindowController> m_html;
    std::unique_ptr<ListSettingsWindowController> m_listSettings;
};

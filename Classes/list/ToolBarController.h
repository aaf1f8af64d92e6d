#pragma once

#include "controls/SCSearchFieldCP.h"
#include "controls/SCSearchFieldDelegate.h"
#include "controls/SCSegmentedControlTB.h"
#include "ui/ToolbarDelegate.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AppCommands;
class QAction;
class QMenu;
class QMenuBar;
class SSWindow;
class Toolbar;
class ToolbarItem;
class ToolBox;

// The main window's toolbar: it makes every item, names the default and the
// allowed items, inserts and removes the items that come and go (Refresh,
// Filter, Assign), keeps items and the matching menu items enabled as the
// contact list asks, and runs the search field with its options menu, the
// zoom control and the View menu's switches for the toolbar, the button
// descriptions and the bottom bar. Commands go to the application delegate;
// search and zoom results to the contact list panel.
//
// Texts passed to the switches are "1" (on) and "0" (off); the Assign item
// also takes "2" (leave its state as it is).
class ToolBarController : public QObject, public ToolbarDelegate, public SCSearchFieldDelegate
{
    Q_OBJECT
public:
    static inline const QString addButton = QStringLiteral("AddButton");
    static inline const QString menuFunctions = QStringLiteral("MenuFunctions");
    static inline const QString listSettingsButton = QStringLiteral("ListSettingsButton");
    static inline const QString refreshButton = QStringLiteral("RefreshButton");
    static inline const QString searchFieldItem = QStringLiteral("SearchField");
    static inline const QString groupButton = QStringLiteral("GroupButton");
    static inline const QString exportButton = QStringLiteral("ExportButton");
    static inline const QString printButton = QStringLiteral("PrintButton");
    static inline const QString assignButton = QStringLiteral("AssignButton");
    static inline const QString mailingButton = QStringLiteral("MailingButton");
    static inline const QString filterButton = QStringLiteral("FilterButton");
    static inline const QString zoomButton = QStringLiteral("ZoomButton");
    static inline const QString preferencesButton = QStringLiteral("PreferencesButton");
    static inline const QString moreButton = QStringLiteral("MoreButton");

    // Puts its toolbar into the main window.
    explicit ToolBarController(SSWindow *mainWindow, QObject *parent = nullptr);
    ~ToolBarController() override;

    ToolBox *toolBox() const { return m_toolBox; }
    // The first call fills the toolbar and takes over the View menu's items;
    // the search options and the View menu's states follow on the next turn
    // of the event loop.
    void setToolBox(ToolBox *toolBox);

    Toolbar *toolBar() const { return m_toolBar; }
    SCSearchFieldCP *searchField() const { return m_searchField; }
    SCSegmentedControlTB *segControlZoom() const { return m_segControlZoom; }
    QMenu *functionsMenu() const { return m_functionsMenu; }
    QMenu *searchMenu() const { return m_searchMenu; }
    QAbstractButton *buttonGroup() const { return m_buttonGroup; }
    QAbstractButton *buttonExport() const { return m_buttonExport; }
    QAbstractButton *buttonPrint() const { return m_buttonPrint; }
    QAbstractButton *buttonFilter() const { return m_buttonFilter; }

    // The identifiers without customisation (false) or all the user may
    // choose (true), for the system version of the shared object.
    static QStringList toolbarItemIdentifiers(bool allowed, qint64 os);
    // -1 when the toolbar has no such item.
    qsizetype indexOfItem(const QString &identifier) const;

    // ToolbarDelegate.
    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

    // Start-up.
    void initToolBar();
    void handleToolbarAtStartup();
    void addMenuToSearchField();

    // Search field.
    void searchOptionChanged(QAction *sender);
    void searchChanged();
    void controlTextDidEndEditing();
    // Escape: from the search field (or the window), and from the list
    // panel when it ends a search.
    void cancelSearch(SCSearchFieldCP *sender) override;
    void cancelSearchForList();
    void arrowDownPressed(SCSearchFieldCP *sender) override;
    void arrowUpPressed(SCSearchFieldCP *sender) override;
    // Find: shows the toolbar when hidden and puts the focus in the field.
    void searchChosen();

    // Zoom and the View menu.
    void zoomChanged(bool zoomIn);
    void handleZoomButtons();
    void displayButtonDesc();
    void displayToolbar();
    void displayBottomBar();

    // Items the contact list switches.
    void enableButtonAdd(const QString &enable);
    void enableButtonListSettings(const QString &enable);
    void enableButtonGroup(const QString &enable);
    void enableButtonExport(const QString &enable);
    void enableButtonPrint(const QString &enable);
    // The menu's Delete Contact (it has no toolbar item).
    void enableMenuDeleteContact(bool enable);
    void enableButtonMailing(const QString &enable);
    void enableButtonAssign(const QString &enable);
    void searchFieldEnable(const QString &enable);
    void addButtonRefresh(const QString &add);
    void addButtonFilter(const QString &add);
    void buttonGroupOn(const QString &on);
    void buttonFilterOn(const QString &on);

    // Actions of the controller's own items.
    void buttonListSettingsPressed();
    void refresh();

    // The View menu's zoom items in and out.
    static constexpr qint64 minimumZoom = 1;
    static constexpr qint64 maximumZoom = 9;

private:
    ToolbarItem *makeItem(const QString &identifier, bool willBeInserted);
    QAbstractButton *makeButton(const QString &image, int width, bool toggle, const QString &toolTip,
                                const std::function<void()> &action);
    void buildFunctionsMenu();
    void buildZoomControl();
    void wireViewMenu();
    // Commands of the items go to the application (AppCommands).
    void withCommands(const std::function<void(AppCommands &)> &command);
    void enableItem(const QString &identifier, const QString &enable);
    void setMenuItemEnabled(qint64 subMenu, bool enabled);
    void markSearchMenu(QMenu *menu) const;
    void handleButtonDescription();
    void addButtonOn(const QString &identifier, qsizetype index, bool add);
    QMenuBar *menuBar() const;


    QPointer<SSWindow> m_window;
    ToolBox *m_toolBox = nullptr;
    Toolbar *m_toolBar = nullptr;
    QPointer<SCSearchFieldCP> m_searchField;
    QPointer<SCSegmentedControlTB> m_segControlZoom;
    QMenu *m_functionsMenu = nullptr;
    QMenu *m_searchMenu = nullptr;
    QPointer<QAbstractButton> m_buttonGroup;
    QPointer<QAbstractButton> m_buttonExport;
    QPointer<QAbstractButton> m_buttonPrint;
    QPointer<QAbstractButton> m_buttonFilter;
    bool m_itemsLoaded = false;
};

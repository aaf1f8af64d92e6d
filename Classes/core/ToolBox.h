#pragma once

#include "core/MacBox.h"

#include <QList>

#include <functional>
#include <memory>

class AbPersonViewController;
class BirthdayBox;
class ContactServices;
class ToolBoxContactHost;
class DetailViewController;
class ExportWindowController;
class FilterViewController;
class GroupsViewController;
class GroupsWindowController;
class ExportFieldCatalogue;
class MailingBox;
class MailingWindowController;
class MoreViewController;
class PrintWindowController;
class QMenuBar;
class SCScroller;
class SCSearchFieldCP;
class WmPersonViewController;

// The shared services object: the one object through which every window
// controller, view controller and worker reaches shared state. The
// application creates it once at launch on the main thread and keeps it for
// the whole run; every controller receives it before it builds its window.
//
// This layer holds the application's part: the right pane's host view, the
// register of auxiliary windows and their controllers, the mode, busy and
// thread flags, the mailing counters, the search and display settings, the
// tutorial hints and the constants.
class ToolBox : public MacBox
{
    Q_OBJECT
public:
    ~ToolBox() override;

    // Makes the contact store the next tool box takes and starts reading the
    // address books, so that the read runs while the windows are built.
    static void readContactsAhead();

    // Count words in the export wording ("export-contact", "export-contacts2",
    // "export-contacts").
    QString textContact(qint64 count) const override;
    static QString exportContactKey(qint64 count, const QString &language);

    // The good- and bad-state colours of the current appearance.
    void changeTheme() override;

    // The list size step to start with when none is stored: 6 on a main
    // screen at most 1000 points high (or none), else 7.
    static qint64 defaultSizeList(const QRectF &mainScreenFrame);

    // The Print item of the list window's menu, targeting the mailing detail
    // pane while enabled (through the assembly's print menu switch).
    void menuPrintEnable(bool enable);

    // Tutorial hints. initTutorial(1) makes every hint showable in this run,
    // any other mode makes every hint wanted again.
    void initTutorial(qint64 mode);
    void tutorialNum(qint64 number);
    // Shows hint n as a sheet on the window when it is due; the chain goes on
    // when the sheet closes, or at once when nothing is shown.
    void tutorial(qint64 number, QWidget *window);
    void followingTutorial();
    static QString groupTroubleshootingText();

    // The contact data code extends what happens once the contact store has
    // answered the access request. Steps run in the order added, on the main
    // thread: the granted steps before addressBookReady is set, the ready
    // steps after it. Add them before control returns to the event loop
    // after construction; the answer arrives on a later turn.
    void addAccessGrantedStep(std::function<void()> step);
    void addAddressBookReadyStep(std::function<void()> step);
    // Work that only reads the store and grows with it runs off the main
    // thread once access is granted, before the granted steps: the
    // preparation starts it and calls `done` on the main thread when it has
    // ended (or never, should its owner go first). One preparation.
    using AccessPreparation = std::function<void(std::function<void()> done)>;
    void setAccessPreparation(AccessPreparation preparation) { m_accessPreparation = std::move(preparation); }
    // What runs (without waiting) after the answer when an installation or
    // update run is pending.
    void setInstallationRun(std::function<void()> run);
    // Whether the local container is the only source in use, for hint 10;
    // unknown (no) until the containers model provides the test.
    void setOnlyDeviceAddressbookTest(std::function<bool()> test);
    bool onlyDeviceAddressbookAsInput() const;

    // What the shared object owns but does not make itself: the program's
    // assembly (app/ToolBoxFactory) makes these from their subsystems and
    // hands them over, each with the function that deletes it.
    template <class T>
    using Owned = std::unique_ptr<T, void (*)(T *)>;
    void setContactServices(Owned<ContactServices> services, Owned<ToolBoxContactHost> host);
    void setBirthdayBox(Owned<BirthdayBox> birthdayBox);
    void setMailingBox(Owned<MailingBox> mailingBox);
    void setExportFieldCatalogue(Owned<ExportFieldCatalogue> catalogue);
    // The membership editor's one window controller, kept for the run, and
    // how the groups subsystem makes it on first use
    // (GroupsWindowController::shared).
    void setOwnedGroupsWindowController(Owned<GroupsWindowController> controller);
    using GroupsWindowMaker = std::function<std::unique_ptr<GroupsWindowController>(ToolBox *toolBox)>;
    void setGroupsWindowMaker(GroupsWindowMaker maker) { m_groupsWindowMaker = std::move(maker); }
    const GroupsWindowMaker &groupsWindowMaker() const { return m_groupsWindowMaker; }
    // Switches the Print item of the list window's menu bar (none when the
    // window has none).
    using PrintMenuSwitch = std::function<void(QMenuBar *menuBar, bool enable)>;
    void setPrintMenuSwitch(PrintMenuSwitch printMenuSwitch) { m_printMenuSwitch = std::move(printMenuSwitch); }
    // Asks the store for access; the answer comes on a later turn of the
    // event loop and runs the access steps. The assembly asks once the
    // contact-data services are in place.
    void requestContactAccess();
    // What runs on the main thread when access is denied, before
    // addressBookReady is set; the store is released after these steps.
    void addAccessDeniedStep(std::function<void()> step);

    BirthdayBox *birthdayBox() const { return m_birthdayBox.get(); }
    // The contact-data services: store access and observer, containers
    // model, own groups, memberships and contact writes.
    ContactServices &contactServices() const { return *m_contactServices; }
    ToolBoxContactHost &contactHost() const { return *m_contactHost; }
    ContactKeys mailingContactKeys() const { return m_mailingContactKeys; }
    // The mailing services: recipient counters, address choice, run numbers.
    MailingBox &mailingBox() const { return *m_mailingBox; }
    // Field keys, field lists and names of export and print.
    ExportFieldCatalogue &exportFieldCatalogue() const { return *m_exportFieldCatalogue; }

private:
    // Only the assembly makes the object, so no part of the program meets
    // one without its services.
    friend class ToolBoxFactory;
    ToolBox();

    void accessCompletion(bool granted);
    void readSettingMirrors();
    void buildContactKeys();

    struct StoreDeleter
    {
        void operator()(ContactStore *store) const;
    };
    std::unique_ptr<ContactStore, StoreDeleter> m_ownedStore;
    // Declared after the store: they let go of it before it is deleted.
    Owned<ToolBoxContactHost> m_contactHost{nullptr, nullptr};
    Owned<ContactServices> m_contactServices{nullptr, nullptr};
    Owned<BirthdayBox> m_birthdayBox{nullptr, nullptr};
    Owned<MailingBox> m_mailingBox{nullptr, nullptr};
    Owned<ExportFieldCatalogue> m_exportFieldCatalogue{nullptr, nullptr};
    ContactKeys m_mailingContactKeys;
    AccessPreparation m_accessPreparation;
    QList<std::function<void()>> m_accessGrantedSteps;
    QList<std::function<void()>> m_addressBookReadySteps;
    QList<std::function<void()>> m_accessDeniedSteps;
    std::function<void()> m_installationRun;
    std::function<bool()> m_onlyDeviceAddressbookTest;
    PrintMenuSwitch m_printMenuSwitch;
    GroupsWindowMaker m_groupsWindowMaker;

    // Parts of the main window this layer adds.
    VD_ATOMIC_FIELD(KitHostView *, kitViewRight, setKitViewRight, nullptr)
    VD_ATOMIC_FIELD(SCSearchFieldCP *, searchField, setSearchField, nullptr)
    VD_ATOMIC_FIELD(SCScroller *, scrollerVerticalRight, setScrollerVerticalRight, nullptr)

    // Register of auxiliary windows; test them with windowIsOpen().
    VD_WINDOW_FIELD(prefWindow, setPrefWindow)
    VD_WINDOW_FIELD(helpWindow, setHelpWindow)
    VD_WINDOW_FIELD(moreWindow, setMoreWindow)
    VD_WINDOW_FIELD(filterWindow, setFilterWindow)
    VD_WINDOW_FIELD(groupsWindow, setGroupsWindow)
    VD_WINDOW_FIELD(exportWindow, setExportWindow)
    VD_WINDOW_FIELD(mailingWindow, setMailingWindow)
    VD_WINDOW_FIELD(messageWindow, setMessageWindow)
    VD_WINDOW_FIELD(attachWindow, setAttachWindow)
    VD_WINDOW_FIELD(photoWindow, setPhotoWindow)
    VD_WINDOW_FIELD(printWindow, setPrintWindow)
    VD_WINDOW_FIELD(notesWindow, setNotesWindow)
    VD_WINDOW_FIELD(listSettingsWindow, setListSettingsWindow)

    // Controllers of open windows and panes; none when not shown.
    VD_ATOMIC_FIELD(FilterViewController *, filterViewController, setFilterViewController, nullptr)
    VD_ATOMIC_FIELD(GroupsViewController *, groupsViewController, setGroupsViewController, nullptr)
    VD_ATOMIC_FIELD(MailingWindowController *, mailingViewController, setMailingViewController, nullptr)
    VD_ATOMIC_FIELD(MoreViewController *, moreViewController, setMoreViewController, nullptr)
    VD_ATOMIC_FIELD(WmPersonViewController *, wmPersonViewController, setWmPersonViewController, nullptr)
    VD_ATOMIC_FIELD(AbPersonViewController *, abPersonViewController, setAbPersonViewController, nullptr)
    VD_ATOMIC_FIELD(DetailViewController *, detailViewController, setDetailViewController, nullptr)
    VD_ATOMIC_FIELD(ExportWindowController *, exportWindowController, setExportWindowController, nullptr)
    VD_ATOMIC_FIELD(GroupsWindowController *, groupsWindowController, setGroupsWindowController, nullptr)
    VD_ATOMIC_FIELD(PrintWindowController *, printWindowController, setPrintWindowController, nullptr)

    // Modes, busy and thread flags: single writers' signals that other
    // threads poll.
    VD_ATOMIC_FIELD(bool, mailingMode, setMailingMode, false)
    VD_ATOMIC_FIELD(qint64, mailingType, setMailingType, 0)
    VD_ATOMIC_FIELD(bool, assignMode, setAssignMode, false)
    VD_ATOMIC_FIELD(bool, assignAllMode, setAssignAllMode, false)
    VD_ATOMIC_FIELD(bool, addGroupMode, setAddGroupMode, false)
    VD_ATOMIC_FIELD(bool, isEditing, setIsEditing, false)
    VD_ATOMIC_FIELD(bool, isPersonViewNew, setIsPersonViewNew, false)
    VD_ATOMIC_FIELD(qint64, modeOpenWindow, setModeOpenWindow, 0)
    VD_ATOMIC_FIELD(bool, deleteAlwaysOk, setDeleteAlwaysOk, false)
    VD_ATOMIC_FIELD(bool, nfPersonExisting, setNfPersonExisting, false)
    VD_ATOMIC_FIELD(bool, loadThreadExecuting, setLoadThreadExecuting, false)
    VD_ATOMIC_FIELD(bool, mailingThreadExecuting, setMailingThreadExecuting, false)
    VD_ATOMIC_FIELD(bool, refreshSleeping, setRefreshSleeping, false)
    VD_ATOMIC_FIELD(bool, refreshAfterAssign, setRefreshAfterAssign, false)
    VD_ATOMIC_FIELD(bool, refreshDuringBackground, setRefreshDuringBackground, false)
    VD_ATOMIC_FIELD(bool, isAppForeground, setIsAppForeground, false)
    VD_ATOMIC_FIELD(bool, refreshOriginalDone, setRefreshOriginalDone, false)
    // The next list load rebuilds the containers model first (a hidden
    // source was shown again).
    VD_ATOMIC_FIELD(bool, refreshContainersInLoad, setRefreshContainersInLoad, false)
    VD_ATOMIC_FIELD(double, foregroundTimestamp, setForegroundTimestamp, 0)
    VD_ATOMIC_FIELD(bool, doInstall, setDoInstall, false)
    VD_ATOMIC_FIELD(bool, doUpdate, setDoUpdate, false)
    VD_ATOMIC_FIELD(bool, firstTimeNewVersion, setFirstTimeNewVersion, false)

    // Counters and run results.
    VD_ATOMIC_FIELD(qint64, mailingCounterOk, setMailingCounterOk, 0)
    VD_ATOMIC_FIELD(qint64, mailingCounterError, setMailingCounterError, 0)
    VD_GUARDED_FIELD(QString, returnCache, setReturnCache)
    VD_GUARDED_FIELD(QString, textSearchField, setTextSearchField)

    // Hint state.
    VD_ATOMIC_FIELD(qint64, tutorial, setTutorial, 0)
    VD_ATOMIC_FIELD(qint64, maxTutorial, setMaxTutorial, 14)
    VD_WINDOW_FIELD(tutorialWindow, setTutorialWindow)
    VD_ATOMIC_FIELD(bool, showTutorial, setShowTutorial, false)

    // Mirrors of settings, read once at construction; the writers of a
    // setting set its mirror themselves.
    VD_ATOMIC_FIELD(qint64, designList, setDesignList, 0)
    VD_ATOMIC_FIELD(bool, showPhotoInList, setShowPhotoInList, false)
    VD_ATOMIC_FIELD(bool, searchExact, setSearchExact, false)
    VD_ATOMIC_FIELD(bool, searchInName, setSearchInName, false)
    VD_ATOMIC_FIELD(bool, searchInDepart, setSearchInDepart, false)
    VD_ATOMIC_FIELD(bool, searchInTel, setSearchInTel, false)
    VD_ATOMIC_FIELD(bool, searchInPostal, setSearchInPostal, false)
    VD_ATOMIC_FIELD(bool, searchInNotes, setSearchInNotes, false)
    VD_ATOMIC_FIELD(bool, companyInList, setCompanyInList, false)
    VD_ATOMIC_FIELD(bool, buttonDesc, setButtonDesc, false)
    VD_ATOMIC_FIELD(bool, sortByLastName, setSortByLastName, false)
    VD_ATOMIC_FIELD(bool, bottomBarVisible, setBottomBarVisible, false)
    VD_ATOMIC_FIELD(bool, activeCcBcc, setActiveCcBcc, false)
    VD_ATOMIC_FIELD(bool, scrollBarOnTheRight, setScrollBarOnTheRight, false)
    VD_ATOMIC_FIELD(qint64, displayOrdering, setDisplayOrdering, 0)
    VD_ATOMIC_FIELD(qint64, defaultDisplayOrdering, setDefaultDisplayOrdering, 1)

    // Colours of this layer.
    VD_GUARDED_FIELD(KitColor, colorBlue7, setColorBlue7)
    VD_GUARDED_FIELD(QColor, colorOKnorm, setColorOKnorm)
    VD_GUARDED_FIELD(KitColor, colorOKnormUI, setColorOKnormUI)
    VD_GUARDED_FIELD(QColor, colorNOKnorm, setColorNOKnorm)
    VD_GUARDED_FIELD(KitColor, colorNOKnormUI, setColorNOKnormUI)

    // Constants. The pass phrase of the stored-password encryption comes
    // from the setting "zipPass"; see ToolBox.cpp for its default.
    VD_GUARDED_FIELD(QString, zipPass, setZipPass)
    VD_ATOMIC_FIELD(bool, osAllowsSms, setOsAllowsSms, false)
    VD_ATOMIC_FIELD(double, smallNetHeight, setSmallNetHeight, 367)

    // Last, so it goes first, while the registrations it clears still exist.
    Owned<GroupsWindowController> m_ownedGroupsWindowController{nullptr, nullptr};
};

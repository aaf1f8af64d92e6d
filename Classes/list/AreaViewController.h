#pragma once

#include <QList>
#include <QString>

class AssignedObj;
class PersonObj;

// The contact list controller (the list panel) as the application delegate
// reaches it through the shared services object; implemented by the contact
// list subsystem.
class AreaViewController
{
public:
    virtual ~AreaViewController() = default;

    // Ends the mailing review or the assignment mode.
    virtual void done() = 0;
    // Starts a new contact in the right pane.
    virtual void add() = 0;
    // Opens the mailing window on its stored mailings.
    virtual void buttonMailingAreaPressed() = 0;
    // Asks the delegate to open the print window for the shown list.
    virtual void handlePrintFromMenu() = 0;
    // "1", "0" or "2" (leave as it is): the state of the toolbar's Groups and
    // Filter items while their dialog is open.
    virtual void buttonGroupsSetSelected(const QString &selected) = 0;
    virtual void buttonFilterSetSelected(const QString &selected) = 0;
    // The main window changed its size; the shared object holds the new one.
    virtual void windowDidResize() = 0;
    // Re-colours the list for the current appearance.
    virtual void changeThemeArea() = 0;

    // What the preferences and display windows ask of the list after a
    // setting changed. Main thread.
    // Reloads the rows of the list view and updates its scroll bar.
    virtual void loadTableViewOnMain() = 0;
    // Redraws the shown rows (colours, photos) without reloading them.
    virtual void handleReloadTableView() = 0;
    // Re-runs the filter: 0 from the complete list through a short timer,
    // 9 at once.
    virtual void handleSearch(qint64 mode) = 0;
    // Reloads the list from the cache table as soon as it can.
    virtual void handleLoadLaunch() = 0;
    // Starts a refresh of the cache from the contact store.
    virtual void handleRefreshContacts() = 0;
    // Places the scroll bar on its side and lays the list panel out again.
    virtual void updateScroller() = 0;
    virtual void arrange() = 0;

    // What the selection list and the membership editor (the groups
    // subsystem) ask of the contact list. The contact list answers them; a
    // list that does not leaves them doing nothing.
    //
    // Filters the list again from the stored group settings.
    virtual void applyFilter() {}
    // "assignGroup" with the five parts "container£§-type£§-group£§-name£§-
    // count" starts assigning contacts to that group; "canceledFilter" (no
    // parameter) asks nothing.
    virtual void controlBackWithParam(const QString & /*word*/, const QString & /*param*/) {}
    // Lays the right pane out again and re-evaluates the toolbar's Assign item.
    virtual void callArrangeDetail() {}
    virtual void handleBarButtons() {}
    // The membership editor saved a person's groups: in assignment mode the
    // target's count follows, and the shown row takes the new groups.
    virtual void updateCountOfAssign(const QList<AssignedObj> & /*newGroups*/,
                                     const QList<AssignedObj> & /*oldGroups*/)
    {
    }
    virtual void updateGroupOfPerson(const PersonObj & /*person*/) {}
    // Mailing review: whether a recipient's contact is gone (the shared
    // object's nfPersonExisting), and the seven state counts for the open
    // selection list (its setParmArrayMailingCount).
    virtual void determineNfExisting() {}
    virtual void filterMailingCount() {}

    // The export and print windows' feed. handleBlocking tells the open
    // export window (else the open print window) whether the list is being
    // rebuilt (handleBlockedExport / handleBlockedPrint with "1" or "0");
    // arrayPersonObjectsForExport hands it the shown persons in list order
    // (personObjectsToExport / personObjectsToPrint). The windows ask for
    // both; a list that cannot answer yet leaves them without contacts.
    virtual void handleBlocking() {}
    virtual void arrayPersonObjectsForExport() {}

    // Result words of the mailing subsystem: "mailingStarted" (the mailing
    // window's Continue starts the recipient review), and from the review's
    // detail pane "addressOrNumberSelected", "addressOrNumberAutomatic" and
    // "contactCreated". A list that does not answer them does nothing.
    virtual void controlBack(const QString & /*word*/) {}
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class AssignedObj;
class ListViewDataSource;
class ListViewDelegate;
class PersonObj;

// What the list panel (AreaViewController) asks of the contact list it
// shows: the load, the search and filter runs, the rows of its list view, and
// the list's commands, modes and right pane. The contact list answers it;
// until it does, AreaListStandIn shows an empty list.
//
// Every call comes on the main thread. The operations with a body are
// optional: their default does nothing.
class AreaListData
{
public:
    virtual ~AreaListData() = default;

    // Requests a load of the list (repeated until it can start).
    virtual void handleLoadLaunch() = 0;
    // 0: a run over the full list; 1: narrowing the shown list. Requests
    // close together collapse into one run.
    virtual void handleSearch(qint64 mode) = 0;
    // Set by the first load that completed.
    virtual bool firstStartupCompleted() const = 0;
    // Sections of the list being shown, and their keys for the index strip.
    virtual qint64 numberOfShownSections() const = 0;
    virtual QStringList shownSectionKeys() const { return {}; }
    // The rows of the list view; none leaves the list empty.
    virtual ListViewDataSource *tableDataSource() = 0;
    virtual ListViewDelegate *tableDelegate() = 0;

    // Commands of the list.
    virtual void done() {}
    virtual void add() {}
    virtual void buttonMailingAreaPressed() {}
    virtual void handlePrintFromMenu() {}
    virtual void buttonGroupsSetSelected(const QString &selected) { (void)selected; }
    virtual void buttonFilterSetSelected(const QString &selected) { (void)selected; }
    // Continue of the mailing review.
    virtual void buttonContinuePressed() {}
    virtual void moveRowUp() {}
    virtual void moveRowDown() {}
    virtual void indexPressedForSection(qint64 section) { (void)section; }
    // The settings button of the placeholder shown without contact access.
    virtual void buttonSysPrefPressed() {}
    // The state of every toolbar item after a change of mode or worker.
    virtual void handleToolBarButtonStatus() {}

    // What the selection list and the membership editor ask of the list.
    virtual void applyFilter() { handleSearch(0); }
    virtual void controlBackWithParam(const QString &word, const QString &param)
    {
        (void)word;
        (void)param;
    }
    virtual void updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups)
    {
        (void)newGroups;
        (void)oldGroups;
    }
    virtual void updateGroupOfPerson(const PersonObj &person) { (void)person; }
    // Result words of the mailing subsystem.
    virtual void controlBack(const QString &word) { (void)word; }
    virtual void deleteNotFoundPerson(const PersonObj &placeholder) { (void)placeholder; }
    virtual void determineNfExisting() {}
    virtual void filterMailingCount() {}
    // The export and print windows' feed.
    virtual void handleBlocking() {}
    virtual void arrayPersonObjectsForExport() {}

    // What follows the panel's own layout and look: the right pane lays out
    // its content again (after arrange), applies the appearance (after
    // changeThemeArea), and hears of a new zoom step.
    virtual void callArrangeDetail() {}
    virtual void changeThemeDetail() {}
    virtual void zoomChanged() {}
};

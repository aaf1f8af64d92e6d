#pragma once

#include <QList>
#include <QString>

class AssignedObj;
class PersonObj;

// What the other features ask of the contact list's panel: the preferences
// and the display window, the selection list and the membership editor, the
// export and print windows, and the mailing window with its review. The
// list's area implements it and the shared services object hands it out
// (listArea()), so that those features need not know the list. Main thread
// only.
class ListArea
{
public:
    virtual ~ListArea() = default;

    // Display.
    virtual void loadTableViewOnMain() = 0;
    // Reloads the list view 0.1 s from now; requests meanwhile make one reload.
    virtual void handleReloadTableView() = 0;
    virtual void updateScroller() = 0;
    virtual void arrange() = 0;
    // Lays the right pane out again; re-evaluates the toolbar's Assign item.
    virtual void callArrangeDetail() = 0;
    virtual void handleBarButtons() = 0;

    // Loading and filtering. handleSearch: 0 a run from the full list after
    // a short timer, 1 narrowing, 9 a full run at once.
    virtual void handleSearch(qint64 mode) = 0;
    virtual void handleLoadLaunch() = 0;
    virtual void handleRefreshContacts() = 0;
    // Filters the list again from the stored group settings.
    virtual void applyFilter() = 0;

    // The selection list and the membership editor.
    virtual void controlBackWithParam(const QString &word, const QString &param) = 0;
    virtual void updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups) = 0;
    virtual void updateGroupOfPerson(const PersonObj &person) = 0;
    virtual void determineNfExisting() = 0;
    virtual void filterMailingCount() = 0;

    // The export and print windows' feed.
    virtual void handleBlocking() = 0;
    virtual void arrayPersonObjectsForExport() = 0;

    // Result words and the not-found recipients of the mailing.
    virtual void controlBack(const QString &word) = 0;
    virtual void deleteNotFoundPerson(const PersonObj &placeholder) = 0;
};

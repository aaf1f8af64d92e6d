#pragma once

#include "contacts/VdMemberCounts.h"
#include "list/SectionKeys.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class ContactServices;
class ContainersModel;
class PersonObj;
class ToolBox;
struct sqlite3;

// Reads the contact list from the contact cache table, run on the load
// thread: one statement over the shared connection or, for a large list
// whose records a follower makes, several over connections of their own
// (ListPartRead). Rows come ordered by contact and container, so the rows of
// a contact held by several containers are neighbours and merge into one
// record without a lookup.
class ListLoad
{
public:
    struct Settings
    {
        // Container identifiers whose rows are left out.
        QStringList hiddenSources;
        // The container a contact held by several is shown for.
        QString preferredContainer;
        bool sortByLastName = false;
        // The program's own groups as the load began.
        VdMemberCounts vdGroups;
    };

    struct Result
    {
        // The statement could not be prepared (reported already); nothing
        // was read.
        bool failed = false;
        bool cancelled = false;
        // In load order (ascending person identifier); a record's
        // indPerson is its position here.
        QList<PersonObj> persons;
        // One per record: its sort name, identifier and position.
        QList<SectionKeys::Entry> entries;
        // Members of each own group, each contact counted once however
        // many containers hold it.
        VdMemberCounts vdGroupMembers;
    };

    // Work done beside the read: the read hands each run of rows over as
    // the contacts in it are complete, and waits for that work before the
    // record list could move and before it returns.
    class Follower
    {
    public:
        virtual ~Follower() = default;
        // `fill` makes records [from, to) of `records` from the run's rows;
        // it is called once, on any thread, before any other work on those
        // records. They stay where they are until wait() returns. The list
        // has room for `room` records; it grows only after a wait().
        virtual void rowsRead(const std::function<void()> &fill, const PersonObj *records, qsizetype room,
                              qsizetype from, qsizetype to) = 0;
        // Returns once all work handed over has ended.
        virtual void wait() = 0;
    };

    // Contacts handed to a follower at once: small runs keep the work left
    // after the last row short.
    static constexpr qsizetype followerRun = 256;

    static inline const QString failureText = QStringLiteral("select from table cache failed: %s");

    // The hidden identifiers of the setting "settingsHiddenSources".
    static QStringList hiddenIdentifiers(const QString &settingsHiddenSources);
    // The default container, unless it is hidden: then the used container.
    static QString preferredContainer(const QString &defaultContainerId, const QStringList &hiddenSources,
                                      const QString &usedContainerId);
    // The statement, with one bound parameter per hidden container.
    static QString statementText(qsizetype hiddenCount);

    // The read and merge. Memberships and the counts of contacts without a
    // group come from the services; records get the shared object. The
    // records are built in the room of `storage` when nothing else shares
    // it: a list emptied of the previous load's records keeps its memory in
    // place, which a fresh one of tens of megabytes first has to be given
    // page by page.
    static Result read(sqlite3 *db, const Settings &settings, ContactServices &services, ToolBox *toolBox,
                       const std::atomic<bool> *cancel = nullptr, QList<PersonObj> storage = {},
                       Follower *follower = nullptr);

private:
    static qsizetype rowCount(sqlite3 *db);
    static void countVdGroupMembers(const Settings &settings, Result &result);
};

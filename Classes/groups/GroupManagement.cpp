/*
 * Carries out single group operations in two places, the contact store and the program's own
 * SQLite tables, and reports each one as a Result built by done() or failed(). Own groups are
 * changed with bound SQL statements, while existing store groups are looked up again by identifier
 * and changed through a SaveRequest handed to ContactStoreAccess. A store group that is no longer
 * found ends as NotFound with no message; failures carry a text naming the group. Deleting an own
 * group touches two tables, so deleteVdGroup puts both steps into one savepoint.
 */
#include "groups/GroupManagement.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/VdGroups.h"
#include "contactstore/ContactStore.h"
#include "core/Database.h"
#include "core/GlobalLoc.h"
#include "core/SqlSavepoint.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "core/TextUtils.h"

#include <sqlite3.h>

namespace {

// SQLite keeps only the latest error of a connection, so this has to be read before another
// statement runs on it.
QString errorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
}

GroupManagement::Result done(const QString &groupId = QString())
{
    return {GroupManagement::Outcome::Done, groupId, QString()};
}

GroupManagement::Result failed(const QString &message)
{
    return {GroupManagement::Outcome::Failed, QString(), message};
}

} // namespace

GroupManagement::GroupManagement(ContactServices &services)
    : m_services(services)
{
}

// Null when the services hold no database; the own-group methods turn that into a Failed result.
sqlite3 *GroupManagement::database() const
{
    Database *db = m_services.database();
    return db ? db->database() : nullptr;
}

// Own groups ----------------------------------------------------------------------

GroupManagement::Result GroupManagement::renameVdGroup(const QString &groupId, const QString &name)
{
    sqlite3 *db = database();
    SqlStatement update(db, QStringLiteral("update tableVdGroup set txName=? where groupId=?"));
    update.bind(1, name);
    update.bind(2, groupId);
    // The connection is tested first, which ends the chain before a step without one. SQLITE_DONE
    // means that the statement ran, not that a row matched, so an unknown groupId also ends as
    // Done.
    if (!db || !update.isPrepared() || update.step() != SQLITE_DONE) {
        Database::reportFailure(QStringLiteral("update table group failed: %s"), db);
        // The arg() call with three values fills the places in one pass, so a group named "50%1"
        // appears as typed instead of having its "%1" replaced.
        return failed(QStringLiteral("Rename %1 group (%2) failed!\nMessage: %3")
                          .arg(TextUtils::productName(), name, errorOf(db)));
    }
    return done(groupId);
}

// The row stays in tableVdGroup and is only marked. The savepoint opens before the first write,
// and commit() is reached only after the mark and the clean-up of the cached contacts have both
// succeeded; an earlier return leaves it uncommitted.
GroupManagement::Result GroupManagement::deleteVdGroup(const QString &groupId, const QString &name)
{
    sqlite3 *db = database();
    const auto failure = [&](const QString &error) {
        return failed(QStringLiteral("Delete %1 group (%2) failed!\nMessage: %3")
                          .arg(TextUtils::productName(), name, error));
    };
    if (!db)
        return failure(errorOf(db));
    SqlSavepoint savepoint(db, "groupChange");
    if (!savepoint.isOpen())
        return failure(errorOf(db));
    SqlStatement update(db, QStringLiteral("update tableVdGroup set cdState=9 where groupId=?"));
    update.bind(1, groupId);
    if (!update.isPrepared() || update.step() != SQLITE_DONE) {
        Database::reportFailure(QStringLiteral("update table group failed: %s"), db);
        return failure(errorOf(db));
    }
    // Filled by removeVdGroupFromContacts alone. If it is still empty on failure, the commit was
    // what failed, and the connection's own message is used.
    QString error;
    if (!removeVdGroupFromContacts(db, groupId, &error) || !savepoint.commit())
        return failure(error.isEmpty() ? errorOf(db) : error);
    return done(groupId);
}

// The identifier is fetched before the insert and handed back in the Result, so the caller can
// address the new group. The row starts with cdState 1 and no members.
GroupManagement::Result GroupManagement::createVdGroup(const QString &name)
{
    sqlite3 *db = database();
    const QString groupId = m_services.vdGroups().nextVdGroupId();
    SqlStatement insert(db, QStringLiteral("insert into tableVdGroup (groupId,txName,cdState,nrMembers) "
                                           "values(?,?,1,0)"));
    insert.bind(1, groupId);
    insert.bind(2, name);
    if (!db || !insert.isPrepared() || insert.step() != SQLITE_DONE) {
        Database::reportFailure(QStringLiteral("insert into table group failed: %s"), db);
        return failed(QStringLiteral("Insert %1 group (%2) failed!\nMessage: %3")
                          .arg(TextUtils::productName(), name, errorOf(db)));
    }
    return done(groupId);
}

// Works in two passes: the select collects the new text for each affected row, then the updates
// write them by rowid inside a savepoint. The inner block ends the select first, so tableCache2
// isn't changed while a cursor is still reading it.
bool GroupManagement::removeVdGroupFromContacts(sqlite3 *db, const QString &groupId, QString *error)
{
    const auto fail = [&] {
        if (error)
            *error = errorOf(db);
        Database::reportFailure(QStringLiteral("update table cache failed: %s"), db);
        return false;
    };
    // An empty identifier has nothing to take out and counts as success; a missing connection is a
    // failure.
    if (!db || groupId.isEmpty())
        return db ? true : fail();
    // The text search only narrows the rows; each row's list is then split
    // into whole identifiers, so "vd991460" never touches "vd9914601".
    QList<std::pair<qint64, QString>> changes;
    {
        SqlStatement select(db,
                            QStringLiteral("select rowid, vdGroups from tableCache2 where instr(vdGroups, ?) > 0"));
        select.bind(1, groupId);
        if (!select.isPrepared())
            return fail();
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            // For the entries vd12, vd15, vd20 and the group vd15, the row is kept as vd12, vd20.
            // A row whose entries merely contain the identifier inside a longer one is skipped and
            // gets no update.
            const QStringList entries =
                StoredFormats::splitEntries(select.text(1), StoredFormats::vdGroupSeparator);
            if (!entries.contains(groupId))
                continue;
            QStringList kept;
            for (const QString &entry : entries) {
                if (entry != groupId)
                    kept.append(entry);
            }
            // No entry left is the empty text, as the cache writes it.
            changes.append({select.integer(0),
                            kept.isEmpty() ? QStringLiteral("") : kept.join(StoredFormats::vdGroupSeparator)});
        }
        // The loop also ends on an error. The collected changes may then be incomplete, so none of
        // them is written.
        if (rc != SQLITE_DONE)
            return fail();
    }
    // Called from deleteVdGroup, this lies inside another savepoint of the same name. SQLite lets
    // them nest and takes the name to mean the innermost one, so the outer savepoint still decides
    // about the whole deletion.
    SqlSavepoint savepoint(db, "groupChange");
    if (!savepoint.isOpen())
        return fail();
    SqlStatement update(db, QStringLiteral("update tableCache2 set vdGroups=? where rowid=?"));
    if (!update.isPrepared())
        return fail();
    for (const auto &[rowid, groups] : std::as_const(changes)) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so this has
        // to come before the two binds.
        update.reset();
        update.bind(1, groups);
        update.bind(2, rowid);
        if (update.step() != SQLITE_DONE)
            return fail();
    }
    return savepoint.commit() || fail();
}

// Store groups ---------------------------------------------------------------------

namespace {

QString storeFailure(const char *format, const QString &name, const QString &sourceName, const StoreError &error)
{
    return QString::fromLatin1(format).arg(name, sourceName, error.message);
}

} // namespace

// The group is fetched anew, and the name is set on that fetched copy, so the request carries the
// store's present state of the group. Without a store, an AccessDenied error is made up here to
// fill the same message format.
GroupManagement::Result GroupManagement::renameStoreGroup(const QString &groupId, const QString &name,
                                                          const QString &sourceName)
{
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return failed(storeFailure("Rename group (%1) failed\naddress book: %2\nmessage: %3", name, sourceName,
                                   {StoreError::Code::AccessDenied, GlobalLoc::localized(QStringLiteral("root-grant-contacts"))}));
    const QList<StoreGroup> groups =
        store->groupsMatchingPredicate(ContactStore::predicateForGroupsWithIdentifiers({groupId}));
    if (groups.isEmpty())
        return {Outcome::NotFound, QString(), QString()};
    StoreGroup group = groups.first();
    group.setName(name);
    SaveRequest request;
    request.updateGroup(group);
    StoreError error;
    if (!m_services.storeAccess().executeSaveRequest(request, &error))
        return failed(storeFailure("Rename group (%1) failed\naddress book: %2\nmessage: %3", name, sourceName, error));
    return done(groupId);
}

// Follows the same path as renameStoreGroup, with the fetched group itself given to the request.
// An identifier that matches nothing gives NotFound, so the caller can tell a vanished group from
// a refused save.
GroupManagement::Result GroupManagement::deleteStoreGroup(const QString &groupId, const QString &name,
                                                          const QString &sourceName)
{
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return failed(storeFailure("Delete group (%1) failed\naddress book: %2\nmessage: %3", name, sourceName,
                                   {StoreError::Code::AccessDenied, GlobalLoc::localized(QStringLiteral("root-grant-contacts"))}));
    const QList<StoreGroup> groups =
        store->groupsMatchingPredicate(ContactStore::predicateForGroupsWithIdentifiers({groupId}));
    if (groups.isEmpty())
        return {Outcome::NotFound, QString(), QString()};
    SaveRequest request;
    request.deleteGroup(groups.first());
    StoreError error;
    if (!m_services.storeAccess().executeSaveRequest(request, &error))
        return failed(storeFailure("Delete group (%1) failed\naddress book: %2\nmessage: %3", name, sourceName, error));
    return done(groupId);
}

// The group starts without an identifier. The one returned is read from the group after the save
// has succeeded, so it must not be taken earlier.
GroupManagement::Result GroupManagement::createStoreGroup(const QString &name, const QString &containerId,
                                                          const QString &sourceName)
{
    StoreGroup group(QString(), name);
    SaveRequest request;
    request.addGroup(group, containerId);
    StoreError error;
    if (!m_services.storeAccess().executeSaveRequest(request, &error))
        return failed(storeFailure("Add group (%1) failed\naddress book: %2\nmessage: %3", name, sourceName, error));
    return done(group.identifier());
}

// With three messages the text is the first one, a blank line and the localized sentence with the
// number 2. An empty list gives an empty text.
QString GroupManagement::failureText(const QStringList &messages)
{
    if (messages.isEmpty())
        return QString();
    if (messages.size() == 1)
        return messages.first();
    return messages.first() + QStringLiteral("\n\n")
           + GlobalLoc::localized(QStringLiteral("groups-more-failures")).arg(messages.size() - 1);
}

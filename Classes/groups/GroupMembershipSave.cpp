/*
 * Turns the check states in a GroupsModel into membership changes, one row at a time. save() walks
 * the three lists, and a row whose state differs from the one its list started with goes to
 * changeOwnGroup or changeStoreGroup. Both update the person in memory only after the database or
 * the store has accepted the change, so model.personObj matches what was saved even when some rows
 * fail. Failures are gathered as messages and don't stop the remaining rows.
 */
#include "groups/GroupMembershipSave.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/EmptySourceCounts.h"
#include "contactstore/ContactStore.h"
#include "core/Database.h"
#include "core/GlobalLoc.h"
#include "core/SqlSavepoint.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"

#include <sqlite3.h>

#include <optional>

namespace {

QString errorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
}

QString failureMessage(bool add, const QString &groupName, const QString &error)
{
    const QString format = add ? QStringLiteral("Add to group \"%1\"\n%2\n%3")
                               : QStringLiteral("Remove from group \"%1\"\n%2\n%3");
    return format.arg(groupName, GlobalLoc::text(QStringLiteral("Failed!")), error);
}

// Removes the first entry with this group identifier and stops there, which also keeps the index
// valid, since the list isn't walked further after the removal. A group that isn't in the list
// changes nothing.
void takeOutFirst(PersonObj &person, const QString &groupId)
{
    QList<AssignedObj> &groups = person.arrayGroups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).groupId() == groupId) {
            groups.removeAt(i);
            return;
        }
    }
}

AssignedObj membership(const GroupsModel::Row &row)
{
    AssignedObj assigned;
    assigned.setContainerId(row.containerId);
    assigned.setGroupId(row.group.groupId());
    assigned.setGroupName(row.group.groupName());
    return assigned;
}

} // namespace

GroupMembershipSave::GroupMembershipSave(ContactServices &services)
    : m_services(services)
{
}

// Builds the list stored in tableCache2.vdGroups from the own groups alone; memberships in other
// containers are left out. Separators are stripped from each identifier, because one inside it
// would be read back as two entries.
QString GroupMembershipSave::vdGroupsText(const PersonObj &person)
{
    QStringList ids;
    for (const AssignedObj &group : person.arrayGroups()) {
        if (group.containerId() == ContainerObj::vdContainerId)
            ids.append(StoredFormats::withoutSeparators(group.groupId()));
    }
    return ids.isEmpty() ? QStringLiteral("") : ids.join(StoredFormats::vdGroupSeparator);
}

// Works on a copy of the person, so the new list can be written before the caller's object
// changes. The copy replaces it only after the commit; on failure the person keeps the old
// memberships.
bool GroupMembershipSave::changeOwnGroup(PersonObj &person, const GroupsModel::Row &row, bool add, QString *message)
{
    Database *database = m_services.database();
    sqlite3 *db = database ? database->database() : nullptr;
    PersonObj changed = person;
    if (add)
        changed.arrayGroups().append(membership(row));
    else
        takeOutFirst(changed, row.group.groupId());
    // The count and the person's list of own groups change together or not at all.
    SqlSavepoint savepoint(db, "membership");
    SqlStatement count(db, add ? QStringLiteral("update tableVdGroup set nrMembers=nrMembers+1 where groupId=?")
                               : QStringLiteral("update tableVdGroup set nrMembers=nrMembers-1 where groupId=?"));
    count.bind(1, row.group.groupId());
    // Selected by personId, so the same text goes into each cached row of this person.
    SqlStatement groups(db, QStringLiteral("update tableCache2 set vdGroups=? where personId=?"));
    groups.bind(1, vdGroupsText(changed));
    groups.bind(2, person.personId());
    // The chain stops at the first failure, so commit() runs only when the savepoint is open and
    // both updates have ended in SQLITE_DONE.
    if (!savepoint.isOpen() || !count.isPrepared() || count.step() != SQLITE_DONE || !groups.isPrepared()
        || groups.step() != SQLITE_DONE || !savepoint.commit()) {
        Database::reportFailure(QStringLiteral("update table group failed: %s"), db);
        *message = failureMessage(add, row.group.groupName(), errorOf(db));
        return false;
    }
    person = changed;
    return true;
}

// Contact and group are both fetched again, since either may have gone from the store while the
// editor was open; each case has its own message. The member change is then saved as one request,
// and the person's list follows only if that succeeds.
bool GroupMembershipSave::changeStoreGroup(PersonObj &person, const GroupsModel::Row &row, bool add,
                                           QString *message)
{
    ContactStore *store = m_services.cnContactStore();
    // Leaves the message empty, so save() counts no change and shows nothing for this row.
    if (!store)
        return false;
    const std::optional<StoreContact> contact = m_services.storeAccess().allocContactWithIdentifier(
        person.personId(), ContactKeys(ContactKey::NamePrefix), person.contactType() == 2);
    if (!contact) {
        *message = GlobalLoc::localized(QStringLiteral("groups-contact-vanished")).arg(row.group.groupName());
        return false;
    }
    const QList<StoreGroup> found =
        store->groupsMatchingPredicate(ContactStore::predicateForGroupsWithIdentifiers({row.group.groupId()}));
    if (found.isEmpty()) {
        *message = GlobalLoc::localized(QStringLiteral("groups-group-vanished")).arg(row.group.groupName());
        return false;
    }
    SaveRequest request;
    if (add)
        request.addMember(*contact, found.first());
    else
        request.removeMember(*contact, found.first());
    StoreError error;
    if (!m_services.storeAccess().executeSaveRequest(request, &error)) {
        *message = failureMessage(add, found.first().name(), error.message);
        return false;
    }
    if (add)
        person.arrayGroups().append(membership(row));
    else
        takeOutFirst(person, row.group.groupId());
    return true;
}

// Without a store nothing is tried, and the empty Result reports zero changes. The old memberships
// are copied before the first change, because the rows below alter the person in place.
GroupMembershipSave::Result GroupMembershipSave::save(GroupsModel &model)
{
    Result result;
    PersonObj &person = model.personObj;
    if (!m_services.cnContactStore())
        return result;
    result.oldGroups = person.arrayGroups();
    // The shared pointer keeps this containers model alive across the changes, so both counts,
    // before and after them, use the same one.
    const std::shared_ptr<const ContainersModel> containers = m_services.containers().model();
    m_services.emptySourceCounts().countEmptySources(person, QString(), 0, *containers);

    const auto apply = [&](const GroupsModel::Row &row, bool add) {
        QString message;
        const bool done = row.isOwnGroup() ? changeOwnGroup(person, row, add, &message)
                                           : changeStoreGroup(person, row, add, &message);
        if (done)
            ++result.changes;
        else if (!message.isEmpty())
            result.messages.append(message);
    };
    // Rows in arrayFix start ticked and rows in the other two lists start unticked, so the state
    // alone shows what to do. Unticking A and ticking C removes A first, then adds C, and gives
    // changes = 2. A row toggled twice is back at its start and is skipped.
    for (const GroupsModel::Row &row : std::as_const(model.arrayFix)) {
        if (row.indGroup == 0)
            apply(row, false);
    }
    for (const GroupsModel::Row &row : std::as_const(model.custom1Array)) {
        if (row.indGroup == 1)
            apply(row, true);
    }
    for (const GroupsModel::Row &row : std::as_const(model.array2Custom)) {
        if (row.indGroup == 1)
            apply(row, true);
    }

    m_services.emptySourceCounts().countEmptySources(person, QString(), 1, *containers);
    if (result.changes > 0)
        person.sortGroupsByName();
    return result;
}

/*
 * Keeps the program's own groups in SQLite, holds the active rows in memory and hands them to
 * containers with sorted members. The database methods ask the services for the connection on each
 * call and fall back to an empty or default result without one. Counts flow from a finished list
 * load through takeMemberCounts, which writes only the differences to the table. Group references
 * are resolved by name, and a name without a match gets a new group, for which nextVdGroupId
 * supplies the identifier. Inserting a row leaves the in-memory list as it was until it is read
 * again.
 */
#include "contacts/VdGroups.h"

#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerObj.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"

#include <QCollator>

#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace {

// Both readers rely on this column order: 0 is the identifier, 1 the name, 2 the stored member
// count.
const QString selectActiveGroups =
    QStringLiteral("select groupId, txName, nrMembers from tableVdGroup where cdState=1");

sqlite3 *connectionOf(const ContactServices &services)
{
    Database *db = services.database();
    return db ? db->database() : nullptr;
}

} // namespace

VdGroups::VdGroups(ContactServices &services)
    : m_services(services)
{
}

QString VdGroups::vdGroupId(qint64 number)
{
    return QStringLiteral("vd%1").arg(number);
}

// The list is built aside and published in one assignment. Without a connection or a prepared
// statement it becomes empty instead of keeping the previous groups.
void VdGroups::readAllGroups(qint64 kind)
{
    if (kind != 4)
        return;
    sqlite3 *db = connectionOf(m_services);
    QList<AllVdGroupObj> groups;
    if (!db) {
        m_arrayAllVdGroup = groups;
        return;
    }
    SqlStatement statement(db, selectActiveGroups);
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table group failed: %s"), db);
        m_arrayAllVdGroup = groups;
        return;
    }
    while (statement.step() == SQLITE_ROW) {
        AllVdGroupObj group;
        group.setGroupId(statement.text(0));
        group.setGroupName(statement.text(1));
        group.setNrMember(statement.integer(2));
        groups.append(group);
    }
    m_arrayAllVdGroup = groups;
}

QString VdGroups::nextVdGroupId()
{
    // The highest number, not the highest text: "vd1000000" sorts below
    // "vd999999" as text and would be handed out twice.
    sqlite3 *db = connectionOf(m_services);
    if (!db)
        return vdGroupId(firstGroupNumber + 1);
    // substr counts from 1, so position 3 skips the prefix and "vd991470" yields 991470. The glob
    // keeps out identifiers without a digit after "vd".
    SqlStatement statement(db, QStringLiteral("select max(cast(substr(groupId,3) as integer)) from tableVdGroup "
                                              "where groupId glob 'vd[0-9]*'"));
    // Stands for no numbered group. max over no rows still gives one row, holding NULL, so an
    // empty table passes the step check and ends at the first number.
    qint64 highest = -1;
    if (!statement.isPrepared() || statement.step() != SQLITE_ROW) {
        Database::reportFailure(QStringLiteral("select from table group failed: %s"), db);
        // A failed read goes on as if the first number were taken and gives vd991461, like the
        // path without a connection.
        highest = firstGroupNumber;
    } else if (!statement.text(0).isEmpty()) {
        highest = statement.integer(0);
    }
    // Low numbers are lifted to the base: a highest of 12 gives vd991460, a highest of 991470
    // gives vd991471.
    if (highest < firstGroupNumber)
        return vdGroupId(firstGroupNumber);
    return vdGroupId(highest + 1);
}

void VdGroups::takeMemberCounts(const VdMemberCounts &counts)
{
    // Iterates by reference because the counts are written into the list's own entries. A group
    // that was never counted gets 0, so a stored 3 is then replaced by 0.
    for (AllVdGroupObj &group : m_arrayAllVdGroup) {
        group.setNewNrMember(counts.members(group.groupId()));
        if (group.newNrMember() != group.nrMember())
            updateVdGroupsCount(group);
    }
}

void VdGroups::updateVdGroupsCount(AllVdGroupObj &group)
{
    // The in-memory count is adopted first, so it holds even without a connection.
    group.setNrMember(group.newNrMember());
    sqlite3 *db = connectionOf(m_services);
    if (!db)
        return;
    SqlStatement statement(db,
                           QStringLiteral("update tableVdGroup set nrMembers=? where groupId=?"));
    statement.bind(1, group.nrMember());
    statement.bind(2, group.groupId());
    if (!statement.isPrepared() || statement.step() != SQLITE_DONE)
        Database::reportFailure(QStringLiteral("update table group failed: %s"), db);
}

// A contact that names the same group twice is entered twice here; addVdGroupsToContainer removes
// such duplicates.
QHash<QString, QStringList> VdGroups::membersByGroup()
{
    // One pass over the cache, splitting each contact's group text into
    // whole identifiers: "vd9" is not found inside "vd991460".
    QHash<QString, QStringList> members;
    sqlite3 *db = connectionOf(m_services);
    if (!db)
        return members;
    SqlStatement statement(db,
                           QStringLiteral("select personId, vdGroups from tableCache2 where vdGroups <> ''"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table cache failed: %s"), db);
        return members;
    }
    while (statement.step() == SQLITE_ROW) {
        const QString personId = statement.text(0);
        for (const QString &groupId : StoredFormats::splitEntries(statement.text(1), StoredFormats::vdGroupSeparator))
            members[groupId].append(personId);
    }
    return members;
}

void VdGroups::addVdGroupsToContainer(ContainerObj &container)
{
    QList<GroupObj> groups;
    sqlite3 *db = connectionOf(m_services);
    if (!db) {
        container.setArrayGroups(groups);
        return;
    }
    SqlStatement statement(db, selectActiveGroups);
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table group failed: %s"), db);
        container.setArrayGroups(groups);
        return;
    }
    // The members take a pass over the whole cache: only made when there is
    // an active group to fill.
    std::optional<QHash<QString, QStringList>> members;
    while (statement.step() == SQLITE_ROW) {
        if (!members)
            members = membersByGroup();
        GroupObj group;
        group.setGroupId(statement.text(0));
        group.setGroupName(statement.text(1));
        // This is the stored count, not the size of the member list below, so the two can differ
        // until a list load has stored a fresh count.
        group.setNumberOfMembers(statement.integer(2));
        QStringList ids = members->value(group.groupId());
        // unique drops only equal neighbours, so the sort must come first: b, a, b becomes a, b, b
        // and then a, b.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        group.setArrayMembers(ids);
        groups.append(group);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that compare equal, such as those differing only in case, keep the order in
    // which their rows were read.
    std::stable_sort(groups.begin(), groups.end(), [&collator](const GroupObj &a, const GroupObj &b) {
        return collator.compare(a.groupName(), b.groupName()) < 0;
    });
    container.setArrayGroups(groups);
}

void VdGroups::setNrMembersOfVdGroup(const QString &groupId, qint64 count)
{
    m_services.containers().changeModel([&groupId, count](QList<ContainerObj> &containers) {
        for (ContainerObj &container : containers) {
            if (!container.isVdContainer())
                continue;
            for (GroupObj &group : container.arrayGroups()) {
                // The first match ends the whole walk, not just the inner loop, because the return
                // leaves the lambda.
                if (group.groupId() == groupId) {
                    group.setNumberOfMembers(count);
                    return;
                }
            }
        }
    });
}

// The flag decides, not the length of the sub-field: "id£§:" with nothing after the separator
// keeps its separator when joined again.
QString VdGroups::Entry::joined() const
{
    return hasSubField ? id + StoredFormats::fieldSeparator + subField : id;
}

// Cuts at the first separator only: "a£§:b£§:c" gives the id "a" and the sub-field "b£§:c".
// Without the flag the whole entry is the id.
VdGroups::Entry VdGroups::splitEntry(const QString &entry, bool withToFlag)
{
    Entry out;
    const qsizetype at = withToFlag ? entry.indexOf(StoredFormats::fieldSeparator) : -1;
    if (at < 0) {
        out.id = entry;
        return out;
    }
    out.id = entry.left(at);
    out.subField = entry.mid(at + StoredFormats::fieldSeparator.size());
    out.hasSubField = true;
    return out;
}

// Tries the entry's own identifier, then the name in the used container, then a new group. An
// empty answer makes the caller drop the entry.
QString VdGroups::storeGroupIdForName(const Entry &entry, const QString &name)
{
    ContactStore *store = m_services.cnContactStore();
    const QString used = m_services.containerSupport().usedContainerId();
    // Tested before the store is needed, so such an entry is pointed at the used container even
    // when there is no store.
    if (entry.id.startsWith(QLatin1String("none")))
        return QStringLiteral("none") + used;
    if (!store)
        return QString();
    const QList<StoreGroup> existing = store->groupsMatchingPredicate(GroupPredicate::withIdentifiers({entry.id}));
    // The identifier alone is not enough: the group holding it must also bear the expected name,
    // otherwise the search by name decides.
    if (!existing.isEmpty() && existing.first().name() == name)
        return entry.id;
    for (const StoreGroup &group : store->groupsMatchingPredicate(GroupPredicate::inContainer(used))) {
        if (group.name() == name)
            return group.identifier();
    }
    StoreGroup group(QString(), name);
    SaveRequest request;
    request.addGroup(group, used);
    if (!m_services.storeAccess().executeSaveRequest(request))
        return QString();
    // The group was made without an identifier, so it is asked for only after the save has
    // succeeded.
    return group.identifier();
}

QString VdGroups::vdGroupIdForName(const QString &name)
{
    sqlite3 *db = connectionOf(m_services);
    if (!db)
        return QString();
    {
        // Only active rows match, so the name of a deleted group leads to a new row with a new
        // identifier.
        SqlStatement select(db, QStringLiteral("select groupId from tableVdGroup where txName=? and cdState=1"));
        select.bind(1, name);
        if (!select.isPrepared()) {
            Database::reportFailure(QStringLiteral("select from table group failed: %s"), db);
            return QString();
        }
        if (select.step() == SQLITE_ROW)
            return select.text(0);
    }
    const QString groupId = nextVdGroupId();
    SqlStatement insert(db, QStringLiteral("insert into tableVdGroup (groupId,txName,cdState,nrMembers) "
                                           "values(?,?,1,0)"));
    insert.bind(1, groupId);
    insert.bind(2, name);
    if (!insert.isPrepared() || insert.step() != SQLITE_DONE) {
        Database::reportFailure(QStringLiteral("insert into table group failed: %s"), db);
        return QString();
    }
    return groupId;
}

// Names belong to entries by position, and value(i) gives an empty name where the names run out.
// The answer has two strings even when both are empty, store groups first.
QStringList VdGroups::determineAndCreateLocalGroups(const QString &groups, const QString &vdGroups,
                                                    const QString &groupNames, const QString &vdGroupNames,
                                                    bool withToFlag)
{
    const QString &sep = StoredFormats::listSeparator;
    const QStringList storeNames = StoredFormats::splitEntries(groupNames, sep);
    const QStringList localNames = StoredFormats::splitEntries(vdGroupNames, sep);

    // An entry whose group can be neither found nor made is left out
    // rather than kept pointing at nothing.
    QStringList storeOut;
    const QStringList storeEntries = StoredFormats::splitEntries(groups, sep);
    for (qsizetype i = 0; i < storeEntries.size(); ++i) {
        Entry entry = splitEntry(storeEntries.at(i), withToFlag);
        entry.id = storeGroupIdForName(entry, storeNames.value(i));
        if (!entry.id.isEmpty())
            storeOut.append(entry.joined());
    }
    QStringList localOut;
    const QStringList localEntries = StoredFormats::splitEntries(vdGroups, sep);
    for (qsizetype i = 0; i < localEntries.size(); ++i) {
        Entry entry = splitEntry(localEntries.at(i), withToFlag);
        // The old identifier plays no part here: with the flag, "vd991470£§:x" whose name is
        // stored under vd991465 becomes "vd991465£§:x".
        entry.id = vdGroupIdForName(localNames.value(i));
        if (!entry.id.isEmpty())
            localOut.append(entry.joined());
    }
    return {storeOut.join(sep), localOut.join(sep)};
}

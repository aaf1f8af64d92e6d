#pragma once

#include "contacts/AllVdGroupObj.h"

#include <QHash>
#include <QList>
#include <QString>

// The program's own groups as one list load sees them, and the members it
// counts for each. The load's worker owns it: it is made from a copy of the
// active groups on the main thread, filled on the worker, and handed back to
// the main thread (VdGroups::takeMemberCounts) when the load ends, so no
// worker ever writes the shared list of groups that the main thread may
// replace meanwhile.
class VdMemberCounts
{
public:
    VdMemberCounts() = default;
    explicit VdMemberCounts(const QList<AllVdGroupObj> &activeGroups);

    // The active group of the identifier; none when it is not active.
    const AllVdGroupObj *group(const QString &groupId) const;
    // One more member of the group.
    void count(const QString &groupId);
    // Members counted for the group so far.
    qint64 members(const QString &groupId) const { return m_counts.value(groupId); }

private:
    QList<AllVdGroupObj> m_groups;
    QHash<QString, qsizetype> m_indexById;
    QHash<QString, qint64> m_counts;
};

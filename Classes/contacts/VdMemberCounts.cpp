#include "contacts/VdMemberCounts.h"

VdMemberCounts::VdMemberCounts(const QList<AllVdGroupObj> &activeGroups)
    : m_groups(activeGroups)
{
    m_indexById.reserve(m_groups.size());
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        // The first group of an identifier answers, as a walk of the list would.
        if (!m_indexById.contains(m_groups.at(i).groupId()))
            m_indexById.insert(m_groups.at(i).groupId(), i);
    }
}

const AllVdGroupObj *VdMemberCounts::group(const QString &groupId) const
{
    const auto found = m_indexById.constFind(groupId);
    return found == m_indexById.constEnd() ? nullptr : &m_groups.at(*found);
}

void VdMemberCounts::count(const QString &groupId)
{
    ++m_counts[groupId];
}

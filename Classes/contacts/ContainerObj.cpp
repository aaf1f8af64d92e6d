/*
 * Searches the container's own groups linearly; the returned pointer points into that list.
 */
#include "contacts/ContainerObj.h"

const GroupObj *ContainerObj::groupWithId(const QString &groupId) const
{
    for (const GroupObj &group : m_arrayGroups) {
        if (group.groupId() == groupId)
            return &group;
    }
    return nullptr;
}

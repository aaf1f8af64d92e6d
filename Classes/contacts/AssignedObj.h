#pragma once

#include <QString>

// One group membership of a person: a group of the contact store, or one of
// the program's own groups (container "vd991460"). The name is the group's
// name at the time the membership was built.
class AssignedObj
{
public:
    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId) { m_groupId = groupId; }
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &groupName) { m_groupName = groupName; }

    bool operator==(const AssignedObj &) const = default;

private:
    QString m_containerId;
    QString m_groupId;
    QString m_groupName;
};

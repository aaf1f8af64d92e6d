#pragma once

#include <QString>

// One active group of the program's own, as stored in tableVdGroup, with
// the members counted while the list loads.
class AllVdGroupObj
{
public:
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId) { m_groupId = groupId; }
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &groupName) { m_groupName = groupName; }
    // nrMembers as read from the table.
    qint64 nrMember() const { return m_nrMember; }
    void setNrMember(qint64 nrMember) { m_nrMember = nrMember; }
    // Members counted during the current list load.
    qint64 newNrMember() const { return m_newNrMember; }
    void setNewNrMember(qint64 newNrMember) { m_newNrMember = newNrMember; }

    bool operator==(const AllVdGroupObj &) const = default;

private:
    QString m_groupId;
    QString m_groupName = QStringLiteral("");
    qint64 m_nrMember = 0;
    qint64 m_newNrMember = 0;
};

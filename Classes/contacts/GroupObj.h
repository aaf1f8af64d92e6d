#pragma once

#include <QString>
#include <QStringList>

// One group of a container: a group of the contact store, or one of the
// program's own groups ("vd%ld"). Members are kept without duplicates in
// code-unit order, so that membership tests are binary searches.
class GroupObj
{
public:
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId) { m_groupId = groupId; }
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &groupName) { m_groupName = groupName; }
    const QStringList &arrayMembers() const { return m_arrayMembers; }
    void setArrayMembers(const QStringList &arrayMembers) { m_arrayMembers = arrayMembers; }
    // Store groups: unified contacts of the group; the program's own groups:
    // the stored member count.
    qint64 numberOfMembers() const { return m_numberOfMembers; }
    void setNumberOfMembers(qint64 numberOfMembers) { m_numberOfMembers = numberOfMembers; }
    // Store groups: individual cards of the group.
    qint64 numberOfIndiMembers() const { return m_numberOfIndiMembers; }
    void setNumberOfIndiMembers(qint64 numberOfIndiMembers) { m_numberOfIndiMembers = numberOfIndiMembers; }
    // Row flag of the membership editor.
    qint64 indGroup() const { return m_indGroup; }
    void setIndGroup(qint64 indGroup) { m_indGroup = indGroup; }

    bool hasMember(const QString &personId) const;

    bool operator==(const GroupObj &) const = default;

private:
    QString m_groupId = QStringLiteral("");
    QString m_groupName = QStringLiteral("");
    QStringList m_arrayMembers;
    qint64 m_numberOfMembers = 0;
    qint64 m_numberOfIndiMembers = 0;
    qint64 m_indGroup = -1;
};

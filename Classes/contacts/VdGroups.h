#pragma once

#include "contacts/AllVdGroupObj.h"
#include "contacts/VdMemberCounts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ContactServices;
class ContainerObj;

// The program's own groups: rows of tableVdGroup, with their members in the
// column vdGroups of tableCache2 (identifiers joined by "£§_"). They work in
// every container, also in those that refuse groups.
//
// Everything here runs on the main thread. A list load counts members on its
// worker into a VdMemberCounts of its own and hands the counts back when it
// ends; no worker touches arrayAllVdGroup.
class VdGroups
{
public:
    // The first identifier handed out, equal to the pseudo-container's.
    static constexpr qint64 firstGroupNumber = 991460;

    explicit VdGroups(ContactServices &services);

    const QList<AllVdGroupObj> &arrayAllVdGroup() const { return m_arrayAllVdGroup; }
    QList<AllVdGroupObj> &arrayAllVdGroup() { return m_arrayAllVdGroup; }
    void setArrayAllVdGroup(const QList<AllVdGroupObj> &groups) { m_arrayAllVdGroup = groups; }

    // Kind 4 reads the active groups into arrayAllVdGroup; other kinds do
    // nothing.
    void readAllGroups(qint64 kind);
    // An identifier no group has had: one above the highest number in use,
    // deleted groups included, and never below "vd991460".
    QString nextVdGroupId();
    // Takes the counted members as the group's count and stores it.
    void updateVdGroupsCount(AllVdGroupObj &group);
    // What a list load counts into: the active groups as they are now.
    VdMemberCounts memberCounts() const { return VdMemberCounts(m_arrayAllVdGroup); }
    // The end of a list load: every active group's newNrMember becomes the
    // members the load counted, and a count that differs from the stored
    // one is stored (updateVdGroupsCount).
    void takeMemberCounts(const VdMemberCounts &counts);
    // The active groups with their members, sorted by name.
    void addVdGroupsToContainer(ContainerObj &container);
    // The group's count in the published model.
    void setNrMembersOfVdGroup(const QString &groupId, qint64 count);

    // Re-points group references by name. The lists are "£§-"-joined; with
    // the flag each entry carries a "£§:" sub-field that is kept. Store
    // groups missing from the store are found or created by name in the
    // used container; own groups are found or created by name. Answers the
    // two resulting lists.
    QStringList determineAndCreateLocalGroups(const QString &groups, const QString &vdGroups,
                                              const QString &groupNames, const QString &vdGroupNames,
                                              bool withToFlag);

    static QString vdGroupId(qint64 number);

private:
    struct Entry
    {
        QString id;
        QString subField;
        bool hasSubField = false;
        QString joined() const;
    };
    static Entry splitEntry(const QString &entry, bool withToFlag);
    QString storeGroupIdForName(const Entry &entry, const QString &name);
    QString vdGroupIdForName(const QString &name);
    QHash<QString, QStringList> membersByGroup();

    ContactServices &m_services;
    QList<AllVdGroupObj> m_arrayAllVdGroup;
};

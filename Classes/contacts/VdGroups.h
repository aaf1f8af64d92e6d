#pragma once

#include "contacts/AllVdGroupObj.h"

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
// All statements run on the main thread. arrayAllVdGroup is read and its
// newNrMember raised by the list load thread while the main thread leaves it
// alone (the load hands the reads and writes around it to the main thread).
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

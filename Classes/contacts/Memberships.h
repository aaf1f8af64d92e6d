#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class ContactServices;
class ContainersModel;
class PersonObj;
class VdMemberCounts;

// Builds the group memberships of a person record from the containers
// model and the program's own groups. Runs on the list load thread while
// the model is not rebuilt; it reads the published model snapshot and
// writes nothing shared.
class Memberships
{
public:
    explicit Memberships(ContactServices &services);

    // Appends the person's memberships: store groups that list its
    // identifier, and the own groups named in `vdGroups` ("£§_"-joined)
    // that `counts` knows as active, each counted there once more. Never
    // clears.
    void addGroupsToPersonObj(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts);

private:
    // A group of the model: container and group position.
    struct GroupPlace
    {
        qint32 container = 0;
        qint32 group = 0;
    };

    void addStoreGroups(PersonObj &person);
    static void addVdGroups(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts);
    // The groups listing each identifier, in the model's order of
    // containers and groups, built once per model snapshot: a load asks for
    // tens of thousands of persons, and searching every group's member list
    // for each of them cost more than the rest of the load.
    const QHash<QString, QList<GroupPlace>> &groupsByMember(const std::shared_ptr<const ContainersModel> &model);

    ContactServices &m_services;
    QMutex m_indexMutex;
    std::shared_ptr<const ContainersModel> m_indexedModel;
    QHash<QString, QList<GroupPlace>> m_groupsByMember;
};

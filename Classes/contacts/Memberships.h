#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <span>
#include <utility>
#include <vector>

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

    class MemberIndex;
    // What memberships are read from, taken once for many persons: records
    // are made on several threads at once, and reading the shared objects
    // anew for each person took their locks tens of thousands of times.
    struct Sources
    {
        std::shared_ptr<const ContainersModel> model;
        std::shared_ptr<const MemberIndex> groupsByMember;
        QString groupSupportedSources;
    };
    Sources sources();

    // Appends the person's memberships: store groups that list its
    // identifier, and the own groups named in `vdGroups` ("£§_"-joined)
    // that `counts` knows as active, each counted there once more. Never
    // clears.
    void addGroupsToPersonObj(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts,
                              const Sources &sources);

private:
    // A group of the model: container and group position.
    struct GroupPlace
    {
        qint32 container = 0;
        qint32 group = 0;
        bool operator==(const GroupPlace &) const = default;
    };

    static void addStoreGroups(PersonObj &person, const Sources &sources);
    static void addVdGroups(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts);

public:
    // The groups listing each identifier, in the model's order of
    // containers and groups, built once per model snapshot: a load asks for
    // tens of thousands of persons, on several threads, and searching every
    // group's member list for each of them cost more than the rest of the
    // load. The index itself is never changed once built.
    class MemberIndex
    {
    public:
        void add(const QString &member, GroupPlace place);
        // Ends the building: lays the groups of each identifier out side by
        // side and sets a bit or two per listed identifier.
        void seal();
        // The groups listing `id`, empty for none. Most persons are in no
        // group: their bits, a few kilobytes for thousands of members, tell
        // them apart without a search of the table, whose slots lie
        // scattered over megabytes.
        std::span<const GroupPlace> find(const QString &id) const;

    private:
        static std::size_t hashOf(const QString &id);
        void layOut();
        // Until sealed: every listing, in the model's order.
        std::vector<std::pair<QString, GroupPlace>> m_added;
        // The index lives as long as its model: one array of all places and
        // per identifier where its own are, instead of a list each.
        QHash<QString, std::pair<qint32, qint32>> m_places;
        std::vector<GroupPlace> m_all;
        std::vector<quint64> m_listed;
        std::size_t m_mask = 0;
    };

private:
    std::shared_ptr<const MemberIndex> groupsByMember(const std::shared_ptr<const ContainersModel> &model);

    ContactServices &m_services;
    QMutex m_indexMutex;
    std::shared_ptr<const ContainersModel> m_indexedModel;
    std::shared_ptr<const MemberIndex> m_groupsByMember;
};

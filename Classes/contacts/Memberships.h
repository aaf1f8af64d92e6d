#pragma once

#include <QString>

class ContactServices;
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
    void addStoreGroups(PersonObj &person);
    static void addVdGroups(PersonObj &person, const QString &vdGroups, VdMemberCounts &counts);

    ContactServices &m_services;
};

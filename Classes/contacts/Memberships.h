#pragma once

#include <QString>

class ContactServices;
class PersonObj;

// Builds the group memberships of a person record from the containers
// model and the program's own groups. Runs on the list load thread while
// the model is not rebuilt.
class Memberships
{
public:
    explicit Memberships(ContactServices &services);

    // Appends the person's memberships: store groups that list its
    // identifier, and the own groups named in `vdGroups` ("£§_"-joined),
    // whose newNrMember goes up by one each. Never clears.
    void addGroupsToPersonObj(PersonObj &person, const QString &vdGroups);

private:
    void addStoreGroups(PersonObj &person);
    void addVdGroups(PersonObj &person, const QString &vdGroups);

    ContactServices &m_services;
};

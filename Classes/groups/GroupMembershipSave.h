#pragma once

#include "contacts/AssignedObj.h"
#include "groups/GroupsModel.h"

#include <QList>
#include <QStringList>

class ContactServices;

// Saves the ticks of the membership editor: takes the person out of the
// unticked groups it was in and adds it to the newly ticked ones. Store
// groups change by one member line of the group card each, as the program's
// own write; own groups change their member count and the person's
// vdGroups in every cached row together, or not at all. A change that fails
// leaves that membership as it was. Main thread.
class GroupMembershipSave
{
public:
    struct Result
    {
        // Memberships that changed.
        qint64 changes = 0;
        // The person's memberships before the save.
        QList<AssignedObj> oldGroups;
        // Messages for the user: failures and rows passed over.
        QStringList messages;
    };

    explicit GroupMembershipSave(ContactServices &services);

    // Changes `model.personObj` to the memberships that were saved.
    Result save(GroupsModel &model);

private:
    bool changeOwnGroup(PersonObj &person, const GroupsModel::Row &row, bool add, QString *message);
    bool changeStoreGroup(PersonObj &person, const GroupsModel::Row &row, bool add, QString *message);
    static QString vdGroupsText(const PersonObj &person);

    ContactServices &m_services;
};

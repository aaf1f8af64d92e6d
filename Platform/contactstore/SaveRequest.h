#pragma once

#include "contactstore/StoreContact.h"
#include "contactstore/StoreGroup.h"

#include <QList>
#include <QString>

// Changes that the store applies together: all of them or, on any failure,
// none. Adding a contact or group gives it its identifier at once, so later
// operations of the same request can refer to it.
class SaveRequest
{
public:
    enum class Kind { AddContact, UpdateContact, DeleteContact, AddGroup, UpdateGroup, DeleteGroup, AddMember, RemoveMember };

    struct Operation
    {
        Kind kind;
        StoreContact contact;
        StoreGroup group;
        QString containerIdentifier;
    };

    void addContact(StoreContact &contact, const QString &toContainerWithIdentifier);
    void updateContact(const StoreContact &contact);
    void deleteContact(const StoreContact &contact);
    void addGroup(StoreGroup &group, const QString &toContainerWithIdentifier);
    void updateGroup(const StoreGroup &group);
    void deleteGroup(const StoreGroup &group);
    void addMember(const StoreContact &contact, const StoreGroup &toGroup);
    void removeMember(const StoreContact &contact, const StoreGroup &fromGroup);

    const QList<Operation> &operations() const { return m_operations; }
    bool isEmpty() const { return m_operations.isEmpty(); }

    // A fresh identifier for a new contact or group.
    static QString newIdentifier();

private:
    QList<Operation> m_operations;
};

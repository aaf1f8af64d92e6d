#pragma once

#include "contactstore/ContactKey.h"
#include "contactstore/StoreContact.h"
#include "contactstore/StoreGroup.h"

#include <QList>
#include <QString>

#include <functional>

// Changes that the store applies together: all of them or, on any failure,
// none. Adding a contact or group gives it its identifier at once, so later
// operations of the same request can refer to it.
class SaveRequest
{
public:
    enum class Kind { AddContact, UpdateContact, DeleteContact, AddGroup, UpdateGroup, DeleteGroup, AddMember, RemoveMember };

    // A change worked out on a contact as it is stored (see
    // updateStoredContact).
    using ContactChange = std::function<void(StoreContact &stored)>;

    struct Operation
    {
        Kind kind;
        StoreContact contact;
        StoreGroup group;
        QString containerIdentifier;
        // An update worked out when it is written: the change, and the keys
        // the stored contact is read with.
        ContactChange change = {};
        ContactKeys keys = {};
    };

    void addContact(StoreContact &contact, const QString &toContainerWithIdentifier);
    void updateContact(const StoreContact &contact);
    // Updates the unified contact of the identifier by a change worked out
    // on it as stored at the moment of writing: `change` gets the stored
    // contact, read with `keys`, and sets what it changes. Should another
    // program replace one of its cards in between, the store reads the
    // contact again and calls `change` again, so that nothing of the other
    // program's version is lost but what the change sets. `change` runs
    // inside the store and must not call it.
    void updateStoredContact(const QString &identifier, ContactKeys keys, ContactChange change);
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

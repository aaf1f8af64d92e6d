/*
 * Collects changes to contacts and groups as a list of operations, in the order of the calls, for
 * the store to carry out later. Nothing is written here; each change appends one operation that
 * holds copies of what it was given.
 */
#include "contactstore/SaveRequest.h"

#include <QUuid>

QString SaveRequest::newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void SaveRequest::addContact(StoreContact &contact, const QString &toContainerWithIdentifier)
{
    // Done before the append: the operation holds a copy of the contact, so the copy and the
    // caller's object carry the same new identifier.
    contact.setIdentity(newIdentifier(), true);
    m_operations.append({Kind::AddContact, contact, {}, toContainerWithIdentifier});
}

void SaveRequest::updateContact(const StoreContact &contact)
{
    m_operations.append({Kind::UpdateContact, contact, {}, {}});
}

void SaveRequest::updateStoredContact(const QString &identifier, ContactKeys keys, ContactChange change)
{
    // Carries just the identifier; the values to write come from the change, once the stored
    // contact has been read.
    StoreContact target;
    target.setIdentity(identifier, true);
    m_operations.append({Kind::UpdateContact, target, {}, {}, std::move(change), keys});
}

void SaveRequest::deleteContact(const StoreContact &contact)
{
    m_operations.append({Kind::DeleteContact, contact, {}, {}});
}

void SaveRequest::addGroup(StoreGroup &group, const QString &toContainerWithIdentifier)
{
    group.setIdentifier(newIdentifier());
    m_operations.append({Kind::AddGroup, {}, group, toContainerWithIdentifier});
}

void SaveRequest::updateGroup(const StoreGroup &group)
{
    m_operations.append({Kind::UpdateGroup, {}, group, {}});
}

void SaveRequest::deleteGroup(const StoreGroup &group)
{
    m_operations.append({Kind::DeleteGroup, {}, group, {}});
}

void SaveRequest::addMember(const StoreContact &contact, const StoreGroup &toGroup)
{
    m_operations.append({Kind::AddMember, contact, toGroup, {}});
}

void SaveRequest::removeMember(const StoreContact &contact, const StoreGroup &fromGroup)
{
    m_operations.append({Kind::RemoveMember, contact, fromGroup, {}});
}

/*
 * Removes contacts from the store and the cache, and moves a contact by adding a copy and deleting
 * the original. A full deletion goes to the store first; if that is refused, nothing else is
 * touched. Otherwise the empty-source counts, the cache rows, the group counts and the host's
 * index entry follow. Saves go through ContactStoreAccess, which stamps them as the program's own
 * writes.
 */
#include "contacts/ContactWrites.h"

#include "contacts/ContactDataHost.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/Database.h"
#include "contacts/EmptySourceCounts.h"
#include "core/GlobalLoc.h"
#include "contacts/PersonObj.h"
#include "core/SqlStatement.h"

#include <sqlite3.h>

ContactWrites::ContactWrites(ContactServices &services)
    : m_services(services)
{
}

bool ContactWrites::deleteFromStore(const PersonObj &person, bool refresh, QString *uid)
{
    ContactStoreAccess &access = m_services.storeAccess();
    ContactStore *store = access.cnContactStore();
    // True here and below lets deleteContact() go on to clean the cache. The uid stays empty then,
    // so only the row with the person's exact identifier is deleted.
    if (!store)
        return true;
    const std::optional<StoreContact> contact =
        store->unifiedContactWithIdentifier(person.personId(), ContactKey::NamePrefix);
    if (!contact)
        return true;
    *uid = contact->identifier();
    // Taken and given back in pairs around the save, whatever its result. If someone else already
    // holds a reference, the connection itself does not change.
    if (refresh)
        access.addressBookObserver(QStringLiteral("1"));
    SaveRequest request;
    request.deleteContact(*contact);
    StoreError error;
    const bool deleted = access.executeSaveRequest(request, &error);
    if (refresh)
        access.addressBookObserver(QStringLiteral("0"));
    if (!deleted) {
        if (ContactDataHost *host = m_services.host()) {
            host->alertTitle(GlobalLoc::localized(QStringLiteral("Failed!")),
                             QStringLiteral("%1 = %2").arg(GlobalLoc::localized(QStringLiteral("Error")),
                                                           error.message),
                             QString());
        }
    }
    return deleted;
}

void ContactWrites::deleteFromCache(const PersonObj &person, const QString &uid)
{
    Database *database = m_services.database();
    sqlite3 *db = database ? database->database() : nullptr;
    if (!db)
        return;
    {
        SqlStatement statement(db, QStringLiteral("delete from tableCache2 where personId=?"));
        statement.bind(1, person.personId());
        statement.step();
    }
    if (!uid.isEmpty()) {
        // Every card of the contact went: the rows of its linked cards
        // ("UID@container/file") and of the contact go with them, with
        // their memberships.
        SqlStatement statement(
            db, QStringLiteral("delete from tableCache2 where personId=?1 or substr(personId,1,length(?2))=?2"));
        statement.bind(1, uid);
        // The "@" ends the UID, so that "AB" matches "AB@c1/f" but not "ABC@c1/f". Comparing with
        // substr also keeps characters such as "_" from acting as wildcards, as they would with
        // LIKE.
        statement.bind(2, uid + QLatin1Char('@'));
        statement.step();
    }
    for (const AssignedObj &group : person.arrayGroups()) {
        // Only the program's own groups are counted in tableVdGroup, so groups of other containers
        // are passed over.
        if (group.containerId() != ContainerObj::vdContainerId)
            continue;
        SqlStatement statement(db, QStringLiteral("update tableVdGroup set nrMembers=nrMembers-1 where groupId=?"));
        statement.bind(1, group.groupId());
        // A failed count is corrected by the next list load.
        statement.step();
    }
}

bool ContactWrites::deleteContact(const PersonObj &person, bool refresh)
{
    QString uid;
    if (!deleteFromStore(person, refresh, &uid))
        return false;
    // The containers model is dereferenced here, so it must have been built before a contact is
    // deleted.
    m_services.emptySourceCounts().countEmptySources(person, QString(), 0, *m_services.containers().model());
    deleteFromCache(person, uid);
    ContactDataHost *host = m_services.host();
    if (host && host->refreshOriginalDone())
        host->removeAonEntry(person.personId());
    return true;
}

// Unlike the overload above, this one raises no alert and leaves the cache rows and counts as they
// are.
void ContactWrites::deleteContact(const QString &identifier)
{
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return;
    const std::optional<StoreContact> contact = store->unifiedContactWithIdentifier(identifier, ContactKeys());
    if (!contact)
        return;
    SaveRequest request;
    request.deleteContact(*contact);
    m_services.storeAccess().executeSaveRequest(request);
}

QString ContactWrites::moveContactToUsedContainer(const StoreContact &contact)
{
    const QString original = contact.identifier();
    ContactStore *store = m_services.cnContactStore();
    const QString used = m_services.containerSupport().usedContainerId();
    // The contact's own container is not looked up: it is taken to be the store's default one, so
    // there is nothing to move when that is also the used container.
    if (original.isEmpty() || !store || used.isEmpty() || used == store->defaultContainerIdentifier())
        return original;
    StoreContact copy = ContactStoreAccess::allocContactOfContact(contact);
    SaveRequest add;
    add.addContact(copy, used);
    // The copy is saved before the original is deleted, in a request of its own, so a refused save
    // leaves the contact where it was.
    if (!m_services.storeAccess().executeSaveRequest(add))
        return original;
    SaveRequest remove;
    remove.deleteContact(contact);
    // The copy exists; a failed removal leaves the original beside it.
    m_services.storeAccess().executeSaveRequest(remove);
    // Names the copy even when the original could not be removed.
    return copy.identifier();
}

PersonObj ContactWrites::deletedPersonObj(const PersonObj &person)
{
    PersonObj placeholder;
    placeholder.setPersonId(person.personId());
    return placeholder;
}

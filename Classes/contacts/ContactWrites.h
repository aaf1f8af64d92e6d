#pragma once

#include <QString>

class ContactServices;
class PersonObj;
class StoreContact;

// Removing contacts from the store and the cache, moving one into the used
// container, and the placeholder of a removed person. Main thread.
class ContactWrites
{
public:
    explicit ContactWrites(ContactServices &services);

    // Deletes the person's contact from the store (it leaves the groups of
    // its address books there), then its cache rows, every card's row
    // included, with their memberships of the program's own groups, and the
    // counts. With `refresh` the change observer is held around the save.
    // False, with nothing else changed, when the store refused; a contact
    // already gone from the store is still removed from the cache.
    bool deleteContact(const PersonObj &person, bool refresh);
    // Deletes the unified contact from the store only; errors are ignored.
    void deleteContact(const QString &identifier);
    // Copies the contact into the used container and deletes the original;
    // answers the identifier it has afterwards.
    QString moveContactToUsedContainer(const StoreContact &contact);
    // Stands in for a removed person: only the identifier is kept.
    static PersonObj deletedPersonObj(const PersonObj &person);

private:
    // `uid` is set to the UID of the deleted contact; it stays empty when
    // the contact was gone already.
    bool deleteFromStore(const PersonObj &person, bool refresh, QString *uid);
    void deleteFromCache(const PersonObj &person, const QString &uid);

    ContactServices &m_services;
};

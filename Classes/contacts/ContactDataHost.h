#pragma once

#include <QString>

class PersonObj;
class StoreContact;

// What the contact-data services need from the rest of the program: the
// shared services object implements it with its alert, the cache writer and
// the mailing's address index.
class ContactDataHost
{
public:
    virtual ~ContactDataHost() = default;

    // An alert with one button; an empty button text means the default one.
    virtual void alertTitle(const QString &title, const QString &message, const QString &button) = 0;

    // Writes the cache row of a contact the program has just saved (mode 1
    // a new row, 2 a rewrite), on the main thread.
    virtual void cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *person,
                                    qint64 mode) = 0;

    // The address index of the mailing exists once the first contact
    // refresh of the run has completed.
    virtual bool refreshOriginalDone() const = 0;
    // Removes the first index entry of the person.
    virtual void removeAonEntry(const QString &personId) = 0;
};

#pragma once

#include "contacts/AonObj.h"

#include <QList>
#include <QString>

class PersonObj;

// What the recipient review needs of the contact list while it matches the
// stored recipients to the listed contacts: the person records and the
// lookup entries of the cached contacts. The contact list implements it.
class RecipientReviewHost
{
public:
    virtual ~RecipientReviewHost() = default;

    // The loaded record of a contact identifier (of a shown source), none
    // when the list holds none.
    virtual PersonObj *personWithId(const QString &personId) = 0;
    // Every record of the lettered sections (the not-found section left
    // out), in list order.
    virtual QList<PersonObj *> listedPersons() = 0;
    // The lookup entries of every cached contact and container, in cache
    // order (AonArray::entries()).
    virtual QList<AonObj> aonEntries() const = 0;
};

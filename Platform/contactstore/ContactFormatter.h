#pragma once

#include "contactstore/ContactKey.h"

#include <QLocale>
#include <QString>

class StoreContact;

// The full name of a contact, the same text for the same contact on every
// run. A person's name parts are joined in the name order; a contact
// without name parts is called by its organisation, then by its nickname;
// an organisation by its organisation name first.
class ContactFormatter
{
public:
    enum class NameOrder { GivenNameFirst = 1, FamilyNameFirst = 2 };

    // The name order of the language: family name first for Chinese,
    // Japanese, Korean, Hungarian and Vietnamese, given name first otherwise.
    static NameOrder defaultNameOrder(const QLocale &locale = QLocale());
    static NameOrder nameOrderForContact(const StoreContact &contact, const QLocale &locale = QLocale());

    // Empty when the contact has no name, organisation or nickname.
    static QString stringFromContact(const StoreContact &contact);
    static QString stringFromContact(const StoreContact &contact, NameOrder order);

    // The keys a contact must be fetched with to be formatted.
    static ContactKeys descriptorForRequiredKeys();
};

/*
 * Works out the text a contact is shown by, trying candidates in turn until one is left after
 * trimming, so a value made of spaces counts as absent. The overload without an order takes one
 * from the locale and hands over to the other, which does the choosing.
 */
#include "contactstore/ContactFormatter.h"

#include "contactstore/StoreContact.h"

#include <QStringList>

namespace {

// Blank parts leave no gap: "", "Ada", " " and "Lovelace" give "Ada Lovelace". Blank parts alone
// give an empty string, which stringFromContact takes as having no name.
QString joinNonEmpty(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            kept.append(t);
    }
    return kept.join(QLatin1Char(' '));
}

QString personName(const StoreContact &c, ContactFormatter::NameOrder order)
{
    if (order == ContactFormatter::NameOrder::FamilyNameFirst)
        return joinNonEmpty({c.namePrefix(), c.familyName(), c.givenName(), c.middleName(), c.nameSuffix()});
    return joinNonEmpty({c.namePrefix(), c.givenName(), c.middleName(), c.familyName(), c.nameSuffix()});
}

} // namespace

ContactFormatter::NameOrder ContactFormatter::defaultNameOrder(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
    case QLocale::Korean:
    case QLocale::Hungarian:
    case QLocale::Vietnamese:
        return NameOrder::FamilyNameFirst;
    default:
        return NameOrder::GivenNameFirst;
    }
}

ContactFormatter::NameOrder ContactFormatter::nameOrderForContact(const StoreContact &contact, const QLocale &locale)
{
    Q_UNUSED(contact);
    return defaultNameOrder(locale);
}

QString ContactFormatter::stringFromContact(const StoreContact &contact)
{
    return stringFromContact(contact, nameOrderForContact(contact));
}

QString ContactFormatter::stringFromContact(const StoreContact &contact, NameOrder order)
{
    const QString organization = contact.organizationName().trimmed();
    // An organisation whose organisation name is blank goes on to the name parts, like a person.
    if (contact.contactType() == StoreContact::Type::Organization && !organization.isEmpty())
        return organization;
    const QString name = personName(contact, order);
    if (!name.isEmpty())
        return name;
    if (!organization.isEmpty())
        return organization;
    return contact.nickname().trimmed();
}

ContactKeys ContactFormatter::descriptorForRequiredKeys()
{
    // Has to name every field stringFromContact reads, the type included; a field read there needs
    // its key here.
    return ContactKeys(ContactKey::NamePrefix) | ContactKey::GivenName | ContactKey::MiddleName
           | ContactKey::FamilyName | ContactKey::NameSuffix | ContactKey::Nickname | ContactKey::OrganizationName
           | ContactKey::ContactType;
}

/*
 * Builds display names and sort keys from a contact's name parts, and turns a key back into a
 * display name. The place of a part in the key is its meaning, so empty parts are kept, and two
 * markers tell organisation and nickname keys from the rest. sortStringWithFirstName and
 * nameFromSortString must therefore agree on every position; the latter picks the parts out and
 * leaves their arrangement to nameWithFirstName.
 */
#include "contacts/ContactNames.h"

#include "contactstore/ContactFormatter.h"
#include "contacts/PersonObj.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"

namespace {

const QString organisationMarker = QStringLiteral("-nco-");
const QString nicknameMarker = QStringLiteral("-nick-");

QString withBlank(const QString &part)
{
    // An empty part gets no blank, so missing parts leave no gaps in the joined name.
    return part.isEmpty() ? part : part + QLatin1Char(' ');
}

QString sortKey(std::initializer_list<QString> parts)
{
    QString key;
    qsizetype size = 0;
    for (const QString &part : parts)
        size += part.size() + StoredFormats::sortKeySeparator.size();
    key.reserve(size);
    bool first = true;
    for (const QString &part : parts) {
        if (!first)
            key += StoredFormats::sortKeySeparator;
        first = false;
        // Both the stored separators and the key's own hold a "§".
        if (part.contains(QChar(u'§')))
            key += StoredFormats::joinEntries({part}, StoredFormats::sortKeySeparator);
        else
            key += part;
    }
    // Empty parts still get their separators: a lone family name Muster gives a key of six parts,
    // five of them empty.
    return key;
}

} // namespace

QString ContactNames::nameWithFirstName(const QString &firstName, const QString &lastName, const QString &company,
                                        const QString &prefix, const QString &middle, const QString &suffix,
                                        const QString &nickname, qint64 displayOrdering)
{
    QString name;
    // A prefix, middle name or suffix alone does not count as a name here; the company is used
    // instead.
    if (!firstName.isEmpty() || !lastName.isEmpty()) {
        const QString p = withBlank(prefix);
        const QString g = withBlank(firstName);
        const QString m = withBlank(middle);
        const QString f = withBlank(lastName);
        name = displayOrdering == 1 ? p + g + m + f + suffix : p + f + g + m + suffix;
        // Without a suffix the last part leaves its blank behind: Anna and Muster in order 1 give
        // "Anna Muster " before the cut.
        if (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
    } else {
        name = company;
    }
    if (!name.isEmpty())
        return name;
    if (!nickname.isEmpty())
        return nickname;
    return invalidName;
}

QString ContactNames::sortStringWithFirstName(const QString &firstName, const QString &lastName,
                                              const QString &company, const QString &prefix, const QString &middle,
                                              const QString &suffix, const QString &nickname, qint64 kind,
                                              qint64 sortOrdering)
{
    const bool given = !firstName.isEmpty();
    const bool family = !lastName.isEmpty();
    const bool givenFirst = sortOrdering == 2;

    // An organisation without a company falls through to the person keys if it has any name or
    // nickname. A contact with nothing at all also lands here, and its key reads back as
    // invalidName.
    if ((!given && !family && nickname.isEmpty()) || (kind == 1 && !company.isEmpty())) {
        if (givenFirst)
            return sortKey({company, firstName, lastName, organisationMarker, QStringLiteral("2")});
        // The last part records the order used, so the key can be read back without knowing the
        // sort order it was built with.
        return sortKey({company, lastName, firstName, organisationMarker, QString::number(sortOrdering)});
    }
    if (given && family) {
        if (givenFirst)
            return sortKey({firstName, lastName, company, prefix, middle, suffix});
        return sortKey({lastName, firstName, company, prefix, middle, suffix});
    }
    // A single name takes the first place in either sort order, so the contact sorts by it and not
    // by an empty part.
    if (given)
        return sortKey({firstName, QString(), company, prefix, middle, suffix});
    if (family)
        return sortKey({lastName, QString(), company, prefix, middle, suffix});
    // The marker takes the place of the middle name, which this key does not keep.
    return sortKey({nickname, QString(), company, prefix, nicknameMarker, suffix});
}

QString ContactNames::nameFromSortString(const QString &sortString, qint64 displayOrdering, qint64 sortOrdering)
{
    const QStringList parts = sortString.split(StoredFormats::sortKeySeparator);
    const auto part = [&parts](qsizetype i) { return i < parts.size() ? parts.at(i) : QString(); };

    // Too short for a key built here, so the first part is taken as the name. Splitting an empty
    // string still gives one empty part, which ends as invalidName.
    if (parts.size() < 3)
        return parts.first().isEmpty() ? invalidName : parts.first();

    if (parts.size() >= 5 && parts.at(3) == organisationMarker) {
        // For example, "Firma §+Muster §+Anna §+-nco- §+3" has 3 as its last part, so the family
        // name comes second and the given name third. Display order 1 then gives "Anna Muster";
        // Firma would show only if both names were empty.
        const bool givenFirst = parts.at(4).toLongLong() == 2;
        const QString given = givenFirst ? parts.at(1) : parts.at(2);
        const QString family = givenFirst ? parts.at(2) : parts.at(1);
        return nameWithFirstName(given, family, parts.at(0), QString(), QString(), QString(), QString(),
                                 displayOrdering);
    }
    // A nickname key reads back as the contact it was built for: named by
    // its company when it has one, else by its nickname.
    if (part(4) == nicknameMarker)
        return nameWithFirstName(QString(), QString(), part(2), part(3), QString(), part(5), part(0),
                                 displayOrdering);

    // A person key does not record its order, so sortOrdering must be the one it was built with;
    // with the other, given and family name change places.
    const bool givenFirst = sortOrdering == 2;
    const QString given = givenFirst ? part(0) : part(1);
    const QString family = givenFirst ? part(1) : part(0);
    return nameWithFirstName(given, family, part(2), part(3), part(4), part(5), QString(), displayOrdering);
}

qint64 ContactNames::getDisplayNameOrder()
{
    // The formatter is asked about a contact, so a sample with both names stands in for one.
    StoreContact sample;
    sample.setFamilyName(QStringLiteral("Muster"));
    sample.setGivenName(QStringLiteral("Anna"));
    return ContactFormatter::nameOrderForContact(sample) == ContactFormatter::NameOrder::FamilyNameFirst ? 2 : 1;
}

QString ContactNames::personIdOf(const PersonObj &person)
{
    // Defined here because the header only forward-declares PersonObj, while its search template
    // needs the id.
    return person.personId();
}

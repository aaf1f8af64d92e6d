/*
 * Turns a contact of the store into the flat texts of a cache row, and that row into one joined
 * text and back. build() cleans the contact's values, joins its phones, mails and addresses into
 * lists, and then derives the display and sort texts, which fall back on those lists when the
 * contact has no name. recordText() and fromRecordText() are mirror images tied together only by
 * field position, so a change to one needs the same change in the other and in fieldCount.
 */
#include "contacts/CacheRecord.h"

#include "contactstore/ContactFormatter.h"
#include "contacts/ContactNames.h"
#include "core/GlobalLoc.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"

#include <QStringList>
#include <iterator>

namespace {

const QString digitsAndPlus = QStringLiteral("1234567890+");
// Serves both as the label of an unlabelled phone and as the prefix of a nameless contact's sort
// texts, so a change here affects both.
const QString phoneWithoutLabel = QStringLiteral("#");
constexpr qint64 sortGivenNameFirst = 2;
constexpr qint64 sortFamilyNameFirst = 3;

QString clean(const QString &value)
{
    // Every separator holds a "§"; almost no value does, and this test is
    // far cheaper than looking for the separator itself.
    if (!value.contains(QChar(u'§')))
        return value;
    return StoredFormats::withoutSeparators(value);
}

// "+49 (0)30-12" becomes "+4903012". A value without any of these characters gives an empty text.
QString onlyDigitsAndPlus(const QString &number)
{
    QString kept;
    kept.reserve(number.size());
    for (QChar c : number) {
        if (digitsAndPlus.contains(c))
            kept.append(c);
    }
    return kept;
}

// The caller says whether this is the first entry, because an empty `joined` does not prove it:
// the phones "abc" and "030" are searched as "" and "030", and the separator between them must
// still be written to keep the positions.
void appendEntry(QString &joined, const QString &entry, const QString &separator, bool first)
{
    if (!first)
        joined += separator;
    joined += entry;
}

// The lists of one kind of value, built in step: position n in each of them comes from the same
// phone or mail.
struct Joined
{
    QString labels;
    QString values;
    QString searched;
};

Joined joinPhones(const QList<LabeledValue<QString>> &phones)
{
    Joined joined;
    bool first = true;
    for (const LabeledValue<QString> &phone : phones) {
        const QString value = clean(phone.value);
        // A number that is empty after cleaning is left out of all three lists, and `first` stays
        // true, so the next one starts the lists without a separator.
        if (value.isEmpty())
            continue;
        const QString label = clean(phone.label);
        appendEntry(joined.labels, label.isEmpty() ? phoneWithoutLabel : label, StoredFormats::searchSeparator, first);
        appendEntry(joined.values, value, StoredFormats::searchSeparator, first);
        appendEntry(joined.searched, onlyDigitsAndPlus(value), StoredFormats::searchSeparator, first);
        first = false;
    }
    return joined;
}

Joined joinMails(const QList<LabeledValue<QString>> &mails)
{
    Joined joined;
    bool first = true;
    for (const LabeledValue<QString> &mail : mails) {
        const QString value = clean(mail.value);
        if (value.isEmpty())
            continue;
        QString label = clean(mail.label);
        // The default label is stored as text in the row, so it keeps the wording that was current
        // when the record was built.
        if (label.isEmpty())
            label = clean(GlobalLoc::localized(QStringLiteral("Email")));
        appendEntry(joined.labels, label, StoredFormats::searchSeparator, first);
        appendEntry(joined.values, value, StoredFormats::searchSeparator, first);
        first = false;
    }
    // Addresses are searched as they are written, without the reduction that phones get.
    joined.searched = joined.values;
    return joined;
}

// The lines "A", "" and "B" give "A£§+£§+B", while "", "A" and "B" give "A£§+B".
QString joinAddresses(const QList<LabeledValue<PostalAddress>> &addresses)
{
    QString joined;
    for (const LabeledValue<PostalAddress> &address : addresses) {
        const QString line = CacheRecord::addressLine(address.value);
        // An empty first line leaves no trace; a later one still counts as
        // an entry.
        if (joined.isEmpty())
            joined = line;
        else
            joined += StoredFormats::joinSeparator + line;
    }
    return joined;
}

// Reads the names and the company from the record, so build() must have filled those first. An
// organization counts even if it also has a person's name; any other contact counts only if the
// company is its sole naming value, and a prefix such as "Dr." alone is enough to rule it out.
bool isCompanyOnly(const StoreContact &contact, const CacheRecord &record)
{
    if (contact.contactType() == StoreContact::Type::Organization)
        return true;
    return !record.company.isEmpty() && record.firstName.isEmpty() && record.lastName.isEmpty()
           && record.nickname.isEmpty() && clean(contact.namePrefix()).isEmpty()
           && clean(contact.middleName()).isEmpty() && clean(contact.nameSuffix()).isEmpty();
}

// A contact without a name is listed by its first phone number, else its
// first e-mail address, else as invalid.
void applyNameFallback(CacheRecord &record)
{
    if (!record.valuePhone.isEmpty()) {
        // Joined lists hold no empty values, so the first section is a real number. "030 12" is
        // shown as it is and sorted as "#030 12".
        const QString number = record.valuePhone.section(StoredFormats::searchSeparator, 0, 0);
        record.displayName = number;
        record.sortFirstName = record.sortLastName = phoneWithoutLabel + number;
    } else if (!record.valueMail.isEmpty()) {
        const QString mail = record.valueMail.section(StoredFormats::searchSeparator, 0, 0);
        record.displayName = record.sortFirstName = record.sortLastName = mail;
    } else {
        record.displayName = ContactNames::invalidName;
        record.sortFirstName = record.sortLastName = QStringLiteral("?");
    }
}

// An empty text is no integer either; `value` is then 0 and must not be used.
bool toInteger(const QString &text, qint64 &value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

} // namespace

QString CacheRecord::addressLine(const PostalAddress &address)
{
    const QString iso = clean(address.isoCountryCode);
    // The hyphen belongs to the country code and stays even without a postal code: "DE" and the
    // city "Berlin" give "DE- Berlin".
    const QString isoPart = iso.isEmpty() ? QString() : iso + QLatin1Char('-');
    const QString parts[] = {clean(address.street), isoPart,           clean(address.postalCode),
                             clean(address.city),   clean(address.state), QString(),
                             clean(address.country)};
    // Must match the position of the postal code in `parts`. With "DE", "10115" and "Berlin" the
    // line is "DE-10115 Berlin"; without a country code the postal code gets a space before it
    // like any other part.
    constexpr int postalCodeIndex = 2;

    QString line;
    for (int i = 0; i < int(std::size(parts)); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty())
            continue;
        if (line.isEmpty())
            line = part;
        else if (i == postalCodeIndex && !isoPart.isEmpty())
            line += part;
        else
            line += QLatin1Char(' ') + part;
    }
    return line;
}

CacheRecord CacheRecord::build(const StoreContact &contact, const QString &contactId, const QString &containerId,
                               const QString &hash, qint64 contactType, qint64 mode)
{
    CacheRecord record;
    record.mode = mode;
    record.personId = contactId;
    record.containerId = containerId;
    record.hash = hash;
    record.contactType = contactType;

    record.firstName = clean(contact.givenName());
    record.lastName = clean(contact.familyName());
    record.nickname = clean(contact.nickname());
    record.company = clean(contact.organizationName());
    record.department = clean(contact.departmentName());
    record.notes = clean(contact.note());
    record.displayName = clean(ContactFormatter::stringFromContact(contact));
    record.profilePhoto = contact.imageDataAvailable() ? 1 : 0;
    // Needs the names and the company set above.
    record.kind = isCompanyOnly(contact, record) ? 1 : 0;

    const Joined phones = joinPhones(contact.phoneNumbers());
    record.labelPhone = phones.labels;
    record.valuePhone = phones.values;
    record.searchPhone = phones.searched;
    const Joined mails = joinMails(contact.emailAddresses());
    record.labelMail = mails.labels;
    record.valueMail = mails.values;
    record.searchMail = mails.searched;
    record.address = joinAddresses(contact.postalAddresses());

    // Comes after the phones and mails because the fallback takes its text from their joined
    // values.
    if (record.displayName.isEmpty()) {
        applyNameFallback(record);
    } else {
        // Taken from the contact's type alone, unlike record.kind: a person entry holding just a
        // company has kind 1 in the record but 0 here.
        const qint64 kind = contact.contactType() == StoreContact::Type::Organization ? 1 : 0;
        const QString prefix = contact.namePrefix();
        const QString middle = contact.middleName();
        const QString suffix = contact.nameSuffix();
        record.sortFirstName = ContactNames::sortStringWithFirstName(record.firstName, record.lastName, record.company,
                                                                     prefix, middle, suffix, record.nickname, kind,
                                                                     sortGivenNameFirst);
        record.sortLastName = ContactNames::sortStringWithFirstName(record.firstName, record.lastName, record.company,
                                                                    prefix, middle, suffix, record.nickname, kind,
                                                                    sortFamilyNameFirst);
    }
    return record;
}

// The order of the calls below is the format. The texts may be empty, but each still takes its
// place: 24 fields always give 23 separators. vdGroups is empty for a record from build(), so the
// text then ends with a separator.
QString CacheRecord::recordText() const
{
    QString text;
    text.reserve(512);
    bool first = true;
    // Goes by a flag and not by the length of the text, so a field's separator never depends on
    // what the earlier fields hold.
    const auto separate = [&text, &first]() {
        if (!first)
            text += StoredFormats::cacheFieldSeparator;
        first = false;
    };
    // The contact's values are clean already; this guards the identifiers
    // and hash handed in, which only the record separator could harm.
    const auto addText = [&](const QString &value) {
        separate();
        if (value.contains(QChar(u'§'))) {
            QString cleaned = value;
            text += cleaned.remove(StoredFormats::cacheFieldSeparator);
        } else {
            text += value;
        }
    };
    const auto addNumber = [&](qint64 value) {
        separate();
        text += QString::number(value);
    };

    addNumber(mode);
    addText(personId);
    addText(containerId);
    addNumber(profilePhoto);
    addText(sortFirstName);
    addText(sortLastName);
    addText(displayName);
    addText(department);
    addText(company);
    addNumber(kind);
    addText(labelPhone);
    addText(valuePhone);
    addText(searchPhone);
    addText(labelMail);
    addText(valueMail);
    addText(searchMail);
    addText(firstName);
    addText(lastName);
    addText(nickname);
    addText(address);
    addText(notes);
    addText(hash);
    addNumber(contactType);
    addText(vdGroups);
    return text;
}

std::optional<CacheRecord> CacheRecord::fromRecordText(const QString &text)
{
    // split() keeps empty parts, so empty fields, even the last, count towards the 24.
    const QStringList f = text.split(StoredFormats::cacheFieldSeparator);
    if (f.size() != fieldCount)
        return std::nullopt;
    CacheRecord r;
    // Positions 0, 3, 9 and 22 are the ones recordText() writes with addNumber. Only their being
    // integers is checked here; a mode other than 1 or 2 passes and is refused later by
    // CacheWriter::write.
    if (!toInteger(f.at(0), r.mode) || !toInteger(f.at(3), r.profilePhoto) || !toInteger(f.at(9), r.kind)
        || !toInteger(f.at(22), r.contactType))
        return std::nullopt;
    r.personId = f.at(1);
    r.containerId = f.at(2);
    r.sortFirstName = f.at(4);
    r.sortLastName = f.at(5);
    r.displayName = f.at(6);
    r.department = f.at(7);
    r.company = f.at(8);
    r.labelPhone = f.at(10);
    r.valuePhone = f.at(11);
    r.searchPhone = f.at(12);
    r.labelMail = f.at(13);
    r.valueMail = f.at(14);
    r.searchMail = f.at(15);
    r.firstName = f.at(16);
    r.lastName = f.at(17);
    r.nickname = f.at(18);
    r.address = f.at(19);
    r.notes = f.at(20);
    r.hash = f.at(21);
    r.vdGroups = f.at(23);
    return r;
}

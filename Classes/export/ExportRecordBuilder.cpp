/*
 * Flattens contacts into export or print records that hold the chosen fields. One person is looked
 * up singly, a range is fetched in one query and built in parallel; both ways end in
 * recordOfContact, which runs the add methods in a fixed order. The contact's name is passed by
 * reference through phones and e-mails, which may supply it when the card has none. Values that
 * find no place under their own key become overflow, and the counters record how many a contact
 * needed.
 */
#include "export/ExportRecordBuilder.h"

#include "contacts/ParallelLoop.h"
#include "contacts/PersonObj.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/ContactStore.h"
#include "contactstore/PostalAddressFormatter.h"
#include "contactstore/StoreLabels.h"
#include "core/DateUtils.h"
#include "core/GlobalLoc.h"
#include "core/SharedBox.h"
#include "core/StoredFormats.h"
#include "export/ExportDateTexts.h"
#include "export/ExportFieldCatalogue.h"
#include "export/ExportLabels.h"
#include "mailing/MailingObj.h"

#include <QVarLengthArray>

#include <mutex>

namespace {

const QString invalidName = QStringLiteral("<invalid name>");
// Both limits are themselves accepted; dateValue gives years outside them the placeholder year.
constexpr int earliestYear = 1850;
constexpr int latestYear = 2050;
// 1604 is a leap year, so 29 February stays a real day when the year is replaced.
constexpr int placeholderYear = 1604;

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Work and home have their own keys in every kind; "other" takes every
// other label.
bool takenByKindFlags(const QString &label, const QString &kind, const ExportFieldFlags &flags)
{
    if (label == StoreLabels::Work)
        return flags.field(kind + QStringLiteral("-work"));
    if (label == StoreLabels::Home)
        return flags.field(kind + QStringLiteral("-home"));
    // This also lets in custom and missing labels. kindKey gives those no key, so their values are
    // filed as overflow although the field is chosen.
    return flags.field(kind + QStringLiteral("-other"));
}

// Decides whether a number is wanted; where it goes is decided by ExportLabels::phoneKey. A custom
// label passes here under "phone-other" but has no key there, and so lands in the overflow.
bool phoneTaken(const QString &label, const ExportFieldFlags &flags)
{
    // Fax labels must be tested first, or they would fall through to "phone-other" and appear
    // among the phones.
    if (ExportLabels::isFaxLabel(label))
        return flags.field(ExportLabels::phoneKey(label));
    if (label == StoreLabels::Work)
        return flags.field(QStringLiteral("phone-work"));
    if (label == StoreLabels::Home)
        return flags.field(QStringLiteral("phone-home"));
    if (label == StoreLabels::Mobile)
        return flags.field(QStringLiteral("phone-mobile"));
    if (ExportLabels::isIPhone(label))
        return flags.field(QStringLiteral("phone-iphone"));
    if (label == StoreLabels::Pager)
        return flags.field(QStringLiteral("phone-pager"));
    return flags.field(QStringLiteral("phone-other"));
}

QString serviceName(const QString &service)
{
    QString name = StoreLabels::localizedStringForService(service);
    // The word is removed wherever it stands, with matching case; spaces around it stay.
    name.remove(QStringLiteral("Instant"));
    return name;
}

ExportAddress addressOf(const LabeledValue<PostalAddress> &entry)
{
    ExportAddress address;
    address.street = entry.value.street;
    address.city = entry.value.city;
    address.zip = entry.value.postalCode;
    address.state = entry.value.state;
    address.country = entry.value.country;
    address.countryCode = entry.value.isoCountryCode;
    address.formatted = PostalAddressFormatter::stringFromPostalAddress(entry.value);
    // The substitute is for display: addAddresses chooses the key from the stored label, so an
    // unlabelled address is still filed as unlabelled.
    address.label = entry.label.isEmpty() ? loc("address") : entry.label;
    return address;
}

} // namespace

// Files the values of one kind: a value under a label with a key goes to
// that key (in an export record only the first), everything else becomes an
// overflow entry "<label>£§-<value>". The label loses every "£§" first, and
// callers hand over values without them (or joined from such parts), so a
// label of the user's own cannot split the entry and lose its value.
class ExportRecordBuilder::Filer
{
public:
    // One Filer serves one kind of one contact, because finish clears neither the used keys nor
    // the overflow. It keeps a reference to the record, which must outlive it.
    Filer(ExportRecord &record, bool listsPerKey)
        : m_record(record), m_listsPerKey(listsPerKey)
    {
    }

    void file(const QString &key, const QString &label, const QString &value)
    {
        // With lists per key, repeated labels do not overflow; just values without a key do.
        if (!key.isEmpty() && m_listsPerKey) {
            m_record.valueLists[key].append(value);
            return;
        }
        // With two work numbers 11 and 22, the first becomes the text of "phone-work" and the
        // second an overflow entry ending in "£§-22".
        if (!key.isEmpty() && !m_used.contains(key)) {
            m_used.append(key);
            m_record.texts.insert(key, value);
            return;
        }
        m_overflow.append(StoredFormats::withoutSeparators(label) + ExportRecord::entrySeparator + value);
    }

    // Stores the overflow under its key and answers how many entries it has.
    qint64 finish(const QString &overflowKey)
    {
        // Without overflow the key is not inserted at all, so ExportRecord::has answers false for
        // it.
        if (!m_overflow.isEmpty())
            m_record.texts.insert(overflowKey, m_overflow.join(ExportRecord::overflowSeparator));
        return m_overflow.size();
    }

private:
    ExportRecord &m_record;
    bool m_listsPerKey;
    // The few keys of one kind taken already; a hash table would cost more
    // to set up than it saves, once per kind and contact.
    QVarLengthArray<QString, 8> m_used;
    QStringList m_overflow;
};

// The store may be null: a single lookup then answers nothing, and a range gives a result with no
// records in it. The pointer is borrowed and must stay valid while the builder is used.
ExportRecordBuilder::ExportRecordBuilder(const ContactStore *store, const Settings &settings)
    : m_store(store), m_settings(settings)
{
    // Print records carry the formatted form of each date whatever the caller's settings say.
    if (isPrint())
        m_settings.datesFormatted = true;
}

ContactKeys ExportRecordBuilder::fetchKeys()
{
    // The formatter's own keys are included because recordOfContact asks it for the name. A
    // further contact property read by an add method needs its key here as well.
    return ContactFormatter::descriptorForRequiredKeys() | ContactKey::NamePrefix | ContactKey::GivenName
           | ContactKey::MiddleName | ContactKey::FamilyName | ContactKey::NameSuffix | ContactKey::Nickname
           | ContactKey::PhoneticGivenName | ContactKey::PhoneticFamilyName | ContactKey::OrganizationName
           | ContactKey::DepartmentName | ContactKey::JobTitle | ContactKey::Birthday | ContactKey::Dates
           | ContactKey::Note | ContactKey::ContactType | ContactKey::PhoneNumbers | ContactKey::EmailAddresses
           | ContactKey::PostalAddresses | ContactKey::UrlAddresses | ContactKey::SocialProfiles
           | ContactKey::InstantMessageAddresses;
}

std::optional<ExportRecord> ExportRecordBuilder::allocDictPersonOfAddressBookContact(const PersonObj &person)
{
    if (!m_store)
        return std::nullopt;
    StoreError error;
    const std::optional<StoreContact> contact = m_store->unifiedContactWithIdentifier(person.personId(), fetchKeys(),
                                                                                      &error);
    if (!contact)
        return std::nullopt;
    // Raises the shared counters directly and without a lock, so this must not run at the same
    // time as recordsOfPersons on the same builder.
    return recordOfContact(*contact, person, m_counters);
}

// The range is half open and must lie within persons. Results keep its order, with an empty place
// for a person not found: from 200 to 300 gives 100 places, and place 5 belongs to person 205.
std::vector<std::optional<ExportRecord>> ExportRecordBuilder::recordsOfPersons(const QList<PersonObj> &persons,
                                                                               qsizetype from, qsizetype to)
{
    const ContactKeys keys = fetchKeys();
    QStringList identifiers;
    identifiers.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        identifiers.append(persons.at(i).personId());
    QList<StoreContact> fetched;
    // Maps an identifier to a position in the fetched list, so missing or reordered answers from
    // the store do no harm. The list must not change once this index is filled.
    QHash<QString, qsizetype> byIdentifier;
    if (m_store) {
        StoreError error;
        fetched = m_store->unifiedContactsMatchingPredicate(ContactPredicate::withIdentifiers(identifiers), keys, &error);
        for (qsizetype i = 0; i < fetched.size(); ++i)
            byIdentifier.insert(fetched.at(i).identifier(), i);
    }

    // Sized in advance, with each place empty, so the threads write to separate elements and the
    // vector never has to grow.
    std::vector<std::optional<ExportRecord>> records(size_t(to - from));
    std::mutex countersMutex;
    // The lambda refers to locals of this method, so the loop must have finished before it
    // returns, and its ranges must not overlap, since the writes to records take no lock.
    ParallelLoop::run(records.size(), [&](std::size_t begin, std::size_t end) {
        // Each range counts for itself and merges once at its end, which keeps the lock out of the
        // work on single contacts.
        ExportRunCounters counters;
        for (std::size_t i = begin; i < end; ++i) {
            const PersonObj &person = persons.at(from + qsizetype(i));
            // constFind and at only read; a non-const access could detach a shared Qt container
            // while other threads use it.
            const auto found = byIdentifier.constFind(person.personId());
            if (found != byIdentifier.constEnd()) {
                records[i] = recordOfContact(fetched.at(*found), person, counters);
                continue;
            }
            // An identifier of one linked card finds its unified contact.
            StoreError error;
            // This second lookup runs for persons the batch did not return, and reuses the same
            // keys so the record can be built in the same way.
            const std::optional<StoreContact> contact =
                m_store ? m_store->unifiedContactWithIdentifier(person.personId(), keys, &error) : std::nullopt;
            if (contact)
                records[i] = recordOfContact(*contact, person, counters);
        }
        std::lock_guard lock(countersMutex);
        mergeCounters(counters);
    });
    return records;
}

// A counter added to ExportRunCounters must be merged here too, or what the parallel ranges raised
// is lost.
void ExportRecordBuilder::mergeCounters(const ExportRunCounters &other)
{
    ExportRunCounters::raise(m_counters.maxPhoneExtended, other.maxPhoneExtended);
    ExportRunCounters::raise(m_counters.maxMailExtended, other.maxMailExtended);
    ExportRunCounters::raise(m_counters.maxUrlExtended, other.maxUrlExtended);
    ExportRunCounters::raise(m_counters.maxImExtended, other.maxImExtended);
    ExportRunCounters::raise(m_counters.maxAddressExtended, other.maxAddressExtended);
    ExportRunCounters::raise(m_counters.maxDateExtended, other.maxDateExtended);
    ExportRunCounters::raise(m_counters.maxMailing, other.maxMailing);
}

// Writes to its own record and the counters handed in, not to the builder. That is what lets
// recordsOfPersons call it from several threads.
ExportRecord ExportRecordBuilder::recordOfContact(const StoreContact &contact, const PersonObj &person,
                                                  ExportRunCounters &counters) const
{
    ExportRecord record;
    const bool company = contact.contactType() == StoreContact::Type::Organization;
    // Companies have their own field choice in print; an export applies the same flags to persons
    // and companies.
    const ExportFieldFlags &flags = isPrint() && company ? m_settings.companyFlags : m_settings.flags;
    if (isPrint()) {
        // Both texts are set for print whether or not a field asks for them.
        record.texts.insert(QStringLiteral("isCompany"), company ? QStringLiteral("1") : QStringLiteral("0"));
        record.texts.insert(QStringLiteral("source"), person.containerId());
    }

    addGroups(record, person);
    addMailing(record, person, counters);

    // The name is sought in steps: the formatter, the person's display name, the first phone
    // number, the first e-mail address, and at last the invalid-name text.
    QString name = ContactFormatter::stringFromContact(contact);
    if (name.isEmpty())
        name = person.displayName(m_settings.names);
    if (flags.field(QStringLiteral("compname")) && !name.isEmpty())
        record.texts.insert(QStringLiteral("compname"), name);

    addTexts(record, contact, person, flags);
    // Phones must come before e-mails: whichever finds a value first supplies the missing name,
    // and the later one then leaves it alone.
    addPhones(record, contact, flags, name, counters);
    addEmails(record, contact, flags, name, counters);
    addUrls(record, contact, flags, counters);
    addInstantMessages(record, contact, flags, counters);
    addSocialProfiles(record, contact, flags);
    addAddresses(record, contact, flags, counters);
    addDates(record, contact, flags, counters);

    // Reached with an empty name when no phone or e-mail supplied one. The text is stored even if
    // "compname" was not chosen, as are the substitutes set by addPhones and addEmails.
    if (name.isEmpty())
        record.texts.insert(QStringLiteral("compname"), invalidName);
    return record;
}

void ExportRecordBuilder::addGroups(ExportRecord &record, const PersonObj &person) const
{
    if (person.arrayGroups().isEmpty())
        return;
    QString groups = person.namesOfGroups();
    // The names stay one cell of a comma-separated file.
    if (!isPrint() && m_settings.separator == QLatin1String(","))
        groups.replace(QStringLiteral(", "), QStringLiteral("; "));
    // No field flag is asked, so a person with groups gets this text in any record.
    record.texts.insert(QStringLiteral("groups"), groups);
}

void ExportRecordBuilder::addMailing(ExportRecord &record, const PersonObj &person, ExportRunCounters &counters) const
{
    // The shared pointer is held for the whole method, so the recipient stays alive while its
    // addresses are read.
    const std::shared_ptr<MailingObj> recipient = person.mailing();
    if (m_settings.mailingType <= 0 || !recipient)
        return;
    if (recipient->statePerson() != 1 && recipient->statePerson() != 9)
        return;
    // Addresses the user chose count even when the contact lost them.
    const bool chosen = recipient->determAoN() == 1 || recipient->determAoN() == 2;
    QList<ExportMailingObj> addresses;
    for (const MailingAonObj &entry : recipient->arrayAoN()) {
        if (!chosen && entry.state() != 1)
            continue;
        ExportMailingObj address;
        address.setLabel(SharedBox::textLabel(entry.label()));
        address.setValue(entry.value());
        address.setSendType(entry.sendType());
        addresses.append(address);
    }
    // Leaving before the key is set means that the record does not claim to have a mailing value.
    if (addresses.isEmpty())
        return;
    record.mailing = addresses;
    // Type 1 selects the text-message key; any other type above 0 selects the e-mail key.
    record.mailingKey = m_settings.mailingType == 1 ? ExportFieldCatalogue::mailingSmsKey
                                                    : ExportFieldCatalogue::mailingEmailKey;
    // Counts the full list, unlike the overflow counters, because no mailing address is stored
    // apart under a key of its own.
    ExportRunCounters::raise(counters.maxMailing, addresses.size());
}

void ExportRecordBuilder::addTexts(ExportRecord &record, const StoreContact &contact, const PersonObj &person,
                                   const ExportFieldFlags &flags) const
{
    struct Single
    {
        const char *key;
        QString value;
    };
    // Pairs each field key with its contact property. A key missing here would be ignored by this
    // method even when the profile chooses it.
    const Single singles[] = {
        {"last", contact.familyName()},
        {"first", contact.givenName()},
        {"phoneticF", contact.phoneticGivenName()},
        {"phoneticL", contact.phoneticFamilyName()},
        {"nick", contact.nickname()},
        {"company", contact.organizationName()},
        {"middle", contact.middleName()},
        {"prefix", contact.namePrefix()},
        {"suffix", contact.nameSuffix()},
        {"notes", contact.note()},
        {"jobTitle", contact.jobTitle()},
        {"department", contact.departmentName()},
    };
    for (const Single &single : singles) {
        const QString key = QString::fromLatin1(single.key);
        // A chosen field is stored even when the contact lacks it, as an empty text that is not
        // null, so ExportRecord::has answers true for it.
        if (flags.field(key))
            record.texts.insert(key, single.value.isNull() ? QStringLiteral("") : single.value);
    }
    // Print records already got their source in recordOfContact, without asking the flag.
    if (!isPrint() && flags.field(QStringLiteral("source")))
        record.texts.insert(QStringLiteral("source"), person.containerId());
}

void ExportRecordBuilder::addPhones(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                                    QString &name, ExportRunCounters &counters) const
{
    // Without a name the numbers are still read, even if no phone field is chosen, because one of
    // them may have to serve as the name.
    if (!flags.anyPhoneOrFax() && !name.isEmpty())
        return;
    Filer filer(record, isPrint());
    for (const LabeledValue<QString> &phone : contact.phoneNumbers()) {
        if (phone.value.isEmpty())
            continue;
        // "#" stands for a missing label. It passes under "phone-other", has no key, and gives the
        // overflow entry "#£§-<number>".
        const QString label = phone.label.isEmpty() ? QStringLiteral("#") : phone.label;
        // The first number that is not empty becomes the name, even if its label is not chosen.
        // Later numbers find the name set.
        if (name.isEmpty()) {
            name = phone.value;
            record.texts.insert(QStringLiteral("compname"), name);
        }
        if (phoneTaken(label, flags))
            filer.file(ExportLabels::phoneKey(label), label, StoredFormats::withoutSeparators(phone.value));
    }
    ExportRunCounters::raise(counters.maxPhoneExtended, filer.finish(QStringLiteral("extended-phone")));
}

void ExportRecordBuilder::addEmails(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                                    QString &name, ExportRunCounters &counters) const
{
    // The same rule as for phones, but by now a phone number may already have become the name.
    if (!flags.anyMail() && !name.isEmpty())
        return;
    Filer filer(record, isPrint());
    for (const LabeledValue<QString> &mail : contact.emailAddresses()) {
        if (mail.value.isEmpty())
            continue;
        const QString label = mail.label.isEmpty() ? loc("Email") : mail.label;
        if (name.isEmpty()) {
            name = mail.value;
            record.texts.insert(QStringLiteral("compname"), name);
        }
        if (takenByKindFlags(label, QStringLiteral("mail"), flags))
            filer.file(ExportLabels::kindKey(QStringLiteral("mail"), label), label,
                       StoredFormats::withoutSeparators(mail.value));
    }
    ExportRunCounters::raise(counters.maxMailExtended, filer.finish(QStringLiteral("extended-mail")));
}

void ExportRecordBuilder::addUrls(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                                  ExportRunCounters &counters) const
{
    // A URL never serves as a name, so without a chosen URL field there is nothing to look for.
    if (!flags.anyUrl())
        return;
    Filer filer(record, isPrint());
    for (const LabeledValue<QString> &url : contact.urlAddresses()) {
        if (url.value.isEmpty())
            continue;
        const QString label = url.label.isEmpty() ? loc("URL") : url.label;
        if (takenByKindFlags(label, QStringLiteral("url"), flags))
            filer.file(ExportLabels::kindKey(QStringLiteral("url"), label), label,
                       StoredFormats::withoutSeparators(url.value));
    }
    ExportRunCounters::raise(counters.maxUrlExtended, filer.finish(QStringLiteral("extended-url")));
}

void ExportRecordBuilder::addInstantMessages(ExportRecord &record, const StoreContact &contact,
                                             const ExportFieldFlags &flags, ExportRunCounters &counters) const
{
    if (!flags.anyIm())
        return;
    Filer filer(record, isPrint());
    for (const LabeledValue<InstantMessageAddress> &im : contact.instantMessageAddresses()) {
        // Service and user name are cleaned before they are joined, because the separator put
        // between them in print contains "£§" itself and would be lost if the joined text were
        // cleaned.
        const QString service = StoredFormats::withoutSeparators(serviceName(im.value.service));
        const QString username = StoredFormats::withoutSeparators(im.value.username);
        const QString value = isPrint() ? service + ExportRecord::imSeparator + username
                                        : service + QLatin1Char(' ') + username;
        // The stored label is used as it is; for a missing one the overflow entry simply begins
        // with "£§-".
        if (takenByKindFlags(im.label, QStringLiteral("im"), flags))
            filer.file(ExportLabels::kindKey(QStringLiteral("im"), im.label), im.label, value);
    }
    ExportRunCounters::raise(counters.maxImExtended, filer.finish(QStringLiteral("extended-im")));
}

void ExportRecordBuilder::addSocialProfiles(ExportRecord &record, const StoreContact &contact,
                                            const ExportFieldFlags &flags) const
{
    // Social profiles have a single field key and no division by label, so they need neither a
    // Filer nor an overflow counter.
    if (!flags.field(QStringLiteral("socialProf")))
        return;
    for (const LabeledValue<SocialProfile> &profile : contact.socialProfiles())
        record.socialProfiles.append(
            ExportSocial{StoreLabels::localizedStringForService(profile.value.service), profile.value.username});
}

void ExportRecordBuilder::addAddresses(ExportRecord &record, const StoreContact &contact,
                                       const ExportFieldFlags &flags, ExportRunCounters &counters) const
{
    if (!flags.anyAddress())
        return;
    for (const LabeledValue<PostalAddress> &entry : contact.postalAddresses()) {
        if (!takenByKindFlags(entry.label, QStringLiteral("address"), flags))
            continue;
        const ExportAddress address = addressOf(entry);
        const QString key = ExportLabels::kindKey(QStringLiteral("address"), entry.label);
        // Of two home addresses an export keeps the first under "address-home" and moves the
        // second to the extended ones; print keeps both under the key. An address without a key is
        // extended in either case.
        if (!key.isEmpty() && (isPrint() || !record.addresses.contains(key)))
            record.addresses[key].append(address);
        else
            record.extendedAddresses.append(address);
    }
    ExportRunCounters::raise(counters.maxAddressExtended, record.extendedAddresses.size());
}

QString ExportRecordBuilder::dateValue(int year, int month, int day, bool formatted)
{
    // A day below 1 marks a date that is not set; the empty answer makes addDates skip it.
    if (day < 1)
        return QString();
    DateUtils::DateComp comp;
    // A missing year given as 0 becomes 1604, as does 1849, while 1850 and 2050 stay.
    comp.year = year < earliestYear || year > latestYear ? placeholderYear : year;
    comp.month = month;
    comp.day = day;
    // Ten characters are the length of "YYYY-MM-DD": four, two and two digits with two hyphens.
    const QString text = DateUtils::stringFromDateComp(comp, QStringLiteral("-")).left(10);
    // The separator is added even without a formatted text, so splitting the value gives two parts
    // in both cases.
    if (!formatted)
        return text + ExportRecord::entrySeparator;
    return text + ExportRecord::entrySeparator
           + ExportDateTexts::formatted(int(comp.year), month, day, DateUtils::isDateStringWithoutYear(text));
}

void ExportRecordBuilder::addDates(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                                   ExportRunCounters &counters) const
{
    // A contact has one birthday, so it goes straight into the texts and does not count towards
    // the date overflow.
    if (flags.field(QStringLiteral("date-birthday"))) {
        const DateComponents birthday = contact.birthday();
        const QString value = dateValue(birthday.year, birthday.month, birthday.day, m_settings.datesFormatted);
        if (!value.isEmpty())
            record.texts.insert(QStringLiteral("date-birthday"), value);
    }
    const bool anniversaries = flags.field(QStringLiteral("date-anniversary"));
    const bool others = flags.field(QStringLiteral("date-other"));
    if (!anniversaries && !others)
        return;
    // Dates keep one value per key in print too.
    Filer filer(record, false);
    for (const LabeledValue<DateComponents> &date : contact.dates()) {
        // A date without label counts as one labelled "other".
        const QString label = date.label.isEmpty() ? StoreLabels::Other : date.label;
        const bool anniversary = label == StoreLabels::Anniversary;
        // An anniversary depends on its own field; other labels, custom ones included, depend on
        // "date-other".
        if (anniversary ? !anniversaries : !others)
            continue;
        const QString value = dateValue(date.value.year, date.value.month, date.value.day, m_settings.datesFormatted);
        if (value.isEmpty())
            continue;
        // A custom label gets no key, so its date becomes overflow even when "date-other" is still
        // free.
        const QString key = anniversary ? QStringLiteral("date-anniversary")
                            : label == StoreLabels::Other ? QStringLiteral("date-other")
                                                          : QString();
        // The value already holds one separator, so an overflow entry splits into label, plain
        // date and formatted date.
        filer.file(key, label, value);
    }
    ExportRunCounters::raise(counters.maxDateExtended, filer.finish(QStringLiteral("extended-date")));
}

/*
 * Carries a contact between the contact store and the PersonObj that the card shows and edits.
 * Loading fetches the stored contact and replaces the person's names, labelled values, dates and
 * note with its contents. Saving works out what differs from the baseline, lets the store apply
 * just that to its own current contact, and then refreshes the display names and the contact cache
 * from a new read. The note also has a fetch and a save of its own, and inserting and deleting are
 * handed on to other classes.
 */
#include "person/PersonCardStore.h"

#include "contacts/ContactBox.h"
#include "contacts/ContactDataHost.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContactWrites.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContainersModel.h"
#include "contacts/PersonObj.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/ContactStore.h"
#include "contactstore/PostalAddressFormatter.h"
#include "contactstore/StoreLabels.h"
#include "core/TextUtils.h"
#include "person/BirthdayBox.h"
#include "person/PersonCardSave.h"

namespace {

// The cache row of an edited contact is rewritten, not added.
constexpr qint64 cacheUpdate = 2;

// Takes both the stored label and the text made from it, so the label itself is not replaced by
// its shown form.
LVObj entry(const QString &label, const QString &value)
{
    return LVObj::lvObjWithLabel(label, TextUtils::textLabel(label), value);
}

// A stored date as a date text. A date without year gets the placeholder
// 1604; every real year is kept, also one after 2050, so that saving the
// dates again does not drop it.
DateObj dateOf(const DateComponents &components, const QString &label)
{
    DateObj date;
    // A 9 May without year becomes "1604-05-09". PersonCardSave::dateComponents turns the
    // placeholder back into no year on saving, so the two must agree on it. The zero padding keeps
    // the text at ten characters.
    const int year = components.hasYear() ? components.year : 1604;
    date.setDateString10(QString::asprintf("%04d-%02d-%02d", year, components.month, components.day));
    date.setLabel(label);
    return date;
}

} // namespace

PersonCardStore::PersonCardStore(ContactServices &services, ContactKeys keys)
    : m_services(services)
    , m_keys(keys)
{
}

std::optional<StoreContact> PersonCardStore::fetchUnified(const QString &personId) const
{
    return m_services.storeAccess().allocContactWithIdentifier(personId, m_keys, false);
}

// Only appends, so the lists must be cleared first or a second load would double the entries.
// Social profiles, instant messages and postal addresses are loaded for display; PersonCardSave
// does not write them back.
void PersonCardStore::addLabeledValues(PersonObj &person, const StoreContact &contact)
{
    for (const auto &phone : contact.phoneNumbers())
        person.arrayPhone().append(entry(phone.label, phone.value));
    for (const auto &email : contact.emailAddresses())
        person.arrayEmail().append(entry(email.label, email.value));
    for (const auto &url : contact.urlAddresses())
        person.arrayUrl().append(entry(url.label, url.value));
    for (const auto &social : contact.socialProfiles()) {
        const QString service = StoreLabels::localizedStringForService(social.value.service);
        person.arraySocial().append(entry(service, social.value.username));
    }
    for (const auto &im : contact.instantMessageAddresses()) {
        QString service = StoreLabels::localizedStringForService(im.value.service);
        // The removal can leave a blank at the end, which trimmed takes off: "X Instant" ends up
        // as the label "X".
        service.remove(QStringLiteral("Instant"));
        person.arrayIM().append(entry(service.trimmed(), im.value.username));
    }
    for (const auto &postal : contact.postalAddresses())
        person.arrayAddress().append(entry(postal.label, PostalAddressFormatter::stringFromPostalAddress(postal.value)));
}

void PersonCardStore::clearLabeledValues(PersonObj &person)
{
    person.setArrayPhone({});
    person.setArrayEmail({});
    person.setArrayUrl({});
    person.setArrayAddress({});
    person.setArraySocial({});
    person.setArrayIM({});
}

// Loads names and labelled values, but not the dates or the note. The lists are cleared before the
// fetch, so when the contact is not found they stay empty while the names remain as they were.
bool PersonCardStore::addContactData(PersonObj &person) const
{
    clearLabeledValues(person);
    const std::optional<StoreContact> contact = fetchUnified(person.personId());
    if (!contact)
        return false;
    addNames(person, *contact);
    addLabeledValues(person, *contact);
    return true;
}

// These are the nine parts that namePartsOfCard in PersonCardSave.cpp writes back. A part loaded
// here but lacking there would be shown and edited, yet not saved.
void PersonCardStore::addNames(PersonObj &person, const StoreContact &contact)
{
    NameObj &names = person.names();
    names.setFirstName(contact.givenName());
    names.setLastName(contact.familyName());
    names.setNickname(contact.nickname());
    names.setCompany(contact.organizationName());
    names.setPrefix(contact.namePrefix());
    names.setMiddle(contact.middleName());
    names.setSuffix(contact.nameSuffix());
    names.setJobTitle(contact.jobTitle());
    names.setDepartment(contact.departmentName());
}

// Fetches before it touches the person, so a missing contact gives no value and leaves the record
// whole, unlike addContactData. The revision returned belongs to the very copy that was loaded; a
// separate call to storedRevision could already see a later one. The photo is not reloaded.
std::optional<quint64> PersonCardStore::reloadFromStore(PersonObj &person, BirthdayBox *birthdayBox) const
{
    const std::optional<StoreContact> contact = fetchUnified(person.personId());
    if (!contact)
        return std::nullopt;
    // Must be a copy, since addNames overwrites the person's names in place.
    const NameObj namesBefore = person.names();
    addNames(person, *contact);
    const bool namesChanged = !(namesBefore == person.names());
    clearLabeledValues(person);
    addLabeledValues(person, *contact);
    addDatesToPersonObj(person, *contact, birthdayBox);
    person.setNotes(contact->note());
    // The display names are replaced only when a name part differs; otherwise they keep the form
    // they had. Both get the same full name.
    if (namesChanged) {
        const QString fullName = ContactFormatter::stringFromContact(*contact);
        person.setDisplayFirstName(fullName);
        person.setDisplayLastName(fullName);
    }
    return contact->revision();
}

// Only the revision is read, so the contact is fetched with default keys instead of the card's
// full set.
std::optional<quint64> PersonCardStore::storedRevision(const QString &personId) const
{
    const std::optional<StoreContact> contact =
        m_services.storeAccess().allocContactWithIdentifier(personId, ContactKeys(), false);
    if (!contact)
        return std::nullopt;
    return contact->revision();
}

// Empties the birthday and the date list first, so dates deleted in the store do not linger in the
// person. The birthdayBox may be null; the dates are then added without its completion.
void PersonCardStore::addDatesToPersonObj(PersonObj &person, const StoreContact &contact, BirthdayBox *birthdayBox)
{
    person.setBirthday(std::nullopt);
    person.arrayDates().clear();
    const DateComponents birthday = contact.birthday();
    // The day is tested apart from isValid because the date text needs one: day 0 would give a
    // text ending in "-00". Further dates are held to the same rule below.
    if (birthday.day > 0 && birthday.isValid()) {
        DateObj date = dateOf(birthday, QStringLiteral("birthday"));
        if (birthdayBox)
            birthdayBox->completeDateObj(date, person);
        person.setBirthday(date);
    }
    for (const auto &labeled : contact.dates()) {
        if (labeled.value.day <= 0 || !labeled.value.isValid())
            continue;
        DateObj date = dateOf(labeled.value, labeled.label);
        if (birthdayBox)
            birthdayBox->completeDateObj(date, person);
        person.arrayDates().append(date);
    }
}

// Without a host the cache is simply left as it is.
void PersonCardStore::cacheSaved(const StoreContact &contact, PersonObj &person)
{
    if (ContactDataHost *host = m_services.host())
        host->cacheContactInEdit(contact, person.containerId(), &person, cacheUpdate);
}

PersonCardStore::Result PersonCardStore::saveInAddressBook(PersonObj &person, const PersonObj &baseline,
                                                           bool hasPhotoChanged)
{
    // Worked out once, before the request. When nothing differs, the store is not touched and a
    // default result is returned.
    const PersonCardSave::Changes changes = PersonCardSave::changesToWrite(person, baseline, hasPhotoChanged);
    if (!changes.any())
        return {};
    // The user's changes go on top of the contact as stored when the store
    // writes it, whatever another program wrote since the card loaded it,
    // also when that program writes again while the save is under way.
    SaveRequest request;
    // The lambda holds person, baseline and changes by reference, so the request must be executed
    // before this function returns.
    request.updateStoredContact(person.personId(), m_keys, [&](StoreContact &stored) {
        PersonCardSave::applyChanges(stored, person, baseline, changes);
    });
    StoreError error;
    if (!m_services.storeAccess().executeSaveRequest(request, &error)) {
        // A contact that is gone has its own outcome without a text, so the caller can tell it
        // from other failures, which carry the store's message.
        if (error.code == StoreError::Code::ContactMissing)
            return {Outcome::ContactGone, {}};
        return {Outcome::Failed, error.message};
    }
    // Read again because the stored contact may now hold another program's values that the person
    // lacks, and the cache should get the merged result. If this read finds nothing, the save
    // still counts as done; only the display names and the cache stay old.
    const std::optional<StoreContact> saved = fetchUnified(person.personId());
    if (saved) {
        const QString fullName = ContactFormatter::stringFromContact(*saved);
        person.setDisplayFirstName(fullName);
        person.setDisplayLastName(fullName);
        cacheSaved(*saved, person);
    }
    return {Outcome::Saved, {}};
}

// Writes a freshly fetched contact with just its note replaced, not the card's other edits. The
// errorText may be null. It is set to an empty text when the contact is not found, and to the
// store's message when the write fails.
bool PersonCardStore::saveNote(PersonObj &person, QString *errorText)
{
    std::optional<StoreContact> contact = fetchUnified(person.personId());
    if (!contact) {
        if (errorText)
            *errorText = QString();
        return false;
    }
    contact->setNote(person.notes());
    SaveRequest request;
    request.updateContact(*contact);
    StoreError error;
    if (!m_services.storeAccess().executeSaveRequest(request, &error)) {
        if (errorText)
            *errorText = error.message;
        return false;
    }
    // The copy just written already has the new note, so it goes to the cache without another
    // fetch.
    cacheSaved(*contact, person);
    return true;
}

std::optional<QString> PersonCardStore::fetchNote(const QString &personId) const
{
    // Asks for the note key alone. No value means the contact was not found, which differs from a
    // contact whose note is empty.
    const std::optional<StoreContact> contact =
        m_services.storeAccess().allocContactWithIdentifier(personId, ContactKey::Note, false);
    if (!contact)
        return std::nullopt;
    return contact->note();
}

bool PersonCardStore::insertNew(PersonObj &person)
{
    return ContactBox::insertInOriginal(person, QStringLiteral("0"));
}

bool PersonCardStore::deleteContact(const PersonObj &person)
{
    return m_services.contactWrites().deleteContact(person, person.contactType() != 0);
}

// Uses the person's own container id, or else looks it up in the containers model by the person's
// index, which is checked against the list first. Without an id or a store the answer is no.
bool PersonCardStore::isContainerEditable(const PersonObj &person) const
{
    QString containerId = person.containerId();
    if (containerId.isEmpty()) {
        const std::shared_ptr<const ContainersModel> model = m_services.containers().model();
        const qint64 index = person.containerInd();
        if (model && index >= 0 && index < model->arrayContainersAndGroups().size())
            containerId = model->arrayContainersAndGroups().at(index).containerId();
    }
    ContactStore *store = m_services.cnContactStore();
    if (containerId.isEmpty() || !store)
        return false;
    // The store reads the folder's permissions; the containers model does
    // not know them.
    const QList<StoreContainer> containers =
        store->containersMatchingPredicate(ContainerPredicate::withIdentifiers({containerId}));
    // An id the store does not find gives an empty list, so that is tested before first() is
    // called.
    return !containers.isEmpty() && containers.first().isEditable();
}

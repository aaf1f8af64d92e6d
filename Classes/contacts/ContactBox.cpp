/*
 * Builds a store contact from a person record and saves it as a new contact in the container in
 * use. The add functions each copy one part of the person and leave out what is empty;
 * contactFromPerson runs them over a fresh contact. insertInOriginal then saves that contact and,
 * only once the save succeeded, writes the new identifier, display names and container back into
 * the person and hands both to the host for caching. The services it needs come from one shared
 * pointer, which has to be set beforehand.
 */
#include "contacts/ContactBox.h"

#include "contacts/ContactDataHost.h"
#include "contactstore/ContactFormatter.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "core/DateUtils.h"
#include "contacts/FlagText.h"
#include "core/GlobalLoc.h"
#include "contacts/PersonFields.h"
#include "contacts/PersonObj.h"
#include "contacts/PersonPhotoFile.h"

#include <atomic>

namespace {

// Not owned here: nothing in this code deletes it. The atomic covers the pointer itself, so the
// object has to stay alive for as long as a caller may still use what toolBox() gave it.
std::atomic<ContactServices *> s_toolBox{nullptr};

// A record of the store, as opposed to a person new on the card.
constexpr qint64 storeRecordType = 1;

// The label a date record carries while it has none.
const QString &noDateLabel()
{
    static const QString label = QStringLiteral("wm_none");
    return label;
}

// Turns a stored date text into the store's components: a text marked as having no year, with
// month 2 and day 29, becomes year 0, month 2, day 29.
DateComponents dateComponents(const QString &dateString10)
{
    const DateUtils::DateComp comp = DateUtils::dateCompFromString10(dateString10);
    // The store marks a date without a year by year 0, the stored texts by
    // a placeholder year.
    const int year = DateUtils::isDateStringWithoutYear(dateString10) ? 0 : static_cast<int>(comp.year);
    return DateComponents(year, static_cast<int>(comp.month), static_cast<int>(comp.day));
}

// Keeps the order and the labels but drops entries with an empty value: of three numbers whose
// second is empty, two remain. The result can be empty even when the input was not.
QList<LabeledValue<QString>> labeledValues(const QList<LVObj> &values)
{
    QList<LabeledValue<QString>> out;
    for (const LVObj &value : values) {
        if (!value.value().isEmpty())
            out.append(LabeledValue<QString>(value.label(), value.value()));
    }
    return out;
}

} // namespace

void ContactBox::setToolBox(ContactServices *toolBox)
{
    s_toolBox.store(toolBox);
}

ContactServices *ContactBox::toolBox()
{
    return s_toolBox.load();
}

QImage ContactBox::readDataImageBig(const PersonObj &)
{
    return QImage();
}

void ContactBox::addNames(StoreContact &contact, const PersonObj &person)
{
    const NameObj &names = person.names();
    // Takes the setter as a member pointer, so one emptiness test serves all nine name fields; a
    // field the person lacks is never set on the contact.
    const auto set = [&contact](const QString &value, void (StoreContact::*setter)(const QString &)) {
        if (!value.isEmpty())
            (contact.*setter)(value);
    };
    set(names.lastName(), &StoreContact::setFamilyName);
    set(names.firstName(), &StoreContact::setGivenName);
    set(names.nickname(), &StoreContact::setNickname);
    set(names.company(), &StoreContact::setOrganizationName);
    set(names.prefix(), &StoreContact::setNamePrefix);
    set(names.middle(), &StoreContact::setMiddleName);
    set(names.suffix(), &StoreContact::setNameSuffix);
    set(names.jobTitle(), &StoreContact::setJobTitle);
    set(names.department(), &StoreContact::setDepartmentName);
}

void ContactBox::addDates(StoreContact &contact, const PersonObj &person)
{
    if (person.birthday() && !person.birthday()->dateString10().isEmpty())
        contact.setBirthday(dateComponents(person.birthday()->dateString10()));
    // Comes after the birthday, which is kept apart from the list: a person with a birthday and no
    // other dates must still get it.
    if (person.arrayDates().isEmpty())
        return;
    QList<LabeledValue<DateComponents>> dates;
    for (const DateObj &date : person.arrayDates()) {
        // The record's mark for "no label" is not a label of the contact.
        const QString label = date.label() == noDateLabel() ? QString() : date.label();
        dates.append(LabeledValue<DateComponents>(label, dateComponents(date.dateString10())));
    }
    contact.setDates(dates);
}

void ContactBox::addImage(StoreContact &contact, const PersonObj &person)
{
    // A count or flag of zero or less means no photo, which spares reading the image at all.
    if (person.profilePhoto() <= 0)
        return;
    // A store record carries its image bytes itself; for any other person the JPEG is looked up by
    // person identifier, so this has to run while the person still has the identifier its photo
    // was filed under.
    const QByteArray image = person.nrType() == storeRecordType ? person.nsImageData()
                                                                : PersonPhotoFile::jpegData(person.personId());
    if (!image.isEmpty())
        contact.setImageData(image);
}

void ContactBox::addLabeledValues(StoreContact &contact, const PersonObj &person)
{
    if (!person.arrayPhone().isEmpty())
        contact.setPhoneNumbers(labeledValues(person.arrayPhone()));
    if (!person.arrayEmail().isEmpty())
        contact.setEmailAddresses(labeledValues(person.arrayEmail()));
    if (!person.arrayUrl().isEmpty())
        contact.setUrlAddresses(labeledValues(person.arrayUrl()));
    if (!person.notes().isEmpty())
        contact.setNote(person.notes());
}

StoreContact ContactBox::contactFromPerson(const PersonObj &person)
{
    StoreContact contact;
    addNames(contact, person);
    addDates(contact, person);
    addImage(contact, person);
    addLabeledValues(contact, person);
    return contact;
}

// Answers false without a message when the services or the store are absent, and with an alert
// when the save fails; in both cases the person is left unchanged. `confirmation` decides only
// whether success is announced, not whether a failure is.
bool ContactBox::insertInOriginal(PersonObj &person, const QString &confirmation)
{
    ContactServices *services = toolBox();
    if (!services || !services->cnContactStore())
        return false;
    // Built before the person gets its new identifier below, because addImage may look the photo
    // up by the old one.
    StoreContact contact = contactFromPerson(person);
    // Read once, so that the save, the person's container and the cached row all name the same
    // container.
    const QString used = services->containerSupport().usedContainerId();
    SaveRequest request;
    request.addContact(contact, used);
    StoreError error;
    ContactDataHost *host = services->host();
    const QString title = GlobalLoc::localized(QStringLiteral("person-create-original"));
    if (!services->storeAccess().executeSaveRequest(request, &error)) {
        // The host is optional: without one the failure shows only in the return value.
        if (host) {
            host->alertTitle(title,
                             QStringLiteral("%1 %2 = %3")
                                 .arg(GlobalLoc::localized(QStringLiteral("Failed")),
                                      GlobalLoc::localized(QStringLiteral("Error")), error.message),
                             QString());
        }
        return false;
    }
    // From here on the store holds the contact, and the person takes over its identifier.
    person.setPersonId(contact.identifier());
    const QString fullName = ContactFormatter::stringFromContact(contact);
    person.setDisplayFirstName(fullName);
    person.setDisplayLastName(fullName);
    PersonFields::addContainer(used, person, services->containers().model()->containerIds());
    if (host) {
        // Runs after the person has its identifier, names and container, since the host receives
        // the person along with the contact. Mode 1 is an insert in the cache writer's terms,
        // fitting a contact just created.
        host->cacheContactInEdit(contact, used, &person, 1);
        if (FlagText::boolValue(confirmation))
            host->alertTitle(title, GlobalLoc::localized(QStringLiteral("Successful")), QString());
    }
    return true;
}

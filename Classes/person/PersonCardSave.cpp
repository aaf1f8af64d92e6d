#include "person/PersonCardSave.h"

#include "contacts/PersonObj.h"
#include "contactstore/StoreContact.h"
#include "core/DateUtils.h"
#include "person/PersonCardEdits.h"
#include "person/PersonCardLabels.h"

namespace {

QString birthdayText(const PersonObj &person)
{
    return person.birthday() ? person.birthday()->dateString10() : QString();
}

bool sameDates(const QList<DateObj> &a, const QList<DateObj> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).dateString10() != b.at(i).dateString10() || a.at(i).label() != b.at(i).label())
            return false;
    }
    return true;
}

bool sameValues(const QList<LVObj> &a, const QList<LVObj> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).label() != b.at(i).label() || a.at(i).value() != b.at(i).value())
            return false;
    }
    return true;
}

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

DateComponents PersonCardSave::dateComponents(const QString &dateString10)
{
    const DateUtils::DateComp comp = DateUtils::dateCompFromString10(dateString10);
    const int year = DateUtils::isDateStringWithoutYear(dateString10) ? 0 : static_cast<int>(comp.year);
    return DateComponents(year, static_cast<int>(comp.month), static_cast<int>(comp.day));
}

PersonCardSave::Changes PersonCardSave::changesToWrite(const PersonObj &person, const PersonObj &baseline,
                                                       bool hasPhotoChanged)
{
    Changes changes;
    changes.names = PersonCardEdits::fingerprint(person.names()) != PersonCardEdits::fingerprint(baseline.names());
    changes.birthday = birthdayText(person) != birthdayText(baseline);
    changes.dates = !sameDates(person.arrayDates(), baseline.arrayDates());
    changes.phones = !sameValues(person.arrayPhone(), baseline.arrayPhone());
    changes.emails = !sameValues(person.arrayEmail(), baseline.arrayEmail());
    changes.urls = !sameValues(person.arrayUrl(), baseline.arrayUrl());
    changes.photo = hasPhotoChanged || person.profilePhoto() != baseline.profilePhoto();
    changes.note = person.notes() != baseline.notes();
    return changes;
}

void PersonCardSave::applyChanges(StoreContact &contact, const PersonObj &person, const Changes &changes)
{
    if (changes.names) {
        const NameObj &names = person.names();
        contact.setFamilyName(names.lastName());
        contact.setGivenName(names.firstName());
        contact.setNickname(names.nickname());
        contact.setOrganizationName(names.company());
        contact.setNamePrefix(names.prefix());
        contact.setMiddleName(names.middle());
        contact.setNameSuffix(names.suffix());
        contact.setJobTitle(names.jobTitle());
        contact.setDepartmentName(names.department());
    }
    if (changes.birthday) {
        const QString text = birthdayText(person);
        contact.setBirthday(text.isEmpty() ? DateComponents() : dateComponents(text));
    }
    if (changes.dates) {
        // The store lists only dates with a day; those without one keep their
        // lines, as every line the list does not hold.
        QList<LabeledValue<DateComponents>> dates;
        for (const DateObj &date : person.arrayDates()) {
            const QString label = date.label() == PersonCardLabels::noLabel ? QString() : date.label();
            dates.append(LabeledValue<DateComponents>(label, dateComponents(date.dateString10())));
        }
        contact.setDates(dates);
    }
    if (changes.phones)
        contact.setPhoneNumbers(labeledValues(person.arrayPhone()));
    if (changes.emails)
        contact.setEmailAddresses(labeledValues(person.arrayEmail()));
    if (changes.urls)
        contact.setUrlAddresses(labeledValues(person.arrayUrl()));
    if (changes.photo)
        contact.setImageData(person.profilePhoto() == 1 ? person.nsImageData() : QByteArray());
    if (changes.note)
        contact.setNote(person.notes());
}

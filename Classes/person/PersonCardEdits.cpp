/*
 * Edits and compares contact records without touching any widget. Name rows are resolved through
 * one table that links a row number held by the sections object to the getter and setter of a name
 * part, so reading, writing and titling a row agree. Changes are detected by hashing the archived
 * form of two records. The clean-up functions alter the given person directly, so list positions
 * taken before them may no longer fit.
 */
#include "person/PersonCardEdits.h"

#include "contacts/NameObj.h"
#include "contacts/PersonObj.h"
#include "core/TextUtils.h"
#include "foundation/Archive.h"
#include "person/PersonCardLabels.h"
#include "person/PersonCardSections.h"

namespace {

// Ties a name part to the sections member that holds its row. The row is a member pointer rather
// than a number, so each lookup uses the row numbers of the sections object passed in.
struct NamePart
{
    qint64 PersonCardSections::*row;
    const char *titleKey;
    QString (NameObj::*get)() const;
    void (NameObj::*set)(const QString &);
};

const NamePart namePartsTable[] = {
    {&PersonCardSections::rowNamePrefix, "prefix", &NameObj::prefix, &NameObj::setPrefix},
    {&PersonCardSections::rowNameFirst, "first", &NameObj::firstName, &NameObj::setFirstName},
    {&PersonCardSections::rowNameMiddle, "middle", &NameObj::middle, &NameObj::setMiddle},
    {&PersonCardSections::rowNameLast, "last", &NameObj::lastName, &NameObj::setLastName},
    {&PersonCardSections::rowNameSuffix, "suffix", &NameObj::suffix, &NameObj::setSuffix},
    {&PersonCardSections::rowNameNickname, "nick", &NameObj::nickname, &NameObj::setNickname},
    {&PersonCardSections::rowNameJobtitle, "jobTitle", &NameObj::jobTitle, &NameObj::setJobTitle},
    {&PersonCardSections::rowNameDepartment, "department", &NameObj::department, &NameObj::setDepartment},
    {&PersonCardSections::rowNameCompany, "company", &NameObj::company, &NameObj::setCompany},
};

const NamePart *partOfRow(const PersonCardSections &sections, qint64 row)
{
    // Without this check a negative row could match a part whose own row number is negative.
    if (row < 0)
        return nullptr;
    for (const NamePart &part : namePartsTable) {
        if (sections.*part.row == row)
            return &part;
    }
    return nullptr;
}

void removeEmptyValues(QList<LVObj> &values)
{
    // Walking backwards keeps the indexes still to be visited valid after a removal.
    for (qsizetype i = values.size() - 1; i >= 0; --i) {
        if (values.at(i).value().isEmpty())
            values.removeAt(i);
    }
}

} // namespace

// Whatever encodeWithCoder writes takes part in the hash; a field it left out would not count as a
// change.
QString PersonCardEdits::fingerprint(const PersonObj &person)
{
    Archive archive;
    person.encodeWithCoder(archive);
    return TextUtils::hexString(TextUtils::sha1Hash(TextUtils::archivedDataWithRootObject(archive)));
}

QString PersonCardEdits::fingerprint(const NameObj &names)
{
    Archive archive;
    names.encodeWithCoder(archive);
    return TextUtils::hexString(TextUtils::sha1Hash(TextUtils::archivedDataWithRootObject(archive)));
}

bool PersonCardEdits::hasModifications(const PersonObj &person, const PersonObj &baseline, bool hasPhotoChanged)
{
    // A changed photo settles the answer before either record is archived and hashed.
    return hasPhotoChanged || fingerprint(person) != fingerprint(baseline);
}

void PersonCardEdits::removeEmptyFields(PersonObj &person)
{
    removeEmptyValues(person.arrayPhone());
    removeEmptyValues(person.arrayEmail());
    removeEmptyValues(person.arrayUrl());
}

void PersonCardEdits::fixBirthdayAsDate(PersonObj &person)
{
    // An existing birthday is never replaced, even when the further dates hold another one with
    // that label.
    if (person.birthday())
        return;
    QList<DateObj> &dates = person.arrayDates();
    for (qsizetype i = 0; i < dates.size(); ++i) {
        if (dates.at(i).label() == PersonCardLabels::birthdayLabel) {
            // The entry is handed over before its removal, because the reference into the list
            // does not outlive removeAt. The return that follows leaves later dates with the same
            // label in the list.
            person.setBirthday(dates.at(i));
            dates.removeAt(i);
            return;
        }
    }
}

QString PersonCardEdits::nameText(const NameObj &names, const PersonCardSections &sections, qint64 row)
{
    const NamePart *part = partOfRow(sections, row);
    return part ? (names.*part->get)() : QString();
}

// A row that belongs to no name part changes nothing, just as nameText gives an empty text for it.
void PersonCardEdits::setNameText(NameObj &names, const PersonCardSections &sections, qint64 row,
                                  const QString &text)
{
    if (const NamePart *part = partOfRow(sections, row))
        (names.*part->set)(text);
}

QString PersonCardEdits::nameTitleKey(const PersonCardSections &sections, qint64 row)
{
    const NamePart *part = partOfRow(sections, row);
    return part ? QString::fromLatin1(part->titleKey) : QString();
}

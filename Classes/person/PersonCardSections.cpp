/*
 * Numbers the sections and rows of the person card's table. Each run of sectionsAndRows resets all
 * numbers and then hands out new ones from a running counter, in one pass for browsing and another
 * for editing; what is absent takes no number and keeps -1. The row counts and date lookups read
 * these numbers, while the rows of the phone, e-mail and similar lists are counted from the person
 * at the time of the call. So the numbering must be run again when a date is added or removed, or
 * when a list becomes empty or filled in browse mode.
 */
#include "person/PersonCardSections.h"

#include "contacts/PersonObj.h"

#include <algorithm>

namespace {

// Further dates that get a date block of their own in edit mode.
constexpr qsizetype furtherDateBlocks = PersonCardSections::dateBlockCount - 1;

} // namespace

bool PersonCardSections::hasBirthdayDate(const PersonObj &person)
{
    return person.birthday() && !person.birthday()->dateString10().isEmpty();
}

void PersonCardSections::reset()
{
    counterSections = 0;
    sectionName = sectionDates = sectionPhone = sectionEmail = sectionUrl = -1;
    sectionAddress = sectionSocial = sectionIM = sectionNotes = -1;
    // The header starts these arrays at 0, so only this fill marks the date blocks as absent;
    // isDateSection relies on the -1 as its end mark.
    sectionDate.fill(-1);
    counterRowsName = 0;
    rowNameFirst = rowNamePrefix = rowNameMiddle = rowNameLast = rowNameSuffix = -1;
    rowNameNickname = rowNameCompany = rowNameDepartment = rowNameJobtitle = -1;
    counterRowsDates = 0;
    rowDateDate.fill(-1);
    rowDateWithoutYear.fill(-1);
    rowDateAdd.fill(-1);
    counterRowsDate.fill(0);
}

void PersonCardSections::sectionsAndRows(const PersonObj &person, qint64 mode, qint64 form)
{
    parmMode = mode;
    modeName = form;
    reset();
    if (parmMode == Browse)
        numberBrowsing(person);
    else
        numberEditing(person);
}

void PersonCardSections::numberNames()
{
    qint64 row = 0;
    if (modeName == Extended) {
        rowNamePrefix = row++;
        rowNameFirst = row++;
        rowNameMiddle = row++;
        rowNameLast = row++;
        rowNameSuffix = row++;
        rowNameNickname = row++;
        rowNameCompany = row++;
        rowNameDepartment = row++;
        rowNameJobtitle = row++;
    } else {
        // The simple form leaves the other five name rows at -1 from reset. The first name is row
        // 0 here but row 1 in the extended form, so callers must compare with the fields, not with
        // fixed numbers.
        rowNameFirst = row++;
        rowNameLast = row++;
        rowNameNickname = row++;
        rowNameCompany = row++;
    }
    counterRowsName = row;
}

void PersonCardSections::numberEditing(const PersonObj &person)
{
    qint64 section = 0;
    sectionName = section++;
    numberNames();

    // Block 0 exists even without a birthday; it then holds a single add row.
    sectionDate[0] = section++;
    if (hasBirthdayDate(person)) {
        rowDateDate[0] = 0;
        rowDateWithoutYear[0] = 1;
        counterRowsDate[0] = 2;
    } else {
        rowDateAdd[0] = 0;
        counterRowsDate[0] = 1;
    }
    // With three further dates, blocks 1 to 3 take sections 2 to 4, the add block 4 takes section
    // 5 and the phones follow in section 6. Dates past the ninth get no block.
    const qsizetype further = std::min(person.arrayDates().size(), furtherDateBlocks);
    for (qsizetype block = 1; block <= further; ++block) {
        sectionDate[block] = section++;
        rowDateDate[block] = 0;
        rowDateWithoutYear[block] = 1;
        counterRowsDate[block] = 2;
    }
    if (further < furtherDateBlocks) {
        // At most 9 here, the last index of the ten-entry arrays, because the condition above
        // rules out a full set.
        const qsizetype block = further + 1;
        sectionDate[block] = section++;
        rowDateAdd[block] = 0;
        counterRowsDate[block] = 1;
    }
    sectionPhone = section++;
    sectionEmail = section++;
    sectionUrl = section++;
    sectionNotes = section++;
    counterSections = section;
}

void PersonCardSections::numberBrowsing(const PersonObj &person)
{
    qint64 section = 0;
    const bool birthday = hasBirthdayDate(person);
    // All dates share one section here: a birthday and two further dates give three rows.
    if (birthday || !person.arrayDates().isEmpty()) {
        sectionDates = section++;
        counterRowsDates = (birthday ? 1 : 0) + person.arrayDates().size();
    }
    // An empty list takes no number, so the later sections move up: with only phones and a note,
    // the phones are section 0 and the note is section 1.
    const auto numberList = [&section](qint64 &field, qsizetype entries) {
        if (entries > 0)
            field = section++;
    };
    numberList(sectionPhone, person.arrayPhone().size());
    numberList(sectionEmail, person.arrayEmail().size());
    numberList(sectionUrl, person.arrayUrl().size());
    numberList(sectionAddress, person.arrayAddress().size());
    numberList(sectionSocial, person.arraySocial().size());
    numberList(sectionIM, person.arrayIM().size());
    if (!person.notes().isEmpty())
        sectionNotes = section++;
    counterSections = section;
}

qint64 PersonCardSections::numberOfRowsInSection(qint64 section, const PersonObj &person) const
{
    // Absent sections hold -1, so a negative argument would match one of them below and get its
    // row count.
    if (section < 0)
        return 0;
    const qint64 addRow = parmMode == Browse ? 0 : 1;
    if (section == sectionName)
        return counterRowsName;
    if (section == sectionDates)
        return counterRowsDates;
    if (section == sectionNotes)
        return 1;
    if (section == sectionPhone)
        return person.arrayPhone().size() + addRow;
    if (section == sectionEmail)
        return person.arrayEmail().size() + addRow;
    if (section == sectionUrl)
        return person.arrayUrl().size() + addRow;
    if (section == sectionAddress)
        return person.arrayAddress().size();
    if (section == sectionSocial)
        return person.arraySocial().size();
    if (section == sectionIM)
        return person.arrayIM().size();
    if (isDateSection(section))
        return counterRowsDate[ddForSection(section)];
    return 0;
}

bool PersonCardSections::isDateSection(qint64 section) const
{
    for (qint64 entry : sectionDate) {
        // The blocks are filled from 0 without gaps, so the first -1 ends the search. In browse
        // mode that is block 0 already.
        if (entry == -1)
            return false;
        if (entry == section)
            return true;
    }
    return false;
}

qint64 PersonCardSections::ddForSection(qint64 section) const
{
    // Date blocks have consecutive sections, so the distance from block 0 is the block: with block
    // 0 in section 1, section 4 is block 3. The result is a valid array index only for a section
    // that isDateSection accepts.
    return section - sectionDate[0];
}

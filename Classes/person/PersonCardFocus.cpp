/*
 * Works out which control gets the keyboard next, without moving the focus itself. A request
 * starts from the control given, looks for a follower within the same group, then falls through to
 * the next group that has something to show. The answers come from the row layout and the person's
 * lists at the time of the call, and a control of kind None means there is nowhere to go.
 */
#include "person/PersonCardFocus.h"

#include "contacts/PersonObj.h"

PersonCardFocus::Control PersonCardFocus::Control::name(const PersonCardSections &sections, qint64 row)
{
    return {NameField, sections.sectionName, row, -1};
}

// Both arguments are kept as references, so they must outlive this object; later changes to them
// show in the next answer.
PersonCardFocus::PersonCardFocus(const PersonCardSections &sections, const PersonObj &person)
    : m_sections(sections)
    , m_person(person)
{
}

qsizetype PersonCardFocus::entriesOf(qint64 section) const
{
    // A negative section stands for one that is not shown. Without this check, -1 would match the
    // first list whose section is also -1 and return its size.
    if (section < 0)
        return 0;
    if (section == m_sections.sectionPhone)
        return m_person.arrayPhone().size();
    if (section == m_sections.sectionEmail)
        return m_person.arrayEmail().size();
    if (section == m_sections.sectionUrl)
        return m_person.arrayUrl().size();
    return 0;
}

PersonCardFocus::Control PersonCardFocus::firstValueOf(qint64 section) const
{
    return entriesOf(section) > 0 ? Control::value(section, 0) : Control();
}

PersonCardFocus::Control PersonCardFocus::jumpToFirstOtherlTextField() const
{
    for (qint64 section : {m_sections.sectionPhone, m_sections.sectionEmail, m_sections.sectionUrl}) {
        const Control first = firstValueOf(section);
        if (first.kind != Control::None)
            return first;
    }
    return {};
}

// The search starts one past `afterBlock`, so -1 includes block 0. Blocks lacking a section or a
// date row are skipped.
PersonCardFocus::Control PersonCardFocus::firstDatePicker(qint64 afterBlock) const
{
    for (qint64 block = afterBlock + 1; block < PersonCardSections::dateBlockCount; ++block) {
        if (m_sections.sectionDate[block] >= 0 && m_sections.rowDateDate[block] >= 0)
            return Control::datePicker(block);
    }
    return {};
}

PersonCardFocus::Control PersonCardFocus::jumpToNextTextfieldAfter(const Control &field) const
{
    if (m_sections.parmMode == PersonCardSections::Browse)
        return {};
    const PersonCardSections &s = m_sections;
    const bool inList = field.kind == Control::ValueField
                        && (field.section == s.sectionPhone || field.section == s.sectionEmail
                            || field.section == s.sectionUrl);
    if (!inList) {
        // A name field, or no field at all (the walk then starts before the
        // second name row).
        const qint64 row = field.kind == Control::NameField ? field.row : 0;
        // The family name leaves the name rows even if more follow; with no date shown, the walk
        // goes straight to the value lists.
        if (field.kind == Control::NameField && row == s.rowNameLast) {
            const Control picker = firstDatePicker(-1);
            return picker.kind != Control::None ? picker : jumpToFirstOtherlTextField();
        }
        // With no field, row is 0 and the answer is row 1, provided the section has at least two
        // rows.
        return row + 1 < s.counterRowsName ? Control::name(s, row + 1) : Control();
    }
    // With three phones, row 0 leads to 1 and 1 to 2; row 2 fails the test and moves on to the
    // e-mails.
    if (field.row + 1 < entriesOf(field.section))
        return Control::value(field.section, field.row + 1);
    if (field.section == s.sectionPhone) {
        // An empty e-mail list must not end the walk, so the URLs are tried next.
        const Control email = firstValueOf(s.sectionEmail);
        return email.kind != Control::None ? email : firstValueOf(s.sectionUrl);
    }
    if (field.section == s.sectionEmail)
        return firstValueOf(s.sectionUrl);
    return {};
}

// The order of the tests sets the priority: a name field and a further date both win over the open
// popup, while the popup wins over everything after it.
PersonCardFocus::Control PersonCardFocus::jumpToNextResponder(const Control &current, bool popupMovesDown) const
{
    const PersonCardSections &s = m_sections;
    if (current.kind == Control::NameField)
        return jumpToNextTextfieldAfter(current);
    if (current.kind == Control::DatePicker) {
        const Control next = firstDatePicker(current.block);
        if (next.kind != Control::None)
            return next;
    }
    if (popupMovesDown)
        return {Control::SuggestionPopup, -1, -1, -1};
    if (current.kind == Control::DateLabel && current.block >= 0 && current.block < PersonCardSections::dateBlockCount
        && s.rowDateDate[current.block] >= 0)
        return Control::datePicker(current.block);
    // Reached only when no later date exists and the popup did not take the key.
    if (current.kind == Control::DatePicker)
        return jumpToFirstOtherlTextField();
    if (current.kind == Control::LabelField)
        return Control::value(current.section, current.row);
    // Other cases, such as no focus or a date label whose block has no date row, restart the walk
    // at the second name row; in browse mode the result is None.
    return jumpToNextTextfieldAfter(Control());
}

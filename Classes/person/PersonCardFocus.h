#pragma once

#include "person/PersonCardSections.h"

class PersonObj;

// Where the keyboard goes next on the person card in new and edit mode:
// name rows follow each other in table order, the family name leads to the
// first date, a date label field to its date, a date to the next date and
// after the last one to the first phone, e-mail or URL value, a value field
// to the next value of its list and then of the next list, and a label
// field to its own value field.
class PersonCardFocus
{
public:
    struct Control
    {
        enum Kind {
            None,
            // The suggestion popup took the key: its selection moved.
            SuggestionPopup,
            NameField,  // row of the name section
            DateLabel,  // date block
            DatePicker, // date block
            LabelField, // section and row of a phone, e-mail or URL entry
            ValueField, // section and row of a phone, e-mail or URL entry
        };
        Kind kind = None;
        qint64 section = -1;
        qint64 row = -1;
        qint64 block = -1;

        static Control name(const PersonCardSections &sections, qint64 row);
        static Control dateLabel(qint64 block) { return {DateLabel, -1, -1, block}; }
        static Control datePicker(qint64 block) { return {DatePicker, -1, -1, block}; }
        static Control label(qint64 section, qint64 row) { return {LabelField, section, row, -1}; }
        static Control value(qint64 section, qint64 row) { return {ValueField, section, row, -1}; }
        bool operator==(const Control &) const = default;
    };

    PersonCardFocus(const PersonCardSections &sections, const PersonObj &person);

    // The value field of the first phone, else e-mail, else URL; None when
    // all three lists are empty.
    Control jumpToFirstOtherlTextField() const;
    // Return in a name or value field, or the end of its editing: the
    // control after `field` (None for no field). None when nothing follows.
    Control jumpToNextTextfieldAfter(const Control &field) const;
    // A label field's editing ended, or a date: the control after the one
    // that holds the focus; `popupMovesDown` when the suggestion popup is
    // open and can move its selection down.
    Control jumpToNextResponder(const Control &current, bool popupMovesDown) const;

private:
    Control firstDatePicker(qint64 afterBlock) const;
    Control firstValueOf(qint64 section) const;
    qsizetype entriesOf(qint64 section) const;

    const PersonCardSections &m_sections;
    const PersonObj &m_person;
};

#pragma once

#include <QString>

class LVObj;

// What the person card's table asks of the card around it.
class PersonCardTableHost
{
public:
    virtual ~PersonCardTableHost() = default;

    // The record changed: the Save button follows.
    virtual void handleButtonSave() = 0;
    // The header shows the record again (after a date or a photo changed).
    virtual void buildHeaderArea() = 0;
    // A click on the notes row.
    virtual void openNotes() = 0;
    // A click on a phone, e-mail, web-address or postal-address row in
    // browse mode.
    virtual void actionForSection(qint64 section, const LVObj &entry) = 0;
    // A click on a row of the dates section in browse mode.
    virtual void showBirthdayInCalendar() = 0;
};

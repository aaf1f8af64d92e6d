#pragma once

#include <QImage>
#include <QString>

class ContactServices;
class PersonObj;
class StoreContact;

// Writes a person record into the contact store as a new contact. Class
// operations that reach the store through the contact-data services handed
// over once at launch.
class ContactBox
{
public:
    // Not owned; set before any contact is written.
    static void setToolBox(ContactServices *toolBox);
    static ContactServices *toolBox();

    // Creates the person as a new contact in the used container and caches
    // it; `confirmation` true ("1") shows a success message. Failures are
    // always shown and leave the person unchanged; the answer says whether
    // the contact was created.
    static bool insertInOriginal(PersonObj &person, const QString &confirmation);
    // There is no source of larger images: always none.
    static QImage readDataImageBig(const PersonObj &person);

    // The new contact's values taken from the record.
    static StoreContact contactFromPerson(const PersonObj &person);

private:
    static void addNames(StoreContact &contact, const PersonObj &person);
    static void addDates(StoreContact &contact, const PersonObj &person);
    static void addImage(StoreContact &contact, const PersonObj &person);
    static void addLabeledValues(StoreContact &contact, const PersonObj &person);
};

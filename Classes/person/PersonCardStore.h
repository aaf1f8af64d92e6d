#pragma once

#include "contactstore/ContactKey.h"

#include <QString>

#include <QtGlobal>

#include <optional>

class BirthdayBox;
class ContactServices;
class PersonObj;
class StoreContact;

// The person card's way into the contact store: loading the labelled values
// and dates of a person, saving what the user changed, writing the note,
// creating and deleting the contact. Every write goes through the store
// access, so that the change it causes starts no contact refresh, and
// brings the contact's cache row up to date. Main thread.
class PersonCardStore
{
public:
    enum class Outcome { Saved, Unchanged, ContactGone, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Unchanged;
        QString error;
    };

    // `keys` are the keys of a full contact (the shared object's
    // allContactKeys).
    PersonCardStore(ContactServices &services, ContactKeys keys);

    // Replaces the person's name parts and six labelled-value lists by the
    // stored ones. False, with the lists left empty, when the contact
    // cannot be fetched.
    bool addContactData(PersonObj &person) const;
    // Every name part the card edits, as stored (the list's record holds
    // only some of them).
    static void addNames(PersonObj &person, const StoreContact &contact);
    // Names, lists, dates and note of the person as stored now; the display
    // names follow changed names. Answers the stored revision, or none when
    // the contact cannot be fetched (the person is then unchanged).
    std::optional<quint64> reloadFromStore(PersonObj &person, BirthdayBox *birthdayBox) const;
    // The revision of the person's stored contact; none when it is gone.
    std::optional<quint64> storedRevision(const QString &personId) const;
    // The birthday and the further dates of a stored contact (those with a
    // day), each completed by the calculator when there is one.
    static void addDatesToPersonObj(PersonObj &person, const StoreContact &contact, BirthdayBox *birthdayBox);
    // The labelled values of a stored contact.
    static void addLabeledValues(PersonObj &person, const StoreContact &contact);
    // Empties the six labelled-value lists (phones, e-mails, web addresses,
    // addresses, social profiles, messaging addresses).
    static void clearLabeledValues(PersonObj &person);

    // Writes the changes of the person against the baseline into its stored
    // contact as it is at that moment (see PersonCardSave). On success the
    // person's display names follow the saved contact and its cache row is
    // rewritten.
    Result saveInAddressBook(PersonObj &person, const PersonObj &baseline, bool hasPhotoChanged);
    // Writes only the note; false when the contact is gone or the write
    // failed (then `error` says why).
    bool saveNote(PersonObj &person, QString *error = nullptr);
    // The stored note; none when the contact cannot be fetched.
    std::optional<QString> fetchNote(const QString &personId) const;
    // Creates the person as a new contact; false after a failure, which
    // the contact writes show themselves.
    bool insertNew(PersonObj &person);
    // Deletes the person's contact; false after a failure, which the
    // contact writes show themselves.
    bool deleteContact(const PersonObj &person);
    // Whether the person's container takes changes; false when it is not
    // known.
    bool isContainerEditable(const PersonObj &person) const;

private:
    std::optional<StoreContact> fetchUnified(const QString &personId) const;
    void cacheSaved(const StoreContact &contact, PersonObj &person);

    ContactServices &m_services;
    ContactKeys m_keys;
};

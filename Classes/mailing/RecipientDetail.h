#pragma once

#include "contacts/PersonObj.h"
#include "mailing/TableMailingObj.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MailingAonObj;
class MailingObj;
class RecipientReview;
class StoreContact;
class ToolBox;

// What the recipient detail pane shows and changes, without its widgets:
// the e-mail addresses of the person's contact (found rows) with the chosen
// ones marked and their To/Cc/Bcc, the recipient's addresses the contact
// does not have (not-found rows), and the actions on them: choosing and
// dropping an address, the send type of a chosen address, going back to
// the automatic choice, and for addresses the contact lacks, creating a
// contact or adding them to it.
//
// Counting goes through the review (categories) and the shared counters;
// storing is the contact list's answer to the result words.
class RecipientDetail
{
public:
    struct Row
    {
        QString label;
        QString value;
        qint64 determSendType = 0;
        // 1 To, 2 Cc, 3 Bcc.
        qint64 sendType = 1;
        // Chosen for the mailing.
        bool chosen = false;
        // A found row offers To, Cc and Bcc; rows moved in from the
        // not-found list do not until the pane is built again.
        bool hasPopup = true;
    };

    RecipientDetail(ToolBox &toolBox, RecipientReview *review, const TableMailingObj &mailing,
                    const PersonObj &person);

    // Reads the contact and builds the rows.
    void load();

    const PersonObj &person() const { return m_person; }
    PersonObj &person() { return m_person; }
    std::shared_ptr<MailingObj> recipient() const { return m_person.mailing(); }
    const QList<Row> &found() const { return m_found; }
    const QList<Row> &notFound() const { return m_notFound; }
    bool existingPerson() const { return m_existingPerson; }
    // The recipient's contact was not found (statePerson 9).
    bool recipientNotFound() const;

    // Sections and buttons.
    bool showsNoneSection() const { return m_found.isEmpty() && m_notFound.isEmpty(); }
    // The not-found section ends with an empty row.
    bool notFoundHasExtraRow() const;
    bool createVisible() const;
    bool addToVisible() const;
    bool automaticVisible() const;
    bool deleteVisible() const;
    // A found row's To/Cc/Bcc shows only on a chosen address of a selected
    // recipient.
    bool popupVisible(int foundRow) const;

    // The user clicked an address row; true when the recipient changed
    // (the caller then sends "addressOrNumberSelected").
    bool selectFoundRow(int row);
    bool selectNotFoundRow(int row);
    // To (1), Cc (2) or Bcc (3) chosen on a found row; true when changed.
    bool setSendType(int foundRow, qint64 sendType);
    // Back to the automatic choice (counted and stored through the review).
    void automatic();

    // Creates a contact in the used container from the recipient's names
    // and all its not-found addresses; the person and the recipient take
    // its identifier. An error text when it failed (nothing changed then).
    std::optional<QString> createContact();
    // Appends the not-found addresses to the person's contact after its own.
    // An error text when the contact could not be read or saved.
    std::optional<QString> addToContact();

private:
    bool select(const Row &row, bool isFound, int index);
    void updateToCcBccInArrays();
    void determineMailingIndexPath();
    // The found row of each chosen address or number (state 1) of the
    // recipient, with its entry.
    void forChosenRows(const std::function<void(Row &row, const MailingAonObj &entry)> &visit);
    std::optional<StoreContact> readContact(bool allKeys) const;
    std::optional<QString> writeNotFoundInto(StoreContact &contact);
    void countPerson(qint64 n);

    ToolBox &m_toolBox;
    RecipientReview *m_review;
    TableMailingObj m_mailing;
    PersonObj m_person;
    QList<Row> m_found;
    QList<Row> m_notFound;
    bool m_existingPerson = false;
};

#pragma once

#include "mailing/MailingCounters.h"
#include "mailing/MailingObj.h"
#include "mailing/TableMailingObj.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PersonObj;
class RecipientReviewHost;
class RecipientStore;
class StoreContact;
class ToolBox;

// The mailing review's work on the recipients, without the list's views:
// matching the stored recipients to the current contacts, adding members of
// the mailing's groups, switching recipients in and out, the detail pane's
// result words, the automatic choice and deleting not-found recipients.
// Every change is counted (shared ok and error counters, seven category
// counters) and stored at once.
//
// The contact list owns one for the run of its mailing mode, drives the
// steps from its worker and hands each step that changes records to the
// main thread; every operation here runs on the main thread, except the
// reading of the recipients.
class RecipientReview
{
public:
    using Recipients = QList<std::shared_ptr<MailingObj>>;

    explicit RecipientReview(ToolBox &toolBox);
    ~RecipientReview();

    const TableMailingObj &tableMailingObj() const { return m_mailing; }
    Recipients &arrayMailing() { return m_recipients; }
    MailingCounters &counters() { return m_counters; }
    const MailingCounters &counters() const { return m_counters; }

    // The run -------------------------------------------------------------

    // The mailing named by "selectedMailingRunNr" (an empty e-mail mailing
    // when there is none) and its stored ok and error counts.
    void loadMailingFromDb();
    // The stored recipients of the mailing; safe on a worker.
    void extractMailingArrayFromDb();
    // Counters to 0, every listed person unlinked.
    void updateMailingValuePart1(RecipientReviewHost &host);
    // Matches one recipient to a contact: by identifier, else by one of its
    // addresses and its names among the shown sources.
    void updateMailingValuePart2(const std::shared_ptr<MailingObj> &recipient, RecipientReviewHost &host);
    // Stores what matching changed and makes one placeholder record per
    // recipient whose contact was not found, sorted by name; the list shows
    // them in its not-found section.
    QList<PersonObj> updateMailingValuePart3();
    // The group-member step for one listed person; true when it changed a
    // recipient.
    bool addPersonsFromGroup(PersonObj &person);
    bool addAccordingGroupSinglePerson(PersonObj &person);
    // Stores after the group-member step.
    void storeAll();

    // Work in mailing mode ---------------------------------------------------

    // The list's switch: a person of the lettered sections in or out of the
    // mailing. Nothing changes (false) when a person without record cannot
    // be read from the contact store. Without storeNow the change is only
    // marked, for a caller that switches many and stores them at once.
    bool assignMailingList(PersonObj &person, bool on, bool storeNow = true);
    // The switch of a not-found recipient's placeholder: 9 (in) or 0 (out).
    void assignNotFound(PersonObj &placeholder, bool on, bool storeNow = true);
    // The detail pane changed the addresses of the person's recipient:
    // stored unless the recipient is not found. False when nothing was done.
    bool addressOrNumberChanged(PersonObj &person);
    // The detail pane created a contact for a not-found recipient, which the
    // person now stands for: counted anew and stored under the new
    // identifier. False when nothing was done.
    bool contactCreated(PersonObj &person);
    // Back to the automatic choice for the person.
    void actionMenuAutomatic(PersonObj &person, const std::function<void()> &entriesChanged = {},
                             const std::function<void()> &done = {});
    // Removes a not-found recipient (the caller asked the user).
    void deleteNotFoundPerson(PersonObj &placeholder);
    // Appends a record the detail pane made.
    void addMailingObjToArray(const std::shared_ptr<MailingObj> &recipient) { m_recipients.append(recipient); }
    // The seven category counts, in the order of MailingCat.
    QList<qint64> filterMailingCount() const;
    bool storeFailed() const { return m_storeFailed; }
    // Some change is marked but not stored yet (a store failed, or the
    // caller has not stored yet).
    bool hasUnstoredChanges() const;

    // Stores inside a transaction of the caller: a record counts as stored
    // once its statement ran, but it only lasts when the caller's
    // transaction commits. Between the two calls every record written keeps
    // the mark it had before its first write, so that when the transaction
    // was rolled back (committed false) the marks come back and the next
    // store writes the records again.
    void beginCallerTransaction();
    void endCallerTransaction(bool committed);

    // The mailing state of a person for the list's filter and rows.
    static QString mailingCategory(const PersonObj *person);

private:
    struct Match;
    PersonObj *findByAddress(const MailingObj &recipient, RecipientReviewHost &host) const;
    void matchFound(const std::shared_ptr<MailingObj> &recipient, PersonObj &person);
    void matchMissing(const std::shared_ptr<MailingObj> &recipient);
    std::shared_ptr<MailingObj> newRecipientFor(const PersonObj &person, const StoreContact &contact) const;
    void store();
    std::optional<StoreContact> readContact(const QString &personId) const;

    ToolBox &m_toolBox;
    std::unique_ptr<RecipientStore> m_store;
    TableMailingObj m_mailing;
    Recipients m_recipients;
    Recipients m_notFound;
    MailingCounters m_counters;
    bool m_modified = false;
    bool m_storeFailed = false;

    struct MarkBeforeWrite
    {
        std::shared_ptr<MailingObj> recipient;
        qint64 modi = 0;
        std::optional<QString> oldPersonId;
    };
    void rememberMarks();
    bool m_inCallerTransaction = false;
    QList<MarkBeforeWrite> m_marksBeforeWrite;
    QSet<const MailingObj *> m_marksRemembered;
};

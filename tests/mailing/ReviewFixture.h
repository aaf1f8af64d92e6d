#pragma once

#include "MailingFixture.h"

#include "contacts/AonObj.h"
#include "contacts/PersonObj.h"
#include "mailing/RecipientReview.h"
#include "mailing/RecipientReviewHost.h"

class ContactStore;

// The contact list as far as the review needs it, built from a tree of
// vCard folders the way the contact cache sees it: records of the shown
// sources sorted by identifier, lookup entries of every source.
class ReviewListHost : public RecipientReviewHost
{
public:
    ReviewListHost(ContactStore &store, const QString &hiddenSource);

    PersonObj *personWithId(const QString &personId) override;
    QList<PersonObj *> listedPersons() override;
    QList<AonObj> aonEntries() const override { return m_aon; }

private:
    QList<PersonObj> m_persons;
    QList<AonObj> m_aon;
};

// A mailing "Club" (run 5, group club-group as To, work before home) over
// the vCard tree fixtures/review, whose source "hidden" is hidden, with five
// stored recipients: anna-1 (through the group, home address), bert-1 (a
// deleted contact whose address bert-2 now has), carl-1 (in the hidden
// source), dora-1 (deleted) and eve-1 (deleted, switched off).
class ReviewFixture : public MailingFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The run as the contact list drives it; the not-found placeholders.
    static QList<PersonObj> run(RecipientReview &review, ReviewListHost &host);
    static QString aonOf(const QString &address, qint64 determSendType = 0, qint64 sendType = 1);

    QString contacts;
    QByteArray previousContacts;
};

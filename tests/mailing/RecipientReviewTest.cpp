/*
 * Checks a recipient review from the stored rows to the window: a run brings the recipients of
 * mailing 5 in line with the contacts, and switching or deleting a recipient afterwards has to
 * change its row and the counters together. The first two tests put a ReviewListHost and a
 * RecipientReview over the same box, let run drive them, and compare the rows of tableMailDet, the
 * counters in the box and in tableMailing, and filterMailingCount. The last test opens the mailing
 * window instead and checks the groups it stores and shows.
 */
#include "ReviewFixture.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingWindowControllerImpl.h"

#include <QPointer>
#include <QTextEdit>

class RecipientReviewTest : public ReviewFixture
{
};

TEST_F(RecipientReviewTest, MatchingMovesFindsAndDropsRecipientsAndAddsGroupMembers)
{
    ReviewListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    const QList<PersonObj> notFound = run(review, host);

    QStringList placeholders;
    for (const PersonObj &placeholder : notFound)
        placeholders.append(placeholder.mailing()->personId());
    EXPECT_EQ(placeholders, QStringList({QStringLiteral("carl-1"), QStringLiteral("dora-1")}))
        << "a recipient in a hidden source is not found, like a deleted one";

    // anna-1 trades its stored home address for the work one, because the mailing ranks work
    // first. bert-1 becomes bert-2, and erik-1 joins as a club member with determPerson 0. eve-1
    // was switched off and its contact is deleted, so its row goes, while carl-1 and dora-1 stay
    // with state 9.
    EXPECT_EQ(rows(QStringLiteral("select uidPerson, statePerson, determPerson, aon from tableMailDet order by uidPerson")),
              QStringList({QStringLiteral("anna-1|1|0|") + aonOf(QStringLiteral("anna@work.example")),
                           QStringLiteral("bert-2|1|1|") + aonOf(QStringLiteral("bert@moved.example")),
                           QStringLiteral("carl-1|9|1|") + aonOf(QStringLiteral("carl@hidden.example")),
                           QStringLiteral("dora-1|9|1|") + aonOf(QStringLiteral("dora@gone.example")),
                           QStringLiteral("erik-1|1|0|") + aonOf(QStringLiteral("erik@work.example"))}));
    EXPECT_EQ(box->mailingCounterOk(), 3);
    EXPECT_EQ(box->mailingCounterError(), 2);
    EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=5")), QStringList({"3|2"}));
    // notsel-auto, notsel-manual, ok-auto, ok-manual, nf-auto, nf-manual, nf-person
    EXPECT_EQ(review.filterMailingCount(), QList<qint64>({0, 0, 2, 1, 0, 0, 2}));

    // A second run over the stored rows changes nothing.
    RecipientReview again(*box);
    ReviewListHost fresh(*box->cnContactStore(), QStringLiteral("hidden"));
    run(again, fresh);
    EXPECT_EQ(again.filterMailingCount(), QList<qint64>({0, 0, 2, 1, 0, 0, 2}));
    EXPECT_EQ(box->mailingCounterOk(), 3);
}

TEST_F(RecipientReviewTest, SwitchingAndDeletingKeepTheCountersAndTheTableInStep)
{
    ReviewListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    QList<PersonObj> notFound = run(review, host);
    ASSERT_EQ(notFound.size(), 2);

    PersonObj *erik = host.personWithId(QStringLiteral("erik-1"));
    // Off, on and off again takes the ok counter from 3 to 2, 3 and 2, so a step counted twice or
    // left out would show below.
    ASSERT_TRUE(review.assignMailingList(*erik, false));
    EXPECT_EQ(erik->mailing()->determPerson(), 1) << "still in a group of the mailing";
    ASSERT_TRUE(review.assignMailingList(*erik, true));
    ASSERT_TRUE(review.assignMailingList(*erik, false));
    EXPECT_EQ(box->mailingCounterOk(), 2);

    // notFound follows the order checked in the first test: entry 0 is carl-1 and entry 1 is
    // dora-1. The error counter goes 2, 1, 2 and, once dora-1 is deleted, 1.
    review.assignNotFound(notFound[0], false);
    EXPECT_EQ(box->mailingCounterError(), 1);
    review.assignNotFound(notFound[0], true);
    EXPECT_EQ(box->mailingCounterError(), 2);
    review.deleteNotFoundPerson(notFound[1]);
    EXPECT_EQ(box->mailingCounterError(), 1);

    EXPECT_EQ(rows(QStringLiteral("select uidPerson, statePerson from tableMailDet where uidPerson in "
                                  "('erik-1','carl-1','dora-1') order by uidPerson")),
              QStringList({QStringLiteral("carl-1|9"), QStringLiteral("erik-1|0")}));
    EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=5")), QStringList({"2|1"}));
    // erik-1 is now unselected by hand, anna-1 ok through the group, bert-2 ok by hand, and carl-1
    // is the one person not found.
    EXPECT_EQ(review.filterMailingCount(), QList<qint64>({0, 1, 1, 1, 0, 0, 1}));

    // A person outside the mailing's groups, switched on by the user and
    // off again, goes back to "through a group" so a later run drops it.
    PersonObj *bert = host.personWithId(QStringLiteral("bert-2"));
    ASSERT_TRUE(review.assignMailingList(*bert, false));
    EXPECT_EQ(bert->mailing()->determPerson(), 0);
}

TEST_F(RecipientReviewTest, TheGroupsTabAsksTheStoreWhetherAGroupIsGone)
{
    // The contact list's model of groups is still empty, as while it is
    // being built: the store's group stays, a group the store and the own
    // groups do not know goes.
    exec(QStringLiteral("update tableMailing set txgroup='club-group£§:1£§-no-such-group£§:2' where nrrun=5"));
    ASSERT_TRUE(box->contactServices().containers().arrayContainersAndGroups().isEmpty());
    QPointer<MailingWindowControllerImpl> window = MailingWindowControllerImpl::openWithTab(box.get(), 2);
    ASSERT_TRUE(window);
    // The two entries were joined by £§-; the unknown one has to go together with that separator,
    // and club-group keeps its 1.
    EXPECT_EQ(rows(QStringLiteral("select txgroup from tableMailing where nrrun=5")),
              QStringList({QStringLiteral("club-group£§:1")}));
    EXPECT_TRUE(window->textViewGroups()->toPlainText().startsWith(QStringLiteral("Club")))
        << window->textViewGroups()->toPlainText().toStdString();
    EXPECT_EQ(window->textViewGroups()->toPlainText().count(QLatin1Char('\n')), 0);
    // QPointer does not own the window, so it is deleted here, while the box it was opened on
    // still exists.
    delete window.data();
}

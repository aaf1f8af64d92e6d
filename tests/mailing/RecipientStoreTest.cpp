/*
 * Checks how recipients and mailings reach the database. A recipient carries a mark (Insert,
 * Delete, Stored, or changed through markChanged), and RecipientStore turns the marks of a list
 * into row changes for one run, then resets them or drops the entry from the list. The tests
 * compare list and table after successful, refused and merging writes. The others cover deleting a
 * whole mailing, the ok and error counters, the highest run number and the stored list of hidden
 * areas. They work on run 4, which SetUp inserts.
 */
#include "MailingFixture.h"

#include "mailing/MailingBox.h"
#include "mailing/MailingObj.h"
#include "mailing/MailingStore.h"
#include "mailing/RecipientStore.h"

namespace {

// Builds a recipient with one work address and the given mark. The last name holds a single quote,
// so a write that put it unescaped into the SQL would fail. statePerson is left at its default,
// which the moved row further down shows to be 1.
std::shared_ptr<MailingObj> recipient(const QString &id, qint64 modi)
{
    auto mailing = std::make_shared<MailingObj>();
    mailing->setPersonId(id);
    mailing->setDisplayName(QStringLiteral("Name of ") + id);
    mailing->setLastName(QStringLiteral("O'Brien"));
    MailingAonObj entry;
    entry.setLabel(QStringLiteral("vd:work"));
    entry.setValue(id + QStringLiteral("@x.org"));
    entry.setSendType(2);
    mailing->setArrayAoN({entry});
    mailing->setModi(modi);
    return mailing;
}

} // namespace

class RecipientStoreTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        // The base class sets up first, since the insert needs its database. The mailing starts
        // with both counters at 0, so other values found later were written by the test.
        MailingFixture::SetUp();
        exec(QStringLiteral("insert into tableMailing (nrrun, txname, nrok, nrerror) values (4, 'M', 0, 0)"));
    }
};

TEST_F(RecipientStoreTest, MarkedRecipientsAreInsertedUpdatedMovedAndDeletedWithQuotesIntact)
{
    RecipientStore store(*box);
    const QString quoted = QStringLiteral("id-with-'quote'");
    RecipientStore::Recipients recipients = {recipient(quoted, MailingObj::Insert),
                                             recipient(QStringLiteral("moving"), MailingObj::Insert),
                                             recipient(QStringLiteral("leaving"), MailingObj::Insert)};
    // The counters are set by hand and not derived from the three recipients; 2 and 1 differ, so
    // swapped columns would show in the check of the mailing row.
    box->setMailingCounterOk(2);
    box->setMailingCounterError(1);
    ASSERT_TRUE(store.updateMailingDb(4, recipients));
    for (const auto &r : recipients)
        EXPECT_EQ(r->modi(), MailingObj::Stored);
    EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=4")), QStringList({"2|1"}));

    // Read back what was written, quotes and address entries included.
    RecipientStore::Recipients read = store.readRecipients(4);
    ASSERT_EQ(read.size(), 3);
    const auto stored = std::find_if(read.cbegin(), read.cend(), [&](const auto &r) { return r->personId() == quoted; });
    ASSERT_NE(stored, read.cend());
    EXPECT_EQ((*stored)->lastName(), QStringLiteral("O'Brien"));
    EXPECT_EQ((*stored)->arrayAoN(), recipients.first()->arrayAoN());

    // One write now covers an update, a changed identifier and a delete. For the move, oldPersonId
    // names the row as it is stored and personId what it becomes. Without the old one the store
    // could not find the row to change.
    recipients.at(0)->setStatePerson(0);
    recipients.at(0)->markChanged();
    recipients.at(1)->setOldPersonId(QStringLiteral("moving"));
    recipients.at(1)->setPersonId(QStringLiteral("moved"));
    recipients.at(1)->markChanged();
    recipients.at(2)->setModi(MailingObj::Delete);
    ASSERT_TRUE(store.updateMailingDetails(4, recipients));
    // The deleted entry leaves the list, so two remain. oldPersonId has to be cleared after the
    // move, or the next store would look for a row "moving" that is no longer there.
    EXPECT_EQ(recipients.size(), 2);
    EXPECT_FALSE(recipients.at(1)->oldPersonId().has_value());
    EXPECT_EQ(rows(QStringLiteral("select uidPerson, statePerson from tableMailDet where nrrun=4 order by uidPerson")),
              QStringList({QStringLiteral("id-with-'quote'|0"), QStringLiteral("moved|1")}));
}

TEST_F(RecipientStoreTest, AFailedWriteKeepsEveryMarkAndNothingIsLost)
{
    RecipientStore store(*box);
    RecipientStore::Recipients recipients = {recipient(QStringLiteral("stays"), MailingObj::Insert),
                                             recipient(QStringLiteral("refused"), MailingObj::Insert)};
    ASSERT_TRUE(store.updateMailingDetails(4, recipients));

    // The database refuses one row's delete and another row's insert.
    exec(QStringLiteral("create trigger refuse_delete before delete on tableMailDet when old.uidPerson='refused' "
                        "begin select raise(abort, 'refused'); end;"
                        "create trigger refuse_insert before insert on tableMailDet when new.uidPerson='late' "
                        "begin select raise(abort, 'refused'); end;"));
    // "refused" fails on its delete and "late" on its insert, so both kinds of failure meet in one
    // call. Each has to keep its mark, because the mark is what makes a later store try again.
    recipients.at(1)->setModi(MailingObj::Delete);
    recipients.append(recipient(QStringLiteral("late"), MailingObj::Insert));
    EXPECT_FALSE(store.updateMailingDetails(4, recipients));
    ASSERT_EQ(recipients.size(), 3) << "a recipient leaves the list only once its row is deleted";
    EXPECT_EQ(recipients.at(1)->modi(), MailingObj::Delete);
    EXPECT_EQ(recipients.at(2)->modi(), MailingObj::Insert);

    exec(QStringLiteral("drop trigger refuse_delete; drop trigger refuse_insert;"));
    // With the triggers gone, the same list is stored again without setting marks anew. The delete
    // and the insert are made up for, which leaves "stays" and "late" in both list and table.
    EXPECT_TRUE(store.updateMailingDetails(4, recipients));
    EXPECT_EQ(recipients.size(), 2);
    EXPECT_EQ(rows(QStringLiteral("select uidPerson from tableMailDet order by uidPerson")),
              QStringList({QStringLiteral("late"), QStringLiteral("stays")}));
}

TEST_F(RecipientStoreTest, ARecipientMovedOntoAStoredOneIsMergedAndAMailingGoesWithAllItsRowsOrNone)
{
    RecipientStore store(*box);
    RecipientStore::Recipients recipients = {recipient(QStringLiteral("kept"), MailingObj::Insert),
                                             recipient(QStringLiteral("old"), MailingObj::Insert)};
    ASSERT_TRUE(store.updateMailingDetails(4, recipients));
    // The review found that "old" is the contact "kept" already stands for.
    recipients.at(1)->setOldPersonId(QStringLiteral("old"));
    recipients.at(1)->setPersonId(QStringLiteral("kept"));
    recipients.at(1)->markChanged();
    // Renaming the row "old" to "kept" would give run 4 two rows for one person. The store has to
    // end with one row and one list entry instead, and that entry has to be marked Stored.
    EXPECT_TRUE(store.updateMailingDetails(4, recipients));
    EXPECT_EQ(recipients.size(), 1);
    EXPECT_EQ(recipients.first()->modi(), MailingObj::Stored);
    EXPECT_EQ(rows(QStringLiteral("select uidPerson from tableMailDet where nrrun=4")), QStringList({QStringLiteral("kept")}));
    EXPECT_TRUE(store.updateMailingDetails(4, recipients)) << "nothing left to fail on the next store";

    MailingStore mailings(*box);
    // In SQLite, raise(abort) undoes just the refused statement, not earlier ones of the same
    // transaction. The recipient row survives only if deleteMailing rolls its delete back or has
    // not run it yet.
    exec(QStringLiteral("create trigger refuse before delete on tableMailing begin select raise(abort, 'refused'); end"));
    EXPECT_FALSE(mailings.deleteMailing(4));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableMailDet where nrrun=4")), QStringList({QStringLiteral("1")}))
        << "the recipients stay with the mailing that stays";
    exec(QStringLiteral("drop trigger refuse"));
    EXPECT_TRUE(mailings.deleteMailing(4));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableMailDet")), QStringList({QStringLiteral("0")}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableMailing")), QStringList({QStringLiteral("0")}));
}

TEST_F(RecipientStoreTest, CountersFollowEveryChangeOfARecipient)
{
    MailingBox &mailing = box->mailingBox();
    box->setMailingCounterOk(0);
    box->setMailingCounterError(0);
    auto r = recipient(QStringLiteral("p"), MailingObj::Stored);
    // A change is counted in pairs: Remove while the recipient still has its old state, then the
    // change, then Add. Changing first would take it off a counter it was never added to. Here ok
    // goes to 1 and back to 0, and a recipient with state 0 raises neither counter.
    mailing.counterForMailingObj(r.get(), MailingBox::Add);
    // Switched off, then on again, then its address goes missing.
    mailing.counterForMailingObj(r.get(), MailingBox::Remove);
    r->setStatePerson(0);
    mailing.counterForMailingObj(r.get(), MailingBox::Add);
    EXPECT_EQ(box->mailingCounterOk(), 0);
    EXPECT_EQ(box->mailingCounterError(), 0);
    mailing.counterForMailingObj(r.get(), MailingBox::Remove);
    r->setStatePerson(1);
    // The person is selected again, but its one address has state 0, so it counts as an error and
    // not as ok.
    r->arrayAoN().first().setState(0);
    mailing.counterForMailingObj(r.get(), MailingBox::AddChecked);
    EXPECT_EQ(box->mailingCounterOk(), 0);
    EXPECT_EQ(box->mailingCounterError(), 1);
}

TEST_F(RecipientStoreTest, NextRunNumberAndHiddenNotFoundState)
{
    EXPECT_EQ(box->mailingBox().getMaxMailingRunNr(), 4);
    // With no mailing left the highest number has to be 0, although max over an empty table gives
    // null in SQL.
    exec(QStringLiteral("delete from tableMailing"));
    EXPECT_EQ(box->mailingBox().getMaxMailingRunNr(), 0);

    struct Case
    {
        const char *stored;
        const char *after;
    };
    // The entry is taken out at the start, at the end and as the only one, each time with the £§-
    // next to it. "xnf-person" contains the same text but is another entry, so a plain text
    // replacement would fail the last case.
    for (const Case &c : {Case{"nf-person£§-ok-auto", "ok-auto"}, Case{"ok-auto£§-nf-person", "ok-auto"},
                          Case{"nf-person", ""}, Case{"xnf-person£§-ok-auto", "xnf-person£§-ok-auto"}}) {
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("areaHiddenMailing"), QString::fromUtf8(c.stored));
        MailingBox::removeNfPersonFromHiddenMailing();
        EXPECT_EQ(StoredFormats::getUserDefaultsString(QStringLiteral("areaHiddenMailing")), QString::fromUtf8(c.after))
            << c.stored;
    }
}

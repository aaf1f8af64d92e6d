#include "MailingFixture.h"

#include "TestEnvironment.h"
#include "contacts/CacheRecord.h"
#include "contacts/CacheWriter.h"
#include "contacts/PersonObj.h"
#include "contactstore/ContactPredicate.h"
#include "contactstore/ContactStore.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"
#include "mailing/MailingFormats.h"
#include "mailing/RecipientReview.h"
#include "mailing/RecipientReviewHost.h"

#include <QDir>
#include <QProcess>

namespace {

// The contact list as far as the review needs it, built from a tree of
// vCard folders the way the contact cache sees it: records of the shown
// sources sorted by identifier, lookup entries of every source.
class ListHost : public RecipientReviewHost
{
public:
    ListHost(ContactStore &store, const QString &hiddenSource)
    {
        const ContactKeys keys = allContactKeysMask();
        const QStringList containers = {QStringLiteral("home"), hiddenSource};
        for (const QString &container : containers) {
            const QList<StoreContact> contacts =
                store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container), keys);
            for (const StoreContact &contact : contacts) {
                const CacheRecord record = CacheRecord::build(contact, contact.identifier(), container, QString(), 0, 1);
                m_aon.append(CacheWriter::aonObjOfRecord(record));
                if (container == hiddenSource)
                    continue;
                PersonObj person;
                person.setNrType(1);
                person.setPersonId(contact.identifier());
                person.setContainerId(container);
                person.names().setFirstName(contact.givenName());
                person.names().setLastName(contact.familyName());
                person.setDisplayFirstName(contact.givenName());
                person.setLabelMail(record.labelMail);
                person.setValueMail(record.valueMail);
                const QList<StoreContact> club =
                    store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(QStringLiteral("club-group")), keys);
                if (std::any_of(club.cbegin(), club.cend(),
                                [&](const StoreContact &member) { return member.identifier() == contact.identifier(); })) {
                    AssignedObj group;
                    group.setContainerId(container);
                    group.setGroupId(QStringLiteral("club-group"));
                    person.arrayGroups().append(group);
                }
                m_persons.append(person);
            }
        }
        std::sort(m_persons.begin(), m_persons.end(),
                  [](const PersonObj &a, const PersonObj &b) { return a.personId() < b.personId(); });
    }

    PersonObj *personWithId(const QString &personId) override
    {
        for (PersonObj &person : m_persons) {
            if (person.personId() == personId)
                return &person;
        }
        return nullptr;
    }
    QList<PersonObj *> listedPersons() override
    {
        QList<PersonObj *> out;
        for (PersonObj &person : m_persons)
            out.append(&person);
        return out;
    }
    QList<AonObj> aonEntries() const override { return m_aon; }

private:
    QList<PersonObj> m_persons;
    QList<AonObj> m_aon;
};

QString aonOf(const QString &address, qint64 determSendType = 0, qint64 sendType = 1)
{
    MailingAonObj entry;
    entry.setLabel(QStringLiteral("vd:work"));
    entry.setValue(address);
    entry.setDetermSendType(determSendType);
    entry.setSendType(sendType);
    return MailingFormats::aonString({entry});
}

} // namespace

class RecipientReviewTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        contacts = vendaro::test::freshFolder(QStringLiteral("review-contacts"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"),
                                                 vendaro::test::fixturePath(QStringLiteral("mailing/fixtures/review")) + QStringLiteral("/."),
                                                 contacts});
        previousContacts = qgetenv("VENDARO_CONTACTS");
        qputenv("VENDARO_CONTACTS", contacts.toUtf8());
        MailingFixture::SetUp();
        StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QStringLiteral("hidden"));
        StoredFormats::writeUserDefaultsIntValue(QStringLiteral("selectedMailingRunNr"), 5);
        exec(QStringLiteral("insert into tableMailing (nrrun, txname, txgroup, txlabel, nrok, nrerror) values "
                            "(5, 'Club', 'club-group£§:1', '>>vd:work<<£§->>vd:home<<', 0, 0)"));
        const auto row = [&](const char *id, const char *first, const QString &aon, int determPerson, int state) {
            exec(QStringLiteral("insert into tableMailDet (nrrun, uidPerson, firstName, lastName, displayName, aon, "
                                "determAoN, determPerson, statePerson) values (5, '%1', '%2', '', '%2', '%3', 0, %4, %5)")
                     .arg(QString::fromLatin1(id), QString::fromLatin1(first), aon)
                     .arg(determPerson)
                     .arg(state));
        };
        row("anna-1", "Anna", aonOf(QStringLiteral("anna@home.example")), 0, 1);
        row("bert-1", "Bert", aonOf(QStringLiteral("bert@moved.example")), 1, 1);
        row("carl-1", "Carl", aonOf(QStringLiteral("carl@hidden.example")), 1, 1);
        row("dora-1", "Dora", aonOf(QStringLiteral("dora@gone.example")), 1, 1);
        row("eve-1", "Eve", aonOf(QStringLiteral("eve@gone.example")), 1, 0);
    }
    void TearDown() override
    {
        MailingFixture::TearDown();
        qputenv("VENDARO_CONTACTS", previousContacts);
    }

    // The run as the contact list drives it.
    QList<PersonObj> run(RecipientReview &review, ListHost &host)
    {
        review.loadMailingFromDb();
        review.extractMailingArrayFromDb();
        review.updateMailingValuePart1(host);
        const RecipientReview::Recipients stored = review.arrayMailing();
        for (auto it = stored.crbegin(); it != stored.crend(); ++it)
            review.updateMailingValuePart2(*it, host);
        QList<PersonObj> notFound = review.updateMailingValuePart3();
        bool changed = false;
        for (PersonObj *person : host.listedPersons())
            changed = review.addPersonsFromGroup(*person) || changed;
        if (changed)
            review.storeAll();
        return notFound;
    }

    QString contacts;
    QByteArray previousContacts;
};

TEST_F(RecipientReviewTest, MatchingMovesFindsAndDropsRecipientsAndAddsGroupMembers)
{
    ListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    const QList<PersonObj> notFound = run(review, host);

    QStringList placeholders;
    for (const PersonObj &placeholder : notFound)
        placeholders.append(placeholder.mailing()->personId());
    EXPECT_EQ(placeholders, QStringList({QStringLiteral("carl-1"), QStringLiteral("dora-1")}))
        << "a recipient in a hidden source is not found, like a deleted one";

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
    ListHost fresh(*box->cnContactStore(), QStringLiteral("hidden"));
    run(again, fresh);
    EXPECT_EQ(again.filterMailingCount(), QList<qint64>({0, 0, 2, 1, 0, 0, 2}));
    EXPECT_EQ(box->mailingCounterOk(), 3);
}

TEST_F(RecipientReviewTest, SwitchingAndDeletingKeepTheCountersAndTheTableInStep)
{
    ListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    QList<PersonObj> notFound = run(review, host);
    ASSERT_EQ(notFound.size(), 2);

    PersonObj *erik = host.personWithId(QStringLiteral("erik-1"));
    ASSERT_TRUE(review.assignMailingList(*erik, false));
    EXPECT_EQ(erik->mailing()->determPerson(), 1) << "still in a group of the mailing";
    ASSERT_TRUE(review.assignMailingList(*erik, true));
    ASSERT_TRUE(review.assignMailingList(*erik, false));
    EXPECT_EQ(box->mailingCounterOk(), 2);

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
    EXPECT_EQ(review.filterMailingCount(), QList<qint64>({0, 1, 1, 1, 0, 0, 1}));

    // A person outside the mailing's groups, switched on by the user and
    // off again, goes back to "through a group" so a later run drops it.
    PersonObj *bert = host.personWithId(QStringLiteral("bert-2"));
    ASSERT_TRUE(review.assignMailingList(*bert, false));
    EXPECT_EQ(bert->mailing()->determPerson(), 0);
}

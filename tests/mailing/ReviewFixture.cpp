/*
 * Builds the contacts, the mailing and the host that the review tests share. SetUp copies the
 * vCard tree, points VENDARO_CONTACTS at it and stores mailing 5 with five recipients. A
 * ReviewListHost then reads the store once and keeps persons and address entries in its own lists.
 * run takes a review through its steps in their required order, with the host answering for the
 * contact list.
 */
#include "ReviewFixture.h"

#include "TestEnvironment.h"
#include "contacts/CacheRecord.h"
#include "contacts/CacheWriter.h"
#include "contactstore/ContactPredicate.h"
#include "contactstore/ContactStore.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"
#include "mailing/MailingFormats.h"

#include <QProcess>

ReviewListHost::ReviewListHost(ContactStore &store, const QString &hiddenSource)
{
    const ContactKeys keys = allContactKeysMask();
    // The club's members are fetched once up front, and each contact is then checked against them
    // by identifier to see whether it gets the group.
    const QList<StoreContact> club =
        store.unifiedContactsMatchingPredicate(ContactPredicate::inGroup(QStringLiteral("club-group")), keys);
    for (const QString &container : {QStringLiteral("home"), hiddenSource}) {
        const QList<StoreContact> contacts =
            store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container), keys);
        for (const StoreContact &contact : contacts) {
            const CacheRecord record = CacheRecord::build(contact, contact.identifier(), container, QString(), 0, 1);
            // The entry is added before hidden contacts are skipped, so an address in the hidden
            // source can be looked up although personWithId returns null for its contact.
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
    // Sorting comes last in the constructor and the list is not changed afterwards. The pointers
    // handed out by personWithId and listedPersons rely on that and hold as long as the host
    // lives.
    std::sort(m_persons.begin(), m_persons.end(),
              [](const PersonObj &a, const PersonObj &b) { return a.personId() < b.personId(); });
}

PersonObj *ReviewListHost::personWithId(const QString &personId)
{
    for (PersonObj &person : m_persons) {
        if (person.personId() == personId)
            return &person;
    }
    return nullptr;
}

QList<PersonObj *> ReviewListHost::listedPersons()
{
    QList<PersonObj *> out;
    for (PersonObj &person : m_persons)
        out.append(&person);
    return out;
}

// Gives the stored text of one address entry. Rows and expected values both go through it, so the
// tests need not spell out the format. The label is vd:work whatever the address.
QString ReviewFixture::aonOf(const QString &address, qint64 determSendType, qint64 sendType)
{
    MailingAonObj entry;
    entry.setLabel(QStringLiteral("vd:work"));
    entry.setValue(address);
    entry.setDetermSendType(determSendType);
    entry.setSendType(sendType);
    return MailingFormats::aonString({entry});
}

void ReviewFixture::SetUp()
{
    contacts = vendaro::test::freshFolder(QStringLiteral("review-contacts"));
    // The trailing "/." makes cp copy the content of the folder, not the folder itself, so the
    // sources lie directly in contacts. Working on a copy keeps the fixtures unchanged.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"),
                                             vendaro::test::fixturePath(QStringLiteral("mailing/fixtures/review"))
                                                 + QStringLiteral("/."),
                                             contacts});
    previousContacts = qgetenv("VENDARO_CONTACTS");
    // Set before the base class sets up, so that what it creates already finds the copied tree.
    qputenv("VENDARO_CONTACTS", contacts.toUtf8());
    MailingFixture::SetUp();
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QStringLiteral("hidden"));
    // run passes no run number to the review, so this setting has to match the nrrun of the rows
    // inserted below.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("selectedMailingRunNr"), 5);
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txgroup, txlabel, nrok, nrerror) values "
                        "(5, 'Club', 'club-group£§:1', '>>vd:work<<£§->>vd:home<<', 0, 0)"));
    // The three texts are filled in by one arg call, then %4 and %5 take the two numbers. The
    // texts enter the SQL as they are, so they must not hold a single quote.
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

void ReviewFixture::TearDown()
{
    // The variable goes back only after the base class has finished, so its cleanup still sees the
    // test's contacts.
    MailingFixture::TearDown();
    qputenv("VENDARO_CONTACTS", previousContacts);
}

QList<PersonObj> ReviewFixture::run(RecipientReview &review, ReviewListHost &host)
{
    review.loadMailingFromDb();
    review.extractMailingArrayFromDb();
    review.updateMailingValuePart1(host);
    // Iterates over a copy, because part 2 may change the review's own list, for instance when a
    // recipient is dropped.
    const RecipientReview::Recipients stored = review.arrayMailing();
    for (auto it = stored.crbegin(); it != stored.crend(); ++it)
        review.updateMailingValuePart2(*it, host);
    QList<PersonObj> notFound = review.updateMailingValuePart3();
    bool changed = false;
    // The call stands before the "||" on purpose: the other way round, the first person added
    // would keep the rest from being looked at.
    for (PersonObj *person : host.listedPersons())
        changed = review.addPersonsFromGroup(*person) || changed;
    if (changed)
        review.storeAll();
    return notFound;
}

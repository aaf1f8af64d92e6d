/*
 * Tests the pane that shows one recipient of a reviewed mailing and lets the user pick addresses
 * or repair the contact. Each test first runs the review, which fills the list host or returns the
 * recipients not found, then builds a RecipientDetail on one person and calls load. Actions on the
 * pane are checked in the recipient object and, depending on the test, in the error counter, the
 * vCard files or the table tableMailDet.
 */
#include "ReviewFixture.h"

#include "contacts/ContactServices.h"
#include "contacts/ContainerSupport.h"
#include "mailing/MailingObj.h"
#include "mailing/RecipientDetail.h"

#include <QDirIterator>
#include <QFile>

namespace {

// The vCard files below the tree that mention the text.
QStringList cardsWith(const QString &root, const QString &text)
{
    QStringList out;
    // The search goes through subfolders as well, so a test need not know where the store puts a
    // card. Files that cannot be opened are passed over.
    QDirIterator it(root, {QStringLiteral("*.vcf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text))
            out << file.fileName();
    }
    return out;
}

QStringList emailLines(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\n"))) {
        const QString trimmed = line.trimmed();
        if (trimmed.contains(QStringLiteral("EMAIL")))
            out << trimmed.section(QLatin1Char(':'), -1);
    }
    return out;
}

} // namespace

class RecipientDetailTest : public ReviewFixture
{
};

TEST_F(RecipientDetailTest, ChoosingAddressesAndSendTypesChangesTheRecipientAndItsCounts)
{
    ReviewListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    run(review, host);
    // The host knows its persons only after the run, and the detail then works on that same
    // object, not on a copy.
    PersonObj *anna = host.personWithId(QStringLiteral("anna-1"));
    ASSERT_TRUE(anna && anna->mailing());
    RecipientDetail detail(*box, &review, review.tableMailingObj(), *anna);
    detail.load();
    ASSERT_EQ(detail.found().size(), 2);
    EXPECT_TRUE(detail.notFound().isEmpty());
    // The automatic choice (work before home) and the other address.
    const int home = detail.found().at(0).chosen ? 0 : 1;
    const int work = 1 - home;
    EXPECT_TRUE(detail.found().at(home).chosen);
    EXPECT_TRUE(detail.popupVisible(home));
    EXPECT_FALSE(detail.popupVisible(work));
    // Taken as a baseline because other recipients may already count as errors; the checks below
    // look only at the difference.
    const qint64 errors = box->mailingCounterError();

    // The automatic address clicked: no address by the user's choice.
    ASSERT_TRUE(detail.selectFoundRow(home));
    // The value tells how the addresses are determined: 0 automatically, 1 from the user's own
    // list, 2 none at all. A recipient left without an address adds one to the error counter.
    EXPECT_EQ(detail.recipient()->determAoN(), 2);
    EXPECT_TRUE(detail.recipient()->arrayAoN().isEmpty());
    EXPECT_EQ(box->mailingCounterError(), errors + 1);

    // Another address chosen, sent as Bcc, then dropped again.
    ASSERT_TRUE(detail.selectFoundRow(work));
    EXPECT_EQ(detail.recipient()->determAoN(), 1);
    EXPECT_EQ(box->mailingCounterError(), errors);
    ASSERT_TRUE(detail.setSendType(work, 3));
    ASSERT_EQ(detail.recipient()->arrayAoN().size(), 1);
    EXPECT_EQ(detail.recipient()->arrayAoN().first().sendType(), 3);
    // Set along with the type, which marks the Bcc as the user's own choice.
    EXPECT_EQ(detail.recipient()->arrayAoN().first().determSendType(), 1);
    EXPECT_EQ(detail.found().at(work).sendType, 3);
    ASSERT_TRUE(detail.selectFoundRow(work));
    EXPECT_EQ(detail.recipient()->determAoN(), 2);
    EXPECT_TRUE(detail.recipient()->arrayAoN().isEmpty());

    // Back to the automatic choice: the home address again.
    detail.automatic();
    EXPECT_EQ(detail.recipient()->determAoN(), 0);
    EXPECT_TRUE(detail.found().at(home).chosen);
    EXPECT_EQ(box->mailingCounterError(), errors);
}

TEST_F(RecipientDetailTest, ContactCreatedForANotFoundRecipientHoldsItsNamesAndAddresses)
{
    ReviewListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    QList<PersonObj> notFound = run(review, host);
    const auto dora = std::find_if(notFound.begin(), notFound.end(), [](const PersonObj &p) {
        return p.mailing() && p.mailing()->personId() == QLatin1String("dora-1");
    });
    ASSERT_NE(dora, notFound.end());
    RecipientDetail detail(*box, &review, review.tableMailingObj(), *dora);
    detail.load();
    EXPECT_FALSE(detail.existingPerson());
    ASSERT_EQ(detail.notFound().size(), 1);
    EXPECT_TRUE(detail.createVisible());
    EXPECT_TRUE(detail.deleteVisible());
    EXPECT_FALSE(detail.addToVisible());
    // Clicks on a not-found recipient's rows do nothing.
    EXPECT_FALSE(detail.selectNotFoundRow(0));

    // The optional holds an error text, so an empty one means success. The part after the
    // assertion is evaluated only on failure, when there is a text to read.
    const std::optional<QString> failed = detail.createContact();
    ASSERT_FALSE(failed.has_value()) << failed->toStdString();
    const QStringList cards = cardsWith(contacts, QStringLiteral("dora@gone.example"));
    ASSERT_EQ(cards.size(), 1);
    QFile card(cards.first());
    ASSERT_TRUE(card.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(card.readAll()).contains(QStringLiteral("Dora")));
    // The store gives the new contact an identifier of its own. Person and recipient must both
    // take it over, or the recipient would still point to the contact that is gone.
    const QString created = detail.person().personId();
    EXPECT_NE(created, QStringLiteral("dora-1"));
    EXPECT_EQ(detail.recipient()->personId(), created);
    EXPECT_EQ(detail.recipient()->statePerson(), 1);
    EXPECT_FALSE(detail.createVisible());

    // The list stores it under the new identifier.
    ASSERT_TRUE(review.contactCreated(detail.person()));
    // Looking under both identifiers shows that the row was moved: it is found under the new one
    // and no longer under "dora-1".
    EXPECT_EQ(rows(QStringLiteral("select statePerson from tableMailDet where uidPerson='%1'").arg(created)),
              QStringList({QStringLiteral("1")}));
    EXPECT_TRUE(rows(QStringLiteral("select 1 from tableMailDet where uidPerson='dora-1'")).isEmpty());
}

TEST_F(RecipientDetailTest, MissingAddressesAreAddedAfterTheContactsOwn)
{
    ReviewListHost host(*box->cnContactStore(), QStringLiteral("hidden"));
    RecipientReview review(*box);
    run(review, host);
    PersonObj *erik = host.personWithId(QStringLiteral("erik-1"));
    ASSERT_TRUE(erik && erik->mailing());
    // Two addresses the user chose that the contact no longer has.
    std::shared_ptr<MailingObj> r = erik->mailing();
    r->setDetermAoN(1);
    for (const char *address : {"erik@old.example", "erik@older.example"}) {
        MailingAonObj entry;
        entry.setLabel(QStringLiteral("vd:home"));
        entry.setValue(QString::fromLatin1(address));
        // State 0 marks an address the contact lacks; it has to become 1 once the address has been
        // added.
        entry.setState(0);
        r->arrayAoN().append(entry);
    }
    RecipientDetail detail(*box, &review, review.tableMailingObj(), *erik);
    detail.load();
    ASSERT_EQ(detail.notFound().size(), 2);
    EXPECT_TRUE(detail.addToVisible());
    EXPECT_FALSE(detail.createVisible());

    ASSERT_FALSE(detail.addToContact().has_value());
    const QStringList cards = cardsWith(contacts, QStringLiteral("UID:erik-1"));
    ASSERT_EQ(cards.size(), 1);
    // The contact's own address stays first. The added ones follow in reverse order of the user's
    // list: "older" was appended last and comes before "old".
    EXPECT_EQ(emailLines(cards.first()), QStringList({QStringLiteral("erik@work.example"),
                                                      QStringLiteral("erik@older.example"),
                                                      QStringLiteral("erik@old.example")}));
    EXPECT_TRUE(detail.notFound().isEmpty());
    // The contact's one address and the two moved over make three.
    EXPECT_EQ(detail.found().size(), 3);
    // Moved rows offer no To/Cc/Bcc until the pane is built again.
    EXPECT_FALSE(detail.found().at(2).hasPopup);
    for (const MailingAonObj &entry : r->arrayAoN()) {
        if (entry.value().startsWith(QLatin1String("erik@old")))
            EXPECT_EQ(entry.state(), 1) << entry.value().toStdString();
    }
}

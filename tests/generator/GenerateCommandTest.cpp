/*
 * Checks the address book generator from its command line to the files it leaves. Options are
 * parsed or refused with a message, then run writes a tree, and ContactStore reads that tree back
 * as the program would. Reading back catches cards that were written but cannot be parsed. The
 * last test makes sure that a folder with contents is refused untouched.
 */
#include "GenerateCommand.h"

#include "AddressBookGenerator.h"

#include "TestEnvironment.h"
#include "contactstore/ContactStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The parser expects the program's name as the first argument, as in a real argument list, so it
// is put in front here.
std::optional<GenerateCommand::Options> parsed(const QStringList &arguments, QString *error)
{
    return GenerateCommand::parse(QStringList{QStringLiteral("vd-generate")} + arguments, error);
}

} // namespace

TEST(GenerateCommandTest, ReadsTheOptionsAndRefusesUnusableOnes)
{
    QString error;
    const auto options = parsed({"--contacts", "20000", "--books", "3", "--photos", "10", "out"}, &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->contacts, 20000);
    EXPECT_EQ(options->books, 3);
    EXPECT_EQ(options->photoPercent, 10);
    EXPECT_EQ(options->folder, QStringLiteral("out"));

    // Each row breaks one rule: a count that is no number or is negative, no books at all, a share
    // above 100 percent, a seed that is no number, no folder or two, and an unknown option. The
    // message has to name what was wrong.
    const struct
    {
        QStringList arguments;
        const char *mentioned;
    } refused[] = {
        {{"--contacts", "4a", "out"}, "--contacts"},
        {{"--contacts", "-5", "out"}, "--contacts"},
        {{"--books", "0", "out"}, "--books"},
        {{"--photos", "101", "out"}, "--photos"},
        {{"--seed", "x", "out"}, "--seed"},
        {{"--contacts", "10"}, "one folder"},
        {{"a", "b"}, "one folder"},
        {{"--colour", "red", "out"}, "colour"},
    };
    for (const auto &row : refused) {
        // Cleared for each row, so that a message left by the row before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(parsed(row.arguments, &error)) << row.arguments.join(' ').toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(row.mentioned))) << error.toStdString();
    }
}

// The tree is what the program reads: every contact once, linked cards
// merged, and photos that decode as images.
TEST(GenerateCommandTest, WritesATreeTheStoreReadsWithPhotosThatDecode)
{
    GenerateCommand::Options options;
    options.contacts = 60;
    options.books = 2;
    options.photoPercent = 50;
    options.linkedPercent = 20;
    options.groupsPerBook = 2;
    // The target is a name below the fresh folder, so the generator makes the tree's own folder
    // itself.
    options.folder = vendaro::test::freshFolder(QStringLiteral("generated")) + QStringLiteral("/tree");
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    ASSERT_EQ(GenerateCommand::run(options, outStream, errStream), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("Wrote 60 contacts"))) << out.toStdString();

    ContactStore store(options.folder);
    EXPECT_EQ(store.containersMatchingPredicate(ContainerPredicate::all()).size(), 2);
    const QList<StoreContact> contacts = store.unifiedContactsMatchingPredicate(
        ContactPredicate::all(), ContactKey::GivenName | ContactKey::ImageData | ContactKey::ContactType);
    // The linked copies add cards to the tree, but the unified fetch merges them with their
    // originals, so 60 contacts come back and not more.
    EXPECT_EQ(contacts.size(), 60);
    EXPECT_TRUE(store.unreadableCards().isEmpty());
    int photos = 0;
    for (const StoreContact &contact : contacts) {
        if (contact.imageData().isEmpty())
            continue;
        ++photos;
        EXPECT_FALSE(QImage::fromData(contact.imageData()).isNull()) << contact.identifier().toStdString();
    }
    // Half of 60 would be 30 photos. The wide bounds test that the share has an effect, without
    // fixing an exact number.
    EXPECT_GT(photos, 10);
    EXPECT_LT(photos, 50);
}

// The cards a benchmark of the program's start needs: each as full as a
// well-kept address book's, linked copies too, in every style the
// generator writes.
TEST(GenerateCommandTest, FullCardsCarryEveryFieldInEveryStyle)
{
    AddressBookGenerator::Spec spec;
    spec.cards = 90;
    spec.linkedShare = 0.2;
    spec.fullCards = true;
    const QString root = vendaro::test::freshFolder(QStringLiteral("full")) + QStringLiteral("/tree");
    ASSERT_TRUE(AddressBookGenerator::generate(root, spec).unwritten.isEmpty());

    ContactStore store(root);
    // The false at the end asks for cards that are not unified, so linked copies come back one by
    // one and the count passes 90.
    const QList<StoreContact> cards = store.contactsWithFetchRequest(
        {ContactPredicate::all(),
         ContactKey::EmailAddresses | ContactKey::PhoneNumbers | ContactKey::PostalAddresses | ContactKey::Note
             | ContactKey::Birthday,
         false});
    EXPECT_GT(cards.size(), 90) << "the linked copies are cards of their own";
    EXPECT_TRUE(store.unreadableCards().isEmpty());
    for (const StoreContact &card : cards) {
        // Adds the card's identifier to any failure below, which would otherwise not tell which of
        // the many cards was at fault.
        SCOPED_TRACE(card.identifier().toStdString());
        EXPECT_EQ(card.emailAddresses().size(), 2);
        EXPECT_EQ(card.phoneNumbers().size(), 2);
        EXPECT_EQ(card.postalAddresses().size(), 1);
        EXPECT_FALSE(card.note().isEmpty());
        EXPECT_TRUE(card.birthday().isValid());
    }
}

TEST(GenerateCommandTest, NeverWritesIntoAFolderThatHoldsAnything)
{
    GenerateCommand::Options options;
    options.contacts = 5;
    // Here the fresh folder itself is the target, so the file put into it makes the target
    // occupied.
    options.folder = vendaro::test::freshFolder(QStringLiteral("occupied"));
    QFile existing(options.folder + QStringLiteral("/mine.vcf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mine\r\nEND:VCARD\r\n");
    // Closing writes the buffered bytes out before the generator looks at the folder.
    existing.close();
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    EXPECT_EQ(GenerateCommand::run(options, outStream, errStream), 1);
    EXPECT_TRUE(err.contains(QLatin1String("not empty"))) << err.toStdString();
    // The listing must hold the old file alone: the refusal has to come before anything is
    // written, not after a partial tree.
    EXPECT_EQ(QDir(options.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"mine.vcf"});
}

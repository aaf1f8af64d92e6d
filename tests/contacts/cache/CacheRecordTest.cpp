/*
 * Checks the cache record built from a contact: its display name, sort keys, joined phone, mail
 * and address lists, and the single text it is stored as. Most tests fill a StoreContact by hand,
 * build the record and compare its fields; the last one reads a card file through ContactStore
 * first. Lists inside a field and fields inside the record text are parted by marker strings, so
 * several tests check that the values themselves cannot break that structure and that recordText()
 * and fromRecordText() undo each other.
 */
#include <gtest/gtest.h>

#include "contacts/CacheRecord.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContentHash.h"
#include "contactstore/StoreContact.h"
#include "core/StoredFormats.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

using Phones = QList<LabeledValue<QString>>;

// Fixed ids, hash and contact type for tests that only look at what comes from the contact itself.
// The hash is 40 characters long, like the one ContentHash gives in the last test.
CacheRecord build(const StoreContact &contact, qint64 mode = 1)
{
    return CacheRecord::build(contact, "c1", "default", QString(40, 'A'), 0, mode);
}

// Has all parts of a name as well as a company, so a part that is left out or put in the wrong
// place shows up in the sort keys.
StoreContact annaMuster()
{
    StoreContact contact;
    contact.setNamePrefix("Dr.");
    contact.setGivenName("Anna");
    contact.setMiddleName("Maria");
    contact.setFamilyName("Muster");
    contact.setNameSuffix("jr.");
    contact.setNickname("Nicki");
    contact.setOrganizationName("Acme");
    contact.setDepartmentName("Sales");
    contact.setNote("Met at the fair");
    return contact;
}

TEST(CacheRecordTest, personRecordCarriesNamesSortKeysAndEveryField)
{
    StoreContact contact = annaMuster();
    contact.setImageData("jpeg bytes");
    // The second number has no label, and the record puts "#" in its place so that labels and
    // values keep the same count.
    contact.setPhoneNumbers({{"vd:mobile", "079 555 12 34"}, {"", "+41 (44) 123 45 67"}});
    contact.setEmailAddresses({{"vd:work", "anna@acme.ch"}});

    const CacheRecord r = CacheRecord::build(contact, "c1", "work", "HASH", 2, 2);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.personId, "c1");
    EXPECT_EQ(r.containerId, "work");
    EXPECT_EQ(r.profilePhoto, 1);
    EXPECT_EQ(r.displayName, "Dr. Anna Maria Muster jr.");
    // The two keys differ only in their first two parts, given and family name changing places;
    // company, prefix, middle name and suffix follow in the same order.
    EXPECT_EQ(r.sortFirstName, "Anna §+Muster §+Acme §+Dr. §+Maria §+jr.");
    EXPECT_EQ(r.sortLastName, "Muster §+Anna §+Acme §+Dr. §+Maria §+jr.");
    EXPECT_EQ(r.department, "Sales");
    EXPECT_EQ(r.company, "Acme");
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.labelPhone, "vd:mobile£§?#");
    EXPECT_EQ(r.valuePhone, "079 555 12 34£§?+41 (44) 123 45 67");
    // The search form drops spaces and brackets but keeps a leading plus: "+41 (44) 123 45 67"
    // becomes "+41441234567".
    EXPECT_EQ(r.searchPhone, "0795551234£§?+41441234567");
    EXPECT_EQ(r.labelMail, "vd:work");
    EXPECT_EQ(r.valueMail, "anna@acme.ch");
    EXPECT_EQ(r.searchMail, "anna@acme.ch");
    EXPECT_EQ(r.firstName, "Anna");
    EXPECT_EQ(r.lastName, "Muster");
    EXPECT_EQ(r.nickname, "Nicki");
    EXPECT_EQ(r.notes, "Met at the fair");
    EXPECT_EQ(r.hash, "HASH");
    EXPECT_EQ(r.contactType, 2);
    EXPECT_EQ(r.vdGroups, "");

    // The places in the stored text matter, because reading goes by position. Mode comes first,
    // and the empty groups field at the end still counts as the 24th.
    const QStringList fields = r.recordText().split(StoredFormats::cacheFieldSeparator);
    ASSERT_EQ(fields.size(), 24);
    EXPECT_EQ(fields.at(0), "2");
    EXPECT_EQ(fields.at(3), "1");
    EXPECT_EQ(fields.at(6), "Dr. Anna Maria Muster jr.");
    EXPECT_EQ(fields.at(21), "HASH");
    EXPECT_EQ(fields.at(22), "2");
    EXPECT_EQ(fields.at(23), "");
}

// The same data as a person's gives other keys once the type is organisation: the company leads,
// and "Dr.", "Maria" and "jr." are left out. The two keys end in different digits, 2 and 3.
TEST(CacheRecordTest, organisationRecord)
{
    StoreContact contact = annaMuster();
    contact.setContactType(StoreContact::Type::Organization);
    const CacheRecord r = build(contact);
    EXPECT_EQ(r.displayName, "Acme");
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.sortFirstName, "Acme §+Anna §+Muster §+-nco- §+2");
    EXPECT_EQ(r.sortLastName, "Acme §+Muster §+Anna §+-nco- §+3");
}

// An organisation is of kind 1 even without a company. A person is so only when the company stands
// alone: a suffix or a nickname is enough to make it 0, and so is having no company.
TEST(CacheRecordTest, kindMarksEntriesThatAreOnlyACompany)
{
    const struct
    {
        const char *what;
        StoreContact::Type type;
        QString given, suffix, nickname, company;
        qint64 kind;
    } cases[] = {
        {"organisation", StoreContact::Type::Organization, "Anna", "", "", "Acme", 1},
        {"organisation without company", StoreContact::Type::Organization, "", "", "", "", 1},
        {"person with company only", StoreContact::Type::Person, "", "", "", "Acme", 1},
        {"person with company and suffix", StoreContact::Type::Person, "", "jr.", "", "Acme", 0},
        {"person with company and nickname", StoreContact::Type::Person, "", "", "Nicki", "Acme", 0},
        {"person with a name", StoreContact::Type::Person, "Anna", "", "", "Acme", 0},
        {"person without anything", StoreContact::Type::Person, "", "", "", "", 0},
    };
    for (const auto &c : cases) {
        StoreContact contact;
        contact.setContactType(c.type);
        contact.setGivenName(c.given);
        contact.setNameSuffix(c.suffix);
        contact.setNickname(c.nickname);
        contact.setOrganizationName(c.company);
        EXPECT_EQ(build(contact).kind, c.kind) << c.what;
    }
}

// Phone comes before mail, and the first entry of the list is taken. Only the phone gets "#" in
// front of its sort key.
TEST(CacheRecordTest, contactWithoutNameIsListedByPhoneThenMailThenInvalid)
{
    StoreContact phoneOnly;
    phoneOnly.setPhoneNumbers({{"", "+41 44 123 45 67"}, {"vd:work", "044 000 00 00"}});
    phoneOnly.setEmailAddresses({{"", "info@example.com"}});
    CacheRecord r = build(phoneOnly);
    EXPECT_EQ(r.displayName, "+41 44 123 45 67");
    EXPECT_EQ(r.sortFirstName, "#+41 44 123 45 67");
    EXPECT_EQ(r.sortLastName, "#+41 44 123 45 67");
    EXPECT_EQ(r.labelPhone, "#£§?vd:work");
    EXPECT_EQ(r.searchPhone, "+41441234567£§?0440000000");

    // The mail address serves unchanged as display name and sort key. Its missing label reads
    // "Email", where a phone's reads "#".
    StoreContact mailOnly;
    mailOnly.setEmailAddresses({{"", "info@example.com"}, {"vd:home", "home@example.com"}});
    r = build(mailOnly);
    EXPECT_EQ(r.displayName, "info@example.com");
    EXPECT_EQ(r.sortFirstName, "info@example.com");
    EXPECT_EQ(r.sortLastName, "info@example.com");
    EXPECT_EQ(r.labelMail, "Email£§?vd:home");

    StoreContact nothing;
    nothing.setNote("only a note");
    r = build(nothing);
    EXPECT_EQ(r.displayName, "<invalid name>");
    EXPECT_EQ(r.sortFirstName, "?");
    EXPECT_EQ(r.sortLastName, "?");
    EXPECT_EQ(r.firstName, "");
    EXPECT_EQ(r.company, "");
}

// An entry without a value must take its label with it. If "vd:home" stayed behind, the labels
// would no longer line up with the values.
TEST(CacheRecordTest, emptyPhoneAndMailEntriesAreSkipped)
{
    StoreContact contact = annaMuster();
    contact.setPhoneNumbers({{"vd:home", ""}, {"vd:work", "044 000 00 00"}});
    contact.setEmailAddresses({{"vd:home", ""}, {"", "anna@acme.ch"}});
    const CacheRecord r = build(contact);
    EXPECT_EQ(r.labelPhone, "vd:work");
    EXPECT_EQ(r.valuePhone, "044 000 00 00");
    EXPECT_EQ(r.searchPhone, "0440000000");
    EXPECT_EQ(r.labelMail, "Email");
    EXPECT_EQ(r.valueMail, "anna@acme.ch");
}

TEST(CacheRecordTest, addressLines)
{
    // A country code goes before the postal code with a hyphen, as in "ch-8001", and it does so
    // even when the postal code is empty, which leaves "us-". Other empty parts leave no double
    // space.
    const struct
    {
        PostalAddress address;
        QString line;
    } cases[] = {
        {{"Bahnhofstrasse 1", "Zürich", "", "8001", "Schweiz", "ch"}, "Bahnhofstrasse 1 ch-8001 Zürich Schweiz"},
        {{"Bahnhofstrasse 1", "Zürich", "", "8001", "Schweiz", ""}, "Bahnhofstrasse 1 8001 Zürich Schweiz"},
        {{"", "Zürich", "ZH", "8001", "", "ch"}, "ch-8001 Zürich ZH"},
        {{"Main St 5", "Springfield", "IL", "", "USA", "us"}, "Main St 5 us- Springfield IL USA"},
        {{"", "", "", "8001", "", ""}, "8001"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CacheRecord::addressLine(c.address), c.line);

    const PostalAddress zurich{"Bahnhofstrasse 1", "Zürich", "", "8001", "Schweiz", "ch"};
    const PostalAddress bern{"Bundesplatz 3", "Bern", "", "3003", "", ""};
    // Empty addresses are not treated alike: one at the front leaves no trace, while one after a
    // filled address still adds the separator, so the field ends in "£§+".
    const struct
    {
        QList<PostalAddress> addresses;
        QString field;
    } fields[] = {
        {{zurich, bern}, "Bahnhofstrasse 1 ch-8001 Zürich Schweiz£§+Bundesplatz 3 3003 Bern"},
        {{PostalAddress(), bern}, "Bundesplatz 3 3003 Bern"},
        {{zurich, PostalAddress()}, "Bahnhofstrasse 1 ch-8001 Zürich Schweiz£§+"},
        {{}, ""},
    };
    for (const auto &f : fields) {
        StoreContact contact = annaMuster();
        QList<LabeledValue<PostalAddress>> labeled;
        for (const PostalAddress &a : f.addresses)
            labeled.append({"vd:home", a});
        contact.setPostalAddresses(labeled);
        EXPECT_EQ(build(contact).address, f.field);
    }
}

// The pair "£§" is taken out of the values and the rest stays, so "An£§c-na" becomes "Anc-na" and
// no separator can form inside a value.
TEST(CacheRecordTest, separatorsInValuesCannotSplitTheRecord)
{
    StoreContact contact;
    contact.setGivenName("An£§c-na");
    contact.setFamilyName("Mus£§|ter");
    contact.setNote("line one £§c- line two £§+ three");
    contact.setOrganizationName("Acme £§");
    // The second number is nothing but "£§", so it is empty once cleaned and is skipped with its
    // label; only one phone remains below.
    contact.setPhoneNumbers({{"vd:mo£§?bile", "079£§?555"}, {"vd:work", "£§"}});
    contact.setEmailAddresses({{"", "a£§?b@example.com"}});
    contact.setPostalAddresses({{"vd:home", {"Street £§+ 1", "City", "", "", "", ""}}});

    const CacheRecord r = CacheRecord::build(contact, "id£§c-x", "default", "HASH", 0, 1);
    EXPECT_EQ(r.firstName, "Anc-na");
    EXPECT_EQ(r.lastName, "Mus|ter");
    EXPECT_EQ(r.displayName, "Anc-na Mus|ter");
    EXPECT_EQ(r.notes, "line one c- line two + three");
    EXPECT_EQ(r.labelPhone, "vd:mo?bile");
    EXPECT_EQ(r.valuePhone, "079?555");
    EXPECT_EQ(r.valueMail, "a?b@example.com");
    EXPECT_EQ(r.address, "Street + 1 City");

    const QString text = r.recordText();
    EXPECT_EQ(text.split(StoredFormats::cacheFieldSeparator).size(), CacheRecord::fieldCount);
    const std::optional<CacheRecord> back = CacheRecord::fromRecordText(text);
    ASSERT_TRUE(back.has_value());
    CacheRecord expected = r;
    // The id is cleaned differently from the names: the whole "£§c-" is gone after the round trip,
    // giving "idx" and not "idc-x".
    expected.personId = "idx";
    EXPECT_EQ(*back, expected);
}

TEST(CacheRecordTest, recordTextRoundTripAndMalformedTexts)
{
    StoreContact contact = annaMuster();
    contact.setPhoneNumbers({{"vd:mobile", "079 555 12 34"}, {"", "044 000 00 00"}});
    contact.setPostalAddresses({{"", {"A 1", "B", "", "", "", ""}}, {"", {"C 2", "D", "", "", "", ""}}});
    const CacheRecord r = CacheRecord::build(contact, "c1", "default", "HASH", 1, 2);
    // The optional is compared with a record directly, so a text that could not be read would fail
    // here too.
    EXPECT_EQ(CacheRecord::fromRecordText(r.recordText()), r);

    QStringList fields = r.recordText().split(StoredFormats::cacheFieldSeparator);
    // Only 23 of the 24 fields are left. A short record is rejected as a whole and not filled up
    // with defaults.
    EXPECT_EQ(CacheRecord::fromRecordText(fields.mid(0, 23).join(StoredFormats::cacheFieldSeparator)), std::nullopt);
    // This place holds a number, so a word in it makes the whole text unreadable.
    fields[9] = "one";
    EXPECT_EQ(CacheRecord::fromRecordText(fields.join(StoredFormats::cacheFieldSeparator)), std::nullopt);
    EXPECT_EQ(CacheRecord::fromRecordText(""), std::nullopt);
}

// The record of a card as the store reads it from a file, with the keys the
// cache fetches.
TEST(CacheRecordTest, recordOfACardReadFromTheStore)
{
    const QString root = vendaro::test::freshFolder("store");
    ASSERT_TRUE(QDir(root).mkpath("default"));
    QFile card(root + "/default/anna.vcf");
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna-1\r\nN:Muster;Anna;;;\r\nFN:Anna Muster\r\n"
               "ORG:Acme;Sales\r\nTEL;TYPE=CELL:079 555 12 34\r\nEMAIL:anna@acme.ch\r\n"
               "ADR;TYPE=HOME:;;Bahnhofstrasse 1;Zürich;;8001;Schweiz\r\n"
               "NOTE:Says £§c- a lot\r\nEND:VCARD\r\n");
    // QFile buffers its writes, so the card is closed before the store reads it; otherwise the
    // file might still be incomplete.
    card.close();

    ContactStore store(root);
    // Asks whether there is an image rather than for the image itself, which is all that the
    // record's photo mark needs here.
    const ContactKeys keys = ContactKeys(ContactKey::GivenName) | ContactKey::FamilyName | ContactKey::NamePrefix
                             | ContactKey::MiddleName | ContactKey::NameSuffix | ContactKey::Nickname
                             | ContactKey::OrganizationName | ContactKey::DepartmentName | ContactKey::PhoneNumbers
                             | ContactKey::EmailAddresses | ContactKey::PostalAddresses | ContactKey::Note
                             | ContactKey::ImageDataAvailable | ContactKey::ContactType;
    const QList<StoreContact> contacts =
        store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer("default"), keys);
    // Must stop the test on failure, since first() needs a non-empty list. The reference taken
    // from it below lives only as long as that list.
    ASSERT_EQ(contacts.size(), 1);
    const StoreContact &anna = contacts.first();

    const CacheRecord r = CacheRecord::build(anna, anna.identifier(), "default",
                                             ContentHash::contentHashOfContact(anna), 0, 1);
    // The id comes from the card's UID, not from the file name "anna".
    EXPECT_EQ(r.personId, "anna-1");
    EXPECT_EQ(r.displayName, "Anna Muster");
    // Prefix, middle name and suffix are empty on this card, but their separators stay, so each
    // part keeps its place in the key.
    EXPECT_EQ(r.sortLastName, "Muster §+Anna §+Acme §+ §+ §+");
    EXPECT_EQ(r.department, "Sales");
    EXPECT_EQ(r.labelPhone, "vd:mobile");
    EXPECT_EQ(r.searchPhone, "0795551234");
    EXPECT_EQ(r.address, "Bahnhofstrasse 1 8001 Zürich Schweiz");
    // The store hands over the note with "£§" in it; building the record is what removes the pair.
    EXPECT_EQ(r.notes, "Says c- a lot");
    EXPECT_EQ(r.profilePhoto, 0);
    EXPECT_EQ(r.hash.size(), 40);
    EXPECT_EQ(r.recordText().split(StoredFormats::cacheFieldSeparator).size(), CacheRecord::fieldCount);
}

} // namespace

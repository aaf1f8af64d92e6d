/*
 * Parses vCard text into contacts and writes edited contacts back into the same cards, checking
 * both values and exact bytes. Data runs from bytes through VCardReader::read to a VCard, then
 * through ContactCardReader::read to a Result; the writer tests go back through
 * ContactCardWriter::applyChanges and toBytes. applyChanges edits the cards handed in by pointer,
 * and its key mask says which of the contact's values to look at. Because many expectations
 * compare whole lines, the spelling of parameters, the item prefixes and the order of lines matter
 * as much as the values.
 */
#include "contactstore/ContactCardReader.h"
#include "contactstore/ContactCardWriter.h"
#include "StoreFixture.h"
#include "contactstore/StoreLabels.h"
#include "contactstore/VCardReader.h"

#include <gtest/gtest.h>

namespace {

// A fixture that does not parse is recorded as a failure, yet the test goes on with an empty card.
// ASSERT_TRUE cannot be used here, since it returns without a value and this function must return
// one.
VCard load(const QString &relative)
{
    const auto card = VCardReader::read(storefixture::readFile(storefixture::fixtureFile(relative)));
    EXPECT_TRUE(card) << relative.toStdString();
    return card.value_or(VCard());
}

// Drops the UID, the group data and the photo flag; tests that need those call
// ContactCardReader::read themselves.
StoreContact contactOf(const VCard &card)
{
    return ContactCardReader::read(card).contact;
}

// The body carries no line end of its own, because one is added before END. A body of several
// lines joins them with \r\n, and the version is fixed at 3.0.
QByteArray cardBytes(const QByteArray &body)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "\r\nEND:VCARD\r\n";
}

// Lines of b that are not in a, in order.
QList<QByteArray> addedLines(const QByteArray &a, const QByteArray &b)
{
    // Used up while comparing, so that repeated lines count: a line found once in a and twice in b
    // is reported once. A line that only moved is not reported, so this helper says nothing about
    // order.
    QList<QByteArray> before = a.split('\n');
    QList<QByteArray> out;
    for (const QByteArray &line : b.split('\n')) {
        // Splitting at \n leaves the \r on each line, so a changed line end counts as a difference
        // too. Trimming comes after the comparison and only keeps the \r out of the expected
        // texts.
        if (!before.removeOne(line))
            out.append(line.trimmed());
    }
    return out;
}

// T is deduced from the value, so one helper builds entries for texts, dates, addresses and
// profiles alike. An empty QString as label means an entry without a label.
template <typename T>
LabeledValue<T> lv(const QString &label, const T &value)
{
    return LabeledValue<T>(label, value);
}

} // namespace

TEST(ContactCardReader, ReadsEveryFieldOfALabelledDesktopCard)
{
    const VCard card = load(QStringLiteral("default/anna-weber.vcf"));
    const ContactCardReader::Result r = ContactCardReader::read(card);
    const StoreContact &c = r.contact;
    EXPECT_FALSE(r.isGroup);
    EXPECT_EQ(r.uid, QStringLiteral("ANNA-0001"));
    EXPECT_EQ(c.namePrefix(), QStringLiteral("Dr."));
    EXPECT_EQ(c.givenName(), QStringLiteral("Anna"));
    EXPECT_EQ(c.middleName(), QStringLiteral("Maria"));
    EXPECT_EQ(c.familyName(), QStringLiteral("Weber"));
    EXPECT_EQ(c.nameSuffix(), QStringLiteral("PhD"));
    EXPECT_EQ(c.nickname(), QStringLiteral("Anni"));
    EXPECT_EQ(c.previousFamilyName(), QStringLiteral("Huber"));
    EXPECT_EQ(c.phoneticGivenName(), QStringLiteral("AH-nah"));
    EXPECT_EQ(c.organizationName(), QStringLiteral("Weber & Partner AG"));
    EXPECT_EQ(c.departmentName(), QStringLiteral("Research"));
    EXPECT_EQ(c.jobTitle(), QStringLiteral("Chief Scientist"));
    EXPECT_EQ(c.contactType(), StoreContact::Type::Person);
    // The expected note is decoded text, with a real line break and a bare semicolon instead of
    // the escapes a vCard line needs for them.
    EXPECT_EQ(c.note(), QStringLiteral("Met at the conference in Basel, 2019. Interested in the new lab equipment; "
                                       "call before ordering.\nSecond line of the note."));
    // Comparing whole lists pins the number and order of the entries as well as each label and
    // value. Later tests rely on that order when they edit phones[2] or emails[1] of this same
    // card.
    EXPECT_EQ(c.emailAddresses(), (QList<LabeledValue<QString>>{
                                      lv(StoreLabels::Other, QStringLiteral("anna@weber-partner.example")),
                                      lv(StoreLabels::Work, QStringLiteral("a.weber@example.com"))}));
    EXPECT_EQ(c.phoneNumbers(), (QList<LabeledValue<QString>>{
                                    lv(StoreLabels::Mobile, QStringLiteral("+41 79 555 12 34")),
                                    lv(StoreLabels::WorkFax, QStringLiteral("+41 44 555 12 35")),
                                    lv(StoreLabels::School, QStringLiteral("+41 44 555 00 00"))}));
    // The address is compared as a whole, so a part left unset here must come out empty as well.
    // The country name and the lower case country code are separate fields.
    PostalAddress home;
    home.street = QStringLiteral("Bahnhofstrasse 1");
    home.city = QStringLiteral("Z\u00fcrich");
    home.state = QStringLiteral("ZH");
    home.postalCode = QStringLiteral("8001");
    home.country = QStringLiteral("Schweiz");
    home.isoCountryCode = QStringLiteral("ch");
    EXPECT_EQ(c.postalAddresses(), (QList<LabeledValue<PostalAddress>>{lv(StoreLabels::Home, home)}));
    EXPECT_EQ(c.urlAddresses(), (QList<LabeledValue<QString>>{
                                    lv(StoreLabels::HomePage, QStringLiteral("https://weber-partner.example/anna"))}));
    EXPECT_EQ(c.birthday(), DateComponents(1975, 3, 12));
    EXPECT_EQ(c.dates(), (QList<LabeledValue<DateComponents>>{lv(StoreLabels::Anniversary, DateComponents(2004, 6, 19))}));
    // Not a StoreLabels key but plain text, compared with its capital letter; the version 4 card
    // below yields \"spouse\" in lower case.
    EXPECT_EQ(c.contactRelations(), (QList<LabeledValue<QString>>{lv(QStringLiteral("Spouse"), QStringLiteral("Peter Weber"))}));
    // Must stop the test here, since first() on an empty list is not allowed.
    ASSERT_EQ(c.socialProfiles().size(), 1);
    EXPECT_EQ(c.socialProfiles().first().value.service, QStringLiteral("twitter"));
    EXPECT_EQ(c.socialProfiles().first().value.username, QStringLiteral("annaweber"));
    EXPECT_EQ(c.socialProfiles().first().value.urlString, QStringLiteral("https://twitter.com/annaweber"));
    EXPECT_EQ(c.instantMessageAddresses(),
              (QList<LabeledValue<InstantMessageAddress>>{
                  lv(StoreLabels::Home, InstantMessageAddress{QStringLiteral("Jabber"), QStringLiteral("anna@jabber.example")})}));
    EXPECT_TRUE(r.hasPhoto);
}

TEST(ContactCardReader, ReadsAnOldPhonesQuotedPrintableLatin1Card)
{
    const VCard card = load(QStringLiteral("default/old-phone.vcf"));
    const ContactCardReader::Result r = ContactCardReader::read(card);
    const StoreContact &c = r.contact;
    // The version is a number without its dot, so 21 is vCard 2.1.
    EXPECT_EQ(card.version(), 21);
    // A card without a UID gives an empty one; the reader does not make one up.
    EXPECT_TRUE(r.uid.isEmpty());
    EXPECT_EQ(c.givenName(), QStringLiteral("J\u00fcrgen"));
    EXPECT_EQ(c.familyName(), QStringLiteral("M\u00fcller"));
    EXPECT_EQ(c.phoneNumbers(), (QList<LabeledValue<QString>>{lv(StoreLabels::Home, QStringLiteral("+49 89 111111")),
                                                              lv(StoreLabels::Mobile, QStringLiteral("+49 170 2222222")),
                                                              lv(StoreLabels::WorkFax, QStringLiteral("+49 89 333333"))}));
    ASSERT_EQ(c.postalAddresses().size(), 1);
    const PostalAddress a = c.postalAddresses().first().value;
    EXPECT_EQ(c.postalAddresses().first().label, StoreLabels::Work);
    EXPECT_EQ(a.street, QStringLiteral("Hauptstra\u00dfe 5"));
    EXPECT_EQ(a.city, QStringLiteral("M\u00fcnchen"));
    EXPECT_EQ(a.postalCode, QStringLiteral("80331"));
    EXPECT_EQ(a.country, QStringLiteral("Deutschland"));
    EXPECT_EQ(c.note(), QStringLiteral("Erste Zeile\nZweite Zeile"));
    EXPECT_EQ(c.birthday(), DateComponents(1962, 2, 13));
    EXPECT_TRUE(r.hasPhoto);
}

TEST(ContactCardReader, ReadsAVersion4ServerCard)
{
    const VCard card = load(QStringLiteral("work/minimal4.vcf"));
    const ContactCardReader::Result r = ContactCardReader::read(card);
    const StoreContact &c = r.contact;
    // Only a formatted name: it becomes given and family name.
    EXPECT_EQ(c.givenName(), QStringLiteral("Tom"));
    EXPECT_EQ(c.familyName(), QStringLiteral("Tester"));
    EXPECT_EQ(c.emailAddresses(), (QList<LabeledValue<QString>>{lv(StoreLabels::Work, QStringLiteral("tom@work.example"))}));
    EXPECT_EQ(c.phoneNumbers(), (QList<LabeledValue<QString>>{lv(StoreLabels::Mobile, QStringLiteral("+41-44-123-45-67"))}));
    // Year 0 marks a date without a year, which is why hasYear() is checked next to it. Code that
    // calculates with the year has to ask hasYear() first.
    EXPECT_EQ(c.birthday(), DateComponents(0, 5, 17));
    EXPECT_FALSE(c.birthday().hasYear());
    EXPECT_EQ(c.dates(), (QList<LabeledValue<DateComponents>>{lv(StoreLabels::Anniversary, DateComponents(2010, 6, 12))}));
    EXPECT_EQ(c.contactRelations(), (QList<LabeledValue<QString>>{lv(QStringLiteral("spouse"), QStringLiteral("Maria Tester"))}));
    // value(0) gives a default entry when the list is empty, so a lost address fails the
    // comparison and the rest of the test still runs.
    EXPECT_EQ(c.instantMessageAddresses().value(0).value.service, QStringLiteral("Jabber"));
    EXPECT_EQ(c.instantMessageAddresses().value(0).value.username, QStringLiteral("tom@chat.example"));
    EXPECT_TRUE(r.hasPhoto);
    // The UID keeps its urn:uuid: prefix here, while memberUids of the team group below holds the
    // same UID without it. Both have to be brought to one form before they are compared.
    EXPECT_EQ(r.uid, QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"));
}

TEST(ContactCardReader, ReadsPropertiesOfOtherDesktopPrograms)
{
    const StoreContact c = contactOf(load(QStringLiteral("default/kde-style.vcf")));
    // The first address has no label, so its label is the empty string and not a default such as
    // StoreLabels::Other.
    EXPECT_EQ(c.emailAddresses(), (QList<LabeledValue<QString>>{lv(QString(), QStringLiteral("karl@klein.example")),
                                                                lv(StoreLabels::Home, QStringLiteral("karl.home@klein.example"))}));
    EXPECT_EQ(c.instantMessageAddresses().value(0).value,
              (InstantMessageAddress{QStringLiteral("Jabber"), QStringLiteral("karl@jabber.example")}));
    EXPECT_EQ(c.dates(), (QList<LabeledValue<DateComponents>>{lv(StoreLabels::Anniversary, DateComponents(1999, 9, 9))}));
    EXPECT_EQ(c.contactRelations(), (QList<LabeledValue<QString>>{lv(QStringLiteral("spouse"), QStringLiteral("Klara Klein"))}));
    EXPECT_EQ(c.birthday(), DateComponents(1970, 1, 31));
}

TEST(ContactCardReader, TellsOrganisationsAndGroups)
{
    EXPECT_EQ(contactOf(load(QStringLiteral("default/acme.vcf"))).contactType(), StoreContact::Type::Organization);
    const StoreContact globex = contactOf(load(QStringLiteral("work/org4.vcf")));
    EXPECT_EQ(globex.contactType(), StoreContact::Type::Organization);
    EXPECT_EQ(globex.departmentName(), QStringLiteral("Research"));
    // An organisation must not end up with a given name, whereas the person card in the version 4
    // test gets one from its formatted name.
    EXPECT_TRUE(globex.givenName().isEmpty());

    // The reader is given one card only, so it lists member UIDs without knowing whether a contact
    // exists for them.
    const ContactCardReader::Result friends = ContactCardReader::read(load(QStringLiteral("default/friends-group.vcf")));
    EXPECT_TRUE(friends.isGroup);
    EXPECT_EQ(friends.groupName, QStringLiteral("Friends"));
    // Case-folded: members match UIDs without regard to case.
    EXPECT_EQ(friends.memberUids,
              (QStringList{QStringLiteral("anna-0001"), QStringLiteral("linked-1"), QStringLiteral("gone-9999")}));
    const ContactCardReader::Result team = ContactCardReader::read(load(QStringLiteral("work/team-group.vcf")));
    EXPECT_TRUE(team.isGroup);
    // The second member, with the urn:uuid: prefix removed. value(1) yields an empty text if the
    // list is too short, which fails here without a crash.
    EXPECT_EQ(team.memberUids.value(1), QStringLiteral("4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"));
}

TEST(ContactCardReader, MapsTypesAndLabelTextsToLabelKeys)
{
    struct Case
    {
        // The body of a card, which may hold a second line with the label for the first.
        QByteArray line;
        QString label;
    };
    // Types match in either case, and VOICE alone gives no label. HOME with FAX makes one joint
    // key, while FAX alone becomes OtherFax. A label line beats the type: item1.TEL;TYPE=HOME with
    // the label \"office\" yields \"office\". Label texts that name a known label, plain or
    // wrapped in _$!< >!$_, turn into its key; other texts such as \"Boat\" stay as written.
    const QList<Case> cases = {
        {"TEL;TYPE=HOME:1", StoreLabels::Home},
        {"TEL;TYPE=work,voice:1", StoreLabels::Work},
        {"TEL;CELL:1", StoreLabels::Mobile},
        {"TEL;TYPE=HOME,FAX:1", StoreLabels::HomeFax},
        {"TEL;TYPE=FAX:1", StoreLabels::OtherFax},
        {"TEL;TYPE=PAGER:1", StoreLabels::Pager},
        {"TEL;TYPE=MAIN:1", StoreLabels::Main},
        {"TEL;TYPE=VOICE:1", QString()},
        {"item1.TEL:1\r\nitem1.X-ABLabel:Mobile", StoreLabels::Mobile},
        {"item1.TEL:1\r\nitem1.X-ABLabel:_$!<Main>!$_", StoreLabels::Main},
        {"item1.TEL:1\r\nitem1.X-ABLabel:Boat", QStringLiteral("Boat")},
        {"item1.TEL;TYPE=HOME:1\r\nitem1.X-ABLabel:office", QStringLiteral("office")},
    };
    for (const Case &c : cases) {
        const auto card = VCardReader::read(cardBytes(c.line));
        ASSERT_TRUE(card);
        const auto phones = contactOf(*card).phoneNumbers();
        // Exactly one, because the label line belongs to the number and must not count as an
        // entry. The streamed line tells which case failed.
        ASSERT_EQ(phones.size(), 1) << c.line.constData();
        EXPECT_EQ(phones.first().label, c.label) << c.line.constData();
    }
    EXPECT_EQ(StoreLabels::localizedStringForLabel(StoreLabels::WorkFax), QStringLiteral("work fax"));
    // A text that is no known key comes back unchanged, so custom labels can be passed through the
    // same call.
    EXPECT_EQ(StoreLabels::localizedStringForLabel(QStringLiteral("Boat")), QStringLiteral("Boat"));
    EXPECT_EQ(StoreLabels::localizedStringForService(QStringLiteral("linkedin")), QStringLiteral("LinkedIn"));
}

// Guards cards written by other programs: saving without a real change must not re-encode, refold
// or reorder anything, whatever the vCard version.
TEST(ContactCardWriter, WritingTheSameValuesBackChangesNoByte)
{
    for (const char *file : {"default/anna-weber.vcf", "default/old-phone.vcf", "default/kde-style.vcf",
                             "default/acme.vcf", "work/minimal4.vcf", "work/org4.vcf", "work/linked-b.vcf"}) {
        const QByteArray original = storefixture::readFile(storefixture::fixtureFile(QString::fromLatin1(file)));
        VCard card = *VCardReader::read(original);
        StoreContact c = contactOf(card);
        // Set every value again, as a caller saving an edited copy does.
        c.setNote(c.note());
        c.setPhoneNumbers(c.phoneNumbers());
        c.setEmailAddresses(c.emailAddresses());
        c.setGivenName(c.givenName());
        // The mask names every key instead of c.modifiedKeys(), so fields that no setter touched
        // pass through the writer too. It has to notice equal values by itself and leave their
        // lines alone.
        ContactCardWriter::applyChanges({&card}, c, allContactKeysMask());
        EXPECT_EQ(card.toBytes(), original) << file;
    }
}

TEST(ContactCardWriter, ChangingOneValueChangesOnlyItsLine)
{
    const QByteArray original = storefixture::readFile(storefixture::fixtureFile(QStringLiteral("default/anna-weber.vcf")));
    VCard card = *VCardReader::read(original);
    StoreContact c = contactOf(card);
    // A copy is edited and set back as a whole, as the contact takes complete lists. Only the
    // value changes, so the label, and with it the TYPE parameters, should stay.
    auto phones = c.phoneNumbers();
    phones[0].value = QStringLiteral("+41 79 000 00 00");
    c.setPhoneNumbers(phones);
    ContactCardWriter::applyChanges({&card}, c, c.modifiedKeys());
    const QByteArray written = card.toBytes();
    // The two calls with swapped arguments show what came in and what went out. One line each way
    // proves that a single line was replaced, with its parameters kept in their spelling and
    // order.
    EXPECT_EQ(addedLines(original, written), (QList<QByteArray>{"TEL;type=CELL;type=VOICE;type=pref:+41 79 000 00 00"}));
    EXPECT_EQ(addedLines(written, original), (QList<QByteArray>{"TEL;type=CELL;type=VOICE;type=pref:+41 79 555 12 34"}));
}

TEST(ContactCardWriter, MovesLabelsBetweenTypesAndLabelLines)
{
    const QByteArray original = storefixture::readFile(storefixture::fixtureFile(QStringLiteral("default/anna-weber.vcf")));
    VCard card = *VCardReader::read(original);
    StoreContact c = contactOf(card);
    auto phones = c.phoneNumbers();
    phones[2].label = StoreLabels::Home;          // was the custom X-ABLabel "school"
    c.setPhoneNumbers(phones);
    auto emails = c.emailAddresses();
    emails[1].label = QStringLiteral("private"); // was TYPE=WORK
    c.setEmailAddresses(emails);
    ContactCardWriter::applyChanges({&card}, c, c.modifiedKeys());
    const QByteArray written = card.toBytes();
    // A label that has a vCard type is written as TYPE and its X-ABLabel line goes away. The item2
    // prefix stays on the number although nothing else shares it any more.
    EXPECT_TRUE(written.contains("item2.TEL;TYPE=HOME:+41 44 555 00 00\r\n"));
    EXPECT_FALSE(written.contains("item2.X-ABLabel"));
    // A custom label has no type, so TYPE=WORK is dropped and the address gets a prefix that ties
    // it to a new label line. type=INTERNET is no label and therefore survives.
    EXPECT_TRUE(written.contains("item7.EMAIL;type=INTERNET:a.weber@example.com\r\nitem7.X-ABLabel:private\r\n"));
    // Read from the written bytes rather than from the edited card, so that mistakes in writing
    // the text show up too.
    const StoreContact reread = contactOf(*VCardReader::read(written));
    EXPECT_EQ(reread.phoneNumbers(), phones);
    EXPECT_EQ(reread.emailAddresses(), emails);
}

TEST(ContactCardWriter, RemovesAndAddsEntriesWithTheirCompanionLines)
{
    const QByteArray original = storefixture::readFile(storefixture::fixtureFile(QStringLiteral("default/anna-weber.vcf")));
    VCard card = *VCardReader::read(original);
    StoreContact c = contactOf(card);
    // An empty list removes every address. The search for \"item3.\" then covers the companion
    // lines with the same prefix, which would otherwise be left without an owner.
    c.setPostalAddresses({});
    ContactCardWriter::applyChanges({&card}, c, c.modifiedKeys());
    EXPECT_FALSE(card.toBytes().contains("item3."));

    // Read again so that the second edit starts from what the card holds now.
    c = contactOf(card);
    PostalAddress office;
    office.street = QStringLiteral("Main Street 5");
    office.city = QStringLiteral("Springfield");
    office.isoCountryCode = QStringLiteral("us");
    c.setPostalAddresses({lv(QStringLiteral("office"), office)});
    auto dates = c.dates();
    // A leap day without a year must be kept as it is, though 29 February does not exist in every
    // year.
    dates.append(lv(QStringLiteral("first met"), DateComponents(0, 2, 29)));
    c.setDates(dates);
    ContactCardWriter::applyChanges({&card}, c, c.modifiedKeys());
    const QByteArray written = card.toBytes();
    // ADR has seven parts split by semicolons: two empty ones, the street, the city, then empty
    // state, postal code and country. The country code does not fill the country part but goes to
    // its own X-ABADR line. The prefix is item7 although item3 was freed by the removal above.
    EXPECT_TRUE(written.contains("item7.ADR:;;Main Street 5;Springfield;;;\r\nitem7.X-ABLabel:office\r\nitem7.X-ABADR:us\r\n"))
        << written.constData();
    // The new date goes right behind the lines of the existing one and not to the end of the card.
    // It takes item8, as the address has just taken item7, and year 0 is written as two dashes.
    EXPECT_TRUE(written.contains("item5.X-ABLabel:_$!<Anniversary>!$_\r\nitem8.X-ABDATE:--02-29\r\nitem8.X-ABLabel:first met\r\n"))
        << written.constData();
    const StoreContact reread = contactOf(*VCardReader::read(written));
    EXPECT_EQ(reread.dates(), dates);
    EXPECT_EQ(reread.postalAddresses(), c.postalAddresses());
}

TEST(ContactCardWriter, WritesNamesBirthdayAndFormattedName)
{
    // X-OMIT-YEAR names a year that stands for \"no year\". As 1604 is also the year of the date,
    // 1604-05-17 reads as year 0, month 5, day 17.
    VCard card = *VCardReader::read(cardBytes("N:Old;Name;;;\r\nFN:Name Old\r\nBDAY;X-OMIT-YEAR=1604:1604-05-17"));
    StoreContact c = contactOf(card);
    EXPECT_EQ(c.birthday(), DateComponents(0, 5, 17));
    c.setFamilyName(QStringLiteral("New"));
    c.setBirthday(DateComponents(0, 12, 24));
    ContactCardWriter::applyChanges({&card}, c, c.modifiedKeys());
    QByteArray written = card.toBytes();
    // The given name in N is kept, and FN is built anew from given and family name though only the
    // family name was set. The birthday loses its X-OMIT-YEAR parameter, since --12-24 says by
    // itself that there is no year.
    EXPECT_TRUE(written.contains("N:New;Name;;;\r\nFN:Name New\r\nBDAY:--12-24\r\n")) << written.constData();
    c.setBirthday(DateComponents());
    // A default DateComponents means no birthday and removes the line. The mask is given by hand
    // to limit this pass to that one key.
    ContactCardWriter::applyChanges({&card}, c, ContactKeys(ContactKey::Birthday));
    EXPECT_FALSE(card.toBytes().contains("BDAY"));
}

TEST(ContactCardWriter, NewCardHoldsEveryValue)
{
    StoreContact c;
    c.setNamePrefix(QStringLiteral("Prof."));
    c.setGivenName(QStringLiteral("Ida"));
    c.setMiddleName(QStringLiteral("B."));
    // The semicolon separates the parts of N, so without escaping \" mann\" would be read back as
    // the given name. The comma in the organisation, the line breaks in note and street, and the
    // comma and semicolon in the URL test other values in the same way.
    c.setFamilyName(QStringLiteral("Neu; mann"));
    c.setNameSuffix(QStringLiteral("Jr."));
    c.setNickname(QStringLiteral("Idi"));
    c.setPreviousFamilyName(QStringLiteral("Alt"));
    c.setOrganizationName(QStringLiteral("Org, Inc."));
    c.setDepartmentName(QStringLiteral("Dept"));
    c.setJobTitle(QStringLiteral("Boss"));
    c.setNote(QStringLiteral("Line 1\nLine 2, with comma"));
    c.setBirthday(DateComponents(1990, 1, 2));
    c.setDates({lv(StoreLabels::Anniversary, DateComponents(2015, 7, 8))});
    c.setPhoneNumbers({lv(StoreLabels::Mobile, QStringLiteral("+1 555 0100")), lv(QStringLiteral("boat"), QStringLiteral("123"))});
    c.setEmailAddresses({lv(StoreLabels::Work, QStringLiteral("ida@example.com"))});
    c.setUrlAddresses({lv(StoreLabels::HomePage, QStringLiteral("https://example.com/a,b;c"))});
    PostalAddress a;
    a.street = QStringLiteral("Line A\nLine B");
    a.city = QStringLiteral("Bern");
    a.postalCode = QStringLiteral("3000");
    a.isoCountryCode = QStringLiteral("ch");
    c.setPostalAddresses({lv(StoreLabels::Home, a)});
    c.setContactRelations({lv(QStringLiteral("mother"), QStringLiteral("Eva Neumann"))});
    c.setSocialProfiles({lv(QString(), SocialProfile{QStringLiteral("twitter"), QStringLiteral("ida"), QStringLiteral("https://twitter.com/ida"), QString()})});
    c.setInstantMessageAddresses({lv(QString(), InstantMessageAddress{QStringLiteral("Skype"), QStringLiteral("ida.n")})});
    // 308 bytes, which make 412 characters of base64. That is far more than the 75 octets
    // recommended for a vCard line, so the image also tests long values.
    const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'p');
    c.setImageData(image);

    // The UID is passed separately, as it is not taken from the contact's values.
    const VCard card = ContactCardWriter::newContactCard(c, QStringLiteral("NEW-1"));
    const auto reread = VCardReader::read(card.toBytes());
    ASSERT_TRUE(reread);
    const ContactCardReader::Result r = ContactCardReader::read(*reread);
    EXPECT_EQ(r.uid, QStringLiteral("NEW-1"));
    const StoreContact &b = r.contact;
    EXPECT_EQ(b.namePrefix(), c.namePrefix());
    EXPECT_EQ(b.givenName(), c.givenName());
    EXPECT_EQ(b.middleName(), c.middleName());
    EXPECT_EQ(b.familyName(), c.familyName());
    EXPECT_EQ(b.nameSuffix(), c.nameSuffix());
    EXPECT_EQ(b.nickname(), c.nickname());
    EXPECT_EQ(b.previousFamilyName(), c.previousFamilyName());
    EXPECT_EQ(b.organizationName(), c.organizationName());
    EXPECT_EQ(b.departmentName(), c.departmentName());
    EXPECT_EQ(b.jobTitle(), c.jobTitle());
    EXPECT_EQ(b.note(), c.note());
    EXPECT_EQ(b.birthday(), c.birthday());
    EXPECT_EQ(b.dates(), c.dates());
    EXPECT_EQ(b.phoneNumbers(), c.phoneNumbers());
    EXPECT_EQ(b.emailAddresses(), c.emailAddresses());
    EXPECT_EQ(b.urlAddresses(), c.urlAddresses());
    EXPECT_EQ(b.postalAddresses(), c.postalAddresses());
    EXPECT_EQ(b.contactRelations(), c.contactRelations());
    EXPECT_EQ(b.socialProfiles(), c.socialProfiles());
    EXPECT_EQ(b.instantMessageAddresses(), c.instantMessageAddresses());
    // The image is fetched through its line in the card, because the reader's result only tells
    // whether there is a photo.
    EXPECT_EQ(reread->line(ContactCardReader::photoLine(*reread)).binary(), image);
    // FN joins prefix, given, middle and family name and suffix with blanks and leaves out the
    // nickname. Its semicolon comes back as plain text, unlike in N, where it would separate
    // parts.
    EXPECT_EQ(reread->line(reread->indexOf(QLatin1String("FN"))).text(30), QStringLiteral("Prof. Ida B. Neu; mann Jr."));
}

TEST(ContactCardWriter, SpreadsChangesOverLinkedCards)
{
    VCard first = *VCardReader::read(cardBytes("N:Link;Lena;;;\r\nTEL;TYPE=HOME:1\r\nEMAIL:shared@example.com"));
    VCard second = *VCardReader::read(
        cardBytes("N:Link;Lena;;;\r\nTEL;TYPE=WORK:2\r\nEMAIL:shared@example.com\r\nEMAIL:only@example.com\r\nNOTE:from second"));
    // Starts from the first card only; the setters below then put in the values that a merged view
    // of both cards would show, with the edits applied.
    StoreContact merged = contactOf(first);
    merged.setPhoneNumbers({lv(StoreLabels::Home, QStringLiteral("1")), lv(StoreLabels::Work, QStringLiteral("2")),
                            lv(StoreLabels::Mobile, QStringLiteral("3"))});
    merged.setEmailAddresses({lv(QString(), QStringLiteral("shared@example.com"))});
    merged.setNote(QStringLiteral("changed"));
    // The order of the cards matters: phone 3 is in neither of them and goes to the first in the
    // list.
    ContactCardWriter::applyChanges({&first, &second}, merged, merged.modifiedKeys());
    const StoreContact a = contactOf(first);
    const StoreContact b = contactOf(second);
    // A new value joins the first card; the others stay where they were.
    EXPECT_EQ(a.phoneNumbers(), (QList<LabeledValue<QString>>{lv(StoreLabels::Home, QStringLiteral("1")),
                                                              lv(StoreLabels::Mobile, QStringLiteral("3"))}));
    EXPECT_EQ(b.phoneNumbers(), (QList<LabeledValue<QString>>{lv(StoreLabels::Work, QStringLiteral("2"))}));
    // A value both hold stays in both; a removed one leaves its card.
    EXPECT_EQ(a.emailAddresses(), merged.emailAddresses());
    EXPECT_EQ(b.emailAddresses(), merged.emailAddresses());
    // A single value changes where it came from.
    EXPECT_TRUE(a.note().isEmpty());
    EXPECT_EQ(b.note(), QStringLiteral("changed"));
}

TEST(ContactCardWriter, EditsGroupCards)
{
    VCard group = ContactCardWriter::newGroupCard(QStringLiteral("Climbers"), QStringLiteral("G-1"));
    EXPECT_TRUE(ContactCardWriter::addMember(group, QStringLiteral("A-1")));
    // Returns false because nothing was added. Members are compared without the urn:uuid: prefix
    // and without regard to case, so A-1, urn:uuid:A-1 and a-1 are one member.
    EXPECT_FALSE(ContactCardWriter::addMember(group, QStringLiteral("urn:uuid:A-1")));
    EXPECT_FALSE(ContactCardWriter::addMember(group, QStringLiteral("a-1")));
    EXPECT_TRUE(ContactCardWriter::addMember(group, QStringLiteral("B-2")));
    // Renaming must leave the members alone, which the list read back below confirms.
    ContactCardWriter::setGroupName(group, QStringLiteral("Climbing club"));
    ContactCardReader::Result r = ContactCardReader::read(*VCardReader::read(group.toBytes()));
    EXPECT_TRUE(r.isGroup);
    EXPECT_EQ(r.groupName, QStringLiteral("Climbing club"));
    EXPECT_EQ(r.memberUids, (QStringList{QStringLiteral("a-1"), QStringLiteral("b-2")}));
    // The card keeps the capital letter; the folding to \"a-1\" happens only on reading. As this
    // is a search for a part of the text, it also matches a longer property name that ends in
    // MEMBER.
    EXPECT_TRUE(group.toBytes().contains("MEMBER:urn:uuid:A-1")) << "written as the UID is";
    EXPECT_TRUE(ContactCardWriter::removeMember(group, QStringLiteral("A-1")));
    // The second removal finds nothing and says so, which lets a caller skip saving an unchanged
    // card.
    EXPECT_FALSE(ContactCardWriter::removeMember(group, QStringLiteral("A-1")));
    // Reads the edited card directly this time, so the removal has to show without a trip through
    // bytes.
    r = ContactCardReader::read(group);
    EXPECT_EQ(r.memberUids, QStringList{QStringLiteral("b-2")});
}

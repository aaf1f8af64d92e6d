/*
 * Turns single contacts of the fixture address books into export and print records and checks what
 * lands under which key. A test picks fields through the flags in the settings, hands over a
 * listed person, and reads the texts, addresses and mailing entries of the returned record. What
 * does not fit a key of its own goes to overflow entries, whose highest count the builder keeps in
 * its counters. Combined values use "£§-" between the parts of a pair and "£§+" between pairs.
 * Date texts depend on the process-wide default locale, which SetUp therefore fixes.
 */
#include "export/ExportRecordBuilder.h"

#include "ExportTestSupport.h"
#include "contactstore/ContactStore.h"
#include "contactstore/StoreLabels.h"
#include "core/DateUtils.h"
#include "core/GlobalLoc.h"
#include "core/Translations.h"
#include "mailing/MailingObj.h"

#include <QDate>
#include <QLocale>

namespace {

class ExportRecordBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Translations::install();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        store = std::make_unique<ContactStore>(copyFixtureContacts(QStringLiteral("records")));
    }

    // Flags passed in the settings are overwritten by those of the field list. The contact has to
    // exist in the store, since value() throws on an empty optional.
    ExportRecord build(const QString &uid, const QString &fields, ExportRecordBuilder::Settings settings = {})
    {
        settings.flags = ExportFieldFlags::fromFieldList(fields);
        // A new builder per call starts with fresh counters, and as a member it can still be asked
        // for them after the record was returned.
        builder = std::make_unique<ExportRecordBuilder>(store.get(), settings);
        return builder->allocDictPersonOfAddressBookContact(listedPerson(uid, QStringLiteral("home"))).value();
    }

    std::unique_ptr<ContactStore> store;
    std::unique_ptr<ExportRecordBuilder> builder;
};

TEST_F(ExportRecordBuilderTest, FirstValuePerLabelToItsKeyTheRestToOverflow)
{
    const ExportRecord record = build("ANNA", "compname£§-phone-work£§-phone-other£§-fax-work£§-mail-home");
    EXPECT_EQ(record.text("compname"), "Anna Berger");
    EXPECT_EQ(record.text("phone-work"), "+49 30 111");
    EXPECT_EQ(record.text("fax-work"), "+49 30 555");
    EXPECT_EQ(record.text("mail-home"), "anna@home.example");
    EXPECT_FALSE(record.has("phone-home")) << "not chosen";
    EXPECT_FALSE(record.has("phone-other")) << "a label of the user's own never fills phone-other";
    // Two pairs of label and number: the second work number, whose key is already taken, and the
    // number under the label "Boat". The plus signs after "£§-" belong to the numbers; only "£§+"
    // parts one pair from the next. Hence the count of 2 below.
    EXPECT_EQ(record.text("extended-phone"),
              StoreLabels::Work + "£§-+49 30 222£§+Boat£§-+49 170 444");
    EXPECT_EQ(builder->counters().maxPhoneExtended, 2);
    EXPECT_FALSE(record.has("extended-mail"));
}

TEST_F(ExportRecordBuilderTest, NamesFromNumberOrMailAndInvalidNameWhenNothing)
{
    // BERT has no name to show, so the number takes its place, and compname is filled although
    // only notes were chosen. ANNA, who has a name, gets no compname from the same field list.
    EXPECT_EQ(build("BERT", "notes").text("compname"), "+49 40 999") << "even without any phone field";
    // The label's place must not stay empty in the pair, so it holds "#".
    EXPECT_EQ(build("BERT", "phone-other").text("extended-phone"), "#£§-+49 40 999");
    EXPECT_EQ(build("EMPTY", "notes").text("compname"), "<invalid name>");
    EXPECT_FALSE(build("ANNA", "notes").has("compname"));
}

TEST_F(ExportRecordBuilderTest, DatesYearsAndFormattedTexts)
{
    struct Case
    {
        int year;
        const char *text;
    };
    // Both limits, 1850 and 2050, are still kept as they are. One year beyond either of them, or
    // no year at all, is written as 1604, a leap year in which February 29 is valid too.
    const Case years[] = {{1850, "1850-05-17"}, {2050, "2050-05-17"}, {1849, "1604-05-17"},
                          {2051, "1604-05-17"}, {0, "1604-05-17"}};
    // The separator follows the date even when no formatted text was asked for, so a reader can
    // split each value the same way.
    for (const Case &c : years)
        EXPECT_EQ(ExportRecordBuilder::dateValue(c.year, 5, 17, false), QString::fromLatin1(c.text) + "£§-") << c.year;
    // A date without a day gives no value at all, not one with a made-up day.
    EXPECT_EQ(ExportRecordBuilder::dateValue(1990, 5, 0, false), "");

    const ExportRecord plain = build("CARLA", "date-birthday");
    EXPECT_EQ(plain.text("date-birthday"), "1604-05-17£§-");

    ExportRecordBuilder::Settings formatted;
    formatted.datesFormatted = true;
    const ExportRecord anna = build("ANNA", "date-birthday£§-date-anniversary", formatted);
    EXPECT_EQ(anna.text("date-birthday"), "1990-05-17£§-May 17, 1990");
    EXPECT_EQ(anna.text("date-anniversary"), "2015-06-20£§-June 20, 2015");
    EXPECT_EQ(build("CARLA", "date-birthday", formatted).text("date-birthday"), "1604-05-17£§-May 17");
}

// The formatted date text is built from a text per day of the year; it must
// read as the shared date text does, also where the year is not written in
// plain digits.
TEST_F(ExportRecordBuilderTest, FormattedDatesReadAsTheSharedDateText)
{
    // The locales differ in the order of day, month and year, and some also in digits or calendar,
    // so a text put together for one of them would not pass for the others.
    for (const char *locale : {"en_US", "de_DE", "ar_EG", "th_TH", "ja_JP"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Covers the leap day, the last day of a year and the lowest year that is kept.
        for (const QDate &date : {QDate(1990, 5, 17), QDate(2000, 2, 29), QDate(1850, 12, 31), QDate(2024, 1, 2)}) {
            const QString value = ExportRecordBuilder::dateValue(date.year(), date.month(), date.day(), true);
            // The first ten characters are the date as YYYY-MM-DD, and everything after the first
            // separator is the formatted text.
            EXPECT_EQ(value.section("£§-", 1), DateUtils::dateExtern(value.left(10))) << locale << " " << value.toStdString();
        }
        const QString yearless = ExportRecordBuilder::dateValue(0, 3, 9, true);
        EXPECT_EQ(yearless.section("£§-", 1), DateUtils::dateExtern(yearless.left(10))) << locale;
    }
    // The default locale belongs to the whole process and would otherwise stay Japanese for
    // whatever runs next.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

TEST_F(ExportRecordBuilderTest, GroupsStayOneCellOfACommaSeparatedFile)
{
    ExportRecordBuilder::Settings csv;
    // Groups are joined with a comma otherwise. In a file separated by commas that would look like
    // two cells, so a semicolon takes its place.
    csv.separator = ",";
    builder = std::make_unique<ExportRecordBuilder>(store.get(), csv);
    const PersonObj anna = listedPerson("ANNA", "home", {"Friends", "Sailing"});
    EXPECT_EQ(builder->allocDictPersonOfAddressBookContact(anna)->text("groups"), "Friends; Sailing");

    ExportRecordBuilder::Settings excel;
    builder = std::make_unique<ExportRecordBuilder>(store.get(), excel);
    EXPECT_EQ(builder->allocDictPersonOfAddressBookContact(anna)->text("groups"), "Friends, Sailing");
    // A person without groups gets no entry, rather than an empty one.
    EXPECT_FALSE(builder->allocDictPersonOfAddressBookContact(listedPerson("BERT", "home"))->has("groups"));
}

TEST_F(ExportRecordBuilderTest, AddressesOnePerKeyOthersToOverflow)
{
    const ExportRecord record = build("ANNA", "address-home£§-address-other");
    ASSERT_EQ(record.addresses.value("address-home").size(), 1);
    const ExportAddress home = record.addresses.value("address-home").first();
    EXPECT_EQ(home.street, "Lindenweg 5");
    EXPECT_EQ(home.city, "Berlin");
    EXPECT_EQ(home.zip, "10115");
    EXPECT_EQ(home.country, "Germany");
    // Street and city stand on separate lines of the formatted text, so its reader has to cope
    // with line breaks inside a value.
    EXPECT_TRUE(home.formatted.contains("Lindenweg 5\n")) << home.formatted.toStdString();
    EXPECT_FALSE(record.addresses.contains("address-work")) << "work is neither chosen nor other";
    EXPECT_TRUE(record.extendedAddresses.isEmpty());
}

TEST_F(ExportRecordBuilderTest, RecipientAddressesOfTheMailingUnderReview)
{
    auto recipient = std::make_shared<MailingObj>();
    // Builds one entry of the mailing; the tests below depend on its state, where 0 marks an
    // address the contact no longer has.
    auto address = [](const char *value, qint64 sendType, qint64 state) {
        MailingAonObj aon;
        aon.setLabel(StoreLabels::Work);
        aon.setValue(QString::fromLatin1(value));
        aon.setSendType(sendType);
        aon.setState(state);
        return aon;
    };
    recipient->setArrayAoN({address("to@x.example", 1, 1), address("gone@x.example", 2, 0), address("bcc@x.example", 3, 1)});
    PersonObj anna = listedPerson("ANNA", "home");
    anna.setMailing(recipient);

    ExportRecordBuilder::Settings email;
    email.mailingType = 2;
    ExportRecordBuilder automatic(store.get(), email);
    const ExportRecord record = *automatic.allocDictPersonOfAddressBookContact(anna);
    EXPECT_EQ(record.mailingKey, "export-mailing-email");
    ASSERT_EQ(record.mailing.size(), 2) << "an address the contact lost is left out";
    // The entry with state 0 stood between the other two, so the bcc address moves up to index 1
    // and the order is kept.
    EXPECT_EQ(record.mailing.at(1).value(), "bcc@x.example");
    EXPECT_EQ(record.mailing.at(1).sendType(), 3);
    // The entry was made with the store's raw label, but the record carries the localized one,
    // ready to be written.
    EXPECT_EQ(record.mailing.at(1).label(), StoreLabels::localizedStringForLabel(StoreLabels::Work));
    EXPECT_EQ(automatic.counters().maxMailing, 2);

    // The person holds a pointer to this recipient, so the change reaches the next call without
    // another setMailing. With the user's own choice the state of an address no longer counts, and
    // all three are taken.
    recipient->setDetermAoN(1);
    EXPECT_EQ(automatic.allocDictPersonOfAddressBookContact(anna)->mailing.size(), 3) << "chosen by the user";
    // A person state of 0 outweighs the user's choice just set and empties the list.
    recipient->setStatePerson(0);
    EXPECT_TRUE(automatic.allocDictPersonOfAddressBookContact(anna)->mailing.isEmpty());

    // Takes back the 0, which would empty the list by itself, so the last check of this test
    // depends on the settings alone.
    recipient->setStatePerson(9);
    ExportRecordBuilder::Settings sms;
    sms.mailingType = 1;
    ExportRecordBuilder texts(store.get(), sms);
    EXPECT_EQ(texts.allocDictPersonOfAddressBookContact(anna)->mailingKey, "export-mailing-sms");
    ExportRecordBuilder::Settings normal;
    EXPECT_TRUE(ExportRecordBuilder(store.get(), normal).allocDictPersonOfAddressBookContact(anna)->mailing.isEmpty());
}

TEST_F(ExportRecordBuilderTest, ContactGoneFromTheStoreGivesNoRecord)
{
    ExportRecordBuilder builder(store.get(), {});
    // No record at all, rather than one with an invalid name, lets the caller count such contacts.
    // The same builder goes on with the next person as usual.
    EXPECT_FALSE(builder.allocDictPersonOfAddressBookContact(listedPerson("GONE", "home")).has_value());
    EXPECT_TRUE(builder.allocDictPersonOfAddressBookContact(listedPerson("ANNA", "home")).has_value());
}

TEST_F(ExportRecordBuilderTest, PrintRecordsKeepEveryValueAndTheCompanyFieldList)
{
    ExportRecordBuilder::Settings print;
    print.purpose = ExportRecordBuilder::Purpose::Print;
    // Persons and companies are laid out differently in print, so each kind has its own flags, and
    // the builder picks the set per contact.
    print.flags = ExportFieldFlags::fromFieldList("compname£§-phone-work£§-date-birthday");
    print.companyFlags = ExportFieldFlags::fromFieldList("company£§-address-work");
    ExportRecordBuilder builder(store.get(), print);

    const ExportRecord anna = *builder.allocDictPersonOfAddressBookContact(listedPerson("ANNA", "home", {"Friends", "Sailing"}));
    // Print has no overflow key: both work numbers stay together in one list, in the order of the
    // contact, where an export would move the second one out.
    EXPECT_EQ(anna.valueLists.value("phone-work"), (QStringList{"+49 30 111", "+49 30 222"}));
    EXPECT_EQ(anna.text("isCompany"), "0");
    // Source and groups are filled although neither is in the field list.
    EXPECT_EQ(anna.text("source"), "home");
    EXPECT_EQ(anna.text("groups"), "Friends, Sailing");
    EXPECT_EQ(anna.text("date-birthday"), "1990-05-17£§-May 17, 1990") << "print dates are always formatted";

    const ExportRecord acme = *builder.allocDictPersonOfAddressBookContact(listedPerson("ACME", "office"));
    EXPECT_EQ(acme.text("isCompany"), "1");
    EXPECT_EQ(acme.text("company"), "Acme Corp");
    // "address-work" is only in the company flags and "phone-work" only in the person flags, so
    // the two checks together show which set was used for ACME.
    EXPECT_EQ(acme.addresses.value("address-work").size(), 1);
    EXPECT_FALSE(acme.has("phone-work")) << "companies use their own field list";
}

} // namespace

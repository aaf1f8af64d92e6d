/*
 * Pins the exact text made from contact names and postal addresses, so a change in part order,
 * separators or line breaks fails a test. Names go through a table whose rows each fill a fresh
 * contact and format it in both name orders. Addresses keep the same fields while the country code
 * changes, so a different layout can come only from the code.
 */
#include "contactstore/ContactFormatter.h"
#include "contactstore/PostalAddress.h"
#include "contactstore/PostalAddressFormatter.h"
#include "contactstore/StoreContact.h"

#include <gtest/gtest.h>

TEST(ContactFormatter, FormatsFullNamesDeterministically)
{
    struct Case
    {
        const char *what;
        // Read by position, 0 to 6, so a row needs all seven entries even where a part is absent;
        // a shorter one would be indexed out of range.
        QStringList parts; // prefix, given, middle, family, suffix, nickname, organisation
        StoreContact::Type type;
        // Between the two orders only the family name moves: it goes before given and middle name,
        // while prefix and suffix stay at the ends.
        QString givenFirst;
        QString familyFirst;
    };
    // Nickname and organisation are fallbacks for a person, left out as soon as there is a name,
    // as in the first row. An organisation contact shows its organisation even when a personal
    // name is set. No row has a nickname and an organisation without a name, so their precedence
    // is not pinned here.
    const QList<Case> cases = {
        {"all parts", {"Dr.", "Anna", "Maria", "Weber", "PhD", "Anni", "Org"}, StoreContact::Type::Person,
         QStringLiteral("Dr. Anna Maria Weber PhD"), QStringLiteral("Dr. Weber Anna Maria PhD")},
        {"family name only", {"", "", "", "Weber", "", "", ""}, StoreContact::Type::Person, QStringLiteral("Weber"),
         QStringLiteral("Weber")},
        {"organisation contact", {"", "Anna", "", "Weber", "", "", "ACME"}, StoreContact::Type::Organization,
         QStringLiteral("ACME"), QStringLiteral("ACME")},
        {"person with only an organisation", {"", "", "", "", "", "", "ACME"}, StoreContact::Type::Person,
         QStringLiteral("ACME"), QStringLiteral("ACME")},
        {"nickname only", {"", "", "", "", "", "Bob", ""}, StoreContact::Type::Person, QStringLiteral("Bob"),
         QStringLiteral("Bob")},
        {"nothing", {"", "", "", "", "", "", ""}, StoreContact::Type::Person, QString(), QString()},
        {"blanks around parts", {"", " Anna ", "", " Weber", "", "", ""}, StoreContact::Type::Person,
         QStringLiteral("Anna Weber"), QStringLiteral("Weber Anna")},
    };
    for (const Case &c : cases) {
        StoreContact contact;
        contact.setNamePrefix(c.parts[0]);
        contact.setGivenName(c.parts[1]);
        contact.setMiddleName(c.parts[2]);
        contact.setFamilyName(c.parts[3]);
        contact.setNameSuffix(c.parts[4]);
        contact.setNickname(c.parts[5]);
        contact.setOrganizationName(c.parts[6]);
        contact.setContactType(c.type);
        // A failed expectation does not end the loop, so the row's label is needed to tell which
        // case broke.
        EXPECT_EQ(ContactFormatter::stringFromContact(contact, ContactFormatter::NameOrder::GivenNameFirst), c.givenFirst)
            << c.what;
        EXPECT_EQ(ContactFormatter::stringFromContact(contact, ContactFormatter::NameOrder::FamilyNameFirst), c.familyFirst)
            << c.what;
    }
}

TEST(ContactFormatter, TakesTheNameOrderFromTheLanguage)
{
    // Locales are passed in, which keeps the result independent of the machine's own settings.
    EXPECT_EQ(ContactFormatter::defaultNameOrder(QLocale(QLocale::German, QLocale::Switzerland)),
              ContactFormatter::NameOrder::GivenNameFirst);
    EXPECT_EQ(ContactFormatter::defaultNameOrder(QLocale(QLocale::Hungarian)), ContactFormatter::NameOrder::FamilyNameFirst);
    EXPECT_EQ(ContactFormatter::defaultNameOrder(QLocale(QLocale::Japanese)), ContactFormatter::NameOrder::FamilyNameFirst);
}

TEST(PostalAddressFormatter, WritesLinesInTheCountrysOrder)
{
    const auto address = [](const char *iso) {
        PostalAddress a;
        a.street = QStringLiteral("Street 1");
        a.city = QStringLiteral("City");
        a.state = QStringLiteral("ST");
        a.postalCode = QStringLiteral("12345");
        a.country = QStringLiteral("Country");
        a.isoCountryCode = QString::fromLatin1(iso);
        return a;
    };
    // The state shows the differences best: a line of its own for ch and gb, after the city and
    // before the postal code for us, before the city for jp.
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(address("ch")),
              QStringLiteral("Street 1\n12345 City\nST\nCountry"));
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(address("us")),
              QStringLiteral("Street 1\nCity, ST 12345\nCountry"));
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(address("gb")),
              QStringLiteral("Street 1\nCity\nST\n12345\nCountry"));
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(address("jp")),
              QStringLiteral("12345\nST City\nStreet 1\nCountry"));
    // Without a code of its own the caller's default country decides.
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(address(""), QStringLiteral("us")),
              QStringLiteral("Street 1\nCity, ST 12345\nCountry"));
    // Fields left unset add neither blank lines nor stray separators.
    PostalAddress sparse;
    sparse.city = QStringLiteral("Bern");
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(sparse), QStringLiteral("Bern"));
    EXPECT_EQ(PostalAddressFormatter::stringFromPostalAddress(PostalAddress()), QString());
}

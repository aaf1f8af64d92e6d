/*
 * Pins down how StoreContact behaves as a value: its archive bytes stay the same, a changed copy
 * leaves the original alone, a fetch by keys narrows the fields, and the packed form gives back
 * what went in. fullContact() builds the common input, and most comparisons go through
 * archivedData(), which covers many fields at once. The difference between a null and an empty
 * text counts throughout, so the texts are chosen to hold both.
 */
#include "contactstore/StoreContact.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Every field set, with an empty (not absent) middle name and a held photo.
StoreContact fullContact()
{
    StoreContact c;
    c.setIdentity(QStringLiteral("uid-1"), true);
    c.setContactType(StoreContact::Type::Organization);
    c.setNamePrefix(QStringLiteral("Dr."));
    c.setGivenName(QStringLiteral("Åsa"));
    // QStringLiteral("") is empty but not null, while QString() is null; the isNull() checks in
    // the tests below rest on this choice.
    c.setMiddleName(QStringLiteral(""));
    c.setFamilyName(QStringLiteral("Brunner"));
    c.setPreviousFamilyName(QStringLiteral("Meier"));
    c.setNameSuffix(QStringLiteral("Jr."));
    c.setNickname(QStringLiteral("Ace"));
    c.setPhoneticGivenName(QStringLiteral("Osa"));
    c.setPhoneticMiddleName(QStringLiteral("M"));
    c.setPhoneticFamilyName(QStringLiteral("Bruner"));
    c.setPhoneticOrganizationName(QStringLiteral("Akme"));
    c.setOrganizationName(QStringLiteral("ACME AG"));
    c.setDepartmentName(QStringLiteral("Sales"));
    c.setJobTitle(QStringLiteral("Head"));
    c.setNote(QStringLiteral("line 1\nline 2"));
    c.setBirthday(DateComponents(1980, 2, 29));
    c.setNonGregorianBirthday(DateComponents(0, 5, 6, QStringLiteral("chinese")));
    c.setDates({{QStringLiteral("anniversary"), DateComponents(2001, 6, 7)}});
    c.setPhoneNumbers({{QStringLiteral("mobile"), QStringLiteral("+41 79 000 00 00")}});
    c.setEmailAddresses({{QStringLiteral("work"), QStringLiteral("asa@example.org")}});
    c.setPostalAddresses({{QStringLiteral("home"), PostalAddress{QStringLiteral("Weg 1"), QStringLiteral("Bern"), {},
                                                                  QStringLiteral("3000"), QStringLiteral("CH"),
                                                                  QStringLiteral("ch")}}});
    c.setUrlAddresses({{QStringLiteral("homepage"), QStringLiteral("https://example.org")}});
    c.setContactRelations({{QStringLiteral("spouse"), QStringLiteral("Ida")}});
    c.setSocialProfiles({{QStringLiteral("x"), SocialProfile{QStringLiteral("x"), QStringLiteral("asa"), {}, {}}}});
    c.setInstantMessageAddresses({{QStringLiteral("jabber"), InstantMessageAddress{QStringLiteral("Jabber"),
                                                                                   QStringLiteral("asa@jabber")}}});
    // The length is given by hand: the escape ends at P, which is no hex digit, so 10 is the byte
    // 0x89 plus the nine characters of "PNG photo".
    c.setImageData(QByteArray("\x89PNG photo", 10));
    return c;
}

// The archive feeds the content hashes kept in the database: a change of it
// makes the next refresh rewrite every row. This is its digest as it was
// when the record held every field inline.
TEST(StoreContact, ArchiveOfEveryFieldKeepsItsBytes)
{
    const QByteArray digest =
        QCryptographicHash::hash(fullContact().archivedData(), QCryptographicHash::Sha256).toHex();
    // The digest depends on the values in fullContact() as well as on the archive format, so a
    // value altered there fails this line too, without the format having moved.
    EXPECT_EQ(digest.toStdString(), "3965c8604cef1ea99d6531e0b6360dc05effef3eb3fac37cf8f9760d00881c25");
    // An empty text is no absent one.
    StoreContact absent = fullContact();
    absent.setMiddleName(QString());
    EXPECT_NE(absent.archivedData(), fullContact().archivedData());
    EXPECT_TRUE(absent.middleName().isNull());
    EXPECT_FALSE(fullContact().middleName().isNull());
}

TEST(StoreContact, CopiesAndFetchedKeysKeepTheirOwnFields)
{
    const StoreContact original = fullContact();
    StoreContact copy = original;
    // One text, one list and one date are changed, so that fields of different kinds are each
    // shown to leave the original as it was.
    copy.setGivenName(QStringLiteral("Ida"));
    copy.setUrlAddresses({});
    copy.setNonGregorianBirthday(DateComponents());
    EXPECT_EQ(original.givenName(), QStringLiteral("Åsa"));
    EXPECT_EQ(original.urlAddresses().size(), 1);
    EXPECT_EQ(original.nonGregorianBirthday().calendar, QStringLiteral("chinese"));
    EXPECT_EQ(copy.givenName(), QStringLiteral("Ida"));
    EXPECT_TRUE(copy.urlAddresses().isEmpty());

    const ContactKeys keys = ContactKeys(ContactKey::FamilyName) | ContactKey::Dates | ContactKey::EmailAddresses;
    const StoreContact fetched = original.withKeys(keys);
    EXPECT_EQ(fetched.availableKeys(), keys);
    EXPECT_EQ(fetched.familyName(), QStringLiteral("Brunner"));
    EXPECT_EQ(fetched.dates(), original.dates());
    EXPECT_EQ(fetched.emailAddresses(), original.emailAddresses());
    // A field that was not asked for reads as null or empty, just like one that was never set;
    // availableKeys() tells the two cases apart.
    EXPECT_TRUE(fetched.givenName().isNull());
    EXPECT_TRUE(fetched.urlAddresses().isEmpty());
    EXPECT_TRUE(fetched.phoneNumbers().isEmpty());
    EXPECT_FALSE(fetched.imageDataAvailable());
    // Every key asked for again gives the same archive.
    EXPECT_EQ(original.withKeys(allContactKeysMask()).archivedData(), original.archivedData());
    EXPECT_EQ(original.withKeys(allContactKeysMask()).imageData(), QByteArray("\x89PNG photo", 10));
}

// The store keeps contacts packed: what a fetch builds from the packed form
// must be what the contact was, key for key, whatever texts it holds.
TEST(StoreContact, PackedContactGivesBackEveryKeyAsItWas)
{
    // The emoji lies outside the 16-bit range and takes two UTF-16 units, so this name has 7 units
    // but 6 code points; a packed length that mixed up the two would cut the text or run past it.
    StoreContact cyrillic = fullContact();
    cyrillic.setGivenName(QStringLiteral("Иван 😀"));
    cyrillic.setNote(QString());
    StoreContact fromCard;
    fromCard.setFamilyName(QStringLiteral(""));
    fromCard.setGivenName(QStringLiteral("Ida"));
    // A null label with a value stands beside an empty label with a null value, so null and empty
    // must also stay apart inside list entries.
    fromCard.setPhoneNumbers({{QString(), QStringLiteral("1")}, {QStringLiteral(""), QString()}});
    // The number has its highest and its lowest bit set: it is too large for a signed 64-bit
    // integer, and a double could not hold it exactly.
    fromCard.setImageSource(QStringLiteral("/books/a/ida.vcf"), 0x8000000000000001ull);
    fromCard.clearModified();
    const QList<StoreContact> contacts = {fullContact(), cyrillic, fromCard, StoreContact()};
    // The sets run from every key to none; the third asks for ImageDataAvailable without asking
    // for the image itself.
    const QList<ContactKeys> keySets = {
        allContactKeysMask(),
        ContactKeys(ContactKey::FamilyName) | ContactKey::Dates | ContactKey::EmailAddresses,
        ContactKeys(ContactKey::GivenName) | ContactKey::ImageDataAvailable | ContactKey::SocialProfiles,
        ContactKeys(),
    };
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        // Each contact is packed once and then read with every key set, so one packed form has to
        // serve full, partial and empty fetches alike.
        const QByteArray packed = contacts[i].packed();
        for (const ContactKeys keys : keySets) {
            SCOPED_TRACE(testing::Message() << "contact " << i << ", keys " << keys.toInt());
            // withKeys() on the unpacked contact is the yardstick: reading some keys from the
            // packed form must equal narrowing the whole contact.
            const StoreContact expected = contacts[i].withKeys(keys);
            StoreContact unpacked = StoreContact::fromPacked(packed, keys);
            // The identity is the store's to set on every fetch.
            unpacked.setIdentity(expected.identifier(), expected.isUnified());
            // The archive comparison says only that something differs; the checks after it name
            // the field.
            EXPECT_EQ(unpacked.archivedData(), expected.archivedData());
            EXPECT_EQ(unpacked.availableKeys(), keys);
            EXPECT_EQ(unpacked.givenName().isNull(), expected.givenName().isNull());
            EXPECT_EQ(unpacked.familyName().isNull(), expected.familyName().isNull());
            EXPECT_EQ(unpacked.imageCardPath(), expected.imageCardPath());
            EXPECT_EQ(unpacked.imageData(), expected.imageData());
        }
    }
}

} // namespace

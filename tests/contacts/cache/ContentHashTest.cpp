/*
 * Pins down the content hash that tells whether a cached contact has changed: its exact text for
 * one sample contact, its reaction to single edits, and its way into a digest and back. The tests
 * share one sample contact, built anew at each call, so an edit made in one case cannot leak into
 * the next. A hash text is 40 upper-case hex digits, and a digest takes no other form.
 */
#include <gtest/gtest.h>

#include "contacts/ContentHash.h"
#include "contactstore/StoreContact.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Contact type and image are left unset, so the cases below that set them differ from this sample.
// Changing any cached value here also changes the pinned hash text.
StoreContact sampleContact()
{
    StoreContact contact;
    contact.setGivenName("Anna");
    contact.setFamilyName("Muster");
    contact.setNamePrefix("Dr.");
    contact.setMiddleName("Maria");
    contact.setNameSuffix("jr.");
    contact.setNickname("Nicki");
    contact.setOrganizationName("Acme");
    contact.setDepartmentName("Sales");
    contact.setNote("Note");
    contact.setBirthday(DateComponents(1970, 5, 17));
    contact.setPhoneNumbers({{"vd:mobile", "079 555 12 34"}});
    contact.setEmailAddresses({{"vd:work", "anna@acme.ch"}});
    contact.setPostalAddresses({{"vd:home", {"Bahnhofstrasse 1", "Zürich", "", "8001", "Schweiz", "ch"}}});
    return contact;
}

TEST(ContentHashTest, fortyUpperCaseHexDigitsStableAcrossRunsAndZones)
{
    const QString hash = ContentHash::contentHashOfContact(sampleContact());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{40}$").match(hash).hasMatch()) << hash.toStdString();
    // Two contacts built separately must hash alike, so nothing that belongs to one object or one
    // call may enter the hash.
    EXPECT_EQ(ContentHash::contentHashOfContact(sampleContact()), hash);
    // Stored in every cache row: a different value here makes every
    // installation rewrite all its rows once. This binary also runs under
    // other time zones with the same expectation.
    EXPECT_EQ(hash.toStdString(), "A2B4F51E273E8F402DBAF59D904B940B09F60C6C");
}

TEST(ContentHashTest, changesWithEveryCachedField)
{
    // Each edit gets its own copy of the sample and changes one thing; the text beside it names
    // the case when the comparison fails.
    const std::pair<const char *, std::function<void(StoreContact &)>> edits[] = {
        {"given name", [](StoreContact &c) { c.setGivenName("Anne"); }},
        {"family name", [](StoreContact &c) { c.setFamilyName("Beispiel"); }},
        {"prefix", [](StoreContact &c) { c.setNamePrefix(""); }},
        {"middle name", [](StoreContact &c) { c.setMiddleName("M."); }},
        {"suffix", [](StoreContact &c) { c.setNameSuffix("sr."); }},
        {"nickname", [](StoreContact &c) { c.setNickname("Nic"); }},
        {"organisation", [](StoreContact &c) { c.setOrganizationName("Acme AG"); }},
        {"department", [](StoreContact &c) { c.setDepartmentName("IT"); }},
        {"contact type", [](StoreContact &c) { c.setContactType(StoreContact::Type::Organization); }},
        {"note", [](StoreContact &c) { c.setNote("Note."); }},
        {"image", [](StoreContact &c) { c.setImageData("jpeg"); }},
        {"birthday", [](StoreContact &c) { c.setBirthday(DateComponents(1970, 5, 18)); }},
        {"phone number", [](StoreContact &c) { c.setPhoneNumbers({{"vd:mobile", "079 555 12 35"}}); }},
        {"phone label", [](StoreContact &c) { c.setPhoneNumbers({{"vd:work", "079 555 12 34"}}); }},
        {"second phone", [](StoreContact &c) {
             // The first number stays as it was, so a hash that read just the first entry would
             // not notice the added one, which has an empty label.
             c.setPhoneNumbers({{"vd:mobile", "079 555 12 34"}, {"", "044 000 00 00"}});
         }},
        {"e-mail", [](StoreContact &c) { c.setEmailAddresses({{"vd:work", "anna@acme.com"}}); }},
        {"postal code", [](StoreContact &c) {
             c.setPostalAddresses({{"vd:home", {"Bahnhofstrasse 1", "Zürich", "", "8002", "Schweiz", "ch"}}});
         }},
        {"country code", [](StoreContact &c) {
             // Only the last part goes from "ch" to empty while "Schweiz" stays, so the code must
             // count apart from the country's name.
             c.setPostalAddresses({{"vd:home", {"Bahnhofstrasse 1", "Zürich", "", "8001", "Schweiz", ""}}});
         }},
        // Moving text between fields must not go unnoticed.
        {"name parts swapped", [](StoreContact &c) {
             c.setGivenName("Muster");
             c.setFamilyName("Anna");
         }},
    };
    const QString original = ContentHash::contentHashOfContact(sampleContact());
    for (const auto &[what, edit] : edits) {
        StoreContact contact = sampleContact();
        edit(contact);
        EXPECT_NE(ContentHash::contentHashOfContact(contact), original) << what;
    }
}

} // namespace

// The refresh keeps hashes as digests and compares their texts with the
// table's: a digest gives back exactly the text it was made from, and what
// is no content hash makes no digest at all.
TEST(ContentHashTest, digestsGiveBackTheirHashTextAndRefuseOtherTexts)
{
    const QString hash = ContentHash::contentHashOfContact(sampleContact());
    const ContentHash::Digest digest = ContentHash::Digest::fromText(hash);
    EXPECT_TRUE(digest.valid);
    EXPECT_EQ(digest.text(), hash);
    // 4 digits and 36 times A make 40. The leading zeros must come back too: a digest written out
    // as a plain number would lose them.
    EXPECT_EQ(ContentHash::Digest::fromText(QStringLiteral("00FF") + QString(36, QLatin1Char('A'))).text(),
              QStringLiteral("00FF") + QString(36, QLatin1Char('A')));
    EXPECT_FALSE(digest == ContentHash::Digest::fromText(QString(40, QLatin1Char('0'))));

    // Each text breaks the form in its own way: null, empty, lower case, 39 digits, 41 digits, a G
    // in the last place, and a single digit. The lower-case one differs because the sample's hash
    // contains letters.
    for (const QString &other : {QString(), QStringLiteral(""), hash.toLower(), hash.left(39), hash + QLatin1Char('0'),
                                 hash.left(39) + QLatin1Char('G'), QStringLiteral("1")}) {
        const ContentHash::Digest refused = ContentHash::Digest::fromText(other);
        EXPECT_FALSE(refused.valid) << other.toStdString();
        // Asks for null and not just for empty, so a refused digest can be told from one that
        // holds a text.
        EXPECT_TRUE(refused.text().isNull()) << other.toStdString();
    }
}

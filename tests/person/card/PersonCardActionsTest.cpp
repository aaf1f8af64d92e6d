/*
 * Checks how texts typed on a person card become links that can be opened. Each function returns
 * an optional URL, which stays empty when the text yields no usable target. The cases look at both
 * sides: what is cleaned up or completed, and what is refused or kept from adding parts to the
 * link.
 */
#include "person/PersonCardActions.h"

#include <QUrlQuery>

#include "../support/PersonTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PersonCardActions, WebAddresses)
{
    struct Case
    {
        const char *address;
        const char *link; // empty: refused
    };
    // A missing scheme becomes http, and blanks around the text are dropped. In
    // example.org:8080/page the part before the colon could be read as a scheme, yet it has to
    // stay the host. Schemes other than http and https give no link.
    const Case cases[] = {
        {"example.org", "http://example.org"},
        {" example.org/path?a=1 ", "http://example.org/path?a=1"},
        {"example.org:8080/page", "http://example.org:8080/page"},
        {"https://x.org", "https://x.org"},
        {"HTTP://x.org/a", "http://x.org/a"},
        {"file:///etc/passwd", ""},
        {"javascript:x", ""},
        {"javascript://%0Aalert(1)", ""},
        {"mailto:anna@example.org", ""},
        {"smb://server/share", ""},
        {"myapp://open", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        const std::optional<QUrl> link = PersonCardActions::webLink(QString::fromUtf8(c.address));
        // An empty string starts with its terminating zero. The message that dereferences link is
        // evaluated only when the expectation fails, which means that link has a value.
        if (*c.link == 0)
            EXPECT_FALSE(link.has_value()) << c.address << " gave " << link->toString().toStdString();
        else
            EXPECT_EQ(link.value_or(QUrl()).toString(), QString::fromUtf8(c.link)) << c.address;
    }
}

TEST(PersonCardActions, PhoneNumbersAreCalledWithDigitsAndPlusOnly)
{
    EXPECT_EQ(PersonCardActions::callLink(QStringLiteral("+49 (30) 123-45"))->toString(),
              QStringLiteral("tel:+493012345"));
    // Letters and separators drop out but the digit of the extension stays, so 01701234 and 5 join
    // to 017012345.
    EXPECT_EQ(PersonCardActions::callLink(QStringLiteral("0170 1234;ext=5&x"))->toString(),
              QStringLiteral("tel:017012345"));
    EXPECT_FALSE(PersonCardActions::callLink(QStringLiteral("call me")).has_value());
}

TEST(PersonCardActions, MailLinksAddNoFields)
{
    const QUrl link = *PersonCardActions::mailLink(QStringLiteral("a@b.c?cc=x@y"));
    EXPECT_EQ(link.scheme(), QStringLiteral("mailto"));
    // The question mark belongs to the path, so the typed cc does not become a field of the mail.
    EXPECT_EQ(link.path(), QStringLiteral("a@b.c?cc=x@y"));
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("cc")));
    EXPECT_FALSE(PersonCardActions::mailLink(QStringLiteral("  ")).has_value());
}

TEST(PersonCardActions, PostalAddressIsOneMapSearch)
{
    const QUrl link = *PersonCardActions::mapLink(QStringLiteral("Hauptstraße 5\n10115 Berlin&x=1\nGermany"));
    EXPECT_EQ(link.scheme(), QStringLiteral("https"));
    const QUrlQuery query(link);
    // An unescaped & in the address would split off x=1 as a second query item.
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("Hauptstraße 5 10115 Berlin&x=1 Germany"));
    EXPECT_FALSE(PersonCardActions::mapLink(QStringLiteral("\n")).has_value());
}

} // namespace

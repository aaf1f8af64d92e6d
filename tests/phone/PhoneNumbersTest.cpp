/*
 * Pins down how PhoneNumbers::format reads text with the help of a region, and which input it
 * answers with no value. Each test walks a table of cases and prints the input, so a failure shows
 * its row.
 */
#include <gtest/gtest.h>

#include "phone/PhoneNumbers.h"

using Format = PhoneNumbers::Format;

TEST(PhoneNumbersTest, FormatsAParsedNumberInEveryFormat)
{
    // In the first row the leading 0 gives way to the country code, 030 1234567 becoming
    // +49301234567, while the national format brings the 0 back. The lower-case region de is
    // accepted as well.
    const struct { QString number; QString region; Format format; QString expected; } cases[] = {
        {QStringLiteral("030 1234567"), QStringLiteral("DE"), Format::E164, QStringLiteral("+49301234567")},
        {QStringLiteral("030 1234567"), QStringLiteral("DE"), Format::International, QStringLiteral("+49 30 1234567")},
        {QStringLiteral("+49 (30) 123-4567"), QStringLiteral("DE"), Format::National, QStringLiteral("030 1234567")},
        {QStringLiteral("030 1234567"), QStringLiteral("de"), Format::Rfc3966, QStringLiteral("tel:+49-30-1234567")},
        // A country code in the text wins over the region.
        {QStringLiteral("+1 650-253-0000"), QStringLiteral("DE"), Format::International, QStringLiteral("+1 650-253-0000")},
        {QStringLiteral("(650) 253-0000"), QStringLiteral("US"), Format::National, QStringLiteral("(650) 253-0000")},
        // Without a known region only numbers with a country code can be read.
        {QStringLiteral("+44 20 7946 0018"), QStringLiteral("ZZ"), Format::E164, QStringLiteral("+442079460018")},
    };
    for (const auto &c : cases) {
        const auto formatted = PhoneNumbers::format(c.number, c.region, c.format);
        // The value must exist before it is dereferenced below, so a number that is not parsed
        // ends the test, while a wrong text lets the other rows run.
        ASSERT_TRUE(formatted.has_value()) << c.number.toStdString();
        EXPECT_EQ(*formatted, c.expected) << c.number.toStdString();
    }
}

TEST(PhoneNumbersTest, TextThatIsNoNumberIsNotParsed)
{
    // The rows cover empty text, text without digits, a national number with an unknown and with
    // an empty region, and a country code that is not assigned.
    const struct { QString number; QString region; } cases[] = {
        {QString(), QStringLiteral("DE")},
        {QStringLiteral("call me"), QStringLiteral("DE")},
        {QStringLiteral("030 1234567"), QStringLiteral("ZZ")},
        {QStringLiteral("030 1234567"), QString()},
        {QStringLiteral("+999 1234"), QStringLiteral("DE")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(PhoneNumbers::format(c.number, c.region, Format::E164).has_value())
            << c.number.toStdString() << " / " << c.region.toStdString();
}

#include <gtest/gtest.h>

#include "crypto/Base64.h"

TEST(Base64Test, EncodesOnOneLineWithPadding)
{
    EXPECT_EQ(Base64::encode(QByteArray(100, '\xff')).contains(QLatin1Char('\n')), false);
    EXPECT_EQ(Base64::encode("ab"), QStringLiteral("YWI="));
    EXPECT_EQ(Base64::encode(QByteArray()), QString());
}

TEST(Base64Test, DecodesStandardAlphabetOnly)
{
    const struct { QString text; std::optional<QByteArray> bytes; } cases[] = {
        {QStringLiteral("YWI="), QByteArray("ab")},
        {QStringLiteral("YWI"), QByteArray("ab")},               // padding may be missing
        {QStringLiteral("Y W\r\nI="), QByteArray("ab")},          // breaks and blanks skipped
        {QStringLiteral("YW_-I="), QByteArray("ab")},             // URL-safe marks are not ours
        {QStringLiteral("YWI=YWI="), QByteArray("ab")},           // padding ends the data
        {QStringLiteral("+/+/"), QByteArray("\xfb\xff\xbf")},
        {QStringLiteral("YWJjZ"), std::nullopt},                  // one digit left over
        {QString(), QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text.toStdString();
}

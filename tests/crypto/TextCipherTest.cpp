#include <gtest/gtest.h>

#include "crypto/Aes256Cbc.h"
#include "crypto/TextCipher.h"

namespace {
const QString passPhrase = QStringLiteral("Pass-1234");
}

// Ciphertexts made independently with `openssl enc -aes-256-cbc` under the key
// SHA-256("Pass-1234") and a zero IV: rows stored by earlier versions must
// keep decrypting, so the exact bytes matter, not only the round trip.
TEST(TextCipherTest, MatchesIndependentlyMadeCiphertexts)
{
    const struct { QString plain; QString stored; } cases[] = {
        {QStringLiteral("Grüße, p@ss"), QStringLiteral("/KGPkiDFkImLSwpw1venpA==")},
        {QString(), QStringLiteral("hIb9+CHgRBOcbVhu9GEqPQ==")},
        // A whole block of input gets a whole block of padding.
        {QStringLiteral("exactly16bytes!!"), QStringLiteral("whlP7t5zgbM1f0/uIqoN1+pjR8PNyoxSgk3xdpNedng=")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextCipher::encryptText(c.plain, passPhrase), c.stored) << c.plain.toStdString();
        const auto back = TextCipher::decryptText(c.stored, passPhrase);
        ASSERT_TRUE(back.has_value()) << c.plain.toStdString();
        EXPECT_EQ(*back, c.plain);
    }
}

TEST(TextCipherTest, DecodingSkipsCharactersOutsideTheAlphabet)
{
    const auto back = TextCipher::decryptText(QStringLiteral(" /KGPkiDFk\r\nImLSwpw1-venpA==\n"), passPhrase);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QStringLiteral("Grüße, p@ss"));
}

TEST(TextCipherTest, FailuresAreNeverReadAsAPassword)
{
    const QString good = QStringLiteral("/KGPkiDFkImLSwpw1venpA==");
    // Another pass phrase almost always breaks the padding; when it does not,
    // the bytes must still not come back as the original text.
    const auto wrong = TextCipher::decryptText(good, QStringLiteral("pass-1234"));
    EXPECT_TRUE(!wrong.has_value() || *wrong != QStringLiteral("Grüße, p@ss"));

    const QString broken[] = {
        QString(),                          // no ciphertext at all
        QStringLiteral("/KGPkiDFkImLSwpw"), // cut: not a whole block
        QStringLiteral("A"),                // not Base64
        QStringLiteral("%%%%"),             // nothing of the alphabet
    };
    for (const QString &text : broken)
        EXPECT_FALSE(TextCipher::decryptText(text, passPhrase).has_value()) << text.toStdString();
}

TEST(Aes256CbcTest, RejectsKeysAndIvsOfTheWrongSize)
{
    const QByteArray key(32, 'k'), iv(16, '\0');
    EXPECT_TRUE(Aes256Cbc::encrypt(key, iv, "x").has_value());
    EXPECT_FALSE(Aes256Cbc::encrypt(key.left(16), iv, "x").has_value());
    EXPECT_FALSE(Aes256Cbc::encrypt(key, iv.left(8), "x").has_value());
    EXPECT_FALSE(Aes256Cbc::decrypt(key, iv, QByteArray(15, 'c')).has_value());
}

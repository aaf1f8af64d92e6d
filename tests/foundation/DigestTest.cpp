/*
 * Checks the digest helpers against published vectors; hex comes out in capitals unless false is
 * passed, and empty input still yields a full digest.
 */
#include <gtest/gtest.h>

#include "crypto/Digest.h"

TEST(DigestTest, KnownVectors)
{
    EXPECT_EQ(Digest::sha1Hex("abc"), QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(Digest::sha1Hex("abc", false), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(Digest::sha256Hex(""),
              QStringLiteral("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"));
}

#include <gtest/gtest.h>

#include "crypto/RandomBytes.h"

#include <QSet>

TEST(RandomBytesTest, GivesTheCountAskedForAndDiffersBetweenCalls)
{
    EXPECT_TRUE(RandomBytes::bytes(0).isEmpty());
    EXPECT_TRUE(RandomBytes::bytes(-3).isEmpty());
    EXPECT_EQ(RandomBytes::bytes(33).size(), 33);
    // 128 random bits repeating would mean the generator is not random at all.
    EXPECT_NE(RandomBytes::bytes(16), RandomBytes::bytes(16));
    QSet<quint32> seen;
    for (int i = 0; i < 64; ++i)
        seen.insert(RandomBytes::uint32());
    EXPECT_GT(seen.size(), 60);
}

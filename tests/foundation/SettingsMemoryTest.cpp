/*
 * Checks a settings store that answers from memory and collects changes for a later save. The
 * first change after a reset or a taking returns true, which tells the caller to arrange a save;
 * further ones return false until takeChanges empties the collection.
 */
#include <gtest/gtest.h>

#include "foundation/SettingsMemory.h"

TEST(SettingsMemoryTest, ChangesAreReadAtOnceAndTakenOnceWithTheFirstAskingForASave)
{
    SettingsMemory memory;
    memory.reset({{QStringLiteral("kept"), 1}, {QStringLiteral("gone"), 2}});
    EXPECT_TRUE(memory.takeChanges().isEmpty()) << "what the file holds is nothing to save";

    EXPECT_TRUE(memory.set(QStringLiteral("new"), 3)) << "the first change asks for a save";
    EXPECT_FALSE(memory.set(QStringLiteral("new"), 4)) << "one is asked for already";
    EXPECT_FALSE(memory.remove(QStringLiteral("gone")));
    EXPECT_EQ(memory.value(QStringLiteral("new")), QVariant(4));
    EXPECT_FALSE(memory.contains(QStringLiteral("gone")));
    EXPECT_EQ(memory.keys(), (QStringList{QStringLiteral("kept"), QStringLiteral("new")}));

    const SettingsMemory::Changes changes = memory.takeChanges();
    // The size has to be checked first: value() gives an empty optional for an absent key too, so
    // without it a lost removal of "gone" would look like a recorded one.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.value(QStringLiteral("new")), std::optional<QVariant>(4)) << "the last value of a key";
    EXPECT_FALSE(changes.value(QStringLiteral("gone")).has_value()) << "a removal";
    EXPECT_TRUE(memory.takeChanges().isEmpty());
    EXPECT_TRUE(memory.set(QStringLiteral("kept"), 5)) << "a change after the save asks again";
}

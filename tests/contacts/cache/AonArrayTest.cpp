/*
 * Checks that AonArray still finds a person's first entry after its contents have shifted. A
 * single index goes through appends, updates, removals, a replacement and a clearing, and each
 * step builds on the state the one before left behind, so the steps cannot be reordered. The
 * entries are compared in order as "person:company", with the company serving as the mark of which
 * entry an update reached.
 */
#include <gtest/gtest.h>

#include "contacts/AonArray.h"

namespace {

AonObj entry(const QString &personId, const QString &company)
{
    AonObj::Texts texts;
    texts[AonObj::PersonId] = personId;
    texts[AonObj::Company] = company;
    return AonObj(texts, QStringLiteral("book"));
}

QStringList companies(const AonArray &index)
{
    QStringList out;
    for (const AonObj &e : index.entries())
        out.append(e.personId() + QLatin1Char(':') + e.company());
    return out;
}

} // namespace

// Updates find the person's first entry however the index changed before:
// appends after a lookup, single and batch removals, a replacement.
TEST(AonArrayTest, UpdatesReachThePersonsFirstEntryAfterEveryKindOfChange)
{
    AonArray index;
    for (const char *id : {"a", "b", "a", "c"})
        index.append(entry(QString::fromLatin1(id), QStringLiteral("-")));
    // The new entry has a null person id, yet the list below expects "a:A1": an update takes over
    // the texts but leaves the person's id in place. The second "a" stays untouched.
    EXPECT_TRUE(index.updateFirst(QStringLiteral("a"), entry(QString(), QStringLiteral("A1"))));
    index.append(entry(QStringLiteral("d"), QStringLiteral("-")));
    EXPECT_TRUE(index.updateFirst(QStringLiteral("d"), entry(QString(), QStringLiteral("D1"))));
    EXPECT_FALSE(index.updateFirst(QStringLiteral("x"), entry(QString(), QStringLiteral("X"))));
    EXPECT_EQ(companies(index), (QStringList{"a:A1", "b:-", "a:-", "c:-", "d:D1"}));

    // The first "a" goes: the second is now the first.
    EXPECT_TRUE(index.removeFirst(QStringLiteral("a")));
    EXPECT_TRUE(index.updateFirst(QStringLiteral("a"), entry(QString(), QStringLiteral("A2"))));
    EXPECT_TRUE(index.updateFirst(QStringLiteral("c"), entry(QString(), QStringLiteral("C1"))));
    EXPECT_EQ(companies(index), (QStringList{"b:-", "a:A2", "c:C1", "d:D1"}));

    // One entry goes for each id given. "c" and "d" move from places 2 and 3 to 0 and 1, so an
    // update that relied on the old places would miss them.
    index.removeFirstOfEach({QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_FALSE(index.updateFirst(QStringLiteral("a"), entry(QString(), QStringLiteral("A3"))));
    EXPECT_TRUE(index.updateFirst(QStringLiteral("d"), entry(QString(), QStringLiteral("D2"))));
    EXPECT_EQ(companies(index), (QStringList{"c:C1", "d:D2"}));

    index.replaceAll({entry(QStringLiteral("d"), QStringLiteral("-")), entry(QStringLiteral("e"), QStringLiteral("-"))});
    EXPECT_TRUE(index.updateFirst(QStringLiteral("e"), entry(QString(), QStringLiteral("E1"))));
    EXPECT_FALSE(index.updateFirst(QStringLiteral("c"), entry(QString(), QStringLiteral("C2"))));
    index.clear();
    // After clearing, "e" must be unknown until it is appended again.
    EXPECT_FALSE(index.updateFirst(QStringLiteral("e"), entry(QString(), QStringLiteral("E2"))));
    index.append(entry(QStringLiteral("e"), QStringLiteral("-")));
    EXPECT_TRUE(index.updateFirst(QStringLiteral("e"), entry(QString(), QStringLiteral("E3"))));
    EXPECT_EQ(companies(index), (QStringList{"e:E3"}));
}

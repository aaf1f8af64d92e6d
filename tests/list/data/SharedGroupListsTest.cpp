#include <gtest/gtest.h>

#include "list/SharedGroupLists.h"

namespace {

AssignedObj group(const QString &containerId, const QString &groupId, const QString &name)
{
    AssignedObj assigned;
    assigned.setContainerId(containerId);
    assigned.setGroupId(groupId);
    assigned.setGroupName(name);
    return assigned;
}

// Equal lists end up as one list; lists that differ in any text, also where
// the texts joined would read alike, each keep their own and read as before.
TEST(SharedGroupLists, OnlyEqualListsAreShared)
{
    const QList<QList<AssignedObj>> lists = {
        {group("book", "g1", "Club")},
        {group("book", "g1", "Club")},
        {group("book", "g1", "Club"), group("book", "g2", "Choir")},
        {group("book", "g1", "Club2")},
        {group("book", "g1", "Club"), group("2", "", "")},
        {group("book", "g1", "Club2:")},
        {group("book2", "g1", "Club")},
        {group("book", "g1", "Club"), group("book", "g2", "Choir")},
        {},
    };
    SharedGroupLists shared;
    QList<QList<AssignedObj>> made = lists;
    for (QList<AssignedObj> &groups : made)
        shared.share(groups);
    for (qsizetype i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(made.at(i), lists.at(i)) << i;
        for (qsizetype j = 0; j < i; ++j) {
            const bool same = !made.at(i).isEmpty() && made.at(i).constData() == made.at(j).constData();
            EXPECT_EQ(same, lists.at(i) == lists.at(j)) << i << " " << j;
        }
    }
    // A shared list changed by one record is that record's alone.
    made[1].append(group("book", "g3", "Band"));
    EXPECT_EQ(made.at(0), lists.at(0));
}

} // namespace

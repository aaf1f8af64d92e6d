/*
 * Checks, on records built in memory, how a containers model decides that a person is hidden or
 * matches a combination of groups, and how persons without a group are counted per container.
 * Small builders turn plain identifiers into memberships, persons and models, and the tests pass
 * these to the queries directly, so none of them opens a store. Hidden containers and groups
 * arrive as one string with entries joined by "£§-", and an entry has to match as a whole. The
 * counting test carries one counter object through all its steps, so each expected number depends
 * on the calls before it.
 */
#include "ContactDataFixture.h"

#include "contacts/ContainersModel.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"

namespace {

const QString vd = QStringLiteral("vd991460");

AssignedObj membership(const QString &containerId, const QString &groupId)
{
    AssignedObj m;
    m.setContainerId(containerId);
    m.setGroupId(groupId);
    m.setGroupName(groupId);
    return m;
}

// The person's main container is the first one of the list; value(0) gives an empty string for an
// empty list instead of failing.
PersonObj person(const QStringList &containers, const QList<AssignedObj> &groups, qint64 contactType = 0)
{
    PersonObj p;
    p.setPersonId(QStringLiteral("p"));
    p.setContainerId(containers.value(0));
    p.setArrayContainer(containers);
    p.setArrayGroups(groups);
    p.setContactType(contactType);
    return p;
}

// The containers carry nothing but their identifiers, so a query that needs a person's groups has
// to take them from the person. The number of identifiers matters too: models with one entry
// follow a different rule in the tests below.
ContainersModel modelOf(const QStringList &ids)
{
    QList<ContainerObj> containers;
    for (const QString &id : ids) {
        ContainerObj c;
        c.setContainerId(id);
        containers.append(c);
    }
    return ContainersModel(containers, 0, 0);
}

} // namespace

TEST(ModelQueries, HiddenSourcesAreWholeEntries)
{
    ContainerObj c;
    c.setContainerId(QStringLiteral("abc"));
    EXPECT_TRUE(ContainersModel::isHiddenSourceIn(QStringLiteral("abc"), QStringLiteral("x£§-abc")));
    // Both entries contain "abc" as text, but neither equals it, so a plain substring search would
    // wrongly report a hit here.
    EXPECT_FALSE(ContainersModel::isHiddenSourceIn(QStringLiteral("abc"), QStringLiteral("abcd£§-xabc")));
    EXPECT_FALSE(ContainersModel::isHiddenSourceIn(QStringLiteral("abc"), QString()));
}

// Each requested identifier has to be among the person's memberships. An empty request is met by
// anyone with at least one membership, while a person without memberships fails even then.
// "vd99146" is only the beginning of "vd991461" and so does not count as found.
TEST(ModelQueries, IsInCombined)
{
    const QList<AssignedObj> groups{membership(QStringLiteral("c"), QStringLiteral("g1")),
                                    membership(vd, QStringLiteral("vd991461"))};
    EXPECT_FALSE(ContainersModel::isInCombined({}, {})) << "no memberships: never combined";
    EXPECT_FALSE(ContainersModel::isInCombined({QStringLiteral("g1")}, {}));
    EXPECT_TRUE(ContainersModel::isInCombined({}, groups));
    EXPECT_TRUE(ContainersModel::isInCombined({QStringLiteral("g1"), QStringLiteral("vd991461")}, groups));
    EXPECT_FALSE(ContainersModel::isInCombined({QStringLiteral("g1"), QStringLiteral("vd99146")}, groups));
}

// A person without a group in a container is hidden through the key "none" plus the container's
// identifier, for example "nonea" for container a. Every place where the person would appear has
// to be hidden: with group g in a and nothing in b, hiding g is not enough, but "g£§-noneb" is.
// Membership in an own group, one of container vd, replaces the none-keys, so hiding vd991461
// suffices there.
TEST(ModelQueries, IsOnlyInHidden)
{
    const ContainersModel two = modelOf({QStringLiteral("a"), vd});
    const ContainersModel one = modelOf({QStringLiteral("a")});
    struct Case
    {
        const char *what;
        PersonObj p;
        QString hiddenSources;
        QString hiddenGroups;
        // Points at one of the two models above, which live until the end of the test and
        // therefore outlast the list of cases.
        const ContainersModel *model;
        bool expected;
    };
    const QList<Case> cases = {
        {"all containers hidden", person({QStringLiteral("a"), QStringLiteral("b")}, {}), QStringLiteral("a£§-b"),
         QString(), &two, true},
        {"no hidden groups", person({QStringLiteral("a")}, {}), QString(), QString(), &two, false},
        {"no groups, none-key hidden", person({QStringLiteral("a")}, {}), QString(), QStringLiteral("nonea"), &two,
         true},
        {"no groups, none-key of b shown", person({QStringLiteral("a"), QStringLiteral("b")}, {}), QString(),
         QStringLiteral("nonea"), &two, false},
        {"none-key is a whole entry", person({QStringLiteral("a")}, {}), QString(), QStringLiteral("noneab"), &two,
         false},
        {"own group hidden hides despite a shown none-key",
         person({QStringLiteral("a"), QStringLiteral("b")}, {membership(vd, QStringLiteral("vd991461"))}), QString(),
         QStringLiteral("vd991461"), &two, true},
        {"own group id is a whole entry", person({QStringLiteral("a")}, {membership(vd, QStringLiteral("vd9"))}),
         QString(), QStringLiteral("vd991461"), &two, false},
        {"store group hidden, other container shown",
         person({QStringLiteral("a"), QStringLiteral("b")}, {membership(QStringLiteral("a"), QStringLiteral("g"))}),
         QString(), QStringLiteral("g"), &two, false},
        {"store group and other none-key hidden",
         person({QStringLiteral("a"), QStringLiteral("b")}, {membership(QStringLiteral("a"), QStringLiteral("g"))}),
         QString(), QStringLiteral("g£§-noneb"), &two, true},
        {"one-entry model looks at groups only",
         person({QStringLiteral("a"), QStringLiteral("b")}, {membership(QStringLiteral("a"), QStringLiteral("g"))}),
         QString(), QStringLiteral("g"), &one, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.model->isOnlyInHidden(c.p, c.hiddenSources, c.hiddenGroups), c.expected) << c.what;
}

// The third argument gives the direction: 1 adds the person to the counts and 0 takes it out
// again. After the first two calls a stands at 1 and b at 2, because the second person lives in b
// only.
TEST(ModelQueries, CountEmptySources)
{
    const ContainersModel two = modelOf({QStringLiteral("a"), vd});
    EmptySourceCounts counts;
    // Counted in per container without a group; the list stays sorted.
    counts.countEmptySources(person({QStringLiteral("b"), QStringLiteral("a")}, {}), QString(), 1, two);
    counts.countEmptySources(person({QStringLiteral("b")}, {}), QString(), 1, two);
    EXPECT_EQ(counts.sourceEmptySourceArray(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(counts.sourceEmptyCountArray(), (QList<qint64>{1, 2}));

    // A member of an own group, or an individual card, changes nothing.
    counts.countEmptySources(person({QStringLiteral("b")}, {membership(vd, QStringLiteral("vd991461"))}), QString(), 1,
                             two);
    // Contact type 2 marks the individual card, which is skipped although it has no group.
    counts.countEmptySources(person({QStringLiteral("b")}, {}, 2), QString(), 1, two);
    EXPECT_EQ(counts.countOf(QStringLiteral("b")), 2);

    // Only the containers without a membership count; a given container alone.
    const PersonObj inA = person({QStringLiteral("a"), QStringLiteral("b")},
                                 {membership(QStringLiteral("a"), QStringLiteral("g"))});
    // The person has a group in a, so only b is reduced, from 2 to 1, and a keeps its 1.
    counts.countEmptySources(inA, QString(), 0, two);
    EXPECT_EQ(counts.countOf(QStringLiteral("a")), 1);
    EXPECT_EQ(counts.countOf(QStringLiteral("b")), 1);
    // Restricted to a, where the person does have a membership, the call finds nothing to take
    // out.
    counts.countEmptySources(inA, QStringLiteral("a"), 0, two);
    EXPECT_EQ(counts.countOf(QStringLiteral("a")), 1);

    // Removing an unlisted container does nothing; with a one-entry model
    // only a person without memberships counts, in its own container.
    counts.counterEmptySource(QStringLiteral("zzz"), 0);
    EXPECT_EQ(counts.sourceEmptySourceArray().size(), 2);
    // With two containers in the person but one in the model, the count goes to c, the person's
    // main container, and d is not listed at all; countOf answers 0 for it.
    counts.countEmptySources(person({QStringLiteral("c"), QStringLiteral("d")}, {}), QString(), 1,
                             modelOf({QStringLiteral("c")}));
    EXPECT_EQ(counts.countOf(QStringLiteral("c")), 1);
    EXPECT_EQ(counts.countOf(QStringLiteral("d")), 0);
}

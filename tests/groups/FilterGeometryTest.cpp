// Window heights of the selection list: at opening and after the contents
// changed.

#include "SelectionModelFixture.h"

#include "groups/FilterGeometry.h"

using namespace selection_test;

TEST(FilterGeometry, OpeningProposalCountsRowsPerMode)
{
    const QList<ContainerObj> model = containers();
    const QString hidden = QStringLiteral("hid");
    // Modes 2 and 3: every shown source with its no-group row, the own
    // groups only when there are some. Mode 4: sources with groups.
    EXPECT_EQ(FilterGeometry::countSourcesAndRows(2, model, hidden).sources, 4);
    EXPECT_EQ(FilterGeometry::countSourcesAndRows(2, model, hidden).rows, 8);
    // Mode 4 drops the source without groups and the no-group rows, which leaves 3 sources with 5
    // rows.
    EXPECT_EQ(FilterGeometry::countSourcesAndRows(4, model, hidden).sources, 3);
    EXPECT_EQ(FilterGeometry::countSourcesAndRows(4, model, hidden).rows, 5);

    struct Case
    {
        qint64 mode;
        FilterGeometry::Count count;
        bool usageSmall;
        double proposed;
    };
    // Rows count 37 each plus 8. From two sources on, each adds a heading of 34; a single source
    // adds none. Mode 2 then adds the usage part, 78 or 11 when small, and modes 3 and 4 add 30.
    // One source without rows would give 8 + 78 = 86, which is raised to 100.
    const QList<Case> cases = {
        {2, {0, 0}, false, 100},
        {2, {1, 0}, false, 100},
        {2, {2, 0}, false, 8 + 68 + 78},
        {2, {1, 3}, false, 3 * 37 + 8 + 78},
        {2, {1, 3}, true, 3 * 37 + 8 + 11},
        {3, {4, 8}, false, 8 * 37 + 8 + 4 * 34 + 30},
        {4, {3, 5}, true, 5 * 37 + 8 + 3 * 34 + 30},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterGeometry::filterHeightNum(c.mode, c.count, 37, c.usageSmall, 78), c.proposed)
            << "mode " << c.mode << " rows " << c.count.rows;
    // 3 * 31.5 + 8 is 102.5, and the half is dropped instead of rounded up.
    EXPECT_EQ(FilterGeometry::filterHeightNum(2, {1, 3}, 31.5, false, 65), 102 + 65) << "truncated";
}

TEST(FilterGeometry, ProposedHeightAddsTheChromeAndYieldsToDockAndHandMadeHeight)
{
    // A large chrome counts as 56.
    FilterGeometry::Frame f = FilterGeometry::setWindowHeightProposed(300, 70.6, 400, 500, 40, 0);
    EXPECT_EQ(f.height, 356);
    EXPECT_EQ(f.maxHeight, 356) << "the maximum holds the height";
    EXPECT_EQ(f.minHeight, 200);

    f = FilterGeometry::setWindowHeightProposed(300, 40.9, 400, 500, 40, 0);
    // The fraction of the chrome is dropped: 40.9 adds 40 to the 300.
    EXPECT_EQ(f.height, 340);

    // Growing downwards from the top would reach into the dock.
    f = FilterGeometry::setWindowHeightProposed(300, 40, 200, 100, 40, 0);
    // The old window is 200 high with its lower edge at 100, so its top is at 300. At 340 high it
    // would end at -40, which is 80 below the dock's edge at 40; 260 is what fits.
    EXPECT_EQ(f.height, 340 - 80);

    // A hand-made height above 200 caps the proposal; 200 or less does not.
    EXPECT_EQ(FilterGeometry::setWindowHeightProposed(300, 40, 400, 500, 40, 250).height, 250);
    EXPECT_EQ(FilterGeometry::setWindowHeightProposed(300, 40, 400, 500, 40, 200).height, 340);
    // The hand-made height is a ceiling and not a wish: a proposal of 140 stays below 250 and is
    // not raised to it.
    EXPECT_EQ(FilterGeometry::setWindowHeightProposed(100, 40, 400, 500, 40, 250).height, 140);

    // A short list: the minimum gives way to the height.
    f = FilterGeometry::setWindowHeightProposed(100, 30, 400, 500, 40, 0);
    EXPECT_EQ(f.height, 130);
    EXPECT_EQ(f.minHeight, 130);
    EXPECT_GE(f.maxHeight, f.minHeight);
}

TEST(FilterGeometry, OpeningHeightsOfTheListModes)
{
    FilterGeometry::Frame state = FilterGeometry::mailingStateOpening(37, true);
    // The flag is worth one row: seven rows give 465 with it, six give 428 without.
    EXPECT_EQ(state.height, 7 * 37 + 206);
    EXPECT_EQ(state.minHeight, state.height);
    EXPECT_EQ(state.maxHeight, state.height) << "maximum at least the minimum";
    EXPECT_EQ(FilterGeometry::mailingStateOpening(37, false).height, 6 * 37 + 206);

    // No label in use: 30 proposed, 120 high.
    FilterGeometry::Frame labels = FilterGeometry::mailingLabelsOpening(37, 0, 900);
    EXPECT_EQ(labels.height, 120);
    EXPECT_EQ(labels.maxHeight, 120);
    labels = FilterGeometry::mailingLabelsOpening(37, 30, 900);
    // Thirty rows would need at least 1110, far more than the screen allows.
    EXPECT_EQ(labels.height, 760) << "screen height - 140";
    EXPECT_EQ(labels.minHeight, 222);

    // Fields keep a height within the maximum unless no place was stored.
    FilterGeometry::Frame fields = FilterGeometry::fieldsOpening(37, 4, 900, false, 150);
    // The full height is 4 * 37 + 48 + 29 = 225 and the maximum lies 33 below it, at 192. The
    // present 150 fits, so applyHeight is false and the window is left as it is.
    EXPECT_FALSE(fields.applyHeight);
    EXPECT_EQ(fields.height, 150);
    EXPECT_EQ(fields.maxHeight, 4 * 37 + 48 + 29 - 33);
    fields = FilterGeometry::fieldsOpening(37, 4, 900, true, 150);
    EXPECT_TRUE(fields.applyHeight);
    EXPECT_EQ(fields.height, 4 * 37 + 48 + 29);
    fields = FilterGeometry::fieldsOpening(37, 4, 900, false, 400);
    // 400 is above the 192 allowed, so a new height has to be applied although a place was stored.
    EXPECT_TRUE(fields.applyHeight) << "taller than the maximum";
}

TEST(FilterGeometry, ContentHeightFollowsRowsSourcesAndEditing)
{
    const QList<ContainerObj> model = containers();
    FilterModel groups = opened(2);
    // 4 sources, 8 rows: 8 * 37 + 10 + 4 * 34, then usage 78 + 22 + 33.
    FilterGeometry::Frame f = FilterGeometry::popoverContentSize(groups, 37, false, 78, 2000, model, "hid");
    // 296 + 10 + 136 + 78 + 55 = 575; the maximum leaves 22 more, 597.
    EXPECT_EQ(f.height, 8 * 37 + 10 + 136 + 78 + 55);
    EXPECT_EQ(f.topInset, -10);
    EXPECT_EQ(f.minHeight, 222);
    EXPECT_EQ(f.maxHeight, f.height + 22);
    EXPECT_EQ(FilterGeometry::popoverContentSize(groups, 37, true, 78, 2000, model, "hid").height,
              8 * 37 + 10 + 136 + 11 + 55);
    // The same contents on a screen 500 high stop at 500 - 140 = 360.
    EXPECT_EQ(FilterGeometry::popoverContentSize(groups, 37, false, 78, 500, model, "hid").height, 360);

    groups.isEditing = true;
    // 3 sources take groups; their named active rows: 2 + 1 + 2.
    f = FilterGeometry::popoverContentSize(groups, 37, false, 78, 2000, model, "hid");
    // While editing, a fixed 85 takes the place of the usage part and the 55: 185 + 10 + 102 + 85
    // = 382.
    EXPECT_EQ(f.height, 5 * 37 + 10 + 3 * 34 + 85);
    EXPECT_EQ(f.topInset, -7);

    FilterModel assign = opened(4);
    // Assigning uses higher headings, 41 instead of 34, and one extra row height: 185 + 37 + 123 =
    // 345.
    EXPECT_EQ(FilterGeometry::popoverContentSize(assign, 37, false, 78, 2000, model, "hid").height,
              5 * 37 + 37 + 3 * 41);

    FilterModel state = opened(6);
    f = FilterGeometry::popoverContentSize(state, 37, false, 78, 2000, model, "hid");
    EXPECT_EQ(f.height, 6 * 37 + 171);
    EXPECT_GE(f.maxHeight, f.minHeight);

    FilterModel fields(9);
    fields.parmAllLabels = QStringLiteral("a");
    // The labels have to be set before the rows are built from them, and opening is finished last.
    // The single label gives one row, so the height is 37 + 10 + 15 = 62.
    fields.buildRows(environment());
    fields.finishOpening();
    EXPECT_EQ(FilterGeometry::popoverContentSize(fields, 37, false, 78, 2000, model, "hid").height, 37 + 10 + 15);
}

TEST(FilterGeometry, LongGroupListsKeepTheUsersHeight)
{
    FilterModel::Environment env = environment();
    QList<GroupObj> many;
    // Eleven groups and the no-group row make the 12 rows counted below. With a single source
    // there is no heading to add, so the maximum is 444 + 10 + 78 + 55 + 22 = 609.
    for (int i = 0; i < 11; ++i)
        many.append(group(QStringLiteral("g%1").arg(i), QStringLiteral("G%1").arg(i), 1));
    env.containers = {container(QStringLiteral("default"), QStringLiteral("Contacts"), 1, true, many)};
    const FilterModel model = opened(2, QString(), env);
    const FilterGeometry::Frame f =
        FilterGeometry::popoverContentSize(model, 37, false, 78, 2000, env.containers, QString());
    // The list is too long to force its full height on the window, so only the limits change and
    // the height the user chose stays.
    EXPECT_FALSE(f.applyHeight);
    EXPECT_EQ(f.maxHeight, 12 * 37 + 10 + 78 + 55 + 22);
}

TEST(FilterGeometry, ModesOpenBesideTheMainWindowAtTheirOwnOffset)
{
    // Only the horizontal distance differs between the modes; 2 and 12 share 60, and 9 and 10
    // share 480.
    EXPECT_EQ(FilterGeometry::defaultOffset(2), QPointF(60, 85));
    EXPECT_EQ(FilterGeometry::defaultOffset(3), QPointF(470, 85));
    EXPECT_EQ(FilterGeometry::defaultOffset(9), QPointF(480, 85));
    EXPECT_EQ(FilterGeometry::defaultOffset(10), QPointF(480, 85));
    EXPECT_EQ(FilterGeometry::defaultOffset(12), QPointF(60, 85));
}

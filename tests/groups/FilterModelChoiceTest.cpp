// What clicks, moves and select-all do to the rows, and the texts a choice
// is stored and reported as.

#include "SelectionModelFixture.h"

using namespace selection_test;

namespace {

// Ticks exactly the rows named "containerId/groupId".
void tickOnly(FilterModel &model, const QStringList &ticked)
{
    // Each row gets a definite value, so a row missing from the list is unticked even if the
    // opening had ticked it. The rows are handles shared with the model: changing one through a
    // const source changes what buildHiddenLabels reads.
    for (const FilterSourceObj &source : model.arraySourceObjects) {
        for (const FilterSourceObj::Row &row : source.arrayGroups())
            row->setSelected(ticked.contains(source.containerId() + QLatin1Char('/') + row->groupId()));
    }
}

} // namespace

// With nothing stored as hidden, opened(2) starts with its eight rows ticked: three of default,
// one of exch, two of work and two own groups. One click therefore leaves seven, and a second
// click on the same row undoes the first.
TEST(FilterModelChoice, UntickingAGroupHidesExactlyThatGroup)
{
    FilterModel model = opened(2);
    // Section 0 is the local source; row 2 is Friends.
    const FilterModel::Click click = model.clickRow(0, 2);
    ASSERT_EQ(click.kind, FilterModel::Click::Kind::Changed);
    EXPECT_FALSE(click.row->selected());
    EXPECT_EQ(model.numberOfSelectedCustomRows, 7);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retHiddenLabels, QStringLiteral("friends"));
    EXPECT_EQ(model.retDisplayLabels,
              QStringLiteral("nonedefault£§-coll£§-noneexch£§-nonework£§-team£§-vd991461£§-vd991462"));

    // Ticking everything again hides nothing.
    model.clickRow(0, 2);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retHiddenLabels, QString());
}

// Ticks can be combined when there are at least two and they come from own groups plus at most one
// other source. Two groups of default pass, default with work fails, and adding an own group to
// those two does not help.
TEST(FilterModelChoice, CombiningNeedsTheTickedRowsInOneSourceOrTwoOwnGroups)
{
    struct Case
    {
        const char *what;
        QStringList ticked;
        bool possible;
    };
    // The last two cases look alike but differ in the flag without(): nonedefault means contacts
    // in no group and blocks combining, even beside two groups of its source, while noneexch has
    // the flag off and counts like a group.
    const QList<Case> cases = {
        {"two own groups", {"vd991460/vd991461", "vd991460/vd991462"}, true},
        {"one own group and a group of one source", {"vd991460/vd991461", "work/team"}, true},
        {"two groups of one source", {"default/coll", "default/friends"}, true},
        {"one group alone", {"default/friends"}, false},
        {"one own group alone", {"vd991460/vd991461"}, false},
        {"groups of two sources", {"default/friends", "work/team"}, false},
        {"an own group and groups of two sources", {"vd991460/vd991461", "default/friends", "work/team"}, false},
        {"a ticked no-group row of a source with groups", {"default/nonedefault", "default/friends", "default/coll"},
         false},
        {"the whole-source row of a source without groups counts as its row",
         {"vd991460/vd991461", "exch/noneexch"}, true},
    };
    for (const Case &c : cases) {
        // A new model for each case keeps its ticks out of the next one. combinedOn is true
        // throughout, so the impossible cases show that the switch needs combineEnabled as well
        // before it shows as on.
        FilterModel model = opened(2);
        model.combinedOn = true;
        tickOnly(model, c.ticked);
        model.buildHiddenLabels();
        EXPECT_EQ(model.combineEnabled, c.possible) << c.what;
        EXPECT_EQ(model.combineSwitchShowsOn(), c.possible) << c.what;
        EXPECT_EQ(model.retCombined, c.possible ? model.retDisplayLabels : QString()) << c.what;
    }
}

TEST(FilterModelChoice, TheCombinedListFollowsTheSwitchAndKeepsListOrder)
{
    FilterModel model = opened(2);
    tickOnly(model, {"vd991460/vd991461", "vd991460/vd991462"});
    model.buildHiddenLabels();
    EXPECT_TRUE(model.combineEnabled);
    EXPECT_EQ(model.retCombined, QString()) << "switch off";
    model.combinedOn = true;
    model.buildHiddenLabels();
    EXPECT_EQ(model.retCombined, QStringLiteral("vd991461£§-vd991462"));
    // A rebuild with the switch off empties retCombined. This pass checks that the text is then
    // built anew from the ticks, which the switch leaves alone.
    model.combinedOn = false;
    model.buildHiddenLabels();
    model.combinedOn = true;
    model.buildHiddenLabels();
    EXPECT_EQ(model.retCombined, QStringLiteral("vd991461£§-vd991462")) << "off and on again restores it";
}

TEST(FilterModelChoice, MailingGroupsStoreTheTickedRowsWithTheirSendType)
{
    FilterModel model = opened(3, QStringLiteral("vd991461£§:1"));
    FilterSourceObj::Row club = model.arraySourceObjects.at(3).arrayGroups().at(0);
    // Row is a handle to the model's own row, so setting 3 (Bcc) here reaches the text built
    // below: the entry stored as "vd991461£§:1" goes out as "vd991461£§:3".
    club->setToCcBcc(3);
    // Section 1 is the Exchange source; its one row stands for the source.
    model.clickRow(1, 0);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retDisplayLabels, QStringLiteral("noneexch£§:1£§-vd991461£§:3"));
    EXPECT_TRUE(model.retHiddenLabels.contains(QStringLiteral("friends£§:1")));
}

TEST(FilterModelChoice, AssignAnswersFivePartsWhateverTheGroupName)
{
    FilterModel model = opened(4);
    // The empty Exchange source has no section in this mode, so section 1 is work, and without
    // no-group rows its row 0 is Team. The answer holds container, source type, group identifier,
    // name and member count in that order; for Team both the type and the count are 3.
    FilterModel::Click click = model.clickRow(1, 0);
    ASSERT_EQ(click.kind, FilterModel::Click::Kind::Assign);
    EXPECT_EQ(click.answer, QStringLiteral("work£§-3£§-team£§-Team£§-3"));
    EXPECT_EQ(model.retDisplayLabels, click.answer);

    click = model.clickRow(2, 0);
    EXPECT_EQ(click.answer, QStringLiteral("vd991460£§-99£§-vd991461£§-Club£§-4"));

    // A name holding the separator would make split give six parts instead of five. assignAnswer
    // drops "£§" from the name, so "A £§-B" becomes "A -B" and the count stays the fifth part.
    FilterSourceObj source;
    source.setContainerId(QStringLiteral("default"));
    source.setSourceType(1);
    FilterGroupObj odd;
    odd.setGroupId(QStringLiteral("g1"));
    odd.setNameGroup(QStringLiteral("A £§-B"));
    odd.setCountMembers(2);
    const QString answer = FilterModel::assignAnswer(source, odd);
    EXPECT_EQ(answer.split(QStringLiteral("£§-")).size(), 5);
    EXPECT_EQ(answer, QStringLiteral("default£§-1£§-g1£§-A -B£§-2"));
}

TEST(FilterModelChoice, ChosenRowsMoveBetweenTheListsAndBackToTheirPlace)
{
    FilterModel model(9);
    model.parmAllLabels = QStringLiteral("a£§-b£§-c£§-d");
    model.parmSelectedLabels = QStringLiteral("c");
    model.buildRows(environment());
    model.finishOpening();
    ASSERT_EQ(model.sectionFix, 0);

    // The one chosen field goes back between b and d; the chosen list and
    // its section vanish.
    EXPECT_EQ(model.clickRow(0, 0).kind, FilterModel::Click::Kind::Changed);
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral("a,b,c,d"));
    EXPECT_EQ(model.counterSections, 1);
    EXPECT_EQ(model.sectionFix, -1);
    EXPECT_EQ(model.sectionCustom, 0);

    // Choosing from an empty chosen list makes it section 0 again.
    model.clickRow(0, 3);
    // A section without rows disappears and its index becomes -1, so for the click above the
    // available list was section 0 and its row 3 was d. With d chosen the numbers shift again, and
    // the next choice, a, is taken from section 1.
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral("d"));
    EXPECT_EQ(model.arrayFix.at(0).value(), 1);
    EXPECT_EQ(model.counterSections, 2);
    EXPECT_EQ(model.sectionFix, 0);
    EXPECT_EQ(model.sectionCustom, 1);
    model.clickRow(1, 0);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retDisplayLabels, QStringLiteral("d£§-a"));
    EXPECT_EQ(model.retHiddenLabels, QStringLiteral("b£§-c"));

    // Choosing the last available one leaves one section.
    model.clickRow(1, 0);
    model.clickRow(1, 0);
    EXPECT_EQ(model.counterSections, 1);
    EXPECT_EQ(model.sectionCustom, -1);
    // The first flag says that the control is shown, the second that selecting all would still
    // change something, the third that deselecting all would. With the four fields chosen, nothing
    // is left to select.
    EXPECT_EQ(model.handleChangeAllButtons(), (FilterModel::SelectAllState{true, false, true}));
}

TEST(FilterModelChoice, DeselectAllReturnsEveryRowToItsPlaceUnknownKeysFirst)
{
    FilterModel model(12);
    model.parmAllLabels = QStringLiteral("a£§-b£§-c£§-d");
    // x is not in the full list, so it has no place there to return to and goes in front of a,
    // ahead of the keys that have one.
    model.parmSelectedLabels = QStringLiteral("d£§-x£§-b");
    model.buildRows(environment());
    model.finishOpening();
    ASSERT_TRUE(model.buttonChangeAllPressedItem(1));
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral("x,a,b,c,d"));
    EXPECT_EQ(model.counterSections, 1);
    EXPECT_EQ(model.sectionCustom, 0);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retDisplayLabels, QString()) << "an empty choice is the empty text";

    ASSERT_TRUE(model.buttonChangeAllPressedItem(0));
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral("x,a,b,c,d"));
    EXPECT_EQ(model.sectionFix, 0);
    EXPECT_EQ(model.numberOfSelectedFixRows, 5);

    // The given order decides the chosen list: c before a, though a comes first in the full list.
    // zz is in neither list and is passed over, while x stays among the available rows although
    // the full list does not name it.
    ASSERT_TRUE(model.applyDefaultFields(QStringLiteral("c£§-zz£§-a")));
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral("c,a"));
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral("x,b,d"));
    EXPECT_EQ(model.sectionFix, 0);
    EXPECT_EQ(model.sectionCustom, 1);
}

TEST(FilterModelChoice, MailingLabelsGoBackBeforeTheFirstTextSortingAfterThem)
{
    FilterModel model(5);
    FilterModel::Environment env = environment();
    LabelsAllObj home;
    home.setLabel(QStringLiteral("home"));
    LabelsAllObj other;
    other.setLabel(QStringLiteral("other"));
    model.parmDictAllLabels = {{"home", home}, {"other", other}};
    model.setStoredMailingLabels(QStringLiteral(">>mobile<<£§->>home<<"), env);
    model.finishOpening();
    model.clickRow(0, 0);
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral(">>mobile<<,>>other<<"));
    EXPECT_EQ(model.handleChangeAllButtons(), std::nullopt) << "no select-all for labels";

    ASSERT_TRUE(model.moveDown(0) == false) << "one chosen row";
    // Puts >>other<< at the end of the chosen list, behind >>home<<; moveUp(1) then swaps the two.
    model.clickRow(1, 1);
    EXPECT_TRUE(model.moveUp(1));
    model.buildHiddenLabels();
    EXPECT_EQ(model.retDisplayLabels, QStringLiteral(">>other<<£§->>home<<"));
}

TEST(FilterModelChoice, MovesStayWithinTheChosenList)
{
    FilterModel model(9);
    model.parmAllLabels = QStringLiteral("a£§-b£§-c£§-d");
    model.parmSelectedLabels = QStringLiteral("a£§-b£§-c");
    model.buildRows(environment());
    model.finishOpening();
    EXPECT_FALSE(model.moveUp(0));
    EXPECT_FALSE(model.moveDown(2));
    // Moving row 0 down turns a, b, c into b, a, c; taking row 2 to place 0 then gives c, b, a.
    // The two refused moves before left the order as it was.
    EXPECT_TRUE(model.moveDown(0));
    EXPECT_TRUE(model.moveRow(2, 0));
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral("c,b,a"));
    // A drop proposed in the available section is pulled back to the last chosen row, row 2 of
    // section 0. indexPathForRow takes the row first, then the section.
    EXPECT_EQ(model.targetIndexPathForMove(IndexPath::indexPathForRow(0, 1)), IndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(model.targetIndexPathForMove(IndexPath::indexPathForRow(1, 0)), IndexPath::indexPathForRow(1, 0));

    FilterModel groups = opened(2);
    EXPECT_FALSE(groups.moveRow(0, 1)) << "only ordered lists move";
}

TEST(FilterModelChoice, SelectAllStateFollowsTheTicks)
{
    FilterModel model = opened(6, QStringLiteral("ok-auto"));
    EXPECT_EQ(model.handleChangeAllButtons(), (FilterModel::SelectAllState{true, true, true}));
    model.buttonChangeAllPressedItem(0);
    EXPECT_EQ(model.handleChangeAllButtons(), (FilterModel::SelectAllState{true, false, true}));
    model.buttonChangeAllPressedItem(1);
    EXPECT_EQ(model.handleChangeAllButtons(), (FilterModel::SelectAllState{true, true, false}));
    model.buildHiddenLabels();
    EXPECT_EQ(model.retHiddenLabels,
              QStringLiteral("notsel-auto£§-notsel-manual£§-ok-auto£§-ok-manual£§-nf-auto£§-nf-manual"));

    // Fewer than three rows: no control.
    FilterModel::Environment env = environment();
    env.containers = {container(ContainerObj::vdContainerId, QStringLiteral("Vendaro"), 99, true,
                                {group(QStringLiteral("vd991461"), QStringLiteral("Club"), 1),
                                 group(QStringLiteral("vd991462"), QStringLiteral("Choir"), 1)})};
    EXPECT_EQ(opened(2, QString(), env).handleChangeAllButtons(), FilterModel::SelectAllState{});
}

TEST(FilterModelChoice, UntickingAMailingStateHidesIt)
{
    FilterModel model = opened(6);
    // Section 1 holds the ok states, so its row 1 is ok-manual. The custom count covers the ok and
    // nf rows together: four ticked less one is three, with the two notsel rows counted apart.
    model.clickRow(1, 1);
    EXPECT_EQ(model.numberOfSelectedCustomRows, 3);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retHiddenLabels, QStringLiteral("ok-manual"));
}

TEST(FilterModelChoice, ASnapshotPutsTheRowsBack)
{
    FilterModel model = opened(3, QStringLiteral("team£§:2"));
    model.buildHiddenLabels();
    // The rows are shared handles and are changed in place below, tick and send type alike, so the
    // snapshot has to bring back values and not just the same handles.
    const FilterModel::Snapshot before = model.snapshot();
    model.buttonChangeAllPressedItem(0);
    model.arraySourceObjects.at(2).arrayGroups().at(1)->setToCcBcc(3);
    model.buildHiddenLabels();
    model.restore(before);
    model.buildHiddenLabels();
    EXPECT_EQ(model.retDisplayLabels, QStringLiteral("team£§:2"));
    EXPECT_EQ(model.numberOfSelectedCustomRows, 1);

    FilterModel fields(9);
    fields.parmAllLabels = QStringLiteral("a£§-b");
    fields.buildRows(environment());
    fields.finishOpening();
    const FilterModel::Snapshot empty = fields.snapshot();
    fields.clickRow(0, 1);
    fields.restore(empty);
    EXPECT_TRUE(fields.arrayFix.isEmpty());
    EXPECT_EQ(fields.sectionCustom, 0);
}

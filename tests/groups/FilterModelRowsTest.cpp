// Rows of each mode, the ticks derived from the stored choice, sections and
// the mapping from list rows to sources.

#include "SelectionModelFixture.h"

using namespace selection_test;

TEST(FilterModelRows, SourceModesListTheShownSourcesInTypeThenNameOrder)
{
    struct Case
    {
        qint64 mode;
        QString rows;
    };
    // Each expected text has one "container:rows" block per source, joined by "|". The source type
    // decides before the name, which puts default first and the own groups last. In modes 2 and 3
    // Exchange shows one row with the source's own name; assigning leaves it with nothing to pick.
    const QList<Case> cases = {
        {2, "default:<filter-without>,Colleagues,Friends|exch:Exchange|work:<filter-without>,Team|"
            "vd991460:Club,Choir"},
        {3, "default:<filter-without>,Colleagues,Friends|exch:Exchange|work:<filter-without>,Team|"
            "vd991460:Club,Choir"},
        // No no-group rows when assigning; a source without groups stays, empty.
        {4, "default:Colleagues,Friends|exch:|work:Team|vd991460:Club,Choir"},
    };
    for (const Case &c : cases) {
        const FilterModel model = opened(c.mode);
        EXPECT_EQ(sourceRows(model), c.rows) << "mode " << c.mode;
    }
}

TEST(FilterModelRows, RowsCarryTheCountsAndFlagsOfTheirMode)
{
    const FilterModel groups = opened(2);
    const FilterSourceObj &local = groups.arraySourceObjects.at(0);
    EXPECT_TRUE(local.arrayGroups().at(0)->without());
    EXPECT_EQ(local.arrayGroups().at(0)->groupId(), QStringLiteral("nonedefault"));
    EXPECT_EQ(local.arrayGroups().at(0)->countMembers(), 7) << "contacts in no group";
    const FilterSourceObj &exchange = groups.arraySourceObjects.at(1);
    EXPECT_FALSE(exchange.arrayGroups().at(0)->without()) << "stands for the whole source";
    EXPECT_EQ(exchange.arrayGroups().at(0)->toCcBcc(), 0);

    const FilterModel mailing = opened(3);
    for (const FilterSourceObj &source : mailing.arraySourceObjects) {
        for (const FilterSourceObj::Row &row : source.arrayGroups())
            EXPECT_EQ(row->toCcBcc(), 1) << "rows of a mailing start as To";
    }

    // Assigning counts the cards of store groups, the members of own groups.
    const FilterModel assign = opened(4);
    // The indices are positions in arraySourceObjects, which keeps the empty Exchange source, so
    // work is 2 and the own groups are 3, although the list shows them as sections 1 and 2.
    EXPECT_EQ(assign.arraySourceObjects.at(2).arrayGroups().at(0)->countMembers(), 3);
    EXPECT_EQ(assign.arraySourceObjects.at(3).arrayGroups().at(0)->countMembers(), 4);
}

TEST(FilterModelRows, WithoutTheStoreNoSourceIsListed)
{
    FilterModel::Environment env = environment();
    env.storeAvailable = false;
    // The own groups vanish along with the sources of the store, which leaves no section at all.
    // In mode 2 the list then shows the notice that there are no groups.
    for (qint64 mode : {2, 3, 4}) {
        const FilterModel model = opened(mode, QString(), env);
        EXPECT_TRUE(model.arraySourceObjects.isEmpty());
        EXPECT_EQ(model.numberOfSections(), 0);
    }
    EXPECT_TRUE(opened(2, QString(), env).showsNoGroupsNotice());
}

TEST(FilterModelRows, StoredHiddenEntriesUntickWholeEntriesOnly)
{
    // "vd99146" is a prefix of both own groups and hides neither.
    const FilterModel model = opened(2, QStringLiteral("vd991462£§-noneexch£§-vd99146"));
    EXPECT_EQ(model.numberOfRows, 8);
    // Two of the three stored entries match a row, so 8 - 2 = 6 stay ticked. A comparison by
    // prefix would untick Club as well and leave 5.
    EXPECT_EQ(model.numberOfSelectedCustomRows, 6);
    EXPECT_TRUE(model.arraySourceObjects.at(3).arrayGroups().at(0)->selected());
    EXPECT_FALSE(model.arraySourceObjects.at(3).arrayGroups().at(1)->selected());
    EXPECT_FALSE(model.arraySourceObjects.at(1).arrayGroups().at(0)->selected());
}

TEST(FilterModelRows, MailingGroupsTickTheStoredEntriesWithTheirSendType)
{
    // Four entries give three ticks, as "broken" matches no row. "£§-" divides the entries and
    // "£§:" the fields within one, so "team£§:2£§:9" has three fields and Team keeps the starting
    // value 1 instead of 2.
    const FilterModel model = opened(3, QStringLiteral("friends£§:1£§-vd991461£§:3£§-broken£§-team£§:2£§:9"));
    const FilterSourceObj::Row friends = model.arraySourceObjects.at(0).arrayGroups().at(2);
    const FilterSourceObj::Row club = model.arraySourceObjects.at(3).arrayGroups().at(0);
    const FilterSourceObj::Row team = model.arraySourceObjects.at(2).arrayGroups().at(1);
    EXPECT_TRUE(friends->selected());
    EXPECT_EQ(friends->toCcBcc(), 1);
    EXPECT_TRUE(club->selected());
    EXPECT_EQ(club->toCcBcc(), 3) << "Bcc";
    // An entry of three fields is ticked by its identifier but its send
    // type is not read.
    EXPECT_TRUE(team->selected());
    EXPECT_EQ(team->toCcBcc(), 1);
    EXPECT_EQ(model.numberOfSelectedCustomRows, 3);
}

TEST(FilterModelRows, MailingLabelsListTheChosenInOrderAndTheCensusByKey)
{
    FilterModel::Environment env = environment();
    FilterModel model(5);
    const auto census = [](const QString &label, qint64 count) {
        LabelsAllObj l;
        l.setLabel(label);
        l.setCounter(count);
        return l;
    };
    // The keys are given out of order and without markers; the rows show them sorted and wrapped
    // as ">>key<<". Stored labels carry the markers already.
    model.parmDictAllLabels = {{"home", census("home", 4)},
                               {"work", census("work", 9)},
                               {"b-other", census("b-other", 1)},
                               {"a-private", census("a-private", 2)}};
    model.buildRows(env);
    // The stored labels go in between buildRows and finishOpening. work is then listed as chosen,
    // with its count of 9 from the census, and is missing from the available rows, so no label
    // appears twice.
    model.setStoredMailingLabels(QStringLiteral(">>work<<£§->>gone<<"), env);
    model.finishOpening();
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral(">>work<<,>>gone<<"));
    EXPECT_EQ(model.arrayFix.at(0).counter(), 9);
    EXPECT_EQ(model.arrayFix.at(1).counter(), 0) << "a chosen label no longer in use";
    EXPECT_EQ(model.arrayFix.at(0).text(), QStringLiteral("L:work"));
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral(">>a-private<<,>>b-other<<,>>home<<"));
    EXPECT_EQ(model.numberOfSelectedFixRows, 2);
    EXPECT_EQ(model.sectionFix, 0);
    EXPECT_EQ(model.sectionCustom, 1);

    // With nothing stored the census is offered to choose from.
    model.buildRows(env);
    // The same model opens a second time, so nothing of the first choice may remain: gone
    // disappears, being in neither the census nor the stored text, and work is available again.
    model.setStoredMailingLabels(QString(), env);
    model.finishOpening();
    EXPECT_TRUE(model.arrayFix.isEmpty());
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral(">>a-private<<,>>b-other<<,>>home<<,>>work<<"));
    EXPECT_EQ(model.sectionCustom, 0);
    EXPECT_EQ(model.counterSections, 1);
}

TEST(FilterModelRows, MailingStatesListNotFoundPersonsOnlyWhenThereAreSome)
{
    FilterModel model(6);
    model.buildRows(environment());
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral("notsel-auto,notsel-manual"));
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral("ok-auto,ok-manual"));
    EXPECT_EQ(labels(model.arrayCustom2), QStringLiteral("nf-auto,nf-manual"));
    // The flag takes effect when the rows are built, so it needs a second buildRows to bring in
    // nf-person. That call replaces the rows instead of adding to them.
    model.parmNfPersonExisting = true;
    model.buildRows(environment());
    EXPECT_EQ(labels(model.arrayCustom2), QStringLiteral("nf-person,nf-auto,nf-manual"));
    EXPECT_EQ(model.keyLabels, QStringLiteral("areaHiddenMailing"));

    // Both stored entries untick rows of the custom lists: ok-manual in the first, nf-auto in the
    // second. Of 2 + 2 + 3 = 7 rows the two notsel ones stay ticked, and 5 - 2 = 3 of the others.
    model.setStoredSettings(QStringLiteral("ok-manual£§-nf-auto"), QString(), 0, false);
    model.finishOpening();
    EXPECT_EQ(model.numberOfRows, 7);
    EXPECT_EQ(model.numberOfSelectedFixRows, 2);
    EXPECT_EQ(model.numberOfSelectedCustomRows, 3);
    EXPECT_EQ(model.sectionCustom2, 2);
}

TEST(FilterModelRows, FieldModesKeepEachKeysPlaceInTheFullList)
{
    FilterModel model(10);
    model.parmAllLabels = QStringLiteral("formatted£§-Street£§-City£§-ZIP£§-State£§-Country£§-CountryCode");
    model.parmSelectedLabels = QStringLiteral("Country£§-Street£§-Planet");
    model.buildRows(environment());
    model.finishOpening();
    EXPECT_EQ(labels(model.arrayFix), QStringLiteral("Country,Street,Planet"));
    // ind() counts from 1 in the full list, so Country is 6 and Street 2, whatever their order
    // among the chosen. The available keys keep their numbers too: CountryCode is fifth in its
    // list but has place 7.
    EXPECT_EQ(model.arrayFix.at(0).ind(), 6);
    EXPECT_EQ(model.arrayFix.at(1).ind(), 2);
    EXPECT_EQ(model.arrayFix.at(2).ind(), -1) << "a chosen key outside the full list";
    EXPECT_EQ(model.arrayFix.at(0).text(), QStringLiteral("<Country>")) << "address parts: localised key";
    EXPECT_EQ(labels(model.arrayCustom1), QStringLiteral("formatted,City,ZIP,State,CountryCode"));
    EXPECT_EQ(model.arrayCustom1.at(4).ind(), 7);
    EXPECT_EQ(model.numberOfSelectedFixRows, 3);
    // Choosing takes the place of ticking here: the chosen rows count as selected and the
    // available ones do not.
    EXPECT_EQ(model.numberOfSelectedCustomRows, 0);

    FilterModel fields(9);
    fields.parmAllLabels = QStringLiteral("compname£§-company");
    fields.buildRows(environment());
    fields.finishOpening();
    EXPECT_EQ(fields.arrayCustom1.at(0).text(), QStringLiteral("F:compname"));
    EXPECT_EQ(fields.sectionFix, -1);
    EXPECT_EQ(fields.sectionCustom, 0);
}

TEST(FilterModelRows, ListRowsMapToSourcesSkippingEmptyOnesOrThoseWithoutGroupsWhileEditing)
{
    FilterModel model = opened(4);
    // Not editing: sections are the sources with rows (the empty Exchange
    // source is skipped).
    EXPECT_EQ(model.numberOfSections(), 3);
    // The section of the result is the index in arraySourceObjects and its row the index within
    // that source. List section 1 is work, which is source 2. Section 3 lies past the three
    // sections and row 1 of work past Team, so both give a null path.
    EXPECT_EQ(model.indexInGroupArray(1, 0), IndexPath::indexPathForRow(0, 2));
    EXPECT_EQ(model.indexInGroupArray(2, 1), IndexPath::indexPathForRow(1, 3));
    EXPECT_TRUE(model.indexInGroupArray(1, 1).isNull());
    EXPECT_TRUE(model.indexInGroupArray(3, 0).isNull());
    EXPECT_EQ(model.numberOfRowsInSection(2), 2);

    // Editing: sections are the sources that take groups, rows the active
    // named entries.
    FilterModel edit = opened(2);
    edit.isEditing = true;
    // The three rows of default shrink to one: the no-group row is not offered for editing, and
    // Colleagues is inactive from here on.
    edit.arraySourceObjects[0].arrayGroups().at(1)->setActive(false);
    EXPECT_EQ(edit.numberOfSections(), 3);
    EXPECT_EQ(edit.numberOfRowsInSection(0), 1);
    EXPECT_EQ(edit.indexInGroupArray(0, 0), IndexPath::indexPathForRow(2, 0)) << "Friends, past the deleted one";
    EXPECT_EQ(edit.indexInGroupArray(1, 0), IndexPath::indexPathForRow(1, 2)) << "Exchange takes no groups";
    EXPECT_EQ(edit.sectionOfSource(1), -1);
    EXPECT_FALSE(edit.showsNoGroupsNotice());
}

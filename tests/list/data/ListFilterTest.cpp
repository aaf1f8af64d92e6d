/*
 * Runs ListFilter::run over small lists held in memory and looks at the names left, the counters
 * and the outcome. A test adds records and sets settings, search text or model on the fixture;
 * runNames then builds an input, runs the filter and turns the shown section and row numbers back
 * into names. Tests that need a mailing category or a narrowing run take the input from input()
 * and complete it themselves. An input holds the state at the time of the call, so fixture changes
 * have to come before it.
 */
#include "contacts/ContainerObj.h"
#include "contacts/ContainersModel.h"
#include "contacts/PersonObj.h"
#include "list/ListFilter.h"
#include "list/SectionKeys.h"

#include <gtest/gtest.h>


namespace {

// A small list: every record's name, groups ("g1", "g2", own "vd1") and
// fields are set by the test; the full list is built from the names.
class ListFilterTest : public ::testing::Test
{
protected:
    // Returns the stored record so that a test can set further fields on it. The next add may move
    // the records in memory, so use the reference before that. The person id comes from the name:
    // two records called Lea share one.
    PersonObj &add(const QString &name, const QStringList &groups = {}, qint64 contactType = 0,
                   const QString &container = QStringLiteral("home"))
    {
        PersonObj person;
        person.setPersonId(QStringLiteral("id-") + name);
        person.setDisplayFirstName(name);
        person.setDisplayLastName(name);
        person.setSortFirstName(name);
        person.setContainerId(container);
        person.setArrayContainer({container});
        person.setContactType(contactType);
        for (const QString &group : groups) {
            AssignedObj membership;
            membership.setGroupId(group);
            // A group id starting with "vd" places the membership in the own container, any other
            // in the container of the record, so g1 of a default record belongs to home.
            membership.setContainerId(group.startsWith(QLatin1String("vd")) ? ContainerObj::vdContainerId : container);
            membership.setGroupName(group);
            person.arrayGroups().append(membership);
        }
        // Taken before the append, so it equals the record's position in persons: 0 for the first.
        person.setIndPerson(persons.size());
        persons.append(person);
        return persons.last();
    }

    // Sorts the positions by sort name and builds the full list from them, with records and search
    // fields taken from the same persons. Positions therefore mean the same record throughout one
    // input, and a record added later needs a new one.
    ListFilter::Input input()
    {
        ListFilter::Input in;
        QList<SectionKeys::Entry> entries;
        for (qint32 i = 0; i < persons.size(); ++i)
            entries.append({persons.at(i).sortFirstName(), persons.at(i).personId(), i});
        const QList<qint32> order = SectionKeys::sortedPositions(entries, SectionKeys::listCollator());
        in.full = LetteredIndex::build(
            order, [this](qint32 p) { return SectionKeys::keyOfSortName(persons.at(p).sortFirstName()); });
        in.persons = persons;
        in.fields = SearchFields::ofAll(persons, NameDisplaySettings{});
        // The input gets its own copy of the model, so assigning the fixture's model afterwards
        // does not reach it.
        in.model = std::make_shared<const ContainersModel>(model);
        in.settings = settings;
        in.searchString = search;
        return in;
    }

    // The names shown after a run from the full list.
    QStringList shownNames(const ListFilter::Result &result, const ListFilter::Input &in) const
    {
        // The numbers in a shown section refer to the full list of the run, so the result has to
        // be read with the input it came from.
        QStringList names;
        for (const ShownSection &section : result.shown)
            for (qint32 row : section.rows)
                names.append(persons.at(in.full.positionAt(section.section, row)).sortFirstName());
        return names;
    }

    QStringList runNames(ListFilter::Result *out = nullptr)
    {
        const ListFilter::Input in = input();
        const ListFilter::Result result = ListFilter::run(in);
        if (out)
            *out = result;
        return shownNames(result, in);
    }

    // In the order of the add calls, not in list order; the index holds positions into this list.
    QList<PersonObj> persons;
    ListFilter::Settings settings;
    ContainersModel model;
    QString search;
};

} // namespace

TEST_F(ListFilterTest, CombinedGroupsKeepMembersOfAllOfThemOrInvertedTheOthers)
{
    add(QStringLiteral("Anna"), {QStringLiteral("g1"), QStringLiteral("g2")});
    add(QStringLiteral("Bert"), {QStringLiteral("g1")});
    add(QStringLiteral("Cleo"));
    settings.combinedGroups = {QStringLiteral("g1"), QStringLiteral("g2")};
    // Hidden groups are ignored while combined groups are set.
    settings.hiddenGroups = QStringLiteral("g1");
    ListFilter::Result result;
    // Only Anna is in both groups. Inverting shows everyone else, so Cleo, who has no group,
    // appears beside Bert, who has one of the two.
    EXPECT_EQ(runNames(&result), QStringList{QStringLiteral("Anna")});
    EXPECT_TRUE(result.counters.groupFilteringExists);
    settings.inverted = true;
    EXPECT_EQ(runNames(), (QStringList{QStringLiteral("Bert"), QStringLiteral("Cleo")}));
}

TEST_F(ListFilterTest, HiddenGroupsHideContactsOnlyInHiddenPlaces)
{
    add(QStringLiteral("Anna"), {QStringLiteral("g1")});
    add(QStringLiteral("Bert"), {QStringLiteral("g1"), QStringLiteral("g2")});
    add(QStringLiteral("Cleo"));
    ContainerObj home;
    home.setContainerId(QStringLiteral("home"));
    model = ContainersModel({home}, 2, 0);
    // Anna is hidden because g1 is her only group, and Cleo through the entry for contacts of home
    // without a group. Bert stays, since his second group g2 is not hidden.
    settings.hiddenGroups = QStringLiteral("g1£§-nonehome");
    EXPECT_EQ(runNames(), QStringList{QStringLiteral("Bert")});
    settings.inverted = true;
    EXPECT_EQ(runNames(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Cleo")}));
}

TEST_F(ListFilterTest, WithoutSettingsEveryValidRowShowsAndNoItemIsPressed)
{
    add(QStringLiteral("Anna"));
    add(QStringLiteral("Lea"), {}, 1);
    // Outside assign mode a record of type 2 is left out and counted in entriedWrongCt. Lea
    // therefore shows once, and the two shown sections are A and L.
    add(QStringLiteral("Lea"), {}, 2);
    ListFilter::Result result;
    EXPECT_EQ(runNames(&result), (QStringList{QStringLiteral("Anna"), QStringLiteral("Lea")}));
    EXPECT_FALSE(result.counters.groupFilteringExists);
    EXPECT_FALSE(result.counters.mailingFilteringExists);
    EXPECT_EQ(result.counters.entriedWrongCt, 1);
    EXPECT_EQ(result.shown.size(), 2) << "section 0 is not shown outside a review";
}

TEST_F(ListFilterTest, AssigningToAStoreGroupListsTheCardsOfLinkedContacts)
{
    add(QStringLiteral("Lea"), {}, 1);
    add(QStringLiteral("Lea Card"), {}, 2);
    settings.assignMode = true;
    // The source decides which record of a linked contact is listed: the one of type 2 for a store
    // container such as home, the one of type 1 for the own container.
    settings.sourceOfAssign = QStringLiteral("home");
    EXPECT_EQ(runNames(), QStringList{QStringLiteral("Lea Card")});
    settings.sourceOfAssign = ContainerObj::vdContainerId;
    EXPECT_EQ(runNames(), QStringList{QStringLiteral("Lea")});
}

TEST_F(ListFilterTest, SearchTextsAndWordLists)
{
    add(QStringLiteral("Anna Weber")).setNotes(QStringLiteral("met at the fair in Zürich"));
    add(QStringLiteral("Zürich Tours")).names().setCompany(QStringLiteral("Zürich Tours AG"));
    add(QStringLiteral("Ben")).setSearchPhone(QStringLiteral("£§?+41790000001£§?"));
    settings.options = {true, true, true, false, true};
    struct Case
    {
        QString text;
        bool exact;
        QStringList shown;
    };
    // The stored texts say Zürich, yet both "zurich" and "ZÜRICH" find them, so neither case nor
    // the umlaut matters. A phone number is found by a part of it, and "n" leaves out Zürich
    // Tours, which has no such letter.
    const QList<Case> cases = {
        // Words may come from different fields: the name and the notes.
        {QStringLiteral("anna zurich"), false, {QStringLiteral("Anna Weber")}},
        // Exact search wants the whole text, blank included, in one field.
        {QStringLiteral("anna zurich"), true, {}},
        {QStringLiteral("ZÜRICH"), false, {QStringLiteral("Anna Weber"), QStringLiteral("Zürich Tours")}},
        {QStringLiteral("0000001"), false, {QStringLiteral("Ben")}},
        // One character never splits into words.
        {QStringLiteral("n"), false, {QStringLiteral("Anna Weber"), QStringLiteral("Ben")}},
    };
    for (const Case &c : cases) {
        search = c.text;
        settings.searchExact = c.exact;
        EXPECT_EQ(runNames(), c.shown) << c.text.toStdString();
    }
    // The last case left searchExact false, so this is still a search by words. Without the notes
    // only "anna" is found, and one word of two is not enough.
    settings.options.notes = false;
    search = QStringLiteral("anna zurich");
    EXPECT_EQ(runNames(), QStringList());
}

TEST_F(ListFilterTest, HiddenMailingCategoriesPressTheFilterItem)
{
    add(QStringLiteral("Anna"));
    add(QStringLiteral("Bert"));
    settings.mailingMode = true;
    settings.hiddenMailing = QStringLiteral("ok-auto£§-nf-person");
    ListFilter::Input in = input();
    // The filter learns a record's category from this callback, which input() does not set. Anna's
    // category is in the hidden list and Bert's is not, so only Bert stays.
    in.mailingCategory = [](const PersonObj *p) {
        return p->sortFirstName() == QLatin1String("Anna") ? QStringLiteral("ok-auto") : QStringLiteral("notsel-auto");
    };
    const ListFilter::Result result = ListFilter::run(in);
    EXPECT_EQ(shownNames(result, in), QStringList{QStringLiteral("Bert")});
    EXPECT_TRUE(result.counters.mailingFilteringExists);
}

TEST_F(ListFilterTest, NarrowingFiltersOnlyTheShownRowsAndAddsToTheCounters)
{
    for (const char *name : {"Anna", "Andrea", "Arno", "Bert"})
        add(QString::fromLatin1(name));
    search = QStringLiteral("an");
    settings.options.names = true;
    ListFilter::Input in = input();
    // "an" matches Andrea and Anna; Arno and Bert are the two removed of four.
    ListFilter::Result first = ListFilter::run(in);
    EXPECT_EQ(shownNames(first, in), (QStringList{QStringLiteral("Andrea"), QStringLiteral("Anna")}));
    EXPECT_EQ(first.counters.entriesTotal, 4);
    EXPECT_EQ(first.counters.entriesRemoved, 2);

    // A narrowing run starts from the rows shown before and carries their counters on. Only Andrea
    // fails "ann", so the removed count goes from 2 to 3. The full list stays the same, because
    // the row numbers in start refer to it.
    in.fromFull = false;
    in.start = first.shown;
    in.counters = first.counters;
    in.searchString = QStringLiteral("ann");
    const ListFilter::Result narrowed = ListFilter::run(in);
    EXPECT_EQ(shownNames(narrowed, in), QStringList{QStringLiteral("Anna")});
    EXPECT_EQ(narrowed.counters.entriesTotal, 4) << "a narrowing run examines no new entries";
    EXPECT_EQ(narrowed.counters.entriesRemoved, 3);
}

TEST_F(ListFilterTest, CountTextFiguresOfAWholeRun)
{
    // 45 examined, 5 of the wrong type, 23 more not matching: 17 of 40.
    for (int i = 0; i < 45; ++i) {
        // Numbers 0 to 16 become Match and 17 to 44 Other. The five of type 2, from 40 on, are all
        // Other: they fail on type and on text but must be counted as removed once.
        const QString name = (i < 17 ? QStringLiteral("Match %1") : QStringLiteral("Other %1")).arg(i, 2, 10, QLatin1Char('0'));
        add(name, {}, i >= 40 ? 2 : 0);
    }
    search = QStringLiteral("match");
    settings.options.names = true;
    ListFilter::Result result;
    runNames(&result);
    // Removed entries include those of the wrong type: 5 + 23 = 28. That leaves 45 - 28 = 17
    // shown, out of 45 - 5 = 40 valid ones.
    EXPECT_EQ(result.counters.entriesTotal, 45);
    EXPECT_EQ(result.counters.entriesRemoved, 28);
    EXPECT_EQ(result.counters.shown(), 17);
    EXPECT_EQ(result.counters.ofValid(), 40);
}

TEST_F(ListFilterTest, AReviewsFirstRunDropsAStoredGroupFilterThatWouldHideRecipients)
{
    add(QStringLiteral("Anna"));
    settings.mailingMode = true;
    settings.firstSearchMailing = true;
    // Anna is in no group, so this filter would hide her from the review. The first run reports
    // that through its outcome.
    settings.combinedGroups = {QStringLiteral("g1")};
    ListFilter::Input in = input();
    in.mailingCategory = [](const PersonObj *) { return QStringLiteral("ok-auto"); };
    EXPECT_EQ(ListFilter::run(in).outcome, ListFilter::Outcome::DropReviewGroupFilter);
}

TEST_F(ListFilterTest, ACancelledRunIsStopped)
{
    add(QStringLiteral("Anna"));
    // Set before the run starts, so the result does not depend on timing.
    std::atomic<bool> cancel{true};
    EXPECT_EQ(ListFilter::run(input(), &cancel).outcome, ListFilter::Outcome::Stopped);
}

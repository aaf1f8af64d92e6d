/*
 * Exercises an index that splits a sorted list into lettered sections, each holding positions into
 * a separate record list, with section 0 (key nf) kept even when empty. The fixture owns the
 * names, builds the index over them and prints it as text for comparison. A ShownList refers to
 * the index by section and row number, so after an insertion or removal it has to go through
 * followInsertion or followRemoval before those numbers are used again.
 */
#include "list/LetteredIndex.h"
#include "list/SectionKeys.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <functional>

namespace {

// A full list over sort names given in list order.
struct Fixture
{
    QStringList names;
    LetteredIndex index;

    // Position i stands for names[i], so the order handed to build is simply 0, 1, 2 and so on.
    // Names may later be added only at the end, or the positions in the index would point to other
    // names.
    explicit Fixture(const QStringList &sorted) : names(sorted)
    {
        QList<qint32> order;
        for (qint32 i = 0; i < names.size(); ++i)
            order.append(i);
        index = LetteredIndex::build(order, [this](qint32 p) { return SectionKeys::keyOfSortName(names.at(p)); });
    }
    // Writes each section as its key and its names in brackets, so that one string comparison
    // covers section order, row order and empty sections, which appear as nf[].
    QString layout() const
    {
        QStringList out;
        for (const LetteredIndex::Section &section : index.sections()) {
            QStringList rows;
            for (qint32 p : section.positions)
                rows.append(names.at(p));
            out.append(section.key + QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']'));
        }
        return out.join(QLatin1Char(' '));
    }
    LetteredIndex::Place insert(const QString &name)
    {
        // Appending leaves the existing positions valid, and the new record gets the last one: 3
        // when three names were there before.
        names.append(name);
        QCollator collator = SectionKeys::listCollator();
        // With a set locale the sorted place does not follow the locale of the machine that runs
        // the test.
        collator.setLocale(QLocale(QLocale::English));
        return index.insert(qint32(names.size() - 1), name, [this](qint32 p) { return names.at(p); }, collator);
    }
};

} // namespace

TEST(LetteredIndex, NoContactsLeaveOnlyTheEmptyNotFoundSection)
{
    const LetteredIndex index = LetteredIndex::build({}, [](qint32) { return U'?'; });
    ASSERT_EQ(index.sectionCount(), 1);
    EXPECT_EQ(index.keyOf(0), QStringLiteral("nf"));
    EXPECT_EQ(index.rowCount(0), 0);
    EXPECT_EQ(index.everything().size(), 1);
}

TEST(LetteredIndex, ShownRowsMapToFullListRowsOrToNothing)
{
    Fixture f({QStringLiteral("Anna"), QStringLiteral("Arno"), QStringLiteral("Bea")});
    // Shown section 0 is section 1 of the full list (A) with its row 1, Arno; shown section 1 is
    // section 2 (B) with its row 0, Bea. The answer is the row within the full section, hence 1
    // and 0, and an index outside the shown list gives -1.
    ShownList shown = {{1, {1}}, {2, {0}}};
    EXPECT_EQ(f.index.rowInAllForSection(shown, 0, 0), 1);
    EXPECT_EQ(f.index.rowInAllForSection(shown, 1, 0), 0);
    EXPECT_EQ(f.index.rowInAllForSection(shown, 2, 0), -1);
    EXPECT_EQ(f.index.rowInAllForSection(shown, 0, 1), -1);
    EXPECT_EQ(f.index.rowInAllForSection(shown, -1, 0), -1);
    // A shown row that no longer exists in its full-list section.
    f.index.removeRow(1, 1);
    EXPECT_EQ(f.index.rowInAllForSection(shown, 0, 0), -1);
}

TEST(LetteredIndex, InsertFindsTheSortedPlace)
{
    // These take positions 0 to 2, so the insertions below get 3 (Bert), 4 (Carl), 5 (Abel) and 6
    // (Zoe). Once B exists, C is section 3.
    Fixture f({QStringLiteral("Anna"), QStringLiteral("Carl"), QStringLiteral("Carl")});
    f.insert(QStringLiteral("Bert"));
    f.insert(QStringLiteral("Carl"));
    f.insert(QStringLiteral("Abel"));
    f.insert(QStringLiteral("Zoe"));
    EXPECT_EQ(f.layout(), QStringLiteral("nf[] A[Abel,Anna] B[Bert] C[Carl,Carl,Carl] Z[Zoe]"));
    // The equal name goes after those already listed.
    EXPECT_EQ(f.index.positionAt(3, 2), 4);
}

TEST(LetteredIndex, RemovingTheOnlyRowRemovesItsSectionButNeverSectionZero)
{
    Fixture f({QStringLiteral("Anna"), QStringLiteral("Bea"), QStringLiteral("Bob")});
    // Anna is now listed twice, in section 0 and in A. Removing her from A drops that section and
    // makes B section 1, which is why the last removal, again at (1, 0), takes Bea.
    f.index.setNotFoundPositions({0});
    f.index.removeRow(1, 0);
    EXPECT_EQ(f.layout(), QStringLiteral("nf[Anna] B[Bea,Bob]"));
    f.index.removeRow(0, 0);
    f.index.removeRow(1, 0);
    EXPECT_EQ(f.layout(), QStringLiteral("nf[] B[Bob]"));
}

// Between an incremental change of the full list and the filter run that
// follows it, the list view may draw: every shown row must still designate
// the record it did.
TEST(LetteredIndex, ShownRowsKeepTheirRecordsAcrossInsertionsAndRemovals)
{
    // Resolves the shown rows through the changed index, as drawing would. A row without a record
    // becomes "-", so a shown list that was not adjusted shows up in the text.
    const auto shownNames = [](const Fixture &f, const ShownList &shown) {
        QStringList out;
        for (qsizetype k = 0; k < shown.size(); ++k)
            for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r) {
                const qint64 row = f.index.rowInAllForSection(shown, k, r);
                out.append(row < 0 ? QStringLiteral("-") : f.names.at(f.index.positionAt(shown.at(k).section, row)));
            }
        return out.join(QLatin1Char(','));
    };
    struct Case
    {
        const char *what;
        // The index changes first, while the argument is evaluated; what insert or removeRow
        // returns then tells the follow function how to renumber the shown list.
        std::function<void(Fixture &, ShownList &)> change;
        const char *expected;
    };
    // Full list: nf[] A[Anna,Arno] C[Carl,Cleo] E[Emil]; shown: Arno, Carl, Cleo, Emil.
    const QList<Case> cases = {
        {"row before shown rows of its section",
         [](Fixture &f, ShownList &s) { LetteredIndex::followInsertion(s, f.insert(QStringLiteral("Abel"))); },
         "Arno,Carl,Cleo,Emil"},
        {"new section between shown sections",
         [](Fixture &f, ShownList &s) { LetteredIndex::followInsertion(s, f.insert(QStringLiteral("Bert"))); },
         "Arno,Carl,Cleo,Emil"},
        {"shown row removed",
         [](Fixture &f, ShownList &s) { LetteredIndex::followRemoval(s, 2, 0, f.index.removeRow(2, 0)); },
         "Arno,Cleo,Emil"},
        {"hidden row before shown rows removed",
         [](Fixture &f, ShownList &s) { LetteredIndex::followRemoval(s, 1, 0, f.index.removeRow(1, 0)); },
         "Arno,Carl,Cleo,Emil"},
        {"whole section removed",
         [](Fixture &f, ShownList &s) {
             // Emil goes first, because dropping E at the end leaves the numbers of A and C alone.
             // Arno at row 1 goes before Anna at row 0, so Anna's row does not move. With A gone,
             // C becomes section 1, and its shown rows must still lead to Carl and Cleo.
             LetteredIndex::followRemoval(s, 3, 0, f.index.removeRow(3, 0));
             LetteredIndex::followRemoval(s, 1, 1, f.index.removeRow(1, 1));
             LetteredIndex::followRemoval(s, 1, 0, f.index.removeRow(1, 0));
         },
         "Carl,Cleo"},
    };
    for (const Case &c : cases) {
        Fixture f({QStringLiteral("Anna"), QStringLiteral("Arno"), QStringLiteral("Carl"), QStringLiteral("Cleo"),
                   QStringLiteral("Emil")});
        ShownList shown = {{1, {1}}, {2, {0, 1}}, {3, {0}}};
        c.change(f, shown);
        EXPECT_EQ(shownNames(f, shown), QString::fromLatin1(c.expected)) << c.what;
    }
}

#include "list/LetteredIndex.h"
#include "list/SectionKeys.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// A full list over sort names given in list order.
struct Fixture
{
    QStringList names;
    LetteredIndex index;

    explicit Fixture(const QStringList &sorted) : names(sorted)
    {
        QList<qint32> order;
        for (qint32 i = 0; i < names.size(); ++i)
            order.append(i);
        index = LetteredIndex::build(order, [this](qint32 p) { return SectionKeys::keyOfSortName(names.at(p)); });
    }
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
    void insert(const QString &name)
    {
        names.append(name);
        QCollator collator = SectionKeys::listCollator();
        collator.setLocale(QLocale(QLocale::English));
        index.insert(qint32(names.size() - 1), name, [this](qint32 p) { return names.at(p); }, collator);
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
    f.index.setNotFoundPositions({0});
    f.index.removeRow(1, 0);
    EXPECT_EQ(f.layout(), QStringLiteral("nf[Anna] B[Bea,Bob]"));
    f.index.removeRow(0, 0);
    f.index.removeRow(1, 0);
    EXPECT_EQ(f.layout(), QStringLiteral("nf[] B[Bob]"));
}

#include <gtest/gtest.h>

#include "core/SqlStatement.h"
#include "list/ListRows.h"
#include "list/PackedTexts.h"

#include <sqlite3.h>

#include <array>

namespace {

// One row of texts as the list's statement gives them: plain, non-ASCII,
// NULL, empty, one made invalid by a lone continuation byte, and one beyond
// the basic plane.
struct Fixture
{
    Fixture()
    {
        sqlite3_open(":memory:", &db);
        SqlStatement select(db, QStringLiteral("select 'p-17', 'Zürich Straße', NULL, '', 'Ann', "
                                               "cast(x'41804a' as text), '😀 smile', 42"));
        EXPECT_EQ(select.step(), SQLITE_ROW);
        rows.append(select, 0);
    }
    ~Fixture() { sqlite3_close(db); }

    sqlite3 *db = nullptr;
    ListRows rows{8, std::uint64_t(1) << 7};
};

constexpr std::array<int, 7> textColumns = {0, 1, 2, 3, 4, 5, 6};

TEST(PackedTexts, EveryTextReadsAsTheRowGivesIt)
{
    Fixture f;
    const PackedTexts texts(f.rows, 0, textColumns);
    for (std::size_t i = 0; i < textColumns.size(); ++i) {
        const QString expected = f.rows.text(0, textColumns[i]);
        const QString packed = texts.text(i);
        EXPECT_EQ(packed, expected) << i;
        EXPECT_EQ(packed.isNull(), expected.isNull()) << i;
        EXPECT_EQ(packed.size(), expected.size()) << i;
        // Ended as any string is, for callers of utf16().
        EXPECT_EQ(packed.utf16()[packed.size()], 0) << i;
    }
    EXPECT_EQ(texts.text(1), QStringLiteral(u"Zürich Straße"));
    EXPECT_EQ(texts.text(6), QStringLiteral(u"😀 smile"));
    EXPECT_TRUE(texts.text(2).isEmpty());
}

// The texts share one block; a change of one (shared or last of the block)
// leaves every other as it was.
TEST(PackedTexts, ChangingOneTextLeavesTheOthers)
{
    Fixture f;
    QString id;
    QString street;
    QString name;
    {
        const PackedTexts texts(f.rows, 0, textColumns);
        id = texts.text(0);
        street = texts.text(1);
        name = texts.text(4);
    }
    id.append(QStringLiteral("-changed"));
    EXPECT_EQ(id, "p-17-changed");
    EXPECT_EQ(street, QStringLiteral(u"Zürich Straße"));
    street[0] = QLatin1Char('z');
    EXPECT_EQ(name, "Ann");
    name.clear();
    street.append(QStringLiteral(" 5"));
    EXPECT_EQ(street, QStringLiteral(u"zürich Straße 5"));
    EXPECT_EQ(id, "p-17-changed");
}

} // namespace

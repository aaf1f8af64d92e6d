#include <gtest/gtest.h>

#include "core/SqlStatement.h"
#include "list/ListRows.h"
#include "list/PackedTexts.h"

#include <sqlite3.h>

#include <array>

namespace {

// Rows as the list's statement gives them: texts plain, non-ASCII, NULL,
// empty, made invalid by a lone continuation byte, and beyond the basic
// plane. The second row merges into the first one's contact.
struct Fixture
{
    Fixture()
    {
        sqlite3_open(":memory:", &db);
        SqlStatement select(db, QStringLiteral("select 'p-17', 'Zürich Straße', NULL, '', 'Ann', "
                                               "cast(x'41804a' as text), '😀 smile', 42 "
                                               "union all select 'p-17', 'other', 'card', NULL, '', 'x', 'y', 7 "
                                               "union all select 'p-18', NULL, 'Bö', 'Bea', '', 'z', NULL, 1"));
        const qint32 positions[] = {0, 0, 1};
        for (const qint32 position : positions) {
            EXPECT_EQ(select.step(), SQLITE_ROW);
            rows.append(select, position);
        }
    }
    ~Fixture() { sqlite3_close(db); }

    sqlite3 *db = nullptr;
    ListRows rows{8, std::uint64_t(1) << 7};
};

constexpr std::array<int, 7> textColumns = {0, 1, 2, 3, 4, 5, 6};

TEST(PackedTexts, EveryTextReadsAsTheRowGivesIt)
{
    Fixture f;
    const PackedTexts texts(f.rows, textColumns);
    for (qsizetype row = 0; row < f.rows.size(); ++row) {
        for (std::size_t i = 0; i < textColumns.size(); ++i) {
            const QString expected = f.rows.text(row, textColumns[i]);
            const QString packed = texts.text(row, i);
            EXPECT_EQ(packed, expected) << row << " " << i;
            EXPECT_EQ(packed.isNull(), expected.isNull()) << row << " " << i;
            EXPECT_EQ(packed.size(), expected.size()) << row << " " << i;
            // Ended as any string is, for callers of utf16().
            EXPECT_EQ(packed.utf16()[packed.size()], 0) << row << " " << i;
        }
    }
    EXPECT_EQ(texts.text(0, 1), QStringLiteral(u"Zürich Straße"));
    EXPECT_EQ(texts.text(0, 6), QStringLiteral(u"😀 smile"));
    EXPECT_EQ(texts.text(2, 2), QStringLiteral(u"Bö"));
}

// The texts share one block; a change of one (shared or last of the block)
// leaves every other as it was.
TEST(PackedTexts, ChangingOneTextLeavesTheOthers)
{
    Fixture f;
    QString id;
    QString street;
    QString name;
    QString other;
    {
        const PackedTexts texts(f.rows, textColumns);
        id = texts.text(0, 0);
        street = texts.text(0, 1);
        name = texts.text(0, 4);
        other = texts.text(2, 3);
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
    // The last string of the block may grow in place over texts nobody
    // holds any more.
    other.append(QStringLiteral(" and more"));
    EXPECT_EQ(other, "Bea and more");
}

} // namespace

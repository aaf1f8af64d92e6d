/*
 * Checks how the strip of index letters beside the list is thinned out when there is no room for
 * every key. IndexStripEntries::entries makes the choice as pairs of text and section, and
 * ContactCellBuilder::indexStrip turns these into labels inside a RegisterView. The first two
 * tests look at the choice alone, the other two at the labels, including when existing ones are
 * kept.
 */
#include "list/ContactCellBuilder.h"
#include "list/IndexStripEntries.h"
#include "list/RegisterView.h"
#include "kit/KitLabel.h"

#include <gtest/gtest.h>

namespace {

using Entry = IndexStripEntries::Entry;

// Counts up from A by character code: 26 keys end at Z, and the 30 used below run on into the
// signs after it, which are still distinct.
QStringList letters(int count)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys.append(QString(QChar(u'A' + i)));
    return keys;
}

TEST(IndexStripEntries, EveryKeyWhileTheyFit)
{
    // -1 sets no limit, 26 fits exactly and 40 leaves room to spare; none of them may fold a key.
    for (const qint64 capacity : {-1, 26, 40}) {
        const QList<Entry> entries = IndexStripEntries::entries(letters(26), capacity);
        ASSERT_EQ(entries.size(), 26) << capacity;
        EXPECT_EQ(entries.last(), (Entry{QStringLiteral("Z"), 25}));
    }
    EXPECT_TRUE(IndexStripEntries::entries({}, 5).isEmpty());
}

TEST(IndexStripEntries, FoldedKeysKeepBothEndsAndBulletsLeadBetweenTheirNeighbours)
{
    struct Case
    {
        int keys;
        qint64 capacity;
        qsizetype shown;
    };
    // A folded strip has a key at both ends and bullets between, so its length is odd: room for 20
    // shows 19. Three entries are the least, even where only 2 would fit.
    const Case cases[] = {{26, 25, 25}, {26, 20, 19}, {30, 7, 7}, {26, 2, 3}};
    for (const Case &c : cases) {
        const QStringList keys = letters(c.keys);
        const QList<Entry> entries = IndexStripEntries::entries(keys, c.capacity);
        ASSERT_EQ(entries.size(), c.shown) << c.keys << " in " << c.capacity;
        EXPECT_EQ(entries.first(), (Entry{keys.first(), 0}));
        EXPECT_EQ(entries.last(), (Entry{keys.last(), c.keys - 1}));
        // Bullets sit at the odd places, so each step checks one bullet and the key after it. The
        // strict comparisons make the bullet lead to a key that was left out.
        for (qsizetype i = 1; i + 1 < entries.size(); i += 2) {
            // Keys and bullets take turns; a bullet leads into the run it
            // stands for.
            EXPECT_EQ(entries.at(i).text, IndexStripEntries::bullet);
            EXPECT_GT(entries.at(i).section, entries.at(i - 1).section);
            EXPECT_LT(entries.at(i).section, entries.at(i + 1).section);
            EXPECT_EQ(entries.at(i + 1).text, keys.at(entries.at(i + 1).section));
        }
    }
}

TEST(IndexStripEntries, TheStripShowsTheLastLetterWithinItsRoom)
{
    // 26 keys at zoom step 4 need 26 x 28 points; 500 points hold 17.
    RegisterView strip(QRectF(0, 20, 32, 900));
    ContactCellBuilder::indexStrip(&strip, letters(26), 4, 500);
    QList<KitLabel *> labels;
    for (KitView *view : strip.subviews())
        if (auto *label = qobject_cast<KitLabel *>(view))
            labels.append(label);
    ASSERT_EQ(labels.size(), 17);
    EXPECT_EQ(labels.last()->text(), QStringLiteral("Z"));
    // The tag carries the section a label leads to, so Z keeps 25 although it is only the 17th
    // label.
    EXPECT_EQ(labels.last()->tag(), 25);
    EXPECT_LE(labels.last()->frame().bottom(), 500);

    // Room for all: one entry per key again.
    ContactCellBuilder::indexStrip(&strip, letters(26), 4, 900);
    qsizetype count = 0;
    for (KitView *view : strip.subviews())
        count += qobject_cast<KitLabel *>(view) ? 1 : 0;
    // 26 x 28 is 728 points, which fits into 900.
    EXPECT_EQ(count, 26);
}

TEST(IndexStripEntries, TheStripKeepsItsLabelsWhileTheyShowTheSameEntries)
{
    RegisterView strip(QRectF(0, 20, 32, 900));
    const auto labels = [&strip] {
        QList<KitLabel *> found;
        for (KitView *view : strip.subviews())
            if (auto *label = qobject_cast<KitLabel *>(view))
                found.append(label);
        return found;
    };
    ContactCellBuilder::indexStrip(&strip, letters(5), 4, 900);
    const QList<KitLabel *> first = labels();
    ASSERT_EQ(first.size(), 5);
    ContactCellBuilder::indexStrip(&strip, letters(5), 4, 900);
    // Compares pointers: the very same label objects must still be there, not new ones with equal
    // texts.
    EXPECT_EQ(labels(), first);

    // Another key, another size of the list, less room: each shows anew.
    const auto texts = [&labels] {
        QStringList shown;
        // The y position is included because another zoom step leaves the letters alone and only
        // moves them.
        for (const KitLabel *label : labels())
            shown.append(label->text() + QLatin1Char('@') + QString::number(label->frame().y()));
        return shown;
    };
    ContactCellBuilder::indexStrip(&strip, letters(5), 4, 900);
    const QStringList atStep4 = texts();
    QStringList keys = letters(5);
    keys[4] = QStringLiteral("Q");
    ContactCellBuilder::indexStrip(&strip, keys, 4, 900);
    EXPECT_EQ(labels().last()->text(), QStringLiteral("Q"));
    ContactCellBuilder::indexStrip(&strip, letters(5), 2, 900);
    EXPECT_NE(texts(), atStep4);
    EXPECT_EQ(labels().size(), 5);
    ContactCellBuilder::indexStrip(&strip, letters(26), 4, 500);
    EXPECT_EQ(labels().size(), 17);
}

} // namespace

/*
 * Checks the forms in which values are stored: version numbers as integers, sorted string lists,
 * keys for window places, settings, and lists joined into one text. Most tests run a table of
 * inputs through static functions of StoredFormats. The settings tests first point Defaults at an
 * INI file in a fresh folder, and then write and read through StoredFormats. The list tests belong
 * together: joining removes separator marks from the values, so that splitting and searching can
 * rely on the separators that remain.
 */
#include <gtest/gtest.h>

#include "foundation/Defaults.h"
#include "core/StoredFormats.h"
#include "TestEnvironment.h"

#include <QSettings>

TEST(StoredFormatsTest, VersionIntegersFromText)
{
    // The integer is major * 100 + minor * 10 + patch, with minor and patch at most 9: "10.2.3"
    // gives 1000 + 20 + 3 = 1023. "5.12" gives 500 + 90 = 590, the same as "5.9", so the text
    // cannot be recovered in full. The last case shows the major capped at 2147483, which gives
    // 214748300 + 10 and stays within 32 bits.
    const struct { const char *text; int expected; } cases[] = {
        {"5.1.2", 512}, {"5.12", 590}, {"5", 500}, {"10.2.3", 1023},
        {"v5.1.2", 512},          // letters at the ends are trimmed
        {"5.1.2 (beta)", 512},
        {"5.10.11", 599},         // minor and patch capped at 9
        {"5.1.2.7", 512},         // further parts ignored
        {"3.9.9", 399}, {"5.1.9", 519},
        {"", 0}, {"beta", 0},     // no digits
        {"5..2", 502},            // an empty part counts 0
        {"99999999999.1", 214748310}, // absurd majors cannot overflow
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredFormats::versionInteger3FromString(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(StoredFormatsTest, VersionTextFromInteger)
{
    // A patch of 0 is left out but a minor of 0 is kept: 510 is "5.1" and 500 is "5.0". Values
    // that do not fit the pattern, here 99, 12345, 0 and -512, come back as plain numbers.
    const struct { int value; const char *expected; } cases[] = {
        {510, "5.1"}, {512, "5.1.2"}, {1023, "10.2.3"}, {99, "99"}, {500, "5.0"},
        {12345, "12345"}, {0, "0"}, {-512, "-512"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredFormats::versionStringFromInteger(c.value), QString::fromUtf8(c.expected)) << c.value;
}

TEST(StoredFormatsTest, BinarySearchAlphaInsertsFindsAndRemoves)
{
    // The list must already be sorted. The second argument picks the action: 1 inserts, -1
    // removes, and the other values used here only search. The result is the index where the text
    // was inserted, removed or found.
    QStringList list{QStringLiteral("a"), QStringLiteral("c")};
    EXPECT_EQ(StoredFormats::binarySearchAlpha(list, 1, QStringLiteral("b")), 1);
    EXPECT_EQ(list, (QStringList{"a", "b", "c"}));

    // Equal texts are inserted too, before the present one.
    EXPECT_EQ(StoredFormats::binarySearchAlpha(list, 1, QStringLiteral("b")), 1);
    EXPECT_EQ(list, (QStringList{"a", "b", "b", "c"}));

    EXPECT_EQ(StoredFormats::binarySearchAlpha(list, -1, QStringLiteral("x")), StoredFormats::notFound);
    EXPECT_EQ(list, (QStringList{"a", "b", "b", "c"}));
    // Of the two equal entries at 1 and 2 one call removes just one, and reports index 1.
    EXPECT_EQ(StoredFormats::binarySearchAlpha(list, -1, QStringLiteral("b")), 1);
    EXPECT_EQ(list, (QStringList{"a", "b", "c"}));

    // Neither value may change the list, which the size check confirms; the search also tells "c"
    // from "C".
    for (int findMode : {0, 7}) {
        EXPECT_EQ(StoredFormats::binarySearchAlpha(list, findMode, QStringLiteral("c")), 2);
        EXPECT_EQ(StoredFormats::binarySearchAlpha(list, findMode, QStringLiteral("C")), StoredFormats::notFound);
        EXPECT_EQ(list.size(), 3);
    }

    // Exact code-unit order: upper case sorts before lower case, "é" after "z".
    QStringList mixed;
    // The texts arrive unsorted, and each insertion keeps the order that the next search depends
    // on. The code units are B 0x42, a 0x61, b 0x62, z 0x7A and é 0xE9; a locale-aware comparison
    // would put "é" near "e".
    for (const char *t : {"b", "é", "B", "z", "a"})
        StoredFormats::binarySearchAlpha(mixed, 1, QString::fromUtf8(t));
    EXPECT_EQ(mixed, (QStringList{"B", "a", "b", "z", QString::fromUtf8("é")}));

    QStringList empty;
    EXPECT_EQ(StoredFormats::binarySearchAlpha(empty, 0, QStringLiteral("a")), StoredFormats::notFound);
}

TEST(StoredFormatsTest, PlaceKeysDifferPerScreenLayout)
{
    // The screen layout is part of the key as text, so a window has a separate stored place for
    // each layout.
    const QString laptop = QStringLiteral("{{0, 0}, {1440, 900}}");
    const QString desk = QStringLiteral("{{0, 0}, {2560, 1440}}");
    EXPECT_EQ(StoredFormats::windowPlaceKey(QStringLiteral("mailing-window-point"), laptop),
              QStringLiteral("mailing-window-point-{{0, 0}, {1440, 900}}"));
    EXPECT_NE(StoredFormats::windowPlaceKey(QStringLiteral("mailing-window-point"), laptop),
              StoredFormats::windowPlaceKey(QStringLiteral("mailing-window-point"), desk));
    // The mode follows the layout after a space, so one window can keep a place per mode.
    EXPECT_EQ(StoredFormats::windowPlaceKeyWithMode(QStringLiteral("filter-window-point"),
                                                    StoredFormats::zeroRectText, 3),
              QStringLiteral("filter-window-point-{{0, 0}, {0, 0}} 3"));
}

class StoredFormatsSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test gets its own empty file, so no value from an earlier test can be read. The
        // path is kept because the counter test opens the same file again.
        path = vendaro::test::freshFolder(QStringLiteral("settings")) + QStringLiteral("/Vendaro.ini");
        Defaults::useFile(path);
    }
    QString path;
};

TEST_F(StoredFormatsSettingsTest, MissingValuesReadAsDesigned)
{
    EXPECT_EQ(StoredFormats::getUserDefaultsInt(QStringLiteral("missing")), 0);
    const QString text = StoredFormats::getUserDefaultsString(QStringLiteral("missing"));
    EXPECT_TRUE(text.isEmpty());
    // A missing string is empty but not null and a missing number is 0, so neither shows that the
    // key is absent; objects and dates do, by being invalid.
    EXPECT_FALSE(text.isNull());
    EXPECT_FALSE(StoredFormats::getUserDefaultsObject(QStringLiteral("missing")).isValid());
    EXPECT_FALSE(StoredFormats::getUserDefaultsDate(QStringLiteral("missing")).isValid());
}

TEST_F(StoredFormatsSettingsTest, ValuesRoundTrip)
{
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("internalVersion"), 512);
    // The text contains the list separator, whose "£" and "§" are not ASCII and must come back
    // unchanged.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("hiddenSources"), QStringLiteral("a£§-b"));
    // Writing a null string still creates the key, which then reads back as an empty text instead
    // of counting as missing.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("nothing"), QString());
    const QStringList list{QStringLiteral("x"), QStringLiteral("y")};
    StoredFormats::writeUserDefaultsObject(QStringLiteral("list"), list);
    // The Z fixes the time to UTC, so the comparison below is about the instant and not the local
    // zone.
    const QDateTime when = QDateTime::fromString(QStringLiteral("2024-02-29T10:11:12Z"), Qt::ISODate);
    StoredFormats::writeUserDefaultsDate(QStringLiteral("when"), when);

    EXPECT_EQ(StoredFormats::getUserDefaultsInt(QStringLiteral("internalVersion")), 512);
    EXPECT_EQ(StoredFormats::getUserDefaultsString(QStringLiteral("hiddenSources")), QStringLiteral("a£§-b"));
    EXPECT_TRUE(Defaults::contains(QStringLiteral("nothing")));
    EXPECT_EQ(StoredFormats::getUserDefaultsString(QStringLiteral("nothing")), QString(""));
    EXPECT_EQ(StoredFormats::getUserDefaultsObject(QStringLiteral("list")).toStringList(), list);
    EXPECT_EQ(StoredFormats::getUserDefaultsDate(QStringLiteral("when")), when);
}

TEST_F(StoredFormatsSettingsTest, IncreaseCounterStartsAtOneAndReachesDisk)
{
    // A missing counter reads as 0, so the first call returns 1; the result is the new value, not
    // the old one.
    EXPECT_EQ(StoredFormats::increaseCounter(QStringLiteral("importCounter")), 1);
    EXPECT_EQ(StoredFormats::increaseCounter(QStringLiteral("importCounter")), 2);
    // Read the file itself: the counter must be on disk without a further sync.
    QSettings onDisk(path, QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QStringLiteral("importCounter")).toLongLong(), 2);
}

TEST(StoredFormatsListTest, EntriesAreTestedWhole)
{
    const QString list = QStringLiteral("123£§-45£§-ab c£§-x");
    // An entry counts only if a separator or the end of the text stands on both sides, so "12"
    // does not match within "123". "45£§-ab c" has such borders but contains a separator itself
    // and is refused, as is the empty entry.
    const struct { const char *entry; bool expected; } cases[] = {
        {"123", true}, {"45", true}, {"ab c", true}, {"x", true},
        {"12", false}, {"23", false}, {"4", false}, {"ab", false}, // parts of entries
        {"45£§-ab c", false},                                     // spans entries
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredFormats::entryExistsInList(QString::fromUtf8(c.entry), list,
                                                   StoredFormats::listSeparator),
                  c.expected)
            << c.entry;
    // A later whole occurrence counts when an earlier one is only a part.
    EXPECT_TRUE(StoredFormats::entryExistsInList(QStringLiteral("b"), QStringLiteral("ab£§-b"),
                                                 StoredFormats::listSeparator));
    // A list with a single entry contains no separator at all, so both ends of the text act as
    // borders.
    EXPECT_TRUE(StoredFormats::entryExistsInList(QStringLiteral("7"), QStringLiteral("7"),
                                                 StoredFormats::vdGroupSeparator));
    EXPECT_FALSE(StoredFormats::entryExistsInList(QStringLiteral("7"), QString(),
                                                  StoredFormats::vdGroupSeparator));
}

TEST(StoredFormatsListTest, JoinedValuesCannotSplitARecord)
{
    // The values hold a whole separator, its first two characters followed by another sign,
    // nothing at all, and a "§+" without "£".
    const QStringList values{QStringLiteral("Ann £§- Lee"), QStringLiteral("a£§:b"), QString(),
                             QStringLiteral("Smith §+ x")};
    const QString joined = StoredFormats::joinEntries(values, StoredFormats::listSeparator);
    // The pair "£§" is taken out of the values, so "Ann £§- Lee" becomes "Ann - Lee" and "a£§:b"
    // becomes "a:b", while "§+" may stay. The null value leaves an empty field between two
    // separators, so the later values keep their positions.
    EXPECT_EQ(joined, QStringLiteral("Ann - Lee£§-a:b£§-£§-Smith §+ x"));
    // Four values are joined by three separators, so splitting must give four entries again, the
    // empty one included.
    EXPECT_EQ(StoredFormats::splitEntries(joined, StoredFormats::listSeparator).size(), values.size());

    // Sort keys join with a separator that has no "£§"; it is removed as such.
    EXPECT_EQ(StoredFormats::joinEntries({QStringLiteral("Lee §+ Ann"), QStringLiteral("B")},
                                         StoredFormats::sortKeySeparator),
              QStringLiteral("Lee Ann §+B"));

    // An empty text means no entries; QString::split would return one empty entry here.
    EXPECT_TRUE(StoredFormats::splitEntries(QString(), StoredFormats::listSeparator).isEmpty());
    EXPECT_EQ(StoredFormats::splitEntries(QStringLiteral("a"), StoredFormats::listSeparator),
              QStringList{QStringLiteral("a")});
}

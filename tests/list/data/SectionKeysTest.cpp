/*
 * Checks how sort names become the lettered sections of a list. Sort names and person identifiers
 * go into entries, which are sorted into a list of positions. A lettered index then walks that
 * order and asks for the key of each position's name. The tests take the key, the section order,
 * the tie rule and cancellation in turn.
 */
#include "list/LetteredIndex.h"
#include "list/SectionKeys.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Gives the sections in index order as "key:count" joined by spaces, so a key may occur twice.
QString keys(const QStringList &sortNames, const QLocale &locale)
{
    QList<SectionKeys::Entry> entries;
    for (qint32 i = 0; i < sortNames.size(); ++i)
        entries.append({sortNames.at(i), QStringLiteral("id%1").arg(i), i});
    QCollator collator = SectionKeys::listCollator();
    // Set explicitly so that the expected order doesn't depend on the locale of the machine
    // running the test.
    collator.setLocale(locale);
    const QList<qint32> order = SectionKeys::sortedPositions(entries, collator);
    // Positions equal indices into sortNames, so the callback can look up each name directly.
    const LetteredIndex index = LetteredIndex::build(
        order, [&](qint32 p) { return SectionKeys::keyOfSortName(sortNames.at(p)); });
    QStringList out;
    for (const LetteredIndex::Section &section : index.sections())
        out.append(section.key + QLatin1Char(':') + QString::number(section.positions.size()));
    return out.join(QLatin1Char(' '));
}

} // namespace

// "Ø" and "ß" stay as they are, a leading space isn't skipped but gives "?", and "𝒜" must keep
// both its UTF-16 units.
TEST(SectionKeys, FirstCharacterUpperCasedThroughTheFoldTable)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("Émile"), QStringLiteral("E")},  {QStringLiteral("emma"), QStringLiteral("E")},
        {QStringLiteral("Änne"), QStringLiteral("A")},   {QStringLiteral("éloise"), QStringLiteral("E")},
        {QStringLiteral("Ørjan"), QStringLiteral("Ø")},  {QStringLiteral("Çelik"), QStringLiteral("C")},
        {QStringLiteral("şahin"), QStringLiteral("S")},  {QStringLiteral("ž"), QStringLiteral("Z")},
        {QStringLiteral("ßmann"), QStringLiteral("ß")},  {QStringLiteral(" Lee"), QStringLiteral("?")},
        {QString(), QStringLiteral("?")},                {QStringLiteral("3M"), QStringLiteral("3")},
        {QStringLiteral("Жуков"), QStringLiteral("Ж")},  {QStringLiteral("𝒜lpha"), QStringLiteral("𝒜")},
    };
    for (const auto &[sortName, key] : cases)
        EXPECT_EQ(SectionKeys::currentKeyFromSortName(sortName), key) << sortName.toStdString();
}

TEST(SectionKeys, SectionsFollowTheLocalesOrder)
{
    const QStringList names = {QStringLiteral("Zora"), QStringLiteral("Ärger"), QStringLiteral("Anton"),
                               QStringLiteral("Berta"), QStringLiteral("Émile"), QStringLiteral("Egon")};
    // German sorts "Ä" with "A"; Swedish after "Z", where the folded key
    // opens a second "A" section.
    EXPECT_EQ(keys(names, QLocale(QLocale::German)), QStringLiteral("nf:0 A:2 B:1 E:2 Z:1"));
    EXPECT_EQ(keys(names, QLocale(QLocale::Swedish)), QStringLiteral("nf:0 A:1 B:1 E:2 Z:1 A:1"));
}

TEST(SectionKeys, EqualSortNamesAreOrderedByPersonIdentifier)
{
    const QList<SectionKeys::Entry> entries = {{QStringLiteral("Meier §+Anna"), QStringLiteral("b"), 0},
                                               {QStringLiteral("Meier §+Anna"), QStringLiteral("a"), 1},
                                               {QStringLiteral("Aebi"), QStringLiteral("z"), 2}};
    // Input order would give 2, 0, 1; identifier "a" at position 1 goes before "b" at position 0.
    EXPECT_EQ(SectionKeys::sortedPositions(entries, SectionKeys::listCollator()), (QList<qint32>{2, 1, 0}));
}

TEST(SectionKeys, ACancelledSortAnswersNothing)
{
    std::atomic<bool> cancel{true};
    const QList<SectionKeys::Entry> entries = {{QStringLiteral("A"), QStringLiteral("1"), 0}};
    // A finished sort of this one entry would give {0}, so the empty answer comes from the flag.
    EXPECT_TRUE(SectionKeys::sortedPositions(entries, SectionKeys::listCollator(), &cancel).isEmpty());
}

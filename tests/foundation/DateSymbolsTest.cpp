/*
 * Checks the month and weekday names and the first day of the week that DateSymbols gives for a
 * locale. The expected values also fix the order of the lists and the numbering of the days.
 */
#include <gtest/gtest.h>

#include "foundation/DateSymbols.h"

TEST(DateSymbolsTest, MonthAndWeekdayNamesOfALocale)
{
    // Russian shows why the two contexts differ: a month beside a day number takes the genitive, a
    // month on its own the nominative.
    const QStringList ruFormat = DateSymbols::monthNames(DateSymbols::Format, DateSymbols::Wide, QStringLiteral("ru_RU"));
    const QStringList ruAlone = DateSymbols::monthNames(DateSymbols::Standalone, DateSymbols::Wide, QStringLiteral("ru_RU"));
    ASSERT_EQ(ruFormat.size(), 12);
    ASSERT_EQ(ruAlone.size(), 12);
    EXPECT_EQ(ruFormat.first(), QStringLiteral("января"));
    EXPECT_EQ(ruAlone.first(), QStringLiteral("январь"));
    EXPECT_EQ(DateSymbols::monthNames(DateSymbols::Format, DateSymbols::Wide, QStringLiteral("en_US")).last(), QStringLiteral("December"));

    const QStringList shortDays = DateSymbols::weekdayNames(DateSymbols::Format, DateSymbols::Abbreviated, QStringLiteral("en_US"));
    // The list starts with Sunday whatever the region's first weekday is.
    EXPECT_EQ(shortDays, (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    EXPECT_EQ(DateSymbols::weekdayNames(DateSymbols::Format, DateSymbols::Narrow, QStringLiteral("en_US")).first(), QStringLiteral("S"));
}

TEST(DateSymbolsTest, FirstWeekdayOfTheRegion)
{
    // Days count from 1 for Sunday, so 2 is Monday.
    EXPECT_EQ(DateSymbols::firstWeekday(QStringLiteral("en_US")), 1);
    EXPECT_EQ(DateSymbols::firstWeekday(QStringLiteral("de_DE")), 2);
}

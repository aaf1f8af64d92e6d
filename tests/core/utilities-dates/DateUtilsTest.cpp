/*
 * Checks how DateUtils turns day numbers such as 20240316, stored texts and QDateTime values into
 * one another, how it counts and adds days, and how it shows dates in several languages. Expected
 * dates come from two builders, one in UTC and one in the zone the process runs in, so many checks
 * need no fixed zone. The offset given to DateUtils::setTimeZone belongs to no object, so the
 * fixture resets it after each test. Zone and language are switched by scope objects, which must
 * be alive while the checks that depend on them run.
 */
#include <gtest/gtest.h>

#include "core/DateUtils.h"
#include "TestScopes.h"

#include <QTimeZone>

namespace {

// A fixed instant, used where the text carries its own offset or is read as GMT; the machine's
// zone has no say in it.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::utc());
}

// Without a zone argument QDateTime takes the system's local time. The instant then differs
// between machines, but the calendar day and clock time stay as given.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The offset texts the running zone has in winter and in summer; a day read
// with either must stay that day.
QStringList offsetsOfTheYear()
{
    // Format 0 gives texts like "2024-01-15 12:00:00 +0100": 19 characters of date and time and
    // one space, so mid(20) leaves the offset. Berlin yields "+0100" and "+0200"; a zone without
    // summer time yields the same text twice.
    return {DateUtils::stringFromDate(local(2024, 1, 15, 12), 0).mid(20),
            DateUtils::stringFromDate(local(2024, 7, 15, 12), 0).mid(20)};
}

class DateUtilsTest : public ::testing::Test
{
protected:
    // What setTimeZone sets outlives the fixture object, so it is cleared here before it can reach
    // the next test in the same process.
    void TearDown() override { DateUtils::setTimeZone(QString()); }
};

} // namespace

TEST_F(DateUtilsTest, NumericDateOfTheExampleInBerlin)
{
    // The offsets expected below are Berlin's, +0100 in March before the change and +0200 in July.
    // The zone has to be set before the first date is built, since local midnight depends on it.
    ZoneScope zone("Europe/Berlin");
    DateUtils::setTimeZone(QStringLiteral("+0100"));
    EXPECT_EQ(DateUtils::numericDateFromYear(2024, 3, 16), 20240316);
    EXPECT_EQ(DateUtils::string10fromNumericDate(20240316), QStringLiteral("2024-03-16"));
    EXPECT_EQ(DateUtils::stringFromDate(DateUtils::date000000FromNumericDate(20240316), 0),
              QStringLiteral("2024-03-16 00:00:00 +0100"));
    EXPECT_EQ(DateUtils::stringFromDate(DateUtils::dateFromNumericDate(20240316), 0),
              QStringLiteral("2024-03-16 00:00:00 +0100"));
    // A summer day read with the winter offset still starts at its midnight.
    EXPECT_EQ(DateUtils::stringFromDate(DateUtils::date000000FromNumericDate(20240716), 0),
              QStringLiteral("2024-07-16 00:00:00 +0200"));
}

TEST_F(DateUtilsTest, DaysStayTheSameDayWhateverTheZoneOffset)
{
    // 20240331 and 20241027 are the days on which Europe changes its clocks, with 23 and 25 hours.
    // 1604, 8888 and 9999 are the years that isDateStringWithoutYear accepts as "no year", and
    // they must survive the round trip as well.
    const qint64 days[] = {20240316, 20240101, 20240331, 20241027, 20240715, 20241231, 16040316, 88881231, 99990101};
    for (const QString &offset : offsetsOfTheYear()) {
        // Where the zone has summer time, winter days also meet the summer offset and the other
        // way round. An hour applied wrongly would move midnight to 23:00 of the day before or to
        // 01:00.
        DateUtils::setTimeZone(offset);
        for (const qint64 day : days) {
            const QString text = DateUtils::string10fromNumericDate(day);
            // Two ways from the number and two from its text must all reach the same local
            // midnight.
            for (const QDateTime &date : {DateUtils::date000000FromNumericDate(day), DateUtils::dateFromNumericDate(day),
                                          DateUtils::date000000FromString(text), DateUtils::dateFromString(text)}) {
                ASSERT_TRUE(date.isValid()) << day << " " << offset.toStdString();
                EXPECT_EQ(DateUtils::numericDate(date), day) << offset.toStdString();
                // left(19) cuts off the offset, which depends on the zone and the season.
                EXPECT_EQ(DateUtils::stringFromDate(date, 0).left(19), text + QStringLiteral(" 00:00:00"))
                    << offset.toStdString();
            }
            // The number is split by decimal places: 20240316 / 10000 is 2024, 20240316 / 100 %
            // 100 is 3 and 20240316 % 100 is 16.
            EXPECT_EQ(DateUtils::dateGmtFromString(text), QDateTime(QDate(day / 10000, day / 100 % 100, day % 100), QTime(0, 0), QTimeZone::utc()));
            EXPECT_EQ(DateUtils::numericDateFromString(text), day);
        }
    }
}

TEST_F(DateUtilsTest, ImpossibleTwentyNinthOfFebruaryReadsAsFirstOfMarch)
{
    // 2023 and 2025 are no leap years, so their 29 February rolls over to the next day, 1 March;
    // 2024 has the day and keeps it.
    EXPECT_EQ(DateUtils::dateGmtFromString(QStringLiteral("2023-02-29")), utc(2023, 3, 1));
    EXPECT_EQ(DateUtils::numericDate(DateUtils::date000000FromString(QStringLiteral("2023-02-29"))), 20230301);
    EXPECT_EQ(DateUtils::date000000FromString(QStringLiteral("2025-02-29")), local(2025, 3, 1));
    EXPECT_EQ(DateUtils::numericDate(DateUtils::date000000FromString(QStringLiteral("2024-02-29"))), 20240229);

    // Unlike 29 February, these are refused instead of being moved to a nearby date: an empty
    // text, a month without its leading zero, another order of the parts, month 13 and hour 25.
    for (const char *bad : {"", "2024-3-16", "16.03.2024", "2024-13-01", "2024-03-16 25:00"}) {
        EXPECT_FALSE(DateUtils::dateGmtFromString(QString::fromLatin1(bad)).isValid()) << bad;
        EXPECT_FALSE(DateUtils::date000000FromString(QString::fromLatin1(bad)).isValid()) << bad;
        EXPECT_FALSE(DateUtils::dateFromString(QString::fromLatin1(bad)).isValid()) << bad;
    }
}

TEST_F(DateUtilsTest, FullTextsAreReadAsWritten)
{
    // The offset in the text decides the instant: 10:15 at +0100 is 09:15 UTC, and 10:15 at -0500
    // is 15:15 UTC.
    EXPECT_EQ(DateUtils::dateFromString(QStringLiteral("2024-03-16 10:15:00 +0100")), utc(2024, 3, 16, 9, 15));
    EXPECT_EQ(DateUtils::dateGmtFromString(QStringLiteral("2024-03-16 10:15:00 -0500")), utc(2024, 3, 16, 15, 15));
    // date000000FromString keeps only the day of a full text.
    EXPECT_EQ(DateUtils::numericDate(DateUtils::date000000FromString(QStringLiteral("2024-03-16 18:00:00 +0000"))), 20240316);
    EXPECT_EQ(DateUtils::stringFromDate(DateUtils::date000000FromString(QStringLiteral("2024-03-16 18:00:00 +0000")), 0).mid(11, 8),
              QStringLiteral("00:00:00"));
}

TEST_F(DateUtilsTest, DifferencesAndAges)
{
    // Ages go by calendar day, not by elapsed time: born at noon, the person is 24 from midnight
    // of the birthday, twelve hours before 24 full years are over. 20 February checks that the
    // month is compared before the day, since 20 is greater than 16 but the birthday is still to
    // come.
    const QDateTime birth = local(2000, 3, 16, 12);
    EXPECT_EQ(DateUtils::yearsBetweenDate(birth, local(2024, 3, 15, 12)), 23);
    EXPECT_EQ(DateUtils::yearsBetweenDate(birth, local(2024, 3, 16, 0)), 24);
    EXPECT_EQ(DateUtils::yearsBetweenDate(birth, local(2024, 2, 20)), 23);

    const QDateTime start = utc(2024, 3, 16, 6);
    // One and a half days. Differences are cut towards zero, so this gives 1 forwards and -1
    // backwards, not -2; likewise 1999 ms count as 1 second and -1999 ms as -1.
    const QDateTime later = start.addSecs(86400 + 43200);
    EXPECT_EQ(DateUtils::daysBetweenDate(start, later), 1);
    EXPECT_EQ(DateUtils::daysBetweenDate(later, start), -1);
    EXPECT_EQ(DateUtils::secondsBetweenDate(start, start.addMSecs(1999)), 1);
    EXPECT_EQ(DateUtils::secondsBetweenDate(start, start.addMSecs(-1999)), -1);
    // An invalid date on one side gives 0, so a caller cannot tell it from two equal times.
    EXPECT_EQ(DateUtils::secondsBetweenDate(QDateTime(), later), 0);
}

TEST_F(DateUtilsTest, AddingDaysFollowsTheCalendar)
{
    // From 1 January 2024, 365 days lead to 31 December because the leap year has 366. From 15
    // March, 15 days back is 29 February and 15 more is 14 February. In a European zone the steps
    // from 20240331 and 20241027 start on days of 23 and 25 hours; 86400 seconds after midnight on
    // 27 October it is still the 27th.
    const struct { qint64 days, from, to; } cases[] = {
        {1, 20240228, 20240229}, {1, 20230228, 20230301}, {-1, 20240301, 20240229}, {1, 20240330, 20240331},
        {1, 20240331, 20240401}, {1, 20241026, 20241027}, {1, 20241027, 20241028}, {365, 20240101, 20241231},
        {1, 20241231, 20250101}, {-30, 20240315, 20240214},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateUtils::addDaysToNumericDate(c.days, c.from), c.to) << c.from << " + " << c.days;

    // A calendar day keeps the wall-clock time across a change of summer time.
    EXPECT_EQ(DateUtils::addDaysToDate(1, local(2024, 3, 30, 12)), local(2024, 3, 31, 12));
    // Minutes may run past midnight: 23:00 plus 90 minutes is 00:30 on the next day.
    EXPECT_EQ(DateUtils::addMinutes(90, local(2024, 3, 16, 23)), local(2024, 3, 17, 0, 30));
    EXPECT_EQ(DateUtils::onlyDate(local(2024, 3, 16, 18, 30)), local(2024, 3, 16));
}

TEST_F(DateUtilsTest, DateTextsWithoutYearAndComponents)
{
    // The year alone does not decide: "8888-03-1" is one character short of a full date and is not
    // recognised, while a time and offset after the first ten characters do no harm.
    const struct { const char *text; bool withoutYear; } cases[] = {
        {"8888-03-16", true}, {"8888-03-1", false}, {"1604-12-01 00:00:00 +0100", true}, {"9999-01-01", true},
        {"2024-03-16", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateUtils::isDateStringWithoutYear(QString::fromLatin1(c.text)), c.withoutYear) << c.text;

    // The year 8888 comes back as 1604, which is a leap year, so 29 February exists in it.
    EXPECT_EQ(DateUtils::dateCompFromString10(QStringLiteral("8888-03-16")), (DateUtils::DateComp{1604, 3, 16}));
    EXPECT_EQ(DateUtils::dateCompFromString10(QStringLiteral("2024-11-05 10:00:00 +0100")), (DateUtils::DateComp{2024, 11, 5}));
    // A text that is too short gives empty components, not a partly filled date.
    EXPECT_TRUE(DateUtils::dateCompFromString10(QStringLiteral("2024-11-5")).isEmpty());

    // Year 0 and years above 2050 are written as 1604; 2050 itself is kept. Month and day are
    // padded to two digits, and without a second argument the parts are joined directly, giving
    // "16041224".
    EXPECT_EQ(DateUtils::stringFromDateComp({2051, 3, 16}, QStringLiteral("-")), QStringLiteral("1604-03-16"));
    EXPECT_EQ(DateUtils::stringFromDateComp({2050, 3, 6}, QStringLiteral("-")), QStringLiteral("2050-03-06"));
    EXPECT_EQ(DateUtils::stringFromDateComp({0, 12, 24}), QStringLiteral("16041224"));
}

TEST_F(DateUtilsTest, WeekdaysFollowTheFirstDayOfTheWeek)
{
    const QDateTime sunday = local(2024, 3, 17, 12);
    const QDateTime monday = local(2024, 3, 18, 12);
    {
        LocalisationScope german("de_DE", QStringLiteral("de"));
        // firstWeekday counts Sunday as 1 and Monday as 2. weekdayFromDate counts from that first
        // day instead, so the same Sunday is 7 in the German locale and 1 in the American one.
        EXPECT_EQ(DateUtils::firstWeekday(), 2);
        EXPECT_EQ(DateUtils::weekdayFromDate(sunday), 7);
        EXPECT_EQ(DateUtils::weekdayFromDate(monday), 1);
        // The names start with the locale's first day, so weekdayFromDate minus 1 is the index of
        // a day's name: Sunday is 7, and index 6 holds "So.".
        EXPECT_EQ(DateUtils::shortWeekdays(), (QStringList{"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."}));
        EXPECT_EQ(DateUtils::veryShortWeekdays(), (QStringList{"M", "D", "M", "D", "F", "S", "S"}));
    }
    {
        LocalisationScope american("en_US", QStringLiteral("en"));
        EXPECT_EQ(DateUtils::firstWeekday(), 1);
        EXPECT_EQ(DateUtils::weekdayFromDate(sunday), 1);
        EXPECT_EQ(DateUtils::weekdayFromDate(monday), 2);
        EXPECT_EQ(DateUtils::shortWeekdays().first(), QStringLiteral("Sun"));
    }
}

TEST_F(DateUtilsTest, RussianMonthListHoldsTheNominative)
{
    {
        // Inside a date Russian uses the genitive, "января"; a month standing alone in a list
        // needs the nominative, "январь".
        LocalisationScope russian("ru_RU", QStringLiteral("ru"));
        const QStringList months = DateUtils::months();
        ASSERT_EQ(months.size(), 12);
        EXPECT_EQ(months.first(), QStringLiteral("январь"));
        EXPECT_EQ(months.at(4), QStringLiteral("май"));
        EXPECT_EQ(months.last(), QStringLiteral("декабрь"));
    }
    {
        LocalisationScope american("en_US", QStringLiteral("en"));
        EXPECT_EQ(DateUtils::months().at(2), QStringLiteral("March"));
    }
}

TEST_F(DateUtilsTest, DisplayFormats)
{
    LocalisationScope american("en_US", QStringLiteral("en"));
    const QDateTime date = local(2024, 3, 16, 14, 5, 9).addMSecs(123);
    // Formats 10 and 30 show the instant in UTC, so the expected text is derived from the date and
    // holds in whatever zone the test runs. In Berlin it would be "2024-03-16 13:05:09 +0000".
    const QString description = date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    // The odd seconds and milliseconds of the date show which parts a format drops; here 99 alone
    // prints the milliseconds. The numbers 7 and -1 have no format and give an empty text.
    const struct { qint64 format; QString text; } cases[] = {
        {1, QStringLiteral("Mar 16, 2024")},
        {2, QStringLiteral("March 16, 2024")},
        {3, QStringLiteral("March 16")},
        {4, QStringLiteral("Mar 16")},
        {5, QStringLiteral("Mar 16, 2024")},
        {6, QStringLiteral("Mar 16")},
        {10, description},
        {11, QStringLiteral("Mar 16, 2024 14:05")},
        {22, QStringLiteral("March 16, 2024 14:05")},
        {30, description},
        {55, QStringLiteral("14:05")},
        {99, QStringLiteral("2024-03-16 14:05:09.123")},
        {7, QString()},
        {-1, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateUtils::stringFromDate(date, c.format), c.text) << "format " << c.format;
    // Only the date part is compared for these two formats, because the wording of a localised
    // time can vary with Qt's locale data.
    EXPECT_TRUE(DateUtils::stringFromDate(date, 51).startsWith(QStringLiteral("3/16/24")));
    EXPECT_TRUE(DateUtils::stringFromDate(date, 13).startsWith(QStringLiteral("Mar 16, 2024")));
    EXPECT_EQ(DateUtils::stringFromDate(QDateTime(), 2), QString());
}

TEST_F(DateUtilsTest, SpanishAndPortugueseDropTheWordDe)
{
    const QDateTime date = local(2024, 3, 16, 12);
    LocalisationScope spanish("es_ES", QStringLiteral("es"));
    EXPECT_EQ(DateUtils::stringFromDate(date, 2), QStringLiteral("16 de marzo de 2024"));
    // Formats 5 and 6 leave out both "de", while the long format 2 above keeps them.
    EXPECT_EQ(DateUtils::stringFromDate(date, 5), QStringLiteral("16 marzo 2024"));
    EXPECT_EQ(DateUtils::stringFromDate(date, 6), QStringLiteral("16 marzo"));
}

TEST_F(DateUtilsTest, ExternalDateText)
{
    LocalisationScope american("en_US", QStringLiteral("en"));
    EXPECT_EQ(DateUtils::dateExtern(QStringLiteral("8888-03-16")), QStringLiteral("March 16"));
    // Time and offset are left out of the shown text, and a text that is no date gives an empty
    // result.
    EXPECT_EQ(DateUtils::dateExtern(QStringLiteral("2024-12-31 23:30:00 +0100")), QStringLiteral("December 31, 2024"));
    EXPECT_EQ(DateUtils::dateExtern(QStringLiteral("garbage")), QString());
}

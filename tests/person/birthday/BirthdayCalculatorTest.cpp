/*
 * Checks how the calculator fills in a date's month slot, its distance in days and its completed
 * years for a fixed today. Rows of a case table run through one parameterised test: the texts
 * become dates, the settings go into the calculator, and the results are read back from the date
 * object it changed. Separate tests cover a rejected date and the month table. Today comes in as a
 * function, so no result depends on the real clock.
 */
#include "person/BirthdayCalculator.h"

#include "contacts/DateObj.h"
#include "contacts/PersonObj.h"

#include <gtest/gtest.h>

namespace {

QDate day(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

struct Case
{
    const char *name;
    const char *today;
    BirthdayCalculator::Settings settings;
    const char *date;
    // The return value alone does not tell whether the date was kept: 1980-5-1 gives true and
    // 1980-13-01 gives false, yet both end with slot 1, difference 0 and age 0.
    bool answer;
    // Today's month is slot 1 and the same month next year is 13. A day just past gets -1 in
    // today's month and -2 in the month before.
    qint64 slot;
    qint64 difference;
    // Years completed by today, so 2000-02-29 still gives 24 on 2025-02-20. A date without a year
    // gives 0, one ahead in its own year -1.
    qint64 age;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

BirthdayCalculator::Settings pastAtBottom()
{
    BirthdayCalculator::Settings s;
    s.pastDaysAtBottom = true;
    return s;
}

BirthdayCalculator::Settings feb29Mode(qint64 mode)
{
    BirthdayCalculator::Settings s;
    s.feb29mode = mode;
    return s;
}

class BirthdayTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(BirthdayTable, CompletesTheDate)
{
    const Case &c = GetParam();
    BirthdayCalculator calculator(c.settings, [&c] { return day(c.today); });
    DateObj date;
    date.setDateString10(QString::fromLatin1(c.date));
    date.setLabel(QStringLiteral("birthday"));

    EXPECT_EQ(calculator.completeDateObj(date, PersonObj()), c.answer);
    EXPECT_EQ(date.posBirthday(), c.slot);
    EXPECT_EQ(date.difference(), c.difference);
    EXPECT_EQ(date.eventAge(), c.age);
}

const BirthdayCalculator::Settings none;

// One day past keeps difference -1, but ten days past counts on to 2026-05-10, 355 days ahead.
// With pastDaysAtBottom even yesterday moves on, 364 days ahead. The names must be unique and
// alphanumeric, because GoogleTest builds the test names from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BirthdayTable,
    ::testing::Values(
        Case{"JustPassedThisMonth", "2025-05-20", none, "1980-05-19", true, -1, -1, 45},
        Case{"PassedOutsideWindowGoesToNextYear", "2025-05-20", none, "1980-05-10", true, 13, 355, 45},
        Case{"JustPassedInEarlierMonth", "2025-05-01", none, "1980-04-30", true, -2, -1, 45},
        Case{"PastAtBottomKeepsNextYear", "2025-05-01", pastAtBottom(), "1980-04-30", true, 12, 364, 45},
        Case{"PastAtBottomMovesAtOnce", "2025-05-20", pastAtBottom(), "1980-05-19", true, 13, 364, 45},
        Case{"Feb29OnFeb28", "2025-02-20", feb29Mode(-1), "2000-02-29", true, 1, 8, 24},
        Case{"Feb29OnMarch1", "2025-02-20", feb29Mode(1), "2000-02-29", true, 1, 9, 24},
        Case{"Feb29InLeapYear", "2024-02-20", feb29Mode(-1), "2000-02-29", true, 1, 9, 23},
        Case{"Feb29KeptCountsToMarch1", "2025-02-20", none, "2000-02-29", true, 1, 9, 24},
        Case{"WithoutYearHasNoAge", "2025-05-20", none, "8888-06-01", true, 2, 12, 0},
        Case{"AheadInItsOwnYear", "2025-05-20", none, "2025-08-01", true, 4, 73, -1},
        Case{"TooShortIsReset", "2025-05-20", none, "1980-5-1", true, 1, 0, 0},
        Case{"ImpossibleMonthIsReset", "2025-05-20", none, "1980-13-01", false, 1, 0, 0}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(BirthdayCalculator, ResetDateLosesLabel)
{
    BirthdayCalculator calculator({}, [] { return day("2025-05-20"); });
    DateObj date;
    date.setDateString10(QStringLiteral("1980-13-01"));
    date.setLabel(QStringLiteral("birthday"));
    calculator.completeDateObj(date, PersonObj());
    EXPECT_EQ(date.label(), QStringLiteral("wm_none"));
    EXPECT_TRUE(date.dateString10().isEmpty());
}

TEST(BirthdayCalculator, MonthTableFollowsTodayIntoTheNextMonth)
{
    QDate today = day("2024-12-20");
    // The lambda captures today by reference, so assigning the variable below moves the
    // calculator's clock.
    BirthdayCalculator calculator({}, [&today] { return today; });
    EXPECT_EQ(calculator.arrayBirthdayMonth().at(1).yearMonth, QStringLiteral("2024-12"));
    EXPECT_TRUE(calculator.feb29existsThisYear());

    today = day("2025-01-05");
    DateObj date;
    date.setDateString10(QStringLiteral("1980-01-01"));
    // 1 January is four days past here, too long ago to count as just passed, so it goes to slot
    // 13.
    ASSERT_TRUE(calculator.completeDateObj(date, PersonObj()));
    // 2026-01-01 is 361 days after 2025-01-05.
    EXPECT_EQ(date.posBirthday(), 13);
    EXPECT_EQ(date.difference(), 361);
    EXPECT_EQ(date.eventAge(), 45);
    EXPECT_EQ(calculator.arrayBirthdayMonth().at(1).yearMonth, QStringLiteral("2025-01"));
    EXPECT_EQ(calculator.arrayBirthdayMonth().at(13).yearMonth, QStringLiteral("2026-01"));
    EXPECT_FALSE(calculator.feb29existsThisYear());
}

TEST(BirthdayCalculator, MonthTableSlots)
{
    BirthdayCalculator calculator({}, [] { return day("2025-05-20"); });
    const QList<MonthObj> &table = calculator.arrayBirthdayMonth();
    ASSERT_EQ(table.size(), 14);
    // Entry n gives the slot of calendar month n: May is 1, April 12.
    EXPECT_EQ(table.at(5).birthdayPos, 1);
    EXPECT_EQ(table.at(12).birthdayPos, 8);
    EXPECT_EQ(table.at(1).birthdayPos, 9);
    EXPECT_EQ(table.at(4).birthdayPos, 12);
    // yearMonth is indexed by slot, while birthdayPos above is indexed by calendar month. Counting
    // from May 2025 as 1, slot 10 is February 2026.
    EXPECT_EQ(table.at(10).yearMonth, QStringLiteral("2026-02"));
    EXPECT_FALSE(table.at(10).feb29exists);
}

} // namespace

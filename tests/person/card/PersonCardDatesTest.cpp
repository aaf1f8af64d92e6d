/*
 * Checks the date handling of a person card: switching the year off and on, reading and writing
 * date texts, setting a new date and building the text shown in browse mode. Dates without a year
 * carry 8888 as a placeholder, and 1604 in stored data counts the same way. The year a date had
 * before is kept beside it in lastKnownYear, so it can come back later. Ages come from a
 * BirthdayCalculator with a fixed today, which the functions get by pointer.
 */
#include "person/PersonCardDates.h"

#include "contacts/DateObj.h"
#include "contacts/PersonObj.h"
#include "core/Translations.h"
#include "person/BirthdayCalculator.h"

#include "../support/PersonTestSupport.h"

#include <gtest/gtest.h>

namespace {

DateObj dated(const char *text, const char *label = "vd:anniversary")
{
    DateObj date;
    date.setDateString10(QString::fromLatin1(text));
    date.setLabel(QString::fromLatin1(label));
    return date;
}

TEST(PersonCardDates, WithoutYearSwitchRemembersTheYear)
{
    struct Step
    {
        bool withoutYear;
        const char *text;
        const char *lastKnownYear;
    };
    struct Case
    {
        const char *start;
        QList<Step> steps;
    };
    const Case cases[] = {
        // 1975 is remembered and comes back.
        {"1975-03-02", {{true, "8888-03-02", "1975"}, {false, "1975-03-02", "1975"}}},
        // 1700 is no plausible year: the current one comes back.
        {"1700-03-02", {{true, "8888-03-02", ""}, {false, "2025-03-02", "2025"}}},
        // A stored date without year gets the current year.
        {"1604-04-12", {{false, "2025-04-12", "2025"}}},
        // The 29 February of a year without one is kept as the 1 March.
        {"8888-02-29", {{false, "2025-03-01", "2025"}}},
    };
    // One date object goes through all steps of its case, because the second step depends on the
    // year the first one stored. 1975-03-02 turns into 8888-03-02 with 1975 remembered, and
    // switching back reads that 1975 instead of the current year.
    for (const Case &c : cases) {
        DateObj date = dated(c.start);
        for (const Step &step : c.steps) {
            PersonCardDates::handleSwitchWithoutYear(date, step.withoutYear, 2025);
            EXPECT_EQ(date.dateString10(), QString::fromLatin1(step.text)) << c.start;
            EXPECT_EQ(date.lastKnownYear(), QString::fromLatin1(step.lastKnownYear)) << c.start;
        }
    }
}

TEST(PersonCardDates, SteppedPlaceholderYearSnapsBack)
{
    // Stepping the year by one from the placeholder must not turn it into a real year. 8888 is a
    // leap year, so each day of 8887 or 8889 also exists in it.
    EXPECT_EQ(PersonCardDates::snappedProposedDate(QDate(8887, 4, 12)), QDate(8888, 4, 12));
    EXPECT_EQ(PersonCardDates::snappedProposedDate(QDate(8889, 2, 28)), QDate(8888, 2, 28));
    EXPECT_EQ(PersonCardDates::snappedProposedDate(QDate(8888, 4, 12)), QDate(8888, 4, 12));
    EXPECT_EQ(PersonCardDates::snappedProposedDate(QDate(1975, 4, 12)), QDate(1975, 4, 12));
}

TEST(PersonCardDates, ReadsAndWritesDateTexts)
{
    // A 29 February in a year without one is read as 1 March, while a month 13 or a text without
    // leading zeros gives an invalid date.
    EXPECT_EQ(PersonCardDates::dateOfText(QStringLiteral("2025-02-29")), QDate(2025, 3, 1));
    EXPECT_EQ(PersonCardDates::dateOfText(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_FALSE(PersonCardDates::dateOfText(QStringLiteral("2025-13-01")).isValid());
    EXPECT_FALSE(PersonCardDates::dateOfText(QStringLiteral("2025-1-1")).isValid());
    EXPECT_EQ(PersonCardDates::textOfDate(QDate(1, 1, 9)), QStringLiteral("0001-01-09"));
}

TEST(PersonCardDates, NewDateBecomesABirthdayIsCompletedAndRemembersItsYear)
{
    BirthdayCalculator calculator({}, [] { return QDate(2025, 5, 20); });
    // The date starts empty with the label wm_none, and setNewDate is what turns that label into
    // birthday.
    DateObj date = dated("", "wm_none");
    PersonCardDates::setNewDate(date, QStringLiteral("1980-05-19"), &calculator, PersonObj());
    EXPECT_EQ(date.label(), QStringLiteral("birthday"));
    EXPECT_EQ(date.eventAge(), 45);
    EXPECT_EQ(date.lastKnownYear(), QStringLiteral("1980"));
    EXPECT_EQ(PersonCardDates::textAgeOnly(date), QStringLiteral("(45)"));

    PersonCardDates::setNewDate(date, QStringLiteral("8888-05-19"), &calculator, PersonObj());
    // A date without a year leaves the remembered year alone, so 1980 can still be restored. It
    // has no age either, so the age text is empty.
    EXPECT_EQ(date.lastKnownYear(), QStringLiteral("1980"));
    EXPECT_TRUE(PersonCardDates::textAgeOnly(date).isEmpty());

    // A date still ahead in its own year reaches age -1: no age is shown.
    PersonCardDates::setNewDate(date, QStringLiteral("2025-08-01"), &calculator, PersonObj());
    EXPECT_EQ(date.eventAge(), -1);
    EXPECT_TRUE(PersonCardDates::textAgeOnly(date).isEmpty());
}

TEST(PersonCardDates, BrowseTextsWithAgesAndAgeAtDeath)
{
    // The expected texts depend on the default locale and the installed language. The locale
    // applies to the whole process, so the last line of the test sets it back to the system's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Translations::install(QStringLiteral("en"));
    BirthdayCalculator calculator({}, [] { return QDate(2025, 5, 20); });
    // The values fill Settings by position, so reordering its members would change this
    // calculator. With it the age at death follows a cross instead of being written out in words.
    BirthdayCalculator crossCalculator({0, false, 0, true}, [] { return QDate(2025, 5, 20); });
    const QDate today(2025, 5, 20);
    const auto born = [](const char *text) {
        PersonObj p;
        p.setBirthday(dated(text, "birthday"));
        return p;
    };
    const PersonObj nobody;

    EXPECT_EQ(PersonCardDates::browseText(dated("8888-04-12"), QStringLiteral("anniversary"), nobody, &calculator,
                                          today),
              QStringLiteral("April 12"));
    // The 45th birthday is only tomorrow, so 44 years are completed.
    EXPECT_EQ(PersonCardDates::browseText(dated("1980-05-21"), QStringLiteral("birthday"), nobody, &calculator, today),
              QStringLiteral("May 21, 1980 (44)"));
    // No years yet, and none for a date ahead.
    EXPECT_EQ(PersonCardDates::browseText(dated("2025-01-01"), QStringLiteral("x"), nobody, &calculator, today),
              QStringLiteral("January 1, 2025"));
    EXPECT_EQ(PersonCardDates::browseText(dated("2026-01-01"), QStringLiteral("x"), nobody, &calculator, today),
              QStringLiteral("January 1, 2026"));

    // The number in parentheses counts the years since the death: 2020-05-01 to 2025-05-20 gives
    // 5. The age at death is worked out from the person's birthday: 2018-06-01 to 2020-05-01 is
    // one completed year, 1950-01-01 to the same day is 70.
    const QString death = QStringLiteral("death");
    // One completed year at death adds nothing; 70 adds the age.
    EXPECT_EQ(PersonCardDates::browseText(dated("2020-05-01"), death, born("2018-06-01"), &calculator, today),
              QStringLiteral("May 1, 2020 (5)"));
    EXPECT_EQ(PersonCardDates::browseText(dated("2020-05-01"), death, born("1950-01-01"), &crossCalculator, today),
              QStringLiteral("May 1, 2020 (5)  \u271D70"));
    EXPECT_TRUE(PersonCardDates::browseText(dated("2020-05-01"), death, born("1950-01-01"), &calculator, today)
                    .endsWith(QStringLiteral("  (at the age of 70)")));
    // A death date before the birthday is marked as doubtful.
    EXPECT_EQ(PersonCardDates::browseText(dated("1940-05-01"), death, born("1950-01-01"), &calculator, today),
              QStringLiteral("May 1, 1940 (85)   ??"));
    // No age at death without a birthday year.
    EXPECT_EQ(PersonCardDates::browseText(dated("2020-05-01"), death, born("1604-01-01"), &calculator, today),
              QStringLiteral("May 1, 2020 (5)"));
    QLocale::setDefault(QLocale::system());
}

} // namespace

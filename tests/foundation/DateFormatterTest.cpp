/*
 * Tests DateFormatter in both directions: dates to text by pattern, template or style, and text in
 * the stored pattern back to dates. The stored form carries a zone offset, so a date written in
 * one zone reads back as the same instant. The tests switch zones through ZoneScope, feed in
 * malformed text, compare locales and finally share one formatter between threads.
 */
#include <gtest/gtest.h>

#include "foundation/DateFormatter.h"
#include "ZoneScope.h"

#include <QTimeZone>

#include <thread>
#include <vector>

namespace {

const QString storedPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss ZZZ");

QString offsetText(const QDateTime &local)
{
    // The sign is taken apart first, so that division and remainder work on a positive number. An
    // offset of -16200 seconds is 270 minutes and gives "-0430".
    const int seconds = local.offsetFromUtc();
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("%1%2%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST(DateFormatterTest, StoredFormWritesTheZoneOffsetOfEachZone)
{
    // The formatter is made before the zones are switched, so it must use the zone in force at
    // each call and not one remembered from its creation.
    const auto stored = DateFormatter::withPattern(storedPattern, QStringLiteral("en_US"));
    const QDateTime summer(QDate(2024, 7, 1), QTime(10, 0), QTimeZone::utc());
    const QDateTime winter(QDate(2024, 1, 15), QTime(23, 30, 5), QTimeZone::utc());
    {
        ZoneScope zone("Europe/Berlin");
        EXPECT_EQ(stored.stringFromDate(summer), QStringLiteral("2024-07-01 12:00:00 +0200"));
        // 23:30:05 UTC plus one hour crosses midnight, so the date has to move on with the time.
        EXPECT_EQ(stored.stringFromDate(winter), QStringLiteral("2024-01-16 00:30:05 +0100"));
    }
    {
        ZoneScope zone("America/New_York");
        EXPECT_EQ(stored.stringFromDate(summer), QStringLiteral("2024-07-01 06:00:00 -0400"));
        EXPECT_EQ(stored.stringFromDate(winter), QStringLiteral("2024-01-15 18:30:05 -0500"));
    }
    EXPECT_EQ(stored.stringFromDate(QDateTime()), QString());
}

TEST(DateFormatterTest, StoredFormMatchesLocalWallClockInTheRunningZone)
{
    const auto stored = DateFormatter::withPattern(storedPattern, QStringLiteral("en_US"));
    // The days include 2023-10-29, when European clocks go back, and the last day with a
    // four-digit year.
    for (const QDate day : {QDate(2024, 3, 16), QDate(2024, 8, 1), QDate(2023, 10, 29), QDate(9999, 12, 31)}) {
        const QDateTime local(day, QTime(0, 0));
        EXPECT_EQ(stored.stringFromDate(local), day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00 ") + offsetText(local));
        EXPECT_EQ(stored.dateFromString(stored.stringFromDate(local)), local);
    }
}

TEST(DateFormatterTest, ReadingNeedsTheWholeTextAndRollsAnImpossibleDayOver)
{
    const auto stored = DateFormatter::withPattern(storedPattern, QStringLiteral("en_US"));
    // 2023 is no leap year, so February 29 rolls over to March 1. A month of 13 is refused further
    // down, so the leniency covers the day and not the month.
    const QDateTime march1 = stored.dateFromString(QStringLiteral("2023-02-29 00:00:00 +0000"));
    EXPECT_EQ(march1, QDateTime(QDate(2023, 3, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(stored.dateFromString(QStringLiteral("2024-02-29 00:00:00 +0000")),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0), QTimeZone::utc()));
    // The offset is subtracted to reach UTC: 10:00 at -0430 is 14:30.
    EXPECT_EQ(stored.dateFromString(QStringLiteral("2024-03-16 10:00:00 -0430")),
              QDateTime(QDate(2024, 3, 16), QTime(14, 30), QTimeZone::utc()));

    for (const char *bad : {"", "2024-03-16", "2024-03-16 00:00:00", "2024-03-16 00:00:00 +0100x",
                            "2024-13-01 00:00:00 +0000", "16.03.2024 00:00:00 +0000", "garbage"})
        EXPECT_FALSE(stored.dateFromString(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(DateFormatterTest, TemplatesAndStylesFollowTheLocale)
{
    const QDateTime day(QDate(2024, 3, 16), QTime(12, 0));
    // A template names the wanted fields, while the locale decides their order and punctuation:
    // "d-MMMM" becomes "March 16" in English and "16. März" in German.
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate(QStringLiteral("d-MMMM"), QStringLiteral("en_US")), QStringLiteral("MMMM d"));
    EXPECT_EQ(DateFormatter::withTemplate(QStringLiteral("d-MMMM"), QStringLiteral("en_US")).stringFromDate(day), QStringLiteral("March 16"));
    EXPECT_EQ(DateFormatter::withTemplate(QStringLiteral("d-MMMM"), QStringLiteral("de_DE")).stringFromDate(day), QStringLiteral("16. März"));
    EXPECT_EQ(DateFormatter::withTemplate(QStringLiteral("d-MMM"), QStringLiteral("en_US")).stringFromDate(day), QStringLiteral("Mar 16"));
    EXPECT_EQ(DateFormatter::withStyles(DateFormatter::MediumStyle, DateFormatter::NoStyle, QStringLiteral("en_US")).stringFromDate(day),
              QStringLiteral("Mar 16, 2024"));
    EXPECT_EQ(DateFormatter::withStyles(DateFormatter::LongStyle, DateFormatter::NoStyle, QStringLiteral("de_DE")).stringFromDate(day),
              QStringLiteral("16. März 2024"));
}

TEST(DateFormatterTest, ThreadsShareFormattersSafely)
{
    const auto stored = DateFormatter::withPattern(storedPattern, QStringLiteral("en_US"));
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    // Each thread counts in its own element, so no lock is needed, and the vector must not be
    // resized while they run.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads are already
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1500; ++i) {
                // The steps of 7919 seconds spread the dates over about 137 days, and adding t
                // gives the threads different seconds.
                const QDateTime date = start.addSecs(qint64(i) * 7919 + t);
                if (stored.dateFromString(stored.stringFromDate(date)) != date)
                    ++failures[t];
            }
        });
    }
    // Joining comes first, as the counts may be read only after the threads have ended.
    for (auto &thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

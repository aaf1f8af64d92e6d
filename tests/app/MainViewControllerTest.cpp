/*
 * Checks, against a fixed current time, when the out-of-date reminder is due and how elapsed days
 * are counted.
 */
#include "app/MainViewController.h"

#include <gtest/gtest.h>

namespace {

TEST(MainViewController, TheOutOfDateReminderCountsFromTheLastUpdateOrTheInstallation)
{
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const auto daysAgo = [&now](int days) { return now.addDays(-days); };
    // A default QDateTime is invalid and stands here for a date that was never recorded.
    const QDateTime none;
    struct Case
    {
        QDateTime update, install, shown;
        bool due;
        const char *why;
    };
    // The two limits differ by a day: an update is old enough at exactly 500 days, but a reminder
    // already shown must be more than 500 days back, so 501 is due.
    const Case cases[] = {
        {none, daysAgo(0), none, false, "a fresh installation is never out of date"},
        {none, daysAgo(500), none, true, "never updated: counted from the installation"},
        {daysAgo(499), daysAgo(900), none, false, "updated 499 days ago"},
        {daysAgo(500), daysAgo(900), daysAgo(500), false, "shown 500 days ago"},
        {daysAgo(500), daysAgo(900), daysAgo(501), true, "shown 501 days ago"},
        {none, none, none, true, "no dates at all count as long past"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MainViewController::outOfDateDue(c.update, c.install, c.shown, now), c.due) << c.why;
    // Whole days, truncated.
    EXPECT_EQ(MainViewController::daysSince(now.addSecs(-(86400 * 2 - 1)), now), 1);
}

} // namespace

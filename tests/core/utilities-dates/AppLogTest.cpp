/*
 * Exercises the application log, the link for a report mail and the timing probe. AppLog keeps its
 * switches in static state and its lines in one settings string, so the fixture clears the string
 * around each test and switches writing off afterwards. Each append puts a line break before its
 * line and trims the oldest text beyond the limit. Tests that change other static state, such as
 * the timing display, restore it themselves.
 */
#include <gtest/gtest.h>

#include "core/AppLog.h"
#include "foundation/Defaults.h"
#include "foundation/OsVersion.h"
#include "TestScopes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>


#include <thread>
#include <vector>

namespace {

class AppLogTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::remove(QStringLiteral("appLog")); }
    void TearDown() override
    {
        AppLog::setWriteAppLog(false);
        Defaults::remove(QStringLiteral("appLog"));
    }
};

QString queryValue(const QUrl &url, const char *key)
{
    // Percent escapes are decoded fully, so expectations can be written as plain text.
    return QUrlQuery(url).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

TEST_F(AppLogTest, NothingIsWrittenUnlessTheLogIsOn)
{
    Defaults::remove(QStringLiteral("writeAppLog"));
    EXPECT_FALSE(AppLog::writeAppLog());
    AppLog::addToLog(QStringLiteral("ignored"));
    // Checks that the key is absent, which is stricter than an empty log: a switched-off log must
    // not touch the settings.
    EXPECT_FALSE(Defaults::contains(QStringLiteral("appLog")));
}

TEST_F(AppLogTest, LinesCarryAUtcTimestamp)
{
    AppLog::setWriteAppLog(true);
    const QString before = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    AppLog::addToLog(QStringLiteral("vers=5.2.0"));
    AppLog::addToLog(QStringLiteral("second"));
    const QString after = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const QStringList lines = Defaults::string(QStringLiteral("appLog")).split(QLatin1Char('\n'));
    // Two appends give three parts, because the line break precedes each line and leaves an empty
    // part at the start.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QString());
    const QRegularExpression form(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\|vers=5\\.2\\.0$"));
    const auto match = form.match(lines.at(1));
    ASSERT_TRUE(match.hasMatch()) << lines.at(1).toStdString();
    // The stamp has a fixed width with leading zeros, so comparing text compares time. The bounds
    // are inclusive because both readings may fall within the same second.
    EXPECT_GE(match.captured(1), before);
    EXPECT_LE(match.captured(1), after);
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("|second")));
}

TEST_F(AppLogTest, LogKeepsItsLast30000Characters)
{
    AppLog::setWriteAppLog(true);
    // Just under the limit, so that a single append crosses it.
    const QString old = QString(29990, QLatin1Char('a'));
    Defaults::setString(QStringLiteral("appLog"), old);
    // A line of 30 characters: 19 of the stamp, "|" and 10 of text; the
    // line break before it makes 30,021, so 21 of the oldest are cut.
    AppLog::addToLog(QString(10, QLatin1Char('b')));
    const QString log = Defaults::string(QStringLiteral("appLog"));
    EXPECT_EQ(log.size(), 30000);
    // 29,990 - 21 = 29,969 old characters remain. With the line break they make 29,970, and the
    // new line of 30 fills the log to 30,000.
    EXPECT_EQ(log.left(29970), QString(29969, QLatin1Char('a')) + QLatin1Char('\n'));
    EXPECT_TRUE(log.endsWith(QStringLiteral("|bbbbbbbbbb")));
}

// An append reads the whole string, extends it and stores it again. Without a common lock two
// threads could start from the same text and one line would be lost.
TEST_F(AppLogTest, AppendsFromSeveralThreadsAreAllKept)
{
    AppLog::setWriteAppLog(true);
    std::vector<std::thread> threads;
    // Four threads with 25 lines each give 100. At no more than 26 characters a line, break
    // included, the log stays far below its limit, so trimming cannot hide a loss.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i)
                AppLog::addToLog(QStringLiteral("t%1-%2").arg(t).arg(i));
        });
    for (auto &thread : threads)
        thread.join();
    const QStringList lines = Defaults::string(QStringLiteral("appLog")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 100);
}

TEST_F(AppLogTest, ReportMailSubjectAndBody)
{
    LocalisationScope german("de_DE", QStringLiteral("de"));
    AppLog::setEmailSupport(QStringLiteral("help@example.org"));
    // Closes the bracket that the subject opens before the version. Model and system are taken
    // from the running machine, so the test does not depend on one.
    const QString platform = QStringLiteral(", %1, %2)").arg(OsVersion::deviceModel(), OsVersion::versionText());

    // The first entry becomes the body and the second the word in the subject, where "&" is
    // written as "+".
    const QUrl withWord = AppLog::reportEmailLink({QStringLiteral("database locked"), QStringLiteral("Export & Print")});
    EXPECT_EQ(withWord.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(withWord.path(), QStringLiteral("help@example.org"));
    EXPECT_EQ(queryValue(withWord, "subject"),
              QStringLiteral("Vendaro Export + Print (v%1de").arg(QCoreApplication::applicationVersion().isEmpty()
                                                                    ? QStringLiteral(VENDARO_VERSION)
                                                                    : QCoreApplication::applicationVersion())
                  + platform);
    EXPECT_EQ(queryValue(withWord, "body"), QStringLiteral("\n\ndatabase locked"));

    // Without a word the subject names the database row of the settings; the
    // body is empty after the two line breaks.
    const QUrl empty = AppLog::reportEmailLink({});
    // Just the beginning is compared, since version, language and device follow it.
    EXPECT_TRUE(queryValue(empty, "subject").startsWith(QStringLiteral("Vendaro settings-row-database (v")));
    EXPECT_EQ(queryValue(empty, "body"), QStringLiteral("\n\n"));
}

TEST_F(AppLogTest, ReportMailCannotBeGivenExtraFields)
{
    AppLog::setEmailSupport(QStringLiteral("help@example.org"));
    // Both entries contain characters that separate fields in a link. They must be escaped, so
    // that the link still has exactly two fields, subject and body.
    const QUrl link = AppLog::reportEmailLink({QStringLiteral("x&bcc=thief@example.com"), QStringLiteral("a?cc=b@c.d&to=e@f.g")});
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("bcc")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("cc")));
    // The text itself is not shortened: after decoding, the separators are back inside the body.
    EXPECT_EQ(queryValue(link, "body"), QStringLiteral("\n\nx&bcc=thief@example.com"));
    EXPECT_EQ(link.path(), QStringLiteral("help@example.org"));
}

TEST_F(AppLogTest, TimingProbeOnlyInTheDevelopmentConfiguration)
{
    QStringList shown;
    // The display callback holds a reference to the local list, so it is cleared again before the
    // test ends.
    AppLog::setTimingDisplay([&shown](const QString &message) { shown.append(message); });
    EXPECT_FALSE(AppLog::development());
    AppLog::timeMeasurementNr(3, 1);
    // With development off the probe returns 0 and displays nothing, whatever was called before.
    EXPECT_EQ(AppLog::timeMeasurementNr(3, 3), 0.0);
    EXPECT_TRUE(shown.isEmpty());

    AppLog::setDevelopment(true);
    AppLog::timeMeasurementNr(3, 0);
    AppLog::timeMeasurementNr(3, 1);
    // Gives the first interval a known minimum. The check below asks for 0.015 instead of 0.020
    // seconds to allow for timer tolerance.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double first = AppLog::timeMeasurementNr(3, 12);
    AppLog::timeMeasurementNr(3, 11);
    const double second = AppLog::timeMeasurementNr(3, 12);
    EXPECT_GE(first, 0.015);
    // Returns the sum of the two intervals, so the first one must survive the second measurement.
    EXPECT_DOUBLE_EQ(AppLog::timeMeasurementNr(3, 23), first + second);
    // Of the calls made since development was switched on, this last one alone reports to the
    // display.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), QString::asprintf("%g", first + second));
    // Number 30 gives 0 even with development on.
    EXPECT_EQ(AppLog::timeMeasurementNr(30, 1), 0.0);
    // The fixture's TearDown() does not reset this switch or the display, so it is done here for
    // the tests that follow.
    AppLog::setDevelopment(false);
    AppLog::setTimingDisplay(nullptr);
}


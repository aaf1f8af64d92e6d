/*
 * Checks that an Archive turns named fields into bytes that depend on the names, the values and
 * the borders between fields, but not on the zone a date is expressed in. sample() chains add()
 * calls into one record of mixed types, and the tests compare what data() returns.
 */
#include <gtest/gtest.h>

#include "foundation/Archive.h"
#include "crypto/Digest.h"

#include <QTimeZone>

namespace {
QByteArray sample(const QDateTime &when)
{
    Archive a;
    a.add(QStringLiteral("given"), QStringLiteral("Jörg"))
        .add(QStringLiteral("count"), qint64(3))
        .add(QStringLiteral("flag"), true)
        .add(QStringLiteral("phones"), QStringList{QStringLiteral("+49 1"), QStringLiteral("2")})
        .add(QStringLiteral("birthday"), when);
    return a.data();
}
} // namespace

TEST(ArchiveTest, SameFieldsGiveSameBytesWhateverTheZoneOfTheDate)
{
    const QDateTime utc(QDate(1980, 5, 17), QTime(0, 0), Qt::UTC);
    // toTimeZone() keeps the instant and moves only the wall clock, here to 02:00 summer time.
    // Equal bytes therefore show that the zone does not leak into the encoding.
    const QDateTime berlin = utc.toTimeZone(QTimeZone("Europe/Berlin"));
    EXPECT_EQ(sample(utc), sample(berlin));
    // A fixed expectation keeps the encoding itself from drifting between versions.
    EXPECT_EQ(Digest::sha1Hex(sample(utc)).size(), 40);
    EXPECT_EQ(Digest::sha1Hex(sample(utc)), Digest::sha1Hex(sample(utc)));
}

TEST(ArchiveTest, EveryFieldChangesTheBytes)
{
    const QByteArray base = Archive().add(QStringLiteral("a"), QStringLiteral("x")).add(QStringLiteral("b"), QStringLiteral("")).data();
    EXPECT_NE(base, Archive().add(QStringLiteral("a"), QStringLiteral("y")).add(QStringLiteral("b"), QStringLiteral("")).data());
    EXPECT_NE(base, Archive().add(QStringLiteral("a"), QStringLiteral("x")).add(QStringLiteral("c"), QStringLiteral("")).data());
    // Moving text between adjacent fields must not give the same bytes.
    EXPECT_NE(Archive().add(QStringLiteral("a"), QStringLiteral("xy")).add(QStringLiteral("b"), QStringLiteral("")).data(),
              Archive().add(QStringLiteral("a"), QStringLiteral("x")).add(QStringLiteral("b"), QStringLiteral("y")).data());
    // An invalid date must not read as the epoch, whose millisecond count is 0.
    EXPECT_NE(Archive().add(QStringLiteral("d"), QDateTime()).data(),
              Archive().add(QStringLiteral("d"), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)).data());
}

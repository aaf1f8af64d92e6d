#include <gtest/gtest.h>

#include "foundation/Defaults.h"
#include "TestEnvironment.h"

#include <QSettings>

class DefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = vendaro::test::freshFolder(QStringLiteral("defaults")) + QStringLiteral("/Vendaro.ini");
        Defaults::useFile(path);
    }
    QString path;
};

TEST_F(DefaultsTest, MissingValuesReadAsDesigned)
{
    EXPECT_EQ(Defaults::integer(QStringLiteral("nothing")), 0);
    EXPECT_FALSE(Defaults::flag(QStringLiteral("nothing")));
    EXPECT_TRUE(Defaults::string(QStringLiteral("nothing")).isEmpty());
    EXPECT_FALSE(Defaults::string(QStringLiteral("nothing")).isNull());
    EXPECT_FALSE(Defaults::date(QStringLiteral("nothing")).isValid());
    EXPECT_FALSE(Defaults::object(QStringLiteral("nothing")).isValid());
}

TEST_F(DefaultsTest, FlagIsTrueOnlyForOne)
{
    const struct { qint64 stored; bool expected; } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto &c : cases) {
        Defaults::setInteger(QStringLiteral("f"), c.stored);
        EXPECT_EQ(Defaults::flag(QStringLiteral("f")), c.expected) << c.stored;
    }
}

TEST_F(DefaultsTest, ValuesSurviveAReopenOfTheFile)
{
    const QString placeKey = QStringLiteral("mailing-window-point-{{0, 0}, {1440, 900}}");
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 5, 7), Qt::UTC);
    Defaults::setInteger(QStringLiteral("sizeList"), 7);
    Defaults::setString(placeKey, QStringLiteral("{12, 34}"));
    Defaults::setString(QStringLiteral("a/b\\c%2F"), QStringLiteral("slashes"));
    Defaults::setDate(QStringLiteral("updateDate"), when);
    Defaults::setObject(QStringLiteral("list"), QStringList{QStringLiteral("x"), QStringLiteral("y")});
    Defaults::synchronize();

    Defaults::useFile(path);
    EXPECT_EQ(Defaults::integer(QStringLiteral("sizeList")), 7);
    EXPECT_EQ(Defaults::string(placeKey), QStringLiteral("{12, 34}"));
    EXPECT_EQ(Defaults::string(QStringLiteral("a/b\\c%2F")), QStringLiteral("slashes"));
    EXPECT_EQ(Defaults::date(QStringLiteral("updateDate")), when);
    EXPECT_EQ(Defaults::object(QStringLiteral("list")).toStringList(),
              (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(Defaults::allKeys().contains(QStringLiteral("a/b\\c%2F")));

    Defaults::remove(QStringLiteral("sizeList"));
    EXPECT_FALSE(Defaults::contains(QStringLiteral("sizeList")));
}

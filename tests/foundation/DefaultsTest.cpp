#include <gtest/gtest.h>

#include "foundation/Defaults.h"
#include "foundation/SettingsFile.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"
#include "WaitFor.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>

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

TEST_F(DefaultsTest, ListsReadBackAsTheSameListWhateverTheirLength)
{
    const QList<QStringList> lists = {
        {},
        {QStringLiteral("only")},
        {QStringLiteral("")},
        {QStringLiteral("a, b"), QStringLiteral("say \"hi\""), QStringLiteral("x£§-y"), QStringLiteral("@Invalid()")},
    };
    for (qsizetype i = 0; i < lists.size(); ++i)
        Defaults::setObject(QStringLiteral("list%1").arg(i), lists.at(i));
    Defaults::setObject(QStringLiteral("colour"), QVariantList{0.996234, 0.5, 1, 1.0});
    ASSERT_TRUE(Defaults::synchronize());

    Defaults::useFile(path);
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QVariant read = Defaults::object(QStringLiteral("list%1").arg(i));
        EXPECT_TRUE(read.isValid()) << i;
        EXPECT_EQ(read.toStringList(), lists.at(i)) << i;
    }
    const QVariantList colour = Defaults::object(QStringLiteral("colour")).toList();
    ASSERT_EQ(colour.size(), 4);
    EXPECT_EQ(colour.at(0).toDouble(), 0.996234);
    EXPECT_EQ(colour.at(3).toDouble(), 1.0);
}

TEST_F(DefaultsTest, ListsStoredByEarlierVersionsKeepReading)
{
    {
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("many"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        earlier.setValue(QStringLiteral("text"), QStringLiteral("plain text"));
    }
    Defaults::useFile(path);
    EXPECT_EQ(Defaults::object(QStringLiteral("many")).toStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Defaults::string(QStringLiteral("text")), QStringLiteral("plain text"));
}

// The save that follows a change without an explicit one runs off the thread
// of the settings object; it must still reach the file, and a later change
// after it as well.
TEST_F(DefaultsTest, AChangeReachesTheFileWithoutAnExplicitSave)
{
    for (const qint64 value : {41, 42}) {
        Defaults::setInteger(QStringLiteral("sizeList"), value);
        EXPECT_TRUE(vendaro::test::waitFor(
            [value] { return Defaults::storedInteger(QStringLiteral("sizeList")) == value; }))
            << value;
    }
}

// While the file is slow to answer (here a pipe in its place that holds the
// read of the file on disk), reads and changes are answered from what the
// run holds: the window never waits for the file. The change then reaches
// the file with the next save.
TEST_F(DefaultsTest, ReadsAndChangesDoNotWaitForTheFile)
{
    // Written beside the run, so that no save of it is still to come.
    {
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("sizeList"), 3);
    }
    Defaults::useFile(path);
    ASSERT_EQ(Defaults::integer(QStringLiteral("sizeList")), 3);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::future<qint64> held = std::async(std::launch::async,
                                          [] { return Defaults::storedInteger(QStringLiteral("sizeList")); });
    // Opening the pipe succeeds once the read is in it, which then waits
    // for bytes while it holds the file.
    int pipe = -1;
    ASSERT_TRUE(vendaro::test::waitFor([&] {
        pipe = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return pipe >= 0;
    }));

    std::future<bool> answered = std::async(std::launch::async, [] {
        Defaults::setInteger(QStringLiteral("sizeList"), 7);
        Defaults::remove(QStringLiteral("gone"));
        return Defaults::integer(QStringLiteral("sizeList")) == 7 && Defaults::contains(QStringLiteral("sizeList"))
               && Defaults::allKeys().contains(QStringLiteral("sizeList"));
    });
    const bool inTime = answered.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The pipe goes before the held read ends, so the save the change asked
    // for writes a file in its place.
    EXPECT_TRUE(QFile::remove(path));
    ::close(pipe);
    EXPECT_EQ(held.get(), 0);
    ASSERT_TRUE(inTime) << "a read or change waited for the file";
    EXPECT_TRUE(answered.get());
    ASSERT_TRUE(Defaults::synchronize());
    EXPECT_EQ(Defaults::storedInteger(QStringLiteral("sizeList")), 7);
}

// Changes made while saves run on other threads all reach the file: none is
// taken by a save and then dropped, none left behind by one.
TEST_F(DefaultsTest, NoChangeIsLostWhileSavesRun)
{
    std::atomic<bool> writing{true};
    std::future<void> saves = std::async(std::launch::async, [&writing] {
        while (writing)
            Defaults::synchronize();
    });
    constexpr int count = 300;
    for (int i = 0; i < count; ++i) {
        Defaults::setInteger(QStringLiteral("key%1").arg(i), i);
        if (i % 3 == 0)
            Defaults::remove(QStringLiteral("key%1").arg(i - 3));
    }
    writing = false;
    saves.get();
    ASSERT_TRUE(Defaults::synchronize());

    Defaults::useFile(path);
    for (int i = 0; i < count; ++i) {
        const bool removed = i % 3 == 0 && i + 3 < count;
        EXPECT_EQ(Defaults::contains(QStringLiteral("key%1").arg(i)), !removed) << i;
        EXPECT_EQ(Defaults::integer(QStringLiteral("key%1").arg(i)), removed ? 0 : i) << i;
    }
}

// A folder in place of the settings file: nothing can be saved, and the
// program must learn it instead of trusting what it holds in memory.
TEST_F(DefaultsTest, ASaveThatFailsIsReportedAndTheDiskValueTellsTheTruth)
{
    Defaults::setInteger(QStringLiteral("internalVersion"), 520);
    ASSERT_TRUE(Defaults::synchronize());
    EXPECT_EQ(Defaults::storedInteger(QStringLiteral("internalVersion")), 520);

    const QString blocked = vendaro::test::freshFolder(QStringLiteral("defaults-blocked")) + QStringLiteral("/Vendaro.ini");
    ASSERT_TRUE(QDir().mkpath(blocked));
    Defaults::useFile(blocked);
    Defaults::setInteger(QStringLiteral("internalVersion"), 520);
    EXPECT_FALSE(Defaults::synchronize());
    EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), 520) << "the run still remembers it";
    EXPECT_EQ(Defaults::storedInteger(QStringLiteral("internalVersion")), 0);
}

// A settings file full of garbage is damaged, not unsaveable: it is kept
// aside under a dated name, the run starts from the defaults, and saves work
// and say so.
TEST_F(DefaultsTest, ADamagedFileIsKeptAsideAndTheRunStartsFromTheDefaults)
{
    QByteArray garbage;
    for (int i = 0; i < 4000; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    garbage.append("\ninternalVersion=520\n");
    // As at a start: no settings object has the file open yet.
    const QString damaged = vendaro::test::freshFolder(QStringLiteral("defaults-damaged")) + QStringLiteral("/Vendaro.ini");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage);
    }
    Defaults::useFile(damaged);

    const QString copy = SettingsFile::takeDamagedCopy();
    EXPECT_TRUE(copy.startsWith(damaged + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate)))
        << copy.toStdString();
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(SettingsFile::takeDamagedCopy().isEmpty()) << "said once";
    EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), 0);

    Defaults::setInteger(QStringLiteral("internalVersion"), 521);
    EXPECT_TRUE(Defaults::synchronize());
    EXPECT_EQ(Defaults::storedInteger(QStringLiteral("internalVersion")), 521);
    Defaults::useFile(path);
}

// With no room on the disk the save is refused and reported; the file on
// disk keeps what it held instead of becoming empty.
TEST_F(DefaultsTest, AFullDiskKeepsTheSavedSettings)
{
    vendaro::test::SmallDisk disk(vendaro::test::freshFolder(QStringLiteral("defaults-disk")), 256);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString onDisk = disk.folder() + QStringLiteral("/Vendaro.ini");
    Defaults::useFile(onDisk);
    Defaults::setInteger(QStringLiteral("internalVersion"), 520);
    ASSERT_TRUE(Defaults::synchronize());
    disk.fill();

    Defaults::setString(QStringLiteral("lastExportFile"), QString(3000, QLatin1Char('x')));
    EXPECT_FALSE(Defaults::synchronize());
    EXPECT_EQ(Defaults::storedInteger(QStringLiteral("internalVersion")), 520);

    disk.makeRoom();
    EXPECT_TRUE(Defaults::synchronize());
    Defaults::useFile(path);
}

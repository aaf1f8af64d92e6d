/*
 * Starts the real program against prepared homes and checks what it prints, what it leaves on disk
 * and how later starts behave. Each test lays out its files, hands them over to the program's
 * user, starts the program and waits for a sign of progress, a message or a socket, before it
 * looks further. The message texts are thus part of what is tested: a reworded one shows up as a
 * timeout or a failed expectation. Rows are read through databaseRows, while files are judged by
 * name, mode or content.
 */
#include "ProgramProcess.h"
#include "FileModes.h"

#include "EventLoop.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using vendaro::test::modeOf;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE leaves this helper and not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when it goes out of scope, so the bytes are written before
    // the caller continues.
    file.write(bytes);
}

void writeCards(const ProgramHome &home, int count)
{
    // arg replaces every %1 in the text: i = 2 gives person2.vcf with the UID person-2, the form
    // in which the cache table holds it as personId.
    for (int i = 0; i < count; ++i)
        writeFile(home.contacts() + QStringLiteral("/default/person%1.vcf").arg(i),
                  QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person;Number %1;;;\r\nFN:Number %1 Person\r\n"
                                 "UID:person-%1\r\nEND:VCARD\r\n")
                      .arg(i)
                      .toUtf8());
}

bool socketListens(const ProgramHome &home)
{
    // Qt lists sockets under the System filter; with QDir::Files alone the entry would not be
    // found.
    return !QDir(home.runtime()).entryList({QStringLiteral("vendaro-*.socket")}, QDir::System).isEmpty();
}

} // namespace

TEST(ProgramRun, ASecondStartBringsTheFirstForwardAndEnds)
{
    ProgramHome home;
    writeCards(home, 3);
    home.handOver();
    // Keeps a reference to home, so home has to be declared first and outlive the process object.
    ProgramProcess first(home);
    first.start();
    // Waiting for the socket keeps the two starts from racing: the second is to meet a program
    // that already listens.
    ASSERT_TRUE(vendaro::test::waitUntil([&home] { return socketListens(home); }, 30000)) << first.messages().toStdString();

    ProgramProcess second(home);
    second.start();
    // The second process has to end by itself; stopping it here would hide one that keeps running.
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0) << second.messages().toStdString();
    EXPECT_TRUE(second.messages().contains(QStringLiteral("already runs"))) << second.messages().toStdString();
    // Read from the first process, so it shows that the request crossed from one process to the
    // other.
    EXPECT_TRUE(first.waitForMessage(QStringLiteral("another start asked for the main window")))
        << first.messages().toStdString();
}

// What keeps the program from keeping the user's data is said at launch,
// with where it is.
TEST(ProgramRun, LaunchFailuresSayWhatIsWrongAndWhere)
{
    // Each case pairs a way to spoil the home with the texts the launch has to print. The expected
    // texts come from a function because their paths depend on a home that is made later, in the
    // loop.
    const struct
    {
        const char *what;
        std::function<void(const ProgramHome &)> prepare;
        std::function<QStringList(const ProgramHome &)> expected;
    } cases[] = {
        {"a data folder that cannot be written",
         [](const ProgramHome &home) {
             QDir().mkpath(home.dataFolder());
             home.handOver();
             // Mode 0555 keeps even the owner from creating files in the folder. It would not hold
             // back root, so the case depends on the program running unprivileged.
             chmod(QFile::encodeName(home.dataFolder()).constData(), 0555);
         },
         [](const ProgramHome &home) { return QStringList{home.database(), QStringLiteral("cannot be opened")}; }},
        {"a read-only database",
         [](const ProgramHome &home) {
             QDir().mkpath(home.dataFolder());
             // A database made by an earlier start, then locked.
             ProgramProcess earlier(home);
             home.handOver();
             earlier.start();
             earlier.waitForMessage(QStringLiteral("installation run completed"));
             // The earlier run ends before the mode changes, so that the run under test is the one
             // to meet the read-only file.
             earlier.stop();
             chmod(QFile::encodeName(home.database()).constData(), 0444);
         },
         [](const ProgramHome &home) { return QStringList{home.database(), QStringLiteral("read-only")}; }},
        {"settings that cannot be saved",
         [](const ProgramHome &home) {
             // A plain file where the settings folder should be.
             writeFile(home.configFolder(), "not a folder");
             home.handOver();
         },
         [](const ProgramHome &home) {
             return QStringList{QStringLiteral("settings cannot be saved to"), home.configFolder()};
         }},
    };
    for (const auto &c : cases) {
        ProgramHome home;
        writeCards(home, 2);
        c.prepare(home);
        ProgramProcess program(home);
        program.start();
        // Each text is searched in everything printed so far, so the order in which the texts
        // appear does not matter.
        for (const QString &text : c.expected(home))
            EXPECT_TRUE(program.waitForMessage(text)) << c.what << ": " << program.messages().toStdString();
    }
}

// Settings that are never saved make every start a first installation; its
// caching must keep the contacts' own groups.
TEST(ProgramRun, StartsWithSettingsThatCannotBeSavedKeepOwnGroupMemberships)
{
    ProgramHome home;
    writeCards(home, 3);
    writeFile(home.configFolder(), "not a folder");
    home.handOver();
    {
        // The end of this block stops the first run, so the program no longer has the database
        // open for the count and the write that follow.
        ProgramProcess first(home);
        first.start();
        ASSERT_TRUE(first.waitForMessage(QStringLiteral("installation run completed"))) << first.messages().toStdString();
        EXPECT_TRUE(first.messages().contains(QStringLiteral("settings cannot be saved")));
    }
    ASSERT_EQ(databaseRows(home.database(), QStringLiteral("select count(*) from tableCache2")), QStringList{"3"});

    {
        // The user's own group, as assignment writes it, while the program is not running.
        const QString sql = QStringLiteral("insert into tableVdGroup values ('vd991461','Club',1,2); "
                                           "update tableCache2 set vdGroups='vd991461' where personId in "
                                           "('person-0','person-2');");
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {home.database(), sql});
        ASSERT_TRUE(sqlite.waitForFinished(30000));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().constData();
        // Under root, files the sqlite3 tool created beside the database would belong to root, and
        // the program's user could not write them. Hence the second hand-over.
        home.handOver();
    }

    ProgramProcess second(home);
    second.start();
    ASSERT_TRUE(second.waitForMessage(QStringLiteral("installation run completed"))) << second.messages().toStdString();
    EXPECT_TRUE(second.messages().contains(QStringLiteral("settings cannot be saved")));
    second.stop();
    // The second caching rewrites the table from the cards, which know nothing of the group:
    // person-0 and person-2 must still carry it, and person-1 shows nothing after the bar.
    EXPECT_EQ(databaseRows(home.database(),
                           QStringLiteral("select personId, vdGroups from tableCache2 order by personId")),
              (QStringList{"person-0|vd991461", "person-1|", "person-2|vd991461"}));
    // Two of the three persons carry the group, so its member count has to read 2.
    EXPECT_EQ(databaseRows(home.database(), QStringLiteral("select nrMembers from tableVdGroup")), QStringList{"2"});
}

// Damaged files are kept aside and replaced, and the user hears of it once:
// a database that is garbage is made anew and its cache built from the
// address books; settings that are garbage are damaged, not unsaveable.
TEST(ProgramRun, DamagedDatabaseAndSettingsAreKeptAsideAndReplaced)
{
    ProgramHome home;
    writeCards(home, 3);
    QDir().mkpath(home.dataFolder());
    QDir().mkpath(home.configFolder());
    // A SQLite file begins with a fixed header text, so a run of x cannot pass for a database.
    writeFile(home.database(), QByteArray(8192, 'x'));
    QByteArray garbage;
    // The bytes are the same on each run: i = 0 gives 13, i = 1 gives 7932 % 256 = 252. As 7919 is
    // odd, 256 steps in a row pass through all byte values, zero and control characters among
    // them.
    for (int i = 0; i < 4000; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    writeFile(home.configFolder() + QStringLiteral("/Vendaro.ini"), garbage);
    home.handOver();
    {
        ProgramProcess first(home);
        first.start();
        ASSERT_TRUE(first.waitForMessage(QStringLiteral("installation run completed"))) << first.messages().toStdString();
        const QString said = first.messages();
        EXPECT_TRUE(said.contains(QStringLiteral("The database ") + home.database() + QStringLiteral(" was damaged")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("The settings file ") + home.configFolder()
                                  + QStringLiteral("/Vendaro.ini was damaged"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("cannot be saved"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("cannot keep your data"))) << said.toStdString();
    }
    EXPECT_EQ(databaseRows(home.database(), QStringLiteral("select count(*) from tableCache2")), QStringList{"3"});
    const QStringList keptDatabases =
        QDir(home.dataFolder()).entryList({QStringLiteral("meinedb.sqlite3.damaged-*")}, QDir::Files);
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(keptDatabases.size(), 1);
    QFile kept(home.dataFolder() + QLatin1Char('/') + keptDatabases.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file kept aside must equal the damaged one byte for byte, so that whatever could still
    // be rescued from it is there.
    EXPECT_EQ(kept.readAll(), QByteArray(8192, 'x'));
    EXPECT_EQ(QDir(home.configFolder()).entryList({QStringLiteral("Vendaro.ini.damaged-*")}, QDir::Files).size(), 1);

    // Said once: the next start finds sound files.
    ProgramProcess second(home);
    second.start();
    ASSERT_TRUE(second.waitForMessage(QStringLiteral("launch done"))) << second.messages().toStdString();
    second.stop();
    // Checked after stop, which also collects the last output; a message printed late would
    // otherwise be missed.
    EXPECT_FALSE(second.messages().contains(QStringLiteral("was damaged"))) << second.messages().toStdString();
}

// With the usual umask of 022 other local users could read everything the
// program keeps; its folders are the user's alone, and whatever an earlier
// version left readable is mended at start.
TEST(ProgramRun, DataAndSettingsAreTheUsersAloneWhateverTheUmask)
{
    ProgramHome home;
    writeCards(home, 3);
    QDir().mkpath(home.dataFolder() + QStringLiteral("/attach"));
    writeFile(home.dataFolder() + QStringLiteral("/attach/1.pdf"), "attachment");
    // Modes are set explicitly, since those left by mkpath and writeFile depend on the umask the
    // test was started with.
    for (const QString &folder : {home.dataFolder(), home.dataFolder() + QStringLiteral("/attach")})
        chmod(QFile::encodeName(folder).constData(), 0755);
    chmod(QFile::encodeName(home.dataFolder() + QStringLiteral("/attach/1.pdf")).constData(), 0644);
    home.handOver();

    // A child process inherits the umask in force when it starts, so it is set before start.
    const mode_t before = ::umask(022);
    ProgramProcess program(home);
    program.start();
    // The result is kept and asserted further down, after the old umask is back; an ASSERT here
    // could leave 022 in force for the tests that follow.
    const bool completed = program.waitForMessage(QStringLiteral("installation run completed"));
    ::umask(before);
    ASSERT_TRUE(completed) << program.messages().toStdString();

    for (const QString &folder : {home.dataFolder(), home.dataFolder() + QStringLiteral("/attach"), home.configFolder()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    // SQLite removes the -wal and -shm files when the last connection closes, so the modes are
    // read while the program runs and stop comes last.
    for (const QString &file : {home.database(), home.database() + QStringLiteral("-wal"),
                                home.database() + QStringLiteral("-shm"), home.dataFolder() + QStringLiteral("/attach/1.pdf"),
                                home.configFolder() + QStringLiteral("/Vendaro.ini")})
        EXPECT_EQ(modeOf(file), 0600u) << file.toStdString();
    program.stop();
}

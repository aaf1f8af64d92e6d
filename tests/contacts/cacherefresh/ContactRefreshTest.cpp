#include "CacheFixture.h"
#include "DiskSyncWatch.h"

#include "contacts/AonArray.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactCache.h"
#include "contacts/ContactNames.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/MemoryRelease.h"
#include "foundation/Defaults.h"
#include "EventLoop.h"
#include "contactstore/SaveRequest.h"
#include "core/Database.h"
#include "core/ToolBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class ContactRefreshTest : public CacheFixture
{
protected:
    ContactRefresh &refresh() { return cache->refresh(); }

    QStringList keys()
    {
        return rows(QStringLiteral("select personId||' '||containerId||' '||contactType from tableCache2 "
                                   "order by personId,containerId"));
    }

    QStringList indexIds()
    {
        QStringList ids;
        for (const AonObj &entry : cache->aonArray().entries())
            ids.append(entry.personId() + QLatin1Char('/') + entry.containerId());
        ids.sort();
        return ids;
    }

    // Waits until every change so far has been taken in and told and every
    // refresh it asked for has ended. A store call reads the folder events
    // queued so far; their notification follows, and a refresh it asks for
    // shows in the refresh's state from then on. So an idle refresh after
    // the notification proves that none is coming, with no quiet period.
    void settle()
    {
        ContactStore *store = toolBox->contactServices().cnContactStore();
        if (store)
            store->storeRevision();
        ASSERT_TRUE(vendaro::test::waitUntil([&] {
            return (!store || !store->notificationPending()) && refresh().idle();
        }));
    }
};

int countCommit(void *counter)
{
    ++*static_cast<int *>(counter);
    return 0;
}

} // namespace

TEST_F(ContactRefreshTest, AnEmptyTableGetsEveryEntryAndASecondRefreshFindsNothing)
{
    writeSmallTree();
    startToolBox();
    const ContactRefresh::Outcome first = refreshNow();
    EXPECT_TRUE(first.merged);
    EXPECT_EQ(first.inserted, 7);
    EXPECT_EQ(first.errors, 0);
    EXPECT_TRUE(first.listReloaded);
    EXPECT_TRUE(toolBox->refreshOriginalDone());
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("anna default 0"), QStringLiteral("ben default 0"),
                                   QStringLiteral("dora work 0"), QStringLiteral("linked default 1"),
                                   QStringLiteral("linked work 1"), QStringLiteral("linked@default/linked.vcf default 2"),
                                   QStringLiteral("linked@work/linked.vcf work 2")}));
    EXPECT_EQ(rows(QStringLiteral("select displayName,company,department,vdGroups from tableCache2 "
                                  "where personId='dora'")),
              QStringList{QStringLiteral("Dora Dach|Dach AG|Einkauf|")});
    EXPECT_EQ(Defaults::integer(QStringLiteral("cacheDisplayOrdering")), ContactNames::getDisplayNameOrder());

    const ContactRefresh::Outcome second = refreshNow();
    EXPECT_TRUE(second.merged);
    EXPECT_EQ(second.inserted + second.changed + second.deleted + second.errors, 0);
    EXPECT_FALSE(second.listReloaded);
}

TEST_F(ContactRefreshTest, ChangedNewAndVanishedCardsReachTheTableAndTheIndex)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    exec(QStringLiteral("update tableCache2 set vdGroups='vd3' where personId='anna'"));
    ASSERT_EQ(indexIds().size(), 7);

    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber"), QStringLiteral("N:Weber;Anna;;;"),
               QStringLiteral("EMAIL;TYPE=work:anna@work.example"), QStringLiteral("TEL;TYPE=cell:+41 79 999 99 99")});
    writeCard(QStringLiteral("work"), QStringLiteral("carl"), {QStringLiteral("FN:Carl Cole"), QStringLiteral("N:Cole;Carl;;;")});
    removeCard(QStringLiteral("default"), QStringLiteral("ben"));

    const ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(outcome.inserted, 1);
    EXPECT_EQ(outcome.deleted, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_TRUE(outcome.listReloaded);
    EXPECT_EQ(rows(QStringLiteral("select valuePhone,vdGroups from tableCache2 where personId='anna'")),
              QStringList{QStringLiteral("+41 79 999 99 99|vd3")});
    EXPECT_TRUE(rows(QStringLiteral("select 1 from tableCache2 where personId='ben'")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select containerId from tableCache2 where personId='carl'")),
              QStringList{QStringLiteral("work")});

    const QStringList index = indexIds();
    EXPECT_FALSE(index.contains(QStringLiteral("ben/default")));
    EXPECT_TRUE(index.contains(QStringLiteral("carl/work")));
    for (const AonObj &entry : cache->aonArray().entries()) {
        if (entry.personId() == QLatin1String("anna")) {
            EXPECT_EQ(entry.searchPhone(), QStringLiteral("£§?+41799999999£§?"));
        }
    }
}

// A card that moves to another book leaves its old row and index entry in
// the same refresh that gives it its new ones, both ways round in key order,
// beside a deletion and an edit.
TEST_F(ContactRefreshTest, CardsMovedBetweenBooksKeepOneIndexEntryEach)
{
    writeSmallTree();
    writeCard(QStringLiteral("default"), QStringLiteral("cleo"), {QStringLiteral("FN:Cleo"), QStringLiteral("N:;Cleo;;;")});
    startToolBox();
    refreshNow();

    const QStringList dora{QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;")};
    removeCard(QStringLiteral("work"), QStringLiteral("dora"));
    writeCard(QStringLiteral("default"), QStringLiteral("dora"), dora); // the new key comes first
    removeCard(QStringLiteral("default"), QStringLiteral("cleo"));
    writeCard(QStringLiteral("work"), QStringLiteral("cleo"), {QStringLiteral("FN:Cleo"), QStringLiteral("N:;Cleo;;;")});
    removeCard(QStringLiteral("default"), QStringLiteral("ben"));
    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber"), QStringLiteral("N:Weber;Anna;;;"), QStringLiteral("TEL:+41 79 999 99 99")});
    const ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_EQ(outcome.deleted, 3);
    EXPECT_EQ(outcome.inserted, 2);
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("anna default 0"), QStringLiteral("cleo work 0"),
                                   QStringLiteral("dora default 0"), QStringLiteral("linked default 1"),
                                   QStringLiteral("linked work 1"), QStringLiteral("linked@default/linked.vcf default 2"),
                                   QStringLiteral("linked@work/linked.vcf work 2")}));
    const QStringList index = indexIds();
    EXPECT_EQ(index.filter(QRegularExpression(QStringLiteral("^(anna|ben|cleo|dora)/"))),
              (QStringList{QStringLiteral("anna/default"), QStringLiteral("cleo/work"), QStringLiteral("dora/default")}));
    for (const AonObj &entry : cache->aonArray().entries()) {
        if (entry.personId() == QLatin1String("anna"))
            EXPECT_EQ(entry.searchPhone(), QStringLiteral("£§?+41799999999£§?"));
    }
}

// After a sync tool's batch the rows of the changed contacts are written
// from the contacts the store listing fetched to hash them: they are the
// rows a refresh writes into an empty table, which fetches each contact
// anew, for a linked contact's rows and its edited card's own row alike.
TEST_F(ContactRefreshTest, RowsRewrittenAfterABatchAreTheRowsOfAFreshCaching)
{
    writeSmallTree();
    // Enough unchanged cards that the changed ones are listed one by one.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        writeCard(QStringLiteral("default"), name, {QStringLiteral("FN:") + name, QStringLiteral("N:;") + name + QStringLiteral(";;;")});
    }
    startToolBox();
    refreshNow();

    writeCard(QStringLiteral("work"), QStringLiteral("linked"),
              {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;"),
               QStringLiteral("EMAIL;TYPE=home:lea@home.example"), QStringLiteral("TEL:+41 44 555 00 00")});
    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("N:Brun;Ben;;;"), QStringLiteral("ORG:Brun GmbH")});
    writeCard(QStringLiteral("default"), QStringLiteral("eve"),
              {QStringLiteral("FN:Eve Ende"), QStringLiteral("N:Ende;Eve;;;"), QStringLiteral("TEL:+41 79 111 11 11")});
    const ContactRefresh::Outcome outcome = refreshNow();
    // Ben, both rows of the linked contact and its edited card; Eve.
    EXPECT_EQ(outcome.changed, 4);
    EXPECT_EQ(outcome.inserted, 1);
    EXPECT_EQ(outcome.errors, 0);
    const QString everyRow = QStringLiteral(
        "select personId,containerId,nrVersion,sortFirstName,sortLastName,displayName,department,company,kind,"
        "profilePhoto,labelPhone,valuePhone,searchPhone,labelMail,valueMail,searchMail,firstName,lastName,nickname,"
        "vdGroups,address,notes,hash,contactType from tableCache2 order by personId,containerId");
    const QStringList rewritten = rows(everyRow);
    EXPECT_EQ(rewritten.filter(QStringLiteral("lea@home.example")).size(), 3);
    EXPECT_EQ(rewritten.filter(QStringLiteral("Brun GmbH")).size(), 1);

    exec(QStringLiteral("delete from tableCache2"));
    const ContactRefresh::Outcome fresh = refreshNow();
    EXPECT_EQ(fresh.inserted, rewritten.size());
    EXPECT_EQ(rows(everyRow), rewritten);
}

// A refresh may start while a list load runs: it reads the store beside it
// and leaves the table alone until the load has ended. The table is read
// while a request waits for the store's changes to settle; a write of the
// program's own that lands after that read and before the refresh reads the
// table makes the read stale: the refresh reads the table again instead of
// missing the write.
TEST_F(ContactRefreshTest, ARowWrittenWhileARequestWaitsIsNotMissed)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    toolBox->setIsAppForeground(true);
    settle();

    // The request waits a moment after the notification; the table is read
    // then, unless a load runs.
    removeCard(QStringLiteral("default"), QStringLiteral("ben"));
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return refresh().tableReadAhead(); }));
    toolBox->setLoadThreadExecuting(true);
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return refresh().waitsForListLoad(); }));
    EXPECT_TRUE(keys().contains(QStringLiteral("ben default 0"))) << "nothing is written during the load";
    exec(QStringLiteral("delete from tableCache2 where personId='anna'"));
    toolBox->setLoadThreadExecuting(false);
    refresh().listLoadEnded();
    ContactRefresh::Outcome outcome;
    ASSERT_TRUE(waitForRefreshEnd(10000, &outcome));
    EXPECT_EQ(outcome.deleted, 1);
    EXPECT_EQ(outcome.inserted, 1);
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("anna default 0"), QStringLiteral("dora work 0"),
                                   QStringLiteral("linked default 1"), QStringLiteral("linked work 1"),
                                   QStringLiteral("linked@default/linked.vcf default 2"),
                                   QStringLiteral("linked@work/linked.vcf work 2")}));

    // Nothing written meanwhile: the refresh takes the rows read ahead and
    // ends with the same table as a refresh that reads them itself.
    removeCard(QStringLiteral("work"), QStringLiteral("dora"));
    ASSERT_TRUE(waitForRefreshEnd(10000, &outcome));
    EXPECT_EQ(outcome.deleted, 1);
    EXPECT_EQ(outcome.inserted + outcome.changed, 0);
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("anna default 0"), QStringLiteral("linked default 1"),
                                   QStringLiteral("linked work 1"), QStringLiteral("linked@default/linked.vcf default 2"),
                                   QStringLiteral("linked@work/linked.vcf work 2")}));
}

// A sync tool's next burst while the list loads: the refresh goes over the
// table the last one left beside the load and writes only once the load has
// ended, calling it off so that its rows come one load earlier, but never
// two loads in a row; one with nothing to write calls off nothing.
TEST_F(ContactRefreshTest, ARefreshBesideAListLoadWritesAfterItAndCallsItOffEveryOtherTime)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    toolBox->setIsAppForeground(true);
    settle();
    const auto phone = [this] { return rows(QStringLiteral("select valuePhone from tableCache2 where personId='dora'")); };
    const auto doraWith = [this](const QString &line) {
        writeCard(QStringLiteral("work"), QStringLiteral("dora"),
                  {QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;"), line});
    };
    struct Round
    {
        QString line;
        int calledOff;
        qint64 changed;
    };
    const QList<Round> rounds = {
        {QStringLiteral("TEL:+41 44 000 0001"), 1, 1},
        {QStringLiteral("TEL:+41 44 000 0002"), 1, 1},
        {QStringLiteral("TEL:+41 44 000 0003"), 2, 1},
        {QStringLiteral("TEL:+41 44 000 0003"), 2, 0},
    };
    for (const Round &round : rounds) {
        ASSERT_TRUE(refresh().tableReadAhead()) << "the table is kept for the next refresh";
        const QStringList before = phone();
        toolBox->setLoadThreadExecuting(true);
        doraWith(round.line);
        ASSERT_TRUE(vendaro::test::waitUntil([this] { return refresh().waitsForListLoad(); }));
        EXPECT_EQ(listHost->loadsCalledOff, round.calledOff) << qPrintable(round.line);
        EXPECT_EQ(phone(), before) << "nothing is written during the load";
        toolBox->setLoadThreadExecuting(false);
        refresh().listLoadEnded();
        ContactRefresh::Outcome outcome;
        ASSERT_TRUE(waitForRefreshEnd(10000, &outcome));
        EXPECT_EQ(outcome.changed, round.changed) << qPrintable(round.line);
        EXPECT_EQ(outcome.listReloaded, round.changed > 0) << qPrintable(round.line);
        EXPECT_EQ(phone(), QStringList{round.line.mid(4)});
        settle();
    }
}

// A sync tool changes cards in bursts: the next refresh takes the table as
// the last one left it (its rewrites, inserts and deletions included) instead
// of reading it again, but not once the program has written the table since.
TEST_F(ContactRefreshTest, TheTableALastRefreshLeftServesTheNextUntilTheProgramWritesIt)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    const auto dora = [this](const QString &note) {
        writeCard(QStringLiteral("work"), QStringLiteral("dora"),
                  {QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;"), QStringLiteral("NOTE:") + note});
    };

    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber-Roth"), QStringLiteral("N:Weber-Roth;Anna;;;")});
    writeCard(QStringLiteral("work"), QStringLiteral("carl"), {QStringLiteral("FN:Carl Cole")});
    removeCard(QStringLiteral("default"), QStringLiteral("ben"));
    ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_EQ(outcome.changed + outcome.inserted + outcome.deleted, 3);
    ASSERT_TRUE(refresh().tableReadAhead()) << "the table is kept for the next refresh";

    // Only the one new change: the kept rows show anna's new hash, carl and
    // no ben.
    dora(QStringLiteral("first"));
    outcome = refreshNow();
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(outcome.inserted + outcome.deleted + outcome.errors, 0);

    // A row the program deletes makes the kept table stale: the refresh
    // reads the table and gives the row back.
    ASSERT_TRUE(refresh().tableReadAhead());
    exec(QStringLiteral("delete from tableCache2 where personId='anna'"));
    dora(QStringLiteral("second"));
    outcome = refreshNow();
    EXPECT_EQ(outcome.inserted, 1);
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(rows(QStringLiteral("select displayName from tableCache2 where personId='anna'")),
              QStringList{QStringLiteral("Anna Weber-Roth")});
    EXPECT_EQ(keys().size(), 7);
}

// A hash the first caching offers stands for the contact at its revision:
// the refresh compares it with the row instead of hashing the contact.
TEST_F(ContactRefreshTest, TheRefreshComparesWithTheHashesTheCachingOffered)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    const quint64 annaRevision = toolBox->contactServices().cnContactStore()
                                     ->unifiedContactWithIdentifier(QStringLiteral("anna"), {})->revision();
    const QString offered = QStringLiteral("0FFE") + QString(36, QLatin1Char('D'));
    cache->writer().offerCachedHashes(
        {toolBox->allCacheKeys(),
         {{QStringLiteral("anna"), {annaRevision, ContentHash::Digest::fromText(offered)}}}});
    const ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(outcome.inserted + outcome.deleted + outcome.errors, 0);
    EXPECT_EQ(rows(QStringLiteral("select hash from tableCache2 where personId='anna'")), QStringList{offered});
    EXPECT_FALSE(cache->writer().takeCachedHashes()) << "the refresh took them";
}

TEST_F(ContactRefreshTest, IdentifiersOnBothSidesOfTheSurrogatesAreNeverTakenForVanished)
{
    const QString high = QString(QChar(0xE000)) + QStringLiteral("-x");
    const QString astral = QStringLiteral("\U0001F600-y");
    writeCard(QStringLiteral("default"), high, {QStringLiteral("FN:Private Use")});
    writeCard(QStringLiteral("default"), astral, {QStringLiteral("FN:Smiley")});
    writeCard(QStringLiteral("default"), QStringLiteral("plain"), {QStringLiteral("FN:Plain")});
    startToolBox();
    EXPECT_EQ(refreshNow().inserted, 3);
    exec(QStringLiteral("update tableCache2 set vdGroups='vd1'"));

    const ContactRefresh::Outcome second = refreshNow();
    EXPECT_EQ(second.deleted, 0);
    EXPECT_EQ(second.inserted, 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableCache2 where vdGroups='vd1'")),
              QStringList{QStringLiteral("3")});
}

// The commits leave the log to the disk; after the refresh the connection
// takes it again and the checkpointer's thread takes the log to the disk.
// The log is not copied into the file: the next refresh's first commit
// would then start it over, and wait for the disk on the main thread.
TEST_F(ContactRefreshTest, ChangesAreCommittedEveryTwentyAndAtTheEndWithoutWaitingForTheDisk)
{
    for (int i = 0; i < 45; ++i)
        writeCard(QStringLiteral("default"), QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')),
                  {QStringLiteral("FN:Person %1").arg(i)});
    startToolBox();
    const QStringList synchronous = rows(QStringLiteral("PRAGMA synchronous"));
    refreshNow();
    const LogCheckpointer &checkpointer = toolBox->logCheckpointer();
    for (const QString &note : {QStringLiteral("changed"), QStringLiteral("changed again")}) {
        for (int i = 0; i < 45; ++i)
            writeCard(QStringLiteral("default"), QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')),
                      {QStringLiteral("FN:Person %1").arg(i), QStringLiteral("NOTE:") + note});
        ASSERT_TRUE(vendaro::test::waitUntil([&] { return checkpointer.idle(); }));
        const int logSyncs = checkpointer.logSyncs();

        int commits = 0;
        sqlite3_commit_hook(db(), countCommit, &commits);
        ContactRefresh::Outcome outcome;
        {
            DiskSyncWatch mainThread;
            outcome = refreshNow();
            EXPECT_EQ(mainThread.syncs(), 0) << note.toStdString();
        }
        sqlite3_commit_hook(db(), nullptr, nullptr);
        EXPECT_EQ(outcome.changed, 45);
        EXPECT_EQ(commits, 3) << "after the 20th and the 40th change, and at the end";
        EXPECT_EQ(toolBox->transactionCounter(), 0);
        EXPECT_EQ(rows(QStringLiteral("PRAGMA synchronous")), synchronous);
        EXPECT_TRUE(vendaro::test::waitUntil([&] { return checkpointer.logSyncs() > logSyncs; }));
    }
}

TEST_F(ContactRefreshTest, AFailedFetchDeletesNothing)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    // The store's folder turns into a file: every fetch fails.
    ASSERT_TRUE(QDir(root).removeRecursively());
    QFile blocker(root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The container facts tell the user that the store cannot be read.
    QTimer dismisser;
    QObject::connect(&dismisser, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    dismisser.start(20);
    const ContactRefresh::Outcome outcome = refreshNow();
    dismisser.stop();
    EXPECT_FALSE(outcome.merged);
    EXPECT_EQ(outcome.deleted, 0);
    EXPECT_EQ(keys().size(), 7);
}

TEST_F(ContactRefreshTest, AFailedWriteIsShownAndTriedAgainOnItsOwn)
{
    writeSmallTree();
    startToolBox();
    cache->refresh().setRetryDelayMs(100);
    exec(QStringLiteral("create trigger refuse before insert on tableCache2 when new.personId='ben' "
                        "begin select raise(abort, 'refused by test'); end"));
    const ContactRefresh::Outcome first = refreshNow();
    EXPECT_EQ(first.errors, 1);
    EXPECT_EQ(first.inserted, 6);
    EXPECT_TRUE(first.failure.contains(QStringLiteral("refused by test"))) << first.failure.toStdString();
    ASSERT_EQ(listHost->failures.size(), 1);
    EXPECT_TRUE(listHost->failures.first().contains(QStringLiteral("refused by test")));
    EXPECT_TRUE(rows(QStringLiteral("select 1 from tableCache2 where personId='ben'")).isEmpty());

    // Nobody asks for it: the retry catches up once the table takes writes.
    exec(QStringLiteral("drop trigger refuse"));
    ContactRefresh::Outcome second;
    ASSERT_TRUE(waitForRefreshEnd(10000, &second));
    EXPECT_EQ(second.inserted, 1);
    EXPECT_TRUE(second.failure.isEmpty());
    EXPECT_EQ(keys().size(), 7);
}

// Another program (the sqlite3 shell, a backup) holds a read transaction
// while a refresh writes. In WAL mode its read never blocks the refresh.
// Where the file system gives no WAL, the refresh's commit fails after the
// wait: it is rolled back and shown, and the retry lands the change once the
// reader has let go. Either way no transaction stays open and nothing is lost.
TEST_F(ContactRefreshTest, AReaderHoldingTheDatabaseAcrossARefreshLosesNothing)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(Database::filePath().toUtf8().constData(), &reader), SQLITE_OK);
    const auto readerCount = [&reader](const char *personId) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(reader, "select count(*) from tableCache2 where personId=?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, personId, -1, SQLITE_STATIC);
        const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return count;
    };

    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(readerCount("eve"), 0);
    writeCard(QStringLiteral("default"), QStringLiteral("eve"), {QStringLiteral("FN:Eve Ernst")});
    const ContactRefresh::Outcome wal = refreshNow();
    EXPECT_EQ(wal.inserted, 1);
    EXPECT_TRUE(wal.failure.isEmpty()) << wal.failure.toStdString();
    EXPECT_EQ(toolBox->transactionCounter(), 0);
    EXPECT_EQ(sqlite3_get_autocommit(db()), 1);
    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(readerCount("eve"), 1);

    // Leaving WAL needs the file to itself: the reader goes, and the
    // checkpoint the refresh asked for may still be copying the log.
    sqlite3_close(reader);
    ASSERT_TRUE(vendaro::test::waitUntil([this] {
        return rows(QStringLiteral("PRAGMA journal_mode=DELETE")) == QStringList{QStringLiteral("delete")};
    }));
    ASSERT_EQ(sqlite3_open(Database::filePath().toUtf8().constData(), &reader), SQLITE_OK);
    toolBox->setBusyTimeout(100);
    refresh().setRetryDelayMs(200);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(readerCount("fay"), 0);
    writeCard(QStringLiteral("default"), QStringLiteral("fay"), {QStringLiteral("FN:Fay Frei")});
    const ContactRefresh::Outcome blocked = refreshNow();
    EXPECT_FALSE(blocked.failure.isEmpty());
    EXPECT_EQ(listHost->failures.size(), 1);
    EXPECT_EQ(toolBox->transactionCounter(), 0);
    EXPECT_EQ(sqlite3_get_autocommit(db()), 1) << "no transaction may stay open";
    EXPECT_TRUE(rows(QStringLiteral("select 1 from tableCache2 where personId='fay'")).isEmpty());

    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    ContactRefresh::Outcome retried;
    ASSERT_TRUE(waitForRefreshEnd(10000, &retried));
    EXPECT_EQ(retried.inserted, 1);
    EXPECT_TRUE(retried.failure.isEmpty());
    EXPECT_EQ(readerCount("fay"), 1);
    EXPECT_EQ(indexIds().count(QStringLiteral("fay/default")), 1) << "the index is built again from the rows";
    sqlite3_close(reader);
}

TEST_F(ContactRefreshTest, AnOutsideEditReachesTheTable)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    toolBox->setIsAppForeground(true);
    settle();

    QElapsedTimer sinceEdit;
    sinceEdit.start();
    writeCard(QStringLiteral("work"), QStringLiteral("dora"),
              {QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;"), QStringLiteral("ORG:Dach AG;Verkauf")});
    EXPECT_TRUE(vendaro::test::waitUntil([this] {
        return rows(QStringLiteral("select department from tableCache2 where personId='dora'"))
               == QStringList{QStringLiteral("Verkauf")};
    }));
    // How long it took, for the record only: a loaded machine may be slow.
    RecordProperty("editToTableMs", int(sinceEdit.elapsed()));
}

TEST_F(ContactRefreshTest, TheProgramsOwnSavesStartNoRefresh)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    toolBox->setIsAppForeground(true);
    settle();
    const qsizetype before = outcomes.size();
    ContactStoreAccess &access = toolBox->contactServices().storeAccess();
    ContactStore *store = toolBox->contactServices().cnContactStore();

    // Through the program's write path: the time rule.
    std::optional<StoreContact> anna = store->unifiedContactWithIdentifier(QStringLiteral("anna"), allContactKeysMask());
    ASSERT_TRUE(anna);
    anna->setNote(QStringLiteral("saved by the program"));
    SaveRequest save;
    save.updateContact(*anna);
    ASSERT_TRUE(access.executeSaveRequest(save));
    settle();
    EXPECT_EQ(outcomes.size(), before);

    // Long after the last noted write, the store's own-write mark still tells.
    access.setDismissRefreshOnce(0);
    std::optional<StoreContact> ben = store->unifiedContactWithIdentifier(QStringLiteral("ben"), allContactKeysMask());
    ASSERT_TRUE(ben);
    ben->setNote(QStringLiteral("saved as well"));
    SaveRequest second;
    second.updateContact(*ben);
    ASSERT_TRUE(store->executeSaveRequest(second));
    settle();
    EXPECT_EQ(outcomes.size(), before);
    EXPECT_TRUE(access.lastChangeWasOwnWrite());

    // A change by someone else is refreshed, even right after the program's own.
    writeCard(QStringLiteral("default"), QStringLiteral("ben"), {QStringLiteral("FN:Ben Changed")});
    EXPECT_TRUE(waitForRefreshEnd(10000));
}

TEST_F(ContactRefreshTest, NotificationsOutsideTheNormalStateOnlyRememberTheRefresh)
{
    startToolBox();
    settle();
    struct Case
    {
        bool install, assign, mailing, foreground;
        bool afterAssign, duringBackground, requested;
    };
    const Case cases[] = {
        {true, false, false, true, false, false, false},  {false, true, false, true, true, false, false},
        {false, false, true, false, true, false, false},  {false, false, false, false, false, true, false},
        {false, false, false, true, false, false, true},
    };
    for (const Case &c : cases) {
        toolBox->setDoInstall(c.install);
        toolBox->setAssignMode(c.assign);
        toolBox->setMailingMode(c.mailing);
        toolBox->setIsAppForeground(c.foreground);
        toolBox->setRefreshAfterAssign(false);
        toolBox->setRefreshDuringBackground(false);
        refresh().cnContactStoreDidChange();
        EXPECT_EQ(toolBox->refreshAfterAssign(), c.afterAssign);
        EXPECT_EQ(toolBox->refreshDuringBackground(), c.duringBackground);
        EXPECT_EQ(refresh().requestScheduled(), c.requested);
        settle();
    }
}

TEST_F(ContactRefreshTest, ABurstOfNotificationsMakesOneRefresh)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    toolBox->setIsAppForeground(true);
    settle();
    const qsizetype before = outcomes.size();
    for (int i = 0; i < 5; ++i)
        refresh().cnContactStoreDidChange();
    settle();
    EXPECT_EQ(outcomes.size(), before + 1);
}

// Sync tools and file managers write from a process of their own while the
// program runs: the store's notification waits for the burst to pause, so a
// burst reaches the table through one refresh, or through a few when the
// writer itself stalls (a loaded machine), never through one per file.
TEST_F(ContactRefreshTest, ABurstOfOutsideEditsAndARemovedBookEachEndInOneRefresh)
{
    writeSmallTree();
    for (int i = 0; i < 300; ++i)
        writeCard(QStringLiteral("club"), QStringLiteral("club-%1").arg(i, 3, 10, QLatin1Char('0')),
                  {QStringLiteral("FN:Club Member %1").arg(i), QStringLiteral("EMAIL:m%1@club.example").arg(i)});
    startToolBox();
    refreshNow();
    toolBox->setIsAppForeground(true);
    settle();
    QStringList withoutClub = keys();
    withoutClub.removeIf([](const QString &key) { return key.contains(QLatin1String(" club ")); });
    ASSERT_EQ(keys().size(), withoutClub.size() + 300);

    const auto outside = [](const std::function<void()> &work) {
        std::atomic<bool> done{false};
        std::thread writer([&] {
            work();
            done.store(true);
        });
        const bool finished = vendaro::test::waitUntil([&] { return done.load(); }, 60000);
        writer.join();
        return finished;
    };

    qsizetype before = outcomes.size();
    QStringList expected = keys();
    ASSERT_TRUE(outside([this, &expected] {
        for (int i = 0; i < 500; ++i) {
            const QString uid = QStringLiteral("sync-%1").arg(i, 3, 10, QLatin1Char('0'));
            writeCard(QStringLiteral("work"), uid, {QStringLiteral("FN:Synced %1").arg(i)});
            expected.append(uid + QStringLiteral(" work 0"));
        }
    }));
    settle();
    const auto burstEnded = [this](qsizetype from, qint64 ContactRefresh::Outcome::*count, qint64 files) {
        const qsizetype runs = outcomes.size() - from;
        EXPECT_GE(runs, 1);
        EXPECT_LE(runs, files / 50) << "a refresh for every few files";
        qint64 sum = 0;
        for (qsizetype i = from; i < outcomes.size(); ++i)
            sum += outcomes.at(i).*count;
        EXPECT_EQ(sum, files);
    };
    burstEnded(before, &ContactRefresh::Outcome::inserted, 500);
    expected.sort();
    EXPECT_EQ(keys(), expected);

    before = outcomes.size();
    ASSERT_TRUE(outside([this] { QDir(root + QStringLiteral("/club")).removeRecursively(); }));
    settle();
    burstEnded(before, &ContactRefresh::Outcome::deleted, 300);
    expected.removeIf([](const QString &key) { return key.contains(QLatin1String(" club ")); });
    EXPECT_EQ(keys(), expected);
    for (const QString &entry : indexIds())
        EXPECT_FALSE(entry.endsWith(QLatin1String("/club"))) << entry.toStdString();
    EXPECT_EQ(indexIds().size(), expected.size());
}

// What refreshes free goes back to the system once, after the last of a
// series, not during each of them.
TEST_F(ContactRefreshTest, RefreshesGiveFreedMemoryBackOnceAfterTheLast)
{
    writeSmallTree();
    startToolBox();
    MemoryRelease &release = cache->memoryRelease();
    release.setDelayMs(600000);
    refreshNow();
    EXPECT_TRUE(release.pending());
    refreshNow();
    EXPECT_TRUE(release.pending());
    EXPECT_EQ(release.releases(), 0);

    release.setDelayMs(20);
    release.request();
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return release.releases() > 0; }));
    EXPECT_FALSE(release.pending());
    EXPECT_EQ(release.releases(), 1);
}

TEST_F(ContactRefreshTest, TheRequestAfterTheFirstCachingIsDroppedOnce)
{
    startToolBox();
    settle();
    Defaults::setInteger(QStringLiteral("disableRefreshAfterCache"), 1);
    refresh().handleRefreshContacts();
    EXPECT_EQ(refresh().timerRefreshLaunch(), nullptr);
    EXPECT_EQ(Defaults::integer(QStringLiteral("disableRefreshAfterCache")), 0);
    refresh().handleRefreshContacts();
    EXPECT_NE(refresh().timerRefreshLaunch(), nullptr);
    EXPECT_TRUE(waitForRefreshEnd(10000));
}

TEST_F(ContactRefreshTest, TheRefreshSleepsWhileAMailingIsPrepared)
{
    writeSmallTree();
    startToolBox();
    refreshNow();
    // Only the walk over cached rows pauses.
    writeCard(QStringLiteral("default"), QStringLiteral("ben"), {QStringLiteral("FN:Ben Changed")});
    toolBox->setMailingThreadExecuting(true);
    refresh().handleRefreshContacts();
    QElapsedTimer timer;
    timer.start();
    while (!toolBox->refreshSleeping() && timer.elapsed() < 5000)
        vendaro::test::spin(10);
    EXPECT_TRUE(toolBox->refreshSleeping());
    EXPECT_EQ(toolBox->transactionCounter(), 0) << "the refresh commits before it sleeps";
    toolBox->setMailingThreadExecuting(false);
    ContactRefresh::Outcome outcome;
    ASSERT_TRUE(waitForRefreshEnd(10000, &outcome));
    EXPECT_FALSE(toolBox->refreshSleeping());
    EXPECT_EQ(outcome.changed, 1);
}

#include "CacheFixture.h"

#include "AddressBookGenerator.h"
#include "SmallDisk.h"
#include "ui/AlertSheet.h"
#include "contacts/AonArray.h"
#include "contacts/AonObj.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactCache.h"
#include "contacts/ContactNames.h"
#include "contacts/MemoryRelease.h"
#include "foundation/Defaults.h"
#include "EventLoop.h"
#include "WaitFor.h"
#include "core/GlobalLoc.h"
#include "app/CacheViewController.h"
#include "app/InstallationRun.h"
#include "kit/KitHostView.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "foundation/ThreadPriority.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <optional>

#include <sched.h>

namespace {

class InstallationRunTest : public CacheFixture
{
protected:
    void SetUp() override
    {
        CacheFixture::SetUp();
        // The panel's texts come from the string tables.
        Translations::install(QStringLiteral("en"));
    }

    void TearDown() override
    {
        run.reset();
        delete host;
        CacheFixture::TearDown();
    }

    // The launch of a first installation: the data version is written at
    // launch, the run follows.
    void launchFirstInstallation()
    {
        startToolBox();
        Defaults::setInteger(QStringLiteral("internalVersion"), toolBox->versionInteger());
        UpgradeSteps::LaunchResult result;
        result.doInstall = true;
        InstallationRun::rememberPendingRun(result);
        makeRun(result);
    }

    void makeRun(const UpgradeSteps::LaunchResult &result)
    {
        toolBox->setDoInstall(result.doInstall);
        toolBox->setDoUpdate(result.doUpdate);
        host = new KitHostView;
        host->resize(400, 600);
        toolBox->setKitView(host);
        toolBox->setLeftWidth(385);
        run = std::make_unique<InstallationRun>(*toolBox, cache->writer());
        run->setProgressHost(host);
        run->setOldVersion(result.oldVersion);
        run->setLoadLaunch([this] {
            ++loads;
            releasesAtLoad = MemoryRelease::releasesAfterWork();
        });
        run->setTerminate([this] { ++terminations; });
        QObject::connect(run.get(), &InstallationRun::installationCompleted, [this] { ++completions; });
    }

    // Runs until the run completed, or its panel shows a failure and the
    // caching of the other address books has ended too.
    void runToTheEnd()
    {
        run->updateOrInstallation();
        vendaro::test::waitFor(
            [this] {
                const CacheViewController *caching = run->cacheViewController();
                return completions > 0
                       || (run->currentProgress() == -9 && (!caching || !caching->isCaching()));
            },
            120000);
        vendaro::test::spin(50);
    }

    QStringList keys()
    {
        return rows(QStringLiteral("select personId||' '||containerId||' '||contactType from tableCache2 "
                                   "order by personId,containerId"));
    }

    // The connection's commit durability, which the first caching lowers
    // for its own run only.
    QStringList connectionSettings() { return rows(QStringLiteral("PRAGMA synchronous")); }

    void replaceStoreByAFile()
    {
        ASSERT_TRUE(QDir(root).removeRecursively());
        QFile blocker(root);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<InstallationRun> run;
    KitHostView *host = nullptr;
    int loads = 0;
    int releasesAtLoad = 0;
    int terminations = 0;
    int completions = 0;
};

// The contact in both containers is linked in each, and its card in "work"
// has a row of its own, as the refresh lists them.
// Nice value and scheduling policy of this process's thread of that name,
// as the kernel has them; none while no such thread runs.
struct ThreadWeight
{
    int nice = 0;
    int policy = 0;
};
std::optional<ThreadWeight> threadNamed(const QByteArray &name)
{
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the name in parentheses, from the third on.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 38)
            return ThreadWeight{fields.at(19 - 3).toInt(), fields.at(41 - 3).toInt()};
    }
    return std::nullopt;
}

const QStringList smallTreeRows = {QStringLiteral("anna default 0"), QStringLiteral("ben default 0"),
                                   QStringLiteral("dora work 0"), QStringLiteral("linked default 1"),
                                   QStringLiteral("linked work 1"),
                                   QStringLiteral("linked@default/linked.vcf default 2"),
                                   QStringLiteral("linked@work/linked.vcf work 2")};

} // namespace

TEST_F(InstallationRunTest, AFirstInstallationCachesEveryContactAndCountsToSuccess)
{
    writeSmallTree();
    const int releasesBefore = MemoryRelease::releasesAfterWork();
    launchFirstInstallation();
    exec(QStringLiteral("insert into tableCache2 (personId,containerId) values ('stale','default')"));
    const QStringList settingsBefore = connectionSettings();
    ASSERT_EQ(settingsBefore, QStringList{QStringLiteral("2")});
    runToTheEnd();

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(keys(), smallTreeRows);
    EXPECT_EQ(connectionSettings(), settingsBefore) << "later writes wait for the disk again";
    EXPECT_EQ(run->totalProgress(), 6) << "one step per contact and one at the end";
    EXPECT_EQ(run->currentProgress(), 6);
    ASSERT_TRUE(run->progressStatus());
    EXPECT_EQ(run->progressStatus()->text(), GlobalLoc::localized(QStringLiteral("Successful")));
    EXPECT_EQ(run->progressBar()->value(), 6);
    EXPECT_EQ(run->progressText()->text(), QStringLiteral("Installation ") + toolBox->versionString());
    // At the foot of the left pane, in the height of the larger list sizes.
    ASSERT_GT(toolBox->sizeValueList(), 2);
    EXPECT_EQ(run->progressView()->geometry(), QRect(15, 600 - 56, 385, 56));

    EXPECT_FALSE(toolBox->doInstall());
    EXPECT_FALSE(Defaults::contains(InstallationRun::pendingKey));
    EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), toolBox->versionInteger());
    EXPECT_EQ(Defaults::integer(QStringLiteral("cacheDisplayOrdering")), ContactNames::getDisplayNameOrder());
    EXPECT_EQ(cache->aonArray().size(), 5) << "an entry for every row but the individual cards'";
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(releasesAtLoad, releasesBefore + 1)
        << "what the caching let go of goes back once at its end, before the list load";

    // The hash of every contact goes to the next refresh, with the revision
    // it was made from, so the refresh does not hash everything again.
    const std::optional<CacheWriter::CachedHashes> hashes = cache->writer().takeCachedHashes();
    ASSERT_TRUE(hashes);
    EXPECT_EQ(hashes->keys, toolBox->allCacheKeys());
    QStringList offered;
    for (const ContactRevision &contact :
         toolBox->contactServices().cnContactStore()->contactRevisions(ContactPredicate::all(), true)) {
        const ContactHashMemo::Entry entry = hashes->unified.value(contact.identifier);
        EXPECT_EQ(entry.revision, contact.revision) << contact.identifier.toStdString();
        offered.append(contact.identifier + QLatin1Char('|') + entry.hash.text());
    }
    offered.sort();
    EXPECT_EQ(offered, rows(QStringLiteral("select distinct personId,hash from tableCache2 where contactType<>2 "
                                           "order by personId")));
    QStringList cards = hashes->cards.keys();
    cards.sort();
    EXPECT_EQ(cards, (QStringList{QStringLiteral("linked@default/linked.vcf"), QStringLiteral("linked@work/linked.vcf")}));

    EXPECT_TRUE(vendaro::test::waitUntil([this] { return run->progressView() == nullptr; }))
        << "the panel closes a second after success";
}

// The refresh that follows a first caching, with no file changed, finds
// every row as it would write it: a first start pays no second pass and no
// second list load. Linked contacts (several cards with one UID) and photos
// are where the rows of the two could differ.
TEST_F(InstallationRunTest, TheRefreshAfterTheFirstCachingFindsNothingToChange)
{
    AddressBookGenerator::Spec spec;
    spec.cards = 400;
    spec.containers = 3;
    spec.linkedShare = 0.10;
    spec.photoShare = 0.10;
    spec.fullCards = true;
    const AddressBookGenerator::Summary summary = AddressBookGenerator::generate(root, spec);
    ASSERT_GT(summary.linked, 20);
    launchFirstInstallation();
    runToTheEnd();
    ASSERT_EQ(completions, 1);
    const QString everyRow = QStringLiteral("select * from tableCache2 order by personId,containerId");
    const QStringList cached = rows(everyRow);
    // Each linked contact has two cards, each with a row of its own.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableCache2 where contactType=2")).value(0).toInt(),
              2 * summary.linked);

    // The index the caching made is the one the refresh would make from the
    // rows, so the refresh keeps it.
    const auto indexed = [this] {
        QStringList entries;
        for (const AonObj &entry : cache->aonArray().entries())
            entries.append(entry.personId() + QLatin1Char(' ') + entry.containerId() + QLatin1Char(' ')
                           + entry.searchMail() + QLatin1Char(' ') + entry.searchPhone());
        entries.sort();
        return entries;
    };
    const QStringList index = indexed();
    // As the refresh makes it from the rows: every row but the individual cards'.
    QStringList fromRows = rows(QStringLiteral("select personId||' '||containerId||' £§?'||searchMail||'£§? £§?'||"
                                               "searchPhone||'£§?' from tableCache2 where contactType<>2"));
    fromRows.sort();
    EXPECT_EQ(index, fromRows);

    const ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_TRUE(outcome.merged);
    EXPECT_EQ(outcome.inserted, 0);
    EXPECT_EQ(outcome.changed, 0);
    EXPECT_EQ(outcome.deleted, 0);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_FALSE(outcome.listReloaded);
    EXPECT_EQ(rows(everyRow), cached) << "not one row rewritten, not even its time stamp";
    EXPECT_EQ(indexed(), index);
    EXPECT_TRUE(toolBox->refreshOriginalDone());
}

// The first caching's work over every contact yields to the main thread;
// the refresh that brings an outside change is at the main thread's weight.
// A card changed between the first caching and the refresh after it is
// found by that refresh, which cannot take the table as the store's then.
TEST_F(InstallationRunTest, ACardChangedRightAfterTheFirstCachingIsFoundByTheRefresh)
{
    writeSmallTree();
    launchFirstInstallation();
    runToTheEnd();
    ASSERT_EQ(completions, 1);
    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("N:Brun;Ben;;;"), QStringLiteral("EMAIL:ben@new.example")});

    const ContactRefresh::Outcome outcome = refreshNow();
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(outcome.inserted + outcome.deleted, 0);
    EXPECT_EQ(rows(QStringLiteral("select valueMail from tableCache2 where personId='ben'")),
              QStringList{QStringLiteral("ben@new.example")});
}

TEST_F(InstallationRunTest, OnlyTheFirstCachingRunsAtBulkPriority)
{
    AddressBookGenerator::Spec spec;
    spec.cards = 6000;
    spec.containers = 2;
    spec.photoShare = 0;
    AddressBookGenerator::generate(root, spec);
    const ThreadWeight mainThread{ThreadPriority::niceValue(), SCHED_OTHER};
    launchFirstInstallation();
    run->updateOrInstallation();
    std::optional<ThreadWeight> caching;
    ASSERT_TRUE(vendaro::test::waitUntil(
        [&] {
            caching = threadNamed("first caching");
            return caching && caching->nice != mainThread.nice;
        },
        120000));
    EXPECT_EQ(caching->nice, mainThread.nice + ThreadPriority::bulkNiceIncrement);
    EXPECT_EQ(caching->policy, SCHED_BATCH);
    QDeadlineTimer deadline(120000);
    while (completions == 0 && run->currentProgress() != -9 && !deadline.hasExpired())
        vendaro::test::spin(10);
    ASSERT_EQ(completions, 1);

    // The refresh waits while a mailing runs, so its thread can be looked at.
    // It compares the rows, where it waits, only for a store changed since
    // the caching read it: on the store as read, it ends at once and its
    // thread may come and go between two looks.
    writeCard(QStringLiteral("default"), QStringLiteral("outside"),
              {QStringLiteral("FN:Olga Out"), QStringLiteral("N:Out;Olga;;;")});
    toolBox->setMailingThreadExecuting(true);
    cache->refresh().handleRefreshContacts();
    std::optional<ThreadWeight> refresh;
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return (refresh = threadNamed("contact refresh")).has_value(); }));
    EXPECT_EQ(refresh->nice, mainThread.nice);
    EXPECT_EQ(refresh->policy, SCHED_OTHER);
    toolBox->setMailingThreadExecuting(false);
    EXPECT_TRUE(waitForRefreshEnd(60000));
    EXPECT_EQ(ThreadPriority::niceValue(), mainThread.nice);
    EXPECT_FALSE(ThreadPriority::batchPolicy());
}

TEST_F(InstallationRunTest, NoContactsStillEndInSuccess)
{
    launchFirstInstallation();
    runToTheEnd();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(run->totalProgress(), 1);
    EXPECT_EQ(run->currentProgress(), 1);
    EXPECT_EQ(run->progressStatus()->text(), GlobalLoc::localized(QStringLiteral("Successful")));
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(InstallationRunTest, ContactsAddedAfterTheCountShowNoSuccessBeforeTheirRowsAreWritten)
{
    for (int i = 0; i < 600; ++i)
        writeCard(QStringLiteral("default"), QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')),
                  {QStringLiteral("FN:Person %1").arg(i)});
    launchFirstInstallation();
    // As if only 100 contacts had been there when the run counted them.
    run->setCurrentProgress(-1);
    run->setTotalProgress(101);
    run->showProgressRoot();
    qint64 rowsAtFullBar = -1;
    QObject::connect(run->progressBar(), &QProgressBar::valueChanged, [&](int value) {
        if (value == run->progressBar()->maximum() && rowsAtFullBar < 0)
            rowsAtFullBar = rows(QStringLiteral("select count(*) from tableCache2")).value(0).toLongLong();
    });
    run->caching();
    QDeadlineTimer deadline(10000);
    while (completions == 0 && !deadline.hasExpired())
        vendaro::test::spin(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rowsAtFullBar, 600) << "the rows written first must not fill the bar";
    EXPECT_EQ(run->currentProgress(), 101);
    EXPECT_EQ(run->progressStatus()->text(), GlobalLoc::localized(QStringLiteral("Successful")));
}

TEST_F(InstallationRunTest, AFailedWriteShowsTheFailureAndTheNextStartRunsAgain)
{
    writeSmallTree();
    launchFirstInstallation();
    exec(QStringLiteral("create trigger refuse before insert on tableCache2 when new.personId='ben' "
                        "begin select raise(abort, 'disk says no'); end"));
    const QStringList settingsBefore = connectionSettings();
    runToTheEnd();
    EXPECT_EQ(connectionSettings(), settingsBefore);

    EXPECT_EQ(completions, 0);
    EXPECT_EQ(run->currentProgress(), -9);
    EXPECT_NE(run->progressStatus()->text(), GlobalLoc::localized(QStringLiteral("Successful")));
    EXPECT_TRUE(run->progressStatus()->text().contains(QStringLiteral("disk says no")));
    // The rest of the first container is skipped, the second one is cached;
    // the linked contact's further card waits for a caching that succeeds.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("anna default 0"), QStringLiteral("dora work 0"),
                                   QStringLiteral("linked work 1")}));
    EXPECT_TRUE(toolBox->doInstall());
    EXPECT_EQ(Defaults::integer(InstallationRun::pendingKey), 1);
    EXPECT_EQ(loads, 0);

    // The next start: the data version reads as installed, the mark does not.
    exec(QStringLiteral("drop trigger refuse"));
    UpgradeSteps::LaunchResult next;
    next.oldVersion = toolBox->versionInteger();
    InstallationRun::rememberPendingRun(next);
    EXPECT_TRUE(next.doInstall);
    EXPECT_EQ(next.oldVersion, 0);
    run.reset();
    delete host;
    makeRun(next);
    runToTheEnd();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(keys(), smallTreeRows);
    EXPECT_EQ(cache->aonArray().size(), 5) << "the entries of the failed try are not there twice";
    EXPECT_FALSE(Defaults::contains(InstallationRun::pendingKey));
}

// The data folder on a full disk: the failure stays on the panel with a way
// to try again; once there is room, the next change of the address books
// tries again and caches everything.
TEST_F(InstallationRunTest, AFullDiskShowsTheFailureAndTheRunCompletesOnceThereIsRoom)
{
    vendaro::test::SmallDisk disk(folder + QStringLiteral("/data"), 2048);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    // More rows than any log the database kept from its creation could take.
    const QString note = QStringLiteral("note ").repeated(100);
    for (int i = 0; i < 300; ++i)
        writeCard(QStringLiteral("default"), QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')),
                  {QStringLiteral("FN:Person %1").arg(i), QStringLiteral("NOTE:") + note});
    launchFirstInstallation();
    disk.fill();

    runToTheEnd();
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(run->failed());
    ASSERT_TRUE(run->progressStatus());
    EXPECT_TRUE(run->progressStatus()->text().contains(QStringLiteral("full"))) << run->progressStatus()->text().toStdString();
    ASSERT_NE(run->retryButton(), nullptr);
    EXPECT_FALSE(run->retryButton()->isHidden());
    EXPECT_TRUE(run->timerInitProgress() == nullptr || !run->timerInitProgress()->isActive())
        << "the failure stays shown";

    // Still full: the failure comes back, with its button.
    run->retryButton()->click();
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return run->failed() && run->retryButton(); }, 30000));
    EXPECT_EQ(completions, 0);

    // Room again, and a change of the address books from outside (a sync
    // tool's) tries the caching again without the user.
    disk.makeRoom();
    writeCard(QStringLiteral("default"), QStringLiteral("p300"), {QStringLiteral("FN:Person 300")});
    // The list's load follows the completion at the next turn of the loop.
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return completions == 1 && loads == 1; }, 60000));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableCache2")), QStringList{QStringLiteral("301")});
    EXPECT_FALSE(run->failed());
    EXPECT_FALSE(toolBox->doInstall());
}

TEST_F(InstallationRunTest, AStoreThatCannotBeReadFailsTheRun)
{
    writeSmallTree();
    launchFirstInstallation();
    // The store's word of the folder that went comes first: heard after the
    // failure, it would try the run again (as a sync tool's change does).
    int noticed = 0;
    QObject::connect(toolBox->contactServices().cnContactStore(), &ContactStore::storeDidChange, run.get(),
                     [&noticed] { ++noticed; });
    replaceStoreByAFile();
    ASSERT_TRUE(vendaro::test::waitUntil([&noticed] { return noticed > 0; }, 30000));
    runToTheEnd();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(run->currentProgress(), -9);
    ASSERT_TRUE(run->progressStatus());
    EXPECT_TRUE(run->progressStatus()->text().contains(QStringLiteral("cannot be read")))
        << run->progressStatus()->text().toStdString();
    EXPECT_EQ(Defaults::integer(InstallationRun::pendingKey), 1);
}

TEST_F(InstallationRunTest, AnUnfinishedRunIsAskedForAgainAtLaunch)
{
    struct Case
    {
        bool doInstall, doUpdate, pending;
        bool doInstallAfter;
        qint64 oldVersionAfter;
    };
    const Case cases[] = {
        {false, false, true, true, 0},    // a started run did not complete: a first installation again
        {false, false, false, false, 520}, // an ordinary launch
        {true, false, true, true, 0},     // a first installation anyway
        {false, true, true, false, 380},  // an update keeps its own data version and asks anyway
    };
    for (const Case &c : cases) {
        if (c.pending)
            Defaults::setInteger(InstallationRun::pendingKey, 1);
        else
            Defaults::remove(InstallationRun::pendingKey);
        UpgradeSteps::LaunchResult result;
        result.oldVersion = c.doInstall ? 0 : c.doUpdate ? 380 : 520;
        result.doInstall = c.doInstall;
        result.doUpdate = c.doUpdate;
        InstallationRun::rememberPendingRun(result);
        EXPECT_EQ(result.doInstall, c.doInstallAfter);
        EXPECT_EQ(result.doUpdate, c.doUpdate);
        EXPECT_EQ(result.oldVersion, c.oldVersionAfter);
    }
}

TEST_F(InstallationRunTest, ARunStoppedHalfWayLeavesItsMarkForTheNextStart)
{
    AddressBookGenerator::Spec spec;
    spec.cards = 3000;
    spec.containers = 2;
    spec.photoShare = 0;
    AddressBookGenerator::generate(root, spec);
    launchFirstInstallation();
    const QStringList settingsBefore = connectionSettings();
    run->updateOrInstallation();
    QDeadlineTimer deadline(120000);
    while (run->currentProgress() < 100 && !deadline.hasExpired())
        vendaro::test::spin(1);
    // The program ends in the middle of the caching.
    run.reset();
    EXPECT_EQ(connectionSettings(), settingsBefore);
    EXPECT_EQ(Defaults::integer(InstallationRun::pendingKey), 1);
    const qint64 partial = rows(QStringLiteral("select count(*) from tableCache2")).value(0).toLongLong();
    EXPECT_LT(partial, 3000);

    UpgradeSteps::LaunchResult next;
    next.oldVersion = toolBox->versionInteger();
    InstallationRun::rememberPendingRun(next);
    ASSERT_TRUE(next.doInstall);
    delete host;
    makeRun(next);
    runToTheEnd();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableCache2")),
              rows(QStringLiteral("select count(*) from (select distinct personId,containerId from tableCache2)")));
    EXPECT_GE(rows(QStringLiteral("select count(*) from tableCache2")).value(0).toLongLong(), 3000);
    EXPECT_FALSE(Defaults::contains(InstallationRun::pendingKey));
}

// Quitting while a large address book is cached for the first time: the
// worker stops at its next contact or batch, and nothing it still does
// reaches an object that is gone (the sanitizer run checks the latter).
TEST_F(InstallationRunTest, QuitDuringTheFirstCachingOfALargeAddressBookEndsCleanly)
{
    AddressBookGenerator::Spec spec;
    spec.cards = 20000;
    spec.containers = 2;
    spec.photoShare = 0;
    AddressBookGenerator::generate(root, spec);
    launchFirstInstallation();
    run->updateOrInstallation();
    // Quit once the worker has counted the contacts and is caching them.
    ASSERT_TRUE(vendaro::test::waitUntil([this] { return run->totalProgress() > 1; }, 120000));
    run.reset();
    EXPECT_EQ(Defaults::integer(InstallationRun::pendingKey), 1);
    EXPECT_LT(rows(QStringLiteral("select count(*) from tableCache2")).value(0).toLongLong(), 20000);
}

TEST_F(InstallationRunTest, AnUpdateAsksFirstAndCancelLeavesEverything)
{
    writeSmallTree();
    startToolBox();
    Defaults::setInteger(QStringLiteral("internalVersion"), 380);
    UpgradeSteps::LaunchResult result;
    result.oldVersion = 380;
    result.doUpdate = true;
    makeRun(result);

    const QString expected = QStringLiteral("from version 3.8 to version ") + toolBox->versionString();
    const auto answer = [&expected](int button) {
        QMessageBox *box = nullptr;
        QDeadlineTimer deadline(3000);
        while (!box && !deadline.hasExpired()) {
            vendaro::test::spin(10);
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
                    box = candidate;
            }
        }
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(expected)) << box->text().toStdString();
        AlertSheet::pressButton(box, button);
    };

    run->updateOrInstallation();
    answer(1);
    EXPECT_TRUE(vendaro::test::waitUntil([this] { return terminations == 1; }));
    EXPECT_EQ(run->progressView(), nullptr);
    EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), 380);

    QDeadlineTimer deadline(10000);
    run->updateOrInstallation();
    answer(0);
    while (completions == 0 && !deadline.hasExpired())
        vendaro::test::spin(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(run->totalProgress(), 7) << "the contacts, the end of the caching and the update's own step";
    EXPECT_EQ(run->currentProgress(), 7);
    EXPECT_EQ(run->progressText()->text(), QStringLiteral("Update to version ") + toolBox->versionString());
    EXPECT_EQ(keys(), smallTreeRows);
    EXPECT_EQ(Defaults::integer(QStringLiteral("internalVersion")), toolBox->versionInteger());
}

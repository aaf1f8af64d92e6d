// The contact cache on a generated address book of 20,000 contacts in 3
// containers: the first caching of an installation run (count, panel, rows
// built on the worker, written in batches on the main thread), a refresh
// after one card changed (from the store's change notice to the table
// updated, and from the file written), and a refresh that finds nothing.
// Run: bench_cache [--benchmark_filter=...]

#include "AddressBookGenerator.h"
#include "app/ToolBoxFactory.h"
#include "contacts/AllLabels.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactHashMemo.h"
#include "contacts/ContactCache.h"
#include "contacts/ContactRefresh.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContainersAndGroups.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "app/InstallationRun.h"
#include "contacts/RefreshStoreList.h"
#include "core/ToolBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int contactCount = 20000;

struct World
{
    QTemporaryDir dir;
    AddressBookGenerator::Summary summary;
    std::unique_ptr<ToolBox> toolBox;
    std::unique_ptr<ContactCache> cache;
    qint64 refreshesEnded = 0;
    ContactRefresh::Outcome lastOutcome;
};

// When the last commit happened: the moment a refresh's rows are in the table.
std::atomic<qint64> lastCommitNs{0};
QElapsedTimer benchClock;

int noteCommit(void *)
{
    lastCommitNs.store(benchClock.nsecsElapsed());
    return 0;
}

void spinUntil(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

qint64 cacheRows(World &w)
{
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(w.toolBox->database(), "select count(*) from tableCache2", -1, &count, nullptr);
    sqlite3_step(count);
    const qint64 rows = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    return rows;
}

World &world()
{
    static std::unique_ptr<World> w;
    if (w)
        return *w;
    w = std::make_unique<World>();
    const QString root = w->dir.path() + QStringLiteral("/contacts");
    AddressBookGenerator::Spec spec;
    spec.cards = contactCount;
    spec.containers = 3;
    w->summary = AddressBookGenerator::generate(root, spec);
    qputenv("VENDARO_CONTACTS", root.toUtf8());
    DataPaths::setDataFolderOverride(w->dir.path() + QStringLiteral("/data"));
    Defaults::useFile(w->dir.path() + QStringLiteral("/Vendaro.ini"));
    w->toolBox = ToolBoxFactory::make();
    w->toolBox->createTables();
    w->cache = std::make_unique<ContactCache>(*w->toolBox);
    World *raw = w.get();
    QObject::connect(&w->cache->refresh(), &ContactRefresh::refreshEnded,
                     [raw](const ContactRefresh::Outcome &outcome) {
                         raw->lastOutcome = outcome;
                         ++raw->refreshesEnded;
                     });
    spinUntil([raw] { return raw->toolBox->addressBookReady(); });
    benchClock.start();
    sqlite3_commit_hook(w->toolBox->database(), noteCommit, nullptr);
    return *w;
}

void firstCaching(World &w)
{
    w.toolBox->setDoInstall(true);
    InstallationRun run(*w.toolBox, w.cache->writer());
    run.setOldVersion(0);
    bool completed = false;
    QObject::connect(&run, &InstallationRun::installationCompleted, [&completed] { completed = true; });
    run.updateOrInstallation();
    spinUntil([&] { return completed || run.currentProgress() == -9; });
    if (!completed)
        std::abort();
}

void refresh(World &w)
{
    const qint64 before = w.refreshesEnded;
    w.cache->refresh().handleRefreshContacts();
    spinUntil([&] { return w.refreshesEnded > before; });
}

void BM_FirstCaching(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        firstCaching(w);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = double(cacheRows(w));
}
BENCHMARK(BM_FirstCaching)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_RefreshNothingChanged(benchmark::State &state)
{
    World &w = world();
    if (cacheRows(w) == 0)
        firstCaching(w);
    refresh(w); // the run's first refresh builds the address index
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        refresh(w);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["changes"] =
        double(w.lastOutcome.inserted + w.lastOutcome.changed + w.lastOutcome.deleted);
}
BENCHMARK(BM_RefreshNothingChanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// What a sync tool does to one card: from the store's change notice to the
// refreshed row committed (the time measured), and to the end of the refresh
// and from the file written (counters).
void BM_RefreshOneChangedCard(benchmark::State &state)
{
    World &w = world();
    if (cacheRows(w) == 0)
        firstCaching(w);
    refresh(w);
    w.toolBox->setIsAppForeground(true);
    ContactStore *store = w.toolBox->contactServices().cnContactStore();
    qint64 noticeNs = -1;
    QObject::connect(store, &ContactStore::storeDidChange, [&noticeNs](bool) {
        if (noticeNs < 0)
            noticeNs = benchClock.nsecsElapsed();
    });
    double toEndMs = 0;
    double fromFileMs = 0;
    int round = 0;
    for (auto _ : state) {
        // Cards of the first container, one at a time.
        const QString path = w.summary.cardPaths.at((round * 37) % (contactCount / 4));
        noticeNs = -1;
        const qint64 before = w.refreshesEnded;
        const qint64 writtenNs = benchClock.nsecsElapsed();
        AddressBookGenerator::touchCard(path, ++round + 5000);
        spinUntil([&] { return w.refreshesEnded > before; });
        if (noticeNs < 0 || w.lastOutcome.changed != 1)
            std::abort();
        const qint64 endNs = benchClock.nsecsElapsed();
        state.SetIterationTime(double(lastCommitNs.load() - noticeNs) / 1e9);
        toEndMs += double(endNs - noticeNs) / 1e6;
        fromFileMs += double(lastCommitNs.load() - writtenNs) / 1e6;
        // The next change comes after the refresh has settled.
        spinUntil([&] { return !w.cache->refresh().refreshThreadExecuting(); });
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    state.counters["noticeToEndMs"] = toEndMs / double(state.iterations());
    state.counters["fileToTableMs"] = fromFileMs / double(state.iterations());
}
BENCHMARK(BM_RefreshOneChangedCard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Where a refresh's time goes: its own reads of the store and the table
// (which run side by side), and the containers model and e-mail label census
// it rebuilds after the walk.
void BM_PartStoreList(benchmark::State &state)
{
    World &w = world();
    const ContactStore &store = *w.toolBox->contactServices().cnContactStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(RefreshStoreList::build(store, w.toolBox->allCacheKeys(), true).entries.size());
}
BENCHMARK(BM_PartStoreList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same listing when the hashes of an earlier one are still known, as in
// every refresh after the run's first.
void BM_PartStoreListRemembered(benchmark::State &state)
{
    World &w = world();
    const ContactStore &store = *w.toolBox->contactServices().cnContactStore();
    ContactHashMemo memo;
    RefreshStoreList::build(store, w.toolBox->allCacheKeys(), true, &memo);
    for (auto _ : state)
        benchmark::DoNotOptimize(RefreshStoreList::build(store, w.toolBox->allCacheKeys(), true, &memo).entries.size());
}
BENCHMARK(BM_PartStoreListRemembered)->Unit(benchmark::kMillisecond)->Iterations(10);

// The listing after one card changed: the other hashes are still known.
void BM_PartStoreListAfterChange(benchmark::State &state)
{
    World &w = world();
    ContactStore &store = *w.toolBox->contactServices().cnContactStore();
    ContactHashMemo memo;
    RefreshStoreList::build(store, w.toolBox->allCacheKeys(), true, &memo);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        AddressBookGenerator::touchCard(w.summary.cardPaths.at(((round - 1) * 37) % contactCount), round + 9000);
        store.rescan();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RefreshStoreList::build(store, w.toolBox->allCacheKeys(), true, &memo).entries.size());
    }
}
BENCHMARK(BM_PartStoreListAfterChange)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PartReadTable(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.cache->writer().readCacheKeys().size());
}
BENCHMARK(BM_PartReadTable)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PartModel(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state)
        w.toolBox->contactServices().containers().containersWithGroups(QStringLiteral("0"));
}
BENCHMARK(BM_PartModel)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PartCensus(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(AllLabels::readAllLabels(2, &w.toolBox->contactServices()).size());
}
BENCHMARK(BM_PartCensus)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

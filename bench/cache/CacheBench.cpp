// The contact cache on generated address books of 3 containers with 10 %
// photos. BM_FromStart/N follows what the user waits for with N contacts: a
// fresh store read from the files through the first caching to the last row
// written, the refresh that follows, the memory after it, one outside edit
// until its row is committed, and 2,000 cards deleted outside the program
// until their rows are gone; with the longest delay of a main-thread timer
// in each phase (how long the window could not paint). Run each size in a
// process of its own, so the memory figures are that size's:
//   bench_cache --benchmark_filter='BM_FromStart/20000/'
// The others, on 20,000 contacts: a refresh that finds nothing and where a
// refresh's time goes.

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
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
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

void generate(World &w, int contacts)
{
    const QString root = w.dir.path() + QStringLiteral("/contacts");
    AddressBookGenerator::Spec spec;
    spec.cards = contacts;
    spec.containers = 3;
    w.summary = AddressBookGenerator::generate(root, spec);
    qputenv("VENDARO_CONTACTS", root.toUtf8());
    DataPaths::setDataFolderOverride(w.dir.path() + QStringLiteral("/data"));
    Defaults::useFile(w.dir.path() + QStringLiteral("/Vendaro.ini"));
}

// How late a main-thread timer of 4 ms fires at worst: the longest stretch
// in which the window could not paint or take input.
class MainThreadProbe
{
public:
    MainThreadProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worstNs = std::max(m_worstNs, now - m_lastNs - qint64(tickMs) * 1000000);
            m_lastNs = now;
            ++m_ticks;
        });
    }
    void restart()
    {
        m_clock.start();
        m_lastNs = 0;
        m_worstNs = 0;
        m_timer.start();
    }
    double worstLateMs() const { return double(m_worstNs) / 1e6; }
    // Until the timer fired once more: a slice that just ended is counted.
    void waitForTick()
    {
        const qint64 before = m_ticks;
        spinUntil([&] { return m_ticks > before; });
    }

private:
    static constexpr int tickMs = 4;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_worstNs = 0;
    qint64 m_ticks = 0;
};

// What the program does at its start: the shared object, whose store reads
// every card before it answers the access request, and the contact cache.
// constructMs: how long the objects took to make, before the event loop
// could run again. A probe given starts timing after the making (it blocks
// the event loop by itself, before any window is there) and sees the slice
// that took the answer in.
void start(World &w, double *constructMs = nullptr, MainThreadProbe *probe = nullptr)
{
    QElapsedTimer construction;
    construction.start();
    w.toolBox = ToolBoxFactory::make();
    w.toolBox->createTables();
    w.cache = std::make_unique<ContactCache>(*w.toolBox);
    if (constructMs)
        *constructMs = double(construction.nsecsElapsed()) / 1e6;
    if (probe)
        probe->restart();
    World *raw = &w;
    QObject::connect(&w.cache->refresh(), &ContactRefresh::refreshEnded,
                     [raw](const ContactRefresh::Outcome &outcome) {
                         raw->lastOutcome = outcome;
                         ++raw->refreshesEnded;
                     });
    spinUntil([raw] { return raw->toolBox->addressBookReady(); });
    if (probe)
        probe->waitForTick();
    if (!benchClock.isValid())
        benchClock.start();
    sqlite3_commit_hook(w.toolBox->database(), noteCommit, nullptr);
}

World &world()
{
    static std::unique_ptr<World> w;
    if (w)
        return *w;
    w = std::make_unique<World>();
    generate(*w, contactCount);
    start(*w);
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

// kB of the process from /proc/self/status ("VmRSS", "VmHWM").
double statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Runs work on a thread of its own, as another program would, while the
// main thread serves its events.
void outside(const std::function<void()> &work)
{
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done.store(true);
    });
    spinUntil([&] { return done.load(); }, 600000);
    other.join();
}

void refreshIdle(World &w)
{
    spinUntil([&] { return w.cache->refresh().idle(); });
}

// The time of each phase is a counter in ms; the benchmark's own time is the
// program's start until every row is cached.
void BM_FromStart(benchmark::State &state)
{
    const int contacts = int(state.range(0));
    for (auto _ : state) {
        World w;
        generate(w, contacts);
        MainThreadProbe probe;
        benchClock.start();
        lastCommitNs.store(0);
        QElapsedTimer phase;
        phase.start();
        double constructMs = 0;
        start(w, &constructMs, &probe);
        const double storeReadMs = double(phase.nsecsElapsed()) / 1e6;
        const double readLateMs = probe.worstLateMs();
        probe.restart();
        w.toolBox->setDoInstall(true);
        firstCaching(w);
        const double everyRowCachedMs = double(lastCommitNs.load()) / 1e6;
        state.SetIterationTime(everyRowCachedMs / 1e3);
        state.counters["storeReadMs"] = storeReadMs;
        state.counters["cachingMs"] = everyRowCachedMs - storeReadMs;
        // The making of the objects blocks the event loop by itself; the read
        // behind it, and the step that takes its answer in, should not.
        state.counters["constructMs"] = constructMs;
        state.counters["readLateMs"] = readLateMs;
        state.counters["cachingLateMs"] = probe.worstLateMs();

        probe.restart();
        phase.restart();
        refresh(w);
        state.counters["refreshMs"] = double(phase.nsecsElapsed()) / 1e6;
        state.counters["refreshChanges"] =
            double(w.lastOutcome.inserted + w.lastOutcome.changed + w.lastOutcome.deleted);
        state.counters["refreshLateMs"] = probe.worstLateMs();
        state.counters["rows"] = double(cacheRows(w));
        state.counters["rssMB"] = statusKb("VmRSS") / 1024;
        state.counters["peakMB"] = statusKb("VmHWM") / 1024;
        state.counters["kBPerContact"] = statusKb("VmRSS") / contacts;

        // One outside edit at a time, from the file's write to its row.
        w.toolBox->setIsAppForeground(true);
        double editMs = 0;
        constexpr int edits = 5;
        for (int round = 1; round <= edits; ++round) {
            const qint64 before = w.refreshesEnded;
            const qint64 writtenNs = benchClock.nsecsElapsed();
            AddressBookGenerator::touchCard(w.summary.cardPaths.at(round * 97), round + 7000);
            spinUntil([&] { return w.refreshesEnded > before; });
            if (w.lastOutcome.changed < 1)
                std::abort();
            editMs += double(lastCommitNs.load() - writtenNs) / 1e6;
            refreshIdle(w);
        }
        state.counters["editToRowMs"] = editMs / edits;

        // 2,000 cards deleted by another program, until their rows are gone.
        probe.restart();
        const qint64 rowsBefore = cacheRows(w);
        const qint64 deleteNs = benchClock.nsecsElapsed();
        outside([&w] {
            for (int i = 0; i < 2000; ++i)
                QFile::remove(w.summary.cardPaths.at(w.summary.cardPaths.size() - 1 - i));
        });
        spinUntil([&] { return w.cache->refresh().idle() && cacheRows(w) < rowsBefore; });
        refreshIdle(w);
        state.counters["delete2000Ms"] = double(lastCommitNs.load() - deleteNs) / 1e6;
        state.counters["deletedRows"] = double(rowsBefore - cacheRows(w));
        state.counters["deleteLateMs"] = probe.worstLateMs();
        w.cache.reset();
        w.toolBox.reset();
    }
}
BENCHMARK(BM_FromStart)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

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

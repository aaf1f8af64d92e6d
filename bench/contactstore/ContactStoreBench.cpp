// The contact store on a generated tree: first full read with the cache
// keys, re-scans with nothing and with one file changed, and the memory the
// index holds. Run: bench_contactstore [--benchmark_filter=...]
// (taskset -c 0,1 bench_contactstore shows the figures on two cores).

#include "AddressBookGenerator.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/ContactStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// The keys the program fetches to build one cache row.
ContactKeys cacheKeys()
{
    return ContactFormatter::descriptorForRequiredKeys() | ContactKey::DepartmentName | ContactKey::Birthday
           | ContactKey::PhoneNumbers | ContactKey::EmailAddresses | ContactKey::PostalAddresses | ContactKey::ImageData
           | ContactKey::ThumbnailImageData | ContactKey::ImageDataAvailable | ContactKey::Note;
}

struct Tree
{
    QTemporaryDir dir;
    AddressBookGenerator::Summary summary;
};

Tree &tree(int cards)
{
    static std::map<int, std::unique_ptr<Tree>> trees;
    auto &slot = trees[cards];
    if (!slot) {
        slot = std::make_unique<Tree>();
        AddressBookGenerator::Spec spec;
        spec.cards = cards;
        spec.containers = 3;
        spec.photoShare = 0.10;
        slot->summary = AddressBookGenerator::generate(slot->dir.path(), spec);
    }
    return *slot;
}

// What the first caching does: every unified contact of every container
// with the cache keys, each hashed.
qint64 readAll(ContactStore &store)
{
    qint64 n = 0;
    for (const StoreContainer &c : store.containersMatchingPredicate(ContainerPredicate::all())) {
        const QList<StoreContact> contacts =
            store.unifiedContactsMatchingPredicate(ContactPredicate::inContainer(c.identifier()), cacheKeys());
        for (const StoreContact &contact : contacts) {
            const QByteArray hash = QCryptographicHash::hash(contact.archivedData(), QCryptographicHash::Sha1);
            benchmark::DoNotOptimize(hash.constData());
            ++n;
        }
    }
    return n;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_FirstFullRead(benchmark::State &state)
{
    Tree &t = tree(static_cast<int>(state.range(0)));
    qint64 contacts = 0;
    for (auto _ : state) {
        ContactStore store(t.dir.path());
        contacts = readAll(store);
    }
    state.counters["contacts"] = static_cast<double>(contacts);
    state.counters["photos"] = t.summary.photos;
}
BENCHMARK(BM_FirstFullRead)->Arg(1000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Only the index, without the fetch.
void BM_IndexLoad(benchmark::State &state)
{
    Tree &t = tree(20000);
    for (auto _ : state) {
        ContactStore store(t.dir.path());
        benchmark::DoNotOptimize(store.containersMatchingPredicate(ContainerPredicate::all()).size());
    }
}
BENCHMARK(BM_IndexLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every call brings the index up to date; with the folders watched that
// costs one read of the watch queue.
void BM_WatchedRefreshNothingChanged(benchmark::State &state)
{
    ContactStore store(tree(20000).dir.path());
    store.containersMatchingPredicate(ContainerPredicate::all());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.containersMatchingPredicate(ContainerPredicate::all()).size());
}
BENCHMARK(BM_WatchedRefreshNothingChanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A full re-scan compares every file's stamp with the index: what happens
// where folders cannot be watched.
void BM_RescanNothingChanged(benchmark::State &state)
{
    ContactStore store(tree(20000).dir.path());
    store.rescan();
    const qint64 parsed = store.parsedFileCount();
    for (auto _ : state)
        store.rescan();
    state.counters["reparsed"] = static_cast<double>(store.parsedFileCount() - parsed);
}
BENCHMARK(BM_RescanNothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WatchedRefreshOneFileChanged(benchmark::State &state)
{
    Tree &t = tree(20000);
    ContactStore store(t.dir.path());
    store.containersMatchingPredicate(ContainerPredicate::all());
    const QString path = t.summary.cardPaths.at(1234);
    const QString uid = t.summary.uids.at(1234);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AddressBookGenerator::touchCard(path, ++round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.unifiedContactWithIdentifier(uid, cacheKeys()));
    }
}
BENCHMARK(BM_WatchedRefreshOneFileChanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RescanOneFileChanged(benchmark::State &state)
{
    Tree &t = tree(20000);
    ContactStore store(t.dir.path());
    store.rescan();
    const QString path = t.summary.cardPaths.at(4321);
    int round = 0;
    const qint64 parsed = store.parsedFileCount();
    for (auto _ : state) {
        state.PauseTiming();
        AddressBookGenerator::touchCard(path, ++round);
        state.ResumeTiming();
        store.rescan();
    }
    state.counters["reparsed_per_scan"] =
        static_cast<double>(store.parsedFileCount() - parsed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RescanOneFileChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the index of 20,000 cards keeps: heap in use and resident memory
// after loading, compared with before.
void BM_IndexMemory(benchmark::State &state)
{
    Tree &t = tree(20000);
    for (auto _ : state) {
        malloc_trim(0);
        const double heapBefore = heapMegabytes();
        const double rssBefore = residentMegabytes();
        auto store = std::make_unique<ContactStore>(t.dir.path());
        store->containersMatchingPredicate(ContainerPredicate::all());
        malloc_trim(0);
        state.counters["index_heap_MB"] = heapMegabytes() - heapBefore;
        state.counters["index_rss_MB"] = residentMegabytes() - rssBefore;
    }
}
BENCHMARK(BM_IndexMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();

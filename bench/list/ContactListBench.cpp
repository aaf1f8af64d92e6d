// The contact list over a generated address book of 20,000 contacts in 3
// containers, cached in a real tableCache2: a whole load as the list panel
// runs it (read and merge on the load thread, folded search texts, sort by
// collation keys, lettered sections, the first filter run, handed to the
// main thread), its parts one by one, one keystroke's filter run from the
// full list and narrowing after an appended character, and the heap the
// loaded list takes.
// Run: bench_contactlist [--benchmark_filter=...]

#include "AddressBookGenerator.h"
#include "app/InstallationRun.h"
#include "app/ToolBoxFactory.h"
#include "contacts/ContactCache.h"
#include "contacts/ContactRefresh.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "core/ToolBox.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "list/ContactListModel.h"
#include "list/LetteredIndex.h"
#include "list/ListFilter.h"
#include "list/ListLoad.h"
#include "list/SearchFields.h"
#include "list/SectionKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <memory>

namespace {

constexpr int contactCount = 20000;

// The order matters at the end: the model goes first, then the cache, then the tool box both were
// built on, and the temporary folder last. loadsEnded counts the finished loads of this model
// only.
struct World
{
    QTemporaryDir dir;
    std::unique_ptr<ToolBox> toolBox;
    std::unique_ptr<ContactCache> cache;
    std::unique_ptr<ContactListModel> model;
    qint64 loadsEnded = 0;
};

// Runs the event loop until the condition holds or the time is up. It sleeps between events
// instead of spinning, which would otherwise show up in the CPU figures of the load benchmark. It
// does not report a timeout, so a caller that depends on the condition has to test it again.
void spinUntil(const std::function<bool()> &done, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
    AddressBookGenerator::generate(root, spec);
    // The contacts folder, the data folder and the settings file are all set before the tool box
    // is made, so whatever it reads on creation comes from the temporary folder.
    qputenv("VENDARO_CONTACTS", root.toUtf8());
    DataPaths::setDataFolderOverride(w->dir.path() + QStringLiteral("/data"));
    Defaults::useFile(w->dir.path() + QStringLiteral("/Vendaro.ini"));
    w->toolBox = ToolBoxFactory::make();
    w->toolBox->createTables();
    w->cache = std::make_unique<ContactCache>(*w->toolBox);
    World *raw = w.get();
    // The address book becomes ready through events, so the loop has to run here before the
    // installation can start.
    spinUntil([raw] { return raw->toolBox->addressBookReady(); });

    // The first caching fills the table as an installation does.
    w->toolBox->setDoInstall(true);
    {
        InstallationRun run(*w->toolBox, w->cache->writer());
        run.setOldVersion(0);
        bool completed = false;
        QObject::connect(&run, &InstallationRun::installationCompleted, [&completed] { completed = true; });
        run.updateOrInstallation();
        // A progress of -9 ends the wait as well, but only the completed signal counts as success.
        // Without it the program stops, because every later figure would be measured on a table
        // that is not fully filled.
        spinUntil([&] { return completed || run.currentProgress() == -9; });
        if (!completed)
            std::abort();
    }
    w->toolBox->setRefreshOriginalDone(true);
    // Switches on five search fields, in line with the five options that filterInput sets for the
    // keystroke benchmarks.
    w->toolBox->setSearchInName(true);
    w->toolBox->setSearchInTel(true);
    w->toolBox->setSearchInDepart(true);
    w->toolBox->setSearchInPostal(true);
    w->toolBox->setSearchInNotes(true);
    w->model = std::make_unique<ContactListModel>(*w->toolBox);
    w->model->setRefresh(&w->cache->refresh());
    // Connected once for the life of the world. The plain pointer stays valid because the static
    // owner keeps the object in place.
    QObject::connect(w->model.get(), &ContactListModel::loadEnded, [raw](bool) { ++raw->loadsEnded; });
    return *w;
}

// Notes the count before the launch and waits for it to rise, so loads that ended earlier are not
// taken for this one: with 3 before, it returns at 4. The list is ready then, but the load thread
// may still be running.
void loadOnce(World &w)
{
    const qint64 before = w.loadsEnded;
    w.model->loadLaunch();
    spinUntil([&] { return w.loadsEnded > before; });
}

// After the list was shown its load thread still lets go of the previous
// records; a reload comes seconds later, never within that.
void letLoadThreadEnd(World &w)
{
    spinUntil([&] { return !w.model->loadRunning(); });
}

// Page faults served without disk access, added up since the process began. Only the difference
// between two calls says something about one load.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// User and system CPU time of the whole process.
std::pair<double, double> processCpuSeconds()
{
    // Seconds and microseconds are joined into one number: 2 s and 500000 µs give 2.5.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6,
            double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6};
}

// From the request to the list handed to the main thread. The figures
// beside the time: page faults, and the user and system CPU time of all
// threads, per load.
void BM_LoadToBuiltSections(benchmark::State &state)
{
    World &w = world();
    // An untimed load comes first, so that every timed one replaces a list already there, as a
    // reload does.
    loadOnce(w);
    letLoadThreadEnd(w);
    long faults = 0;
    double user = 0;
    double system = 0;
    for (auto _ : state) {
        const long faultsBefore = minorFaults();
        const auto [userBefore, systemBefore] = processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        loadOnce(w);
        // The reported time stops here, when the list has been handed over. The faults and CPU
        // times are read only after the load thread has ended, so they also cover the release of
        // the old records, which the time leaves out.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        letLoadThreadEnd(w);
        faults += minorFaults() - faultsBefore;
        const auto [userAfter, systemAfter] = processCpuSeconds();
        user += userAfter - userBefore;
        system += systemAfter - systemBefore;
    }
    state.counters["contacts"] = double(w.model->areaPersonArray().size());
    state.counters["pageFaults"] = double(faults) / double(state.iterations());
    state.counters["userMs"] = 1000 * user / double(state.iterations());
    state.counters["systemMs"] = 1000 * system / double(state.iterations());
}
BENCHMARK(BM_LoadToBuiltSections)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

ListLoad::Settings loadSettings()
{
    ListLoad::Settings settings;
    settings.preferredContainer = QStringLiteral("default");
    return settings;
}

// Calls the read step directly, without the model. The result lives inside the loop, so freeing
// its records is part of the measured time.
void BM_PartReadAndMerge(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        ListLoad::Result result = ListLoad::read(w.toolBox->database(), loadSettings(), w.toolBox->contactServices(),
                                                 w.toolBox.get());
        benchmark::DoNotOptimize(result.persons.size());
    }
}
BENCHMARK(BM_PartReadAndMerge)->Unit(benchmark::kMillisecond)->Iterations(10);

// The output of the load steps, kept as input for the benchmarks of single parts. The lettered
// index holds positions in read.entries and not the entries themselves, so the two belong together
// and must come from the same read.
struct Loaded
{
    ListLoad::Result read;
    QList<SearchFields> fields;
    LetteredIndex full;
};

// Runs the steps once, in the order they depend on each other: read, fold the search texts, sort,
// build the sections. It is returned as const because several benchmarks share it.
const Loaded &loaded()
{
    static std::unique_ptr<Loaded> l;
    if (l)
        return *l;
    World &w = world();
    l = std::make_unique<Loaded>();
    l->read = ListLoad::read(w.toolBox->database(), loadSettings(), w.toolBox->contactServices(), w.toolBox.get());
    l->fields = SearchFields::ofAll(l->read.persons, w.model->nameDisplaySettings());
    // Sorting leaves the entries where they are and yields their positions in list order. The
    // section builder looks up each sort name through such a position.
    const QList<qint32> order = SectionKeys::sortedPositions(l->read.entries, SectionKeys::listCollator());
    const QList<SectionKeys::Entry> &entries = l->read.entries;
    l->full = LetteredIndex::build(
        order, [&entries](qint32 p) { return SectionKeys::keyOfSortName(entries.at(p).sortName); });
    return *l;
}

void BM_PartFoldSearchTexts(benchmark::State &state)
{
    // Loaded data and name settings are fetched before the loop, so only the folding is timed.
    const Loaded &l = loaded();
    const NameDisplaySettings names = world().model->nameDisplaySettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFields::ofAll(l.read.persons, names).size());
}
BENCHMARK(BM_PartFoldSearchTexts)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PartSortAndSections(benchmark::State &state)
{
    const Loaded &l = loaded();
    for (auto _ : state) {
        // The collator is obtained anew in each pass and counts towards the time, together with
        // the sort and the section build.
        const QList<qint32> order = SectionKeys::sortedPositions(l.read.entries, SectionKeys::listCollator());
        const LetteredIndex full = LetteredIndex::build(
            order, [&l](qint32 p) { return SectionKeys::keyOfSortName(l.read.entries.at(p).sortName); });
        benchmark::DoNotOptimize(full.sectionCount());
    }
}
BENCHMARK(BM_PartSortAndSections)->Unit(benchmark::kMillisecond)->Iterations(10);

// Prepares a run over the full list. Copying the persons and search texts is cheap, since Qt lists
// share their data until one side changes it. The narrowing benchmark overrides the starting point
// afterwards.
ListFilter::Input filterInput(const QString &text)
{
    const Loaded &l = loaded();
    ListFilter::Input input;
    input.full = l.full;
    input.persons = l.read.persons;
    input.fields = l.fields;
    input.model = world().toolBox->contactServices().containers().model();
    input.searchString = text;
    input.settings.options = {true, true, true, true, true};
    return input;
}

void BM_KeystrokeFullRun(benchmark::State &state)
{
    const ListFilter::Input input = filterInput(QStringLiteral("mül"));
    qsizetype shown = 0;
    for (auto _ : state) {
        const ListFilter::Result result = ListFilter::run(input);
        shown = result.counters.shown();
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_KeystrokeFullRun)->Unit(benchmark::kMillisecond);

void BM_KeystrokeNarrowing(benchmark::State &state)
{
    ListFilter::Input input = filterInput(QStringLiteral("mü"));
    // The shorter text runs first over the full list, and its hits become the starting point. This
    // works because whatever contains "mül" also contains "mü"; a text that does not extend the
    // previous one could match rows already dropped.
    const ListFilter::Result previous = ListFilter::run(input);
    input.fromFull = false;
    input.start = previous.shown;
    // The counters must come from the same run as the start list, as they describe its rows.
    input.counters = previous.counters;
    input.searchString = QStringLiteral("mül");
    qsizetype shown = 0;
    for (auto _ : state) {
        const ListFilter::Result result = ListFilter::run(input);
        shown = result.counters.shown();
    }
    // The rows the narrowing starts from, beside those left, show how much work the shorter start
    // list saves.
    state.counters["from"] = double(previous.counters.shown());
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_KeystrokeNarrowing)->Unit(benchmark::kMillisecond);

// The heap the list panel's data holds for the loaded list: records,
// folded search texts and the lettered list.
void BM_HeapOfLoadedList(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        // A new model, so that no earlier list is released during the measurement. It needs its
        // own counter below, because the shared one follows the world's model only.
        auto empty = std::make_unique<ContactListModel>(*w.toolBox);
        qint64 ended = 0;
        QObject::connect(empty.get(), &ContactListModel::loadEnded, [&ended](bool) { ++ended; });
        malloc_trim(0);
        // Taken after the model was made and before the load, so the empty model is not counted.
        // uordblks is the number of bytes in allocated blocks; the difference is divided by 1024
        // twice, so 1048576 bytes show as 1.
        const size_t before = mallinfo2().uordblks;
        empty->loadLaunch();
        spinUntil([&] { return ended > 0; });
        malloc_trim(0);
        const size_t after = mallinfo2().uordblks;
        state.counters["heapMB"] = double(after - before) / (1024.0 * 1024.0);
        state.counters["contacts"] = double(empty->areaPersonArray().size());
    }
}
// One iteration is enough: the heap counter is the result here, and each pass would overwrite it.
BENCHMARK(BM_HeapOfLoadedList)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The containers-and-groups model and what the list load asks of it, on a
// generated tree of 20,000 cards in 3 containers: building the model with
// every group's members (with the store unchanged and after one card
// changed), building the memberships of every person (store
// groups and the program's own groups), and the e-mail label census.
// Run: bench_groups [--benchmark_filter=...]

#include "AddressBookGenerator.h"
#include "contacts/AllLabels.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "foundation/DataPaths.h"
#include "core/Database.h"
#include "foundation/Defaults.h"
#include "contacts/Memberships.h"
#include "contacts/PersonObj.h"
#include "core/SqlStatement.h"
#include "contacts/VdGroups.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int cardCount = 20000;
constexpr int ownGroups = 10;

// Members are destroyed from the last to the first: the services go before the store and the
// database they point to, and the temporary folder goes last. persons and vdGroupTexts run in
// parallel, one text per person at the same index.
struct World
{
    QTemporaryDir dir;
    AddressBookGenerator::Summary summary;
    Database database;
    std::unique_ptr<ContactStore> store;
    std::unique_ptr<ContactServices> services;
    QList<PersonObj> persons;
    QStringList vdGroupTexts;
};

// One person per contact and container, as the cache holds them; every
// tenth belongs to one or two of the program's own groups.
void fillPersonsAndOwnGroups(World &w)
{
    sqlite3 *db = w.database.database();
    // One transaction around all the inserts; otherwise SQLite would commit each row by itself,
    // which makes the setup far slower.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int g = 0; g < ownGroups; ++g) {
        SqlStatement insert(db, QStringLiteral("insert into tableVdGroup values (?,?,1,0)"));
        insert.bindAll({VdGroups::vdGroupId(VdGroups::firstGroupNumber + g), QStringLiteral("Own %1").arg(g)});
        insert.step();
    }
    // Counts on across the containers. Person 10 gets one group, person 20 gets two joined by the
    // separator, and persons 1 to 9 get an empty text.
    int n = 0;
    for (const StoreContainer &c : w.store->containersMatchingPredicate(ContainerPredicate::all())) {
        for (const StoreContact &contact :
             w.store->unifiedContactsMatchingPredicate(ContactPredicate::inContainer(c.identifier()), ContactKeys())) {
            PersonObj p;
            p.setPersonId(contact.identifier());
            p.setContainerId(c.identifier());
            p.setArrayContainer({c.identifier()});
            QString groups;
            if (++n % 10 == 0) {
                groups = VdGroups::vdGroupId(VdGroups::firstGroupNumber + n % ownGroups);
                if (n % 20 == 0)
                    groups += QStringLiteral("£§_") + VdGroups::vdGroupId(VdGroups::firstGroupNumber + (n + 1) % ownGroups);
            }
            SqlStatement row(db, QStringLiteral("insert into tableCache2 (personId,containerId,vdGroups) values (?,?,?)"));
            row.bindAll({p.personId(), p.containerId(), groups});
            row.step();
            // Both lists grow together, also for persons without a group, because the membership
            // benchmark pairs them by index.
            w.persons.append(p);
            w.vdGroupTexts.append(groups);
        }
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

World &world()
{
    // Built on the first call and shared by the benchmarks here, so cards changed by one of them
    // stay changed for those that run later.
    static std::unique_ptr<World> w;
    if (!w) {
        w = std::make_unique<World>();
        // Settings and data folder are pointed into the temporary folder before the tables are
        // created.
        Defaults::useFile(w->dir.path() + QStringLiteral("/Vendaro.ini"));
        DataPaths::setDataFolderOverride(w->dir.path() + QStringLiteral("/data"));
        AddressBookGenerator::Spec spec;
        spec.cards = cardCount;
        spec.containers = 3;
        spec.photoShare = 0;
        w->summary = AddressBookGenerator::generate(w->dir.path() + QStringLiteral("/contacts"), spec);
        w->database.createTables();
        w->store = std::make_unique<ContactStore>(w->dir.path() + QStringLiteral("/contacts"));
        w->services = std::make_unique<ContactServices>();
        w->services->setDatabase(&w->database);
        w->services->setCnContactStore(w->store.get());
        // Container identifiers are joined with "£§-", while the group texts above use "£§_"; the
        // two differ only in the last character.
        w->services->containerSupport().setSourcesWhereGroupsSupported(
            w->summary.containerIds.join(QStringLiteral("£§-")));
        fillPersonsAndOwnGroups(*w);
        // Builds the model once up front, so a benchmark that runs alone through the filter finds
        // it present, and the first timed build is already a rebuild.
        w->services->containers().containersWithGroups(QStringLiteral("1"));
    }
    return *w;
}

void BM_ContainersWithGroups(benchmark::State &state)
{
    // Fetched before the loop, which keeps the generation of the tree out of the timing.
    World &w = world();
    for (auto _ : state) {
        w.services->containers().containersWithGroups(QStringLiteral("1"));
        benchmark::DoNotOptimize(w.services->containers().model().get());
    }
    state.counters["groups"] = double(w.services->containers().totalGroups());
}
BENCHMARK(BM_ContainersWithGroups)->Unit(benchmark::kMillisecond);

// The build after a card changed: the members kept from the last build no
// longer hold and are fetched again.
void BM_ContainersWithGroupsAfterChange(benchmark::State &state)
{
    World &w = world();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Steps through the cards 37 apart: rounds 1, 2 and 3 change indexes 0, 37 and 74, and
        // round 20 changes index 703. Changing the card and rescanning the store happen while the
        // clock is paused, so only the build is measured.
        AddressBookGenerator::touchCard(w.summary.cardPaths.at(((round - 1) * 37) % w.summary.cardPaths.size()), round);
        w.store->rescan();
        state.ResumeTiming();
        w.services->containers().containersWithGroups(QStringLiteral("1"));
        benchmark::DoNotOptimize(w.services->containers().model().get());
    }
}
BENCHMARK(BM_ContainersWithGroupsAfterChange)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AddGroupsToPersonObj(benchmark::State &state)
{
    World &w = world();
    // Read once outside the loop; the passes below measure the assignment of memberships and not
    // this read.
    w.services->vdGroups().readAllGroups(4);
    qint64 memberships = 0;
    for (auto _ : state) {
        // Starts again at zero in each pass, so the counter reports the memberships of one pass
        // and not a sum that grows with the iterations.
        memberships = 0;
        VdMemberCounts counts = w.services->vdGroups().memberCounts();
        Memberships &groups = w.services->memberships();
        const Memberships::Sources sources = groups.sources();
        for (qsizetype i = 0; i < w.persons.size(); ++i) {
            // Works on a copy, so the shared person stays without groups and each pass starts from
            // the same state.
            PersonObj p = w.persons.at(i);
            groups.addGroupsToPersonObj(p, w.vdGroupTexts.at(i), counts, sources);
            memberships += p.arrayGroups().size();
        }
    }
    state.counters["persons"] = double(w.persons.size());
    state.counters["memberships"] = double(memberships);
}
BENCHMARK(BM_AddGroupsToPersonObj)->Unit(benchmark::kMillisecond);

void BM_EmailLabelCensus(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(AllLabels::readAllLabels(2, w.services.get()));
}
BENCHMARK(BM_EmailLabelCensus)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main for the whole bench_groups program, in which the group deletion benchmark is
// registered as well. A second BENCHMARK_MAIN in another source of that program would clash at
// link time.
BENCHMARK_MAIN();

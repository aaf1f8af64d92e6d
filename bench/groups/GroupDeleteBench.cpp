// Deleting one of the program's own groups: the group is marked deleted and
// its identifier taken out of every cached contact, on 20,000 cached rows of
// which 5,000 are members (each also in a neighbouring group).
// Run: bench_groups --benchmark_filter=DeleteOwnGroup

#include "contacts/ContactServices.h"
#include "core/Database.h"
#include "core/SqlStatement.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "groups/GroupManagement.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int cachedRows = 20000;
constexpr int members = 5000;

struct DeleteWorld
{
    QTemporaryDir dir;
    Database database;
    ContactServices services;
};

void fillCache(sqlite3 *db)
{
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    SqlStatement insert(db, QStringLiteral("insert into tableCache2 (personId, containerId, vdGroups) values (?,?,?)"));
    for (int i = 0; i < cachedRows; ++i) {
        insert.reset();
        // Every fourth row is a member; others carry a neighbour that shares
        // the identifier's prefix.
        const QString groups = i % 4 == 0 ? QStringLiteral("vd991461£§_vd991460£§_vd9914601")
                                          : QStringLiteral("vd9914601");
        insert.bindAll({QStringLiteral("person-%1").arg(i), QStringLiteral("default"), groups});
        insert.step();
    }
    sqlite3_exec(db, "insert into tableVdGroup values ('vd991460','Club',1,5000)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

DeleteWorld &world()
{
    static std::unique_ptr<DeleteWorld> w;
    if (!w) {
        w = std::make_unique<DeleteWorld>();
        Defaults::useFile(w->dir.path() + QStringLiteral("/Vendaro.ini"));
        DataPaths::setDataFolderOverride(w->dir.path() + QStringLiteral("/data"));
        w->database.createTables();
        w->services.setDatabase(&w->database);
        fillCache(w->database.database());
    }
    return *w;
}

void BM_DeleteOwnGroup(benchmark::State &state)
{
    DeleteWorld &w = world();
    sqlite3 *db = w.database.database();
    GroupManagement management(w.services);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db,
                     "update tableCache2 set vdGroups='vd991461£§_vd991460£§_vd9914601' "
                     "where cast(substr(personId,8) as integer) % 4 = 0; "
                     "update tableVdGroup set cdState=1",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const GroupManagement::Result result = management.deleteVdGroup(QStringLiteral("vd991460"), QStringLiteral("Club"));
        benchmark::DoNotOptimize(result.outcome);
    }
    state.counters["rows"] = cachedRows;
    state.counters["members"] = members;
}
BENCHMARK(BM_DeleteOwnGroup)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

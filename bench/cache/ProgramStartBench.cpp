// The real program started offscreen on a generated tree of N contacts in 3
// containers with 10 % photos, as a new user starts it: the time from its
// start until tableCache2 holds a row for every contact card, and its peak
// resident memory by then. The database is read as another program would,
// through a read-only connection beside the program's write-ahead log, so
// the reading never holds the program up.
// Run: bench_program_start [--benchmark_filter=...]
// (VENDARO_BENCH_PROGRAM=<path of another build> to measure that one)

#include "AddressBookGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Rows of tableCache2, or -1 while the table cannot be read yet.
qint64 cachedRows(const QString &databasePath)
{
    if (!QFile::exists(databasePath))
        return -1;
    sqlite3 *db = nullptr;
    const QByteArray uri = QStringLiteral("file:%1?mode=ro").arg(databasePath).toUtf8();
    qint64 rows = -1;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from tableCache2", -1, &count, nullptr) == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

// kB of a process from /proc/<pid>/status, e.g. "VmHWM".
double statusKb(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The program built beside this benchmark, or another build of it named by
// VENDARO_BENCH_PROGRAM, so that two builds can be measured in turns.
QString programPath()
{
    const QString other = qEnvironmentVariable("VENDARO_BENCH_PROGRAM");
    return other.isEmpty() ? QStringLiteral(VD_PROGRAM_PATH) : other;
}

// Longer than the list keeps its spare records after a load.
constexpr int settleMs = 30000;

void BM_ProgramStartToEveryRowCached(benchmark::State &state)
{
    const int contacts = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        AddressBookGenerator::Spec spec;
        spec.cards = contacts;
        spec.containers = 3;
        const AddressBookGenerator::Summary summary =
            AddressBookGenerator::generate(dir.path() + QStringLiteral("/contacts"), spec);
        const qint64 expected = summary.cardPaths.size();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VENDARO_CONTACTS"), dir.path() + QStringLiteral("/contacts"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/runtime"));
        QDir().mkpath(dir.path() + QStringLiteral("/runtime"));
        const QString database = dir.path() + QStringLiteral("/data/Vendaro/meinedb.sqlite3");

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        program.start(programPath(), {});
        if (!program.waitForStarted(30000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        double peakMb = 0;
        qint64 rows = -1;
        while (rows < expected && program.state() == QProcess::Running && clock.elapsed() < 600000) {
            // Polled, not waited for: the program tells nobody when it is done.
            program.waitForFinished(5);
            rows = cachedRows(database);
            peakMb = std::max(peakMb, statusKb(program.processId(), "VmHWM") / 1024);
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        peakMb = std::max(peakMb, statusKb(program.processId(), "VmHWM") / 1024);
        // What the program keeps once it is idle: the refresh after the
        // caching has run and the list's spare records were given back.
        if (rows >= expected)
            program.waitForFinished(settleMs);
        const double settledMb = statusKb(program.processId(), "VmRSS") / 1024;
        program.terminate();
        if (!program.waitForFinished(30000))
            program.kill();
        if (rows < expected) {
            state.SkipWithError("the program ended or stopped before every row was cached");
            return;
        }
        state.SetIterationTime(elapsed);
        state.counters["rows"] = double(rows);
        state.counters["peakMB"] = peakMb;
        state.counters["settledMB"] = settledMb;
    }
}
BENCHMARK(BM_ProgramStartToEveryRowCached)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

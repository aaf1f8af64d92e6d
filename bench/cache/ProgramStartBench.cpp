// The real program started offscreen, as a user starts it, on a generated
// tree of full cards (two e-mails, two phones, an address, a note and a
// birthday each; 10 % with a photo of about 12 kB) in 3 address books.
// BM_ProgramStart/N, for N contacts, times from the launch:
//   firstRowMs / everyRowMs        the first start (the first caching runs):
//                                  until the list shows its first row, and
//                                  until the bottom bar counts every contact
//   warmFirstRowMs / warmEveryRowMs the start after that, from the cache
// and the program's memory: peakMB (the most it held) and settledMB (once it
// is idle and has handed back what it freed), for both starts; refreshChanges
// counts what the refresh after the first caching rewrote (0 when the
// caching left nothing to redo); cpuMs / warmCpuMs the processor time the
// program used until it settled (the work done, which a busy machine
// stretches far less than the time taken); mainLateMs / warmMainLateMs the
// longest the main thread was kept from its events once the window was
// first painted (a 4 ms tick that came late; 0 when none came 2 ms late);
// load1 is the load average at the start.
// Once the warm start has settled, five outside edits (OutsideEdits.h): a
// sync tool rewrites 2.5 % of the cards, and while the refresh of them runs
// one more card changes; editMs / editWorstMs is the median / slowest time
// from that change until the list shows it, editMainLateMs the main thread's
// worst lateness meanwhile.
// The program tells its progress through its start probe (VENDARO_PROBE).
// Run each size in a process of its own, so the memory figures are that
// size's alone:
//   bench_program_start --benchmark_filter='BM_ProgramStart/20000/'
// --busy: every measured start runs while stress-ng keeps twice as many
// CPU workers busy as there are cores (the tree is written before).
// VENDARO_BENCH_PROGRAM=<path of another build> measures that one, so two
// builds can be measured in turns.

#include "AddressBookGenerator.h"
#include "OutsideEdits.h"
#include "ProbeReader.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <time.h>
#include <unistd.h>

namespace {

bool busyMachine = false;

// Photos as a camera or a phone makes them: JPEG files that decode, of about
// 12 kB. A few are made once and picked from at random.
QList<QByteArray> makePhotos()
{
    QList<QByteArray> photos;
    QRandomGenerator rng(4711);
    for (int variant = 0; variant < 16; ++variant) {
        QImage image(200, 200, QImage::Format_RGB32);
        const QColor ground = QColor::fromHsv(variant * 22, 80, 190);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(rng.bounded(48)) - 24;
                image.setPixel(x, y, qRgb(std::clamp(ground.red() + grain, 0, 255),
                                          std::clamp(ground.green() + grain, 0, 255),
                                          std::clamp(ground.blue() + grain, 0, 255)));
            }
        }
        // The first quality that reaches the size.
        QByteArray bytes;
        for (int quality = 30; quality <= 95 && bytes.size() < 12 * 1024; quality += 5) {
            bytes.clear();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", quality);
        }
        photos.append(bytes);
    }
    return photos;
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

// Processor time the process has used so far, user and system, in ms: the
// work done, which a busy machine stretches far less than the time taken.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the name in parentheses start with the third.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').value(0).toDouble() : -1;
}

// The program built beside this benchmark, or another build of it named by
// VENDARO_BENCH_PROGRAM.
QString programPath()
{
    const QString other = qEnvironmentVariable("VENDARO_BENCH_PROGRAM");
    return other.isEmpty() ? QStringLiteral(VD_PROGRAM_PATH) : other;
}

struct StartFigures
{
    double firstRowMs = -1;
    double everyRowMs = -1;
    double peakMb = 0;
    double settledMb = 0;
    double cpuMs = 0;
    double mainLateMs = 0;
    qint64 refreshChanges = -1;
    OutsideEdits::Figures edits;
    QString failure;
};

// The outside edits a start makes once it has settled: rounds, and cards
// rewritten in each round's batch; none when rounds is 0.
struct EditPlan
{
    int rounds = 0;
    int batch = 0;
    QStringList cardPaths;
};

// The program's database under the data folder of a run.
QString databaseIn(const QString &dataFolder)
{
    QDirIterator files(dataFolder, {QStringLiteral("*.sqlite3")}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Keeps every core busy twice over for as long as it lives.
class Stress
{
public:
    Stress()
    {
        if (!busyMachine)
            return;
        const int workers = 2 * QThread::idealThreadCount();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("stress-ng"), {QStringLiteral("--cpu"), QString::number(workers),
                                                      QStringLiteral("--quiet")});
        m_process.waitForStarted(10000);
        // Until the workers run and the load average starts to show them.
        QThread::sleep(2);
    }
    ~Stress()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool failed() const { return busyMachine && m_process.state() != QProcess::Running; }

private:
    QProcess m_process;
};

// Starts the program on the tree in dir, until its list shows every one of
// the expected contacts and it has settled (the refresh that follows has
// ended and the memory it freed went back), then ends it.
StartFigures startOnce(const QString &dir, qint64 expected, int round, const EditPlan &edits = {})
{
    StartFigures figures;
    const QString probePath = dir + QStringLiteral("/probe-%1.txt").arg(round);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VENDARO_CONTACTS"), dir + QStringLiteral("/contacts"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("VENDARO_PROBE"), probePath);
    QDir().mkpath(dir + QStringLiteral("/runtime"));
    QFile::setPermissions(dir + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ExeOwner);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    ProbeReader probe(probePath);
    const qint64 launchNs = ProbeReader::nowNs();
    program.start(programPath(), {});
    if (!program.waitForStarted(30000)) {
        figures.failure = QStringLiteral("the program did not start");
        return figures;
    }
    const qint64 pid = program.processId();
    const auto ms = [launchNs](qint64 ns) { return double(ns - launchNs) / 1e6; };
    // Settled: every row shown, a refresh ended after that, the memory freed
    // since handed back, and two quiet seconds without a further event.
    qint64 lastEventNs = launchNs;
    bool refreshedSinceShown = false;
    bool releasedSinceRefresh = false;
    constexpr qint64 quietNs = 2000000000LL;
    constexpr qint64 boundNs = 600000000000LL;
    while (program.state() == QProcess::Running && ProbeReader::nowNs() - launchNs < boundNs) {
        program.waitForFinished(5);
        figures.peakMb = std::max(figures.peakMb, statusKb(pid, "VmHWM") / 1024);
        for (const ProbeReader::Event &event : probe.readNew()) {
            if (event.name == "mainLate") {
                figures.mainLateMs = std::max(figures.mainLateMs, double(event.value) / 1e3);
                continue;
            }
            lastEventNs = event.ns;
            if (event.name == "listShown") {
                if (event.value > 0 && figures.firstRowMs < 0)
                    figures.firstRowMs = ms(event.ns);
                if (event.value >= expected && figures.everyRowMs < 0)
                    figures.everyRowMs = ms(event.ns);
            } else if (event.name == "refreshChanges" && figures.everyRowMs >= 0) {
                if (figures.refreshChanges < 0)
                    figures.refreshChanges = event.value;
                refreshedSinceShown = true;
                releasedSinceRefresh = false;
            } else if (event.name == "memoryReleased" && refreshedSinceShown) {
                releasedSinceRefresh = true;
            }
        }
        if (releasedSinceRefresh && ProbeReader::nowNs() - lastEventNs > quietNs)
            break;
    }
    figures.peakMb = std::max(figures.peakMb, statusKb(pid, "VmHWM") / 1024);
    figures.settledMb = statusKb(pid, "VmRSS") / 1024;
    figures.cpuMs = cpuMs(pid);
    const bool settled = releasedSinceRefresh && program.state() == QProcess::Running;
    if (settled && edits.rounds > 0) {
        OutsideEdits outside(edits.cardPaths, databaseIn(dir + QStringLiteral("/data")));
        figures.edits = outside.run(probe, edits.rounds, edits.batch,
                                    [&program] { return program.state() == QProcess::Running; });
    }
    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    program.waitForFinished(30000);
    if (figures.everyRowMs < 0)
        figures.failure = QStringLiteral("the list never showed every contact");
    else if (!settled)
        figures.failure = QStringLiteral("the program ended or never settled");
    else
        figures.failure = figures.edits.failure;
    return figures;
}

void BM_ProgramStart(benchmark::State &state)
{
    const int contacts = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        AddressBookGenerator::Spec spec;
        spec.cards = contacts;
        spec.containers = 3;
        spec.photoShare = 0.10;
        spec.photoBytes = 12 * 1024;
        spec.fullCards = true;
        static const QList<QByteArray> photos = makePhotos();
        spec.photoMaker = [](QRandomGenerator &rng, int) {
            return photos.at(qsizetype(rng.bounded(quint32(photos.size()))));
        };
        const AddressBookGenerator::Summary summary =
            AddressBookGenerator::generate(dir.path() + QStringLiteral("/contacts"), spec);
        if (!summary.unwritten.isEmpty()) {
            state.SkipWithError("the tree could not be written");
            return;
        }
        // The bottom bar counts each contact once, linked or not.
        const qint64 expected = summary.uids.size();

        StartFigures first;
        StartFigures warm;
        double load = 0;
        {
            Stress stress;
            if (stress.failed()) {
                state.SkipWithError("stress-ng did not run");
                return;
            }
            load = loadAverage();
            first = startOnce(dir.path(), expected, 1);
            // A sync tool's batch of 2.5 % of the cards, and one more edit
            // timed while the refresh of that batch runs.
            EditPlan edits{5, std::max(1, contacts / 40), summary.cardPaths};
            if (first.failure.isEmpty())
                warm = startOnce(dir.path(), expected, 2, edits);
        }
        const QString failure = !first.failure.isEmpty() ? first.failure : warm.failure;
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
        state.SetIterationTime(first.everyRowMs / 1e3);
        state.counters["firstRowMs"] = first.firstRowMs;
        state.counters["everyRowMs"] = first.everyRowMs;
        state.counters["peakMB"] = first.peakMb;
        state.counters["settledMB"] = first.settledMb;
        state.counters["refreshChanges"] = double(first.refreshChanges);
        state.counters["cpuMs"] = first.cpuMs;
        state.counters["warmCpuMs"] = warm.cpuMs;
        state.counters["warmFirstRowMs"] = warm.firstRowMs;
        state.counters["warmEveryRowMs"] = warm.everyRowMs;
        state.counters["warmPeakMB"] = warm.peakMb;
        state.counters["warmSettledMB"] = warm.settledMb;
        state.counters["mainLateMs"] = first.mainLateMs;
        state.counters["warmMainLateMs"] = warm.mainLateMs;
        state.counters["editMs"] = median(warm.edits.latenciesMs);
        state.counters["editWorstMs"] = warm.edits.latenciesMs.isEmpty()
                                            ? -1
                                            : *std::max_element(warm.edits.latenciesMs.cbegin(),
                                                                warm.edits.latenciesMs.cend());
        state.counters["editMainLateMs"] = warm.edits.mainLateMs;
        state.counters["load1"] = load;
    }
}
BENCHMARK(BM_ProgramStart)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Our own option goes before the benchmark library sees the others.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--busy") == 0)
            busyMachine = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Images are made offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (busyMachine)
        benchmark::AddCustomContext("machine", "busy: stress-ng --cpu " + std::to_string(2 * QThread::idealThreadCount()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

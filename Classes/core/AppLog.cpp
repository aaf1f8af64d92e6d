/*
 * Keeps a length-limited text log in the settings, composes support mails and measures time in two
 * independent ways. The state is shared by the whole process, so simple switches are atomics while
 * the address, the log and the timing slots each have a mutex. The slot timer answers only while
 * development() is on. The file probe works only when the environment names a file, and
 * watchMainThread() feeds it with late timer ticks once a window has been exposed.
 */
#include "core/AppLog.h"

#include "foundation/Defaults.h"
#include "core/GlobalLoc.h"
#include "foundation/OsVersion.h"
#include "core/TextUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>


#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr qsizetype maxLogLength = 30000;
// Valid slots run from 0 to 29; timeMeasurementNr() returns 0 for others before touching the
// arrays.
constexpr qint64 probeSlots = 30;

// -1 until the setting has been read.
std::atomic<int> writeAppLogState{-1};
std::atomic<bool> developmentOn{false};

std::mutex logMutex;

std::mutex supportMutex;
QString supportAddress = QStringLiteral("support@vendaro.app");

// The mutex guards both arrays and the callback. Times are in seconds, and a start means something
// only as a difference from a later reading of the same clock.
struct Probe
{
    std::mutex mutex;
    std::array<double, probeSlots> start{};
    std::array<double, probeSlots> sum{};
    std::function<void(const QString &)> display;
};

// Nanoseconds on a clock that setting the system time does not shift: 2 s and 5 ns give
// 2000000005.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Probe &probe()
{
    static Probe p;
    return p;
}

double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool AppLog::writeAppLog()
{
    int state = writeAppLogState.load();
    if (state < 0) {
        state = Defaults::flag(QStringLiteral("writeAppLog")) ? 1 : 0;
        // The exchange replaces only -1. If setWriteAppLog() stored a value while the setting was
        // being read, the exchange fails and the reload below returns that newer value.
        int expected = -1;
        writeAppLogState.compare_exchange_strong(expected, state);
        state = writeAppLogState.load();
    }
    return state == 1;
}

void AppLog::setWriteAppLog(bool on)
{
    writeAppLogState.store(on ? 1 : 0);
}

QString AppLog::emailSupport()
{
    std::lock_guard lock(supportMutex);
    return supportAddress;
}

void AppLog::setEmailSupport(const QString &address)
{
    std::lock_guard lock(supportMutex);
    supportAddress = address;
}

bool AppLog::development()
{
    return developmentOn.load();
}

void AppLog::setDevelopment(bool on)
{
    developmentOn.store(on);
}

void AppLog::addToLog(const QString &text)
{
    if (!writeAppLog())
        return;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString line = stamp + QLatin1Char('|') + text;

    // The log is one text setting that each append reads and rewrites; two
    // appends at once would otherwise drop one of the lines.
    std::lock_guard lock(logMutex);
    QString log = Defaults::string(QStringLiteral("appLog")) + QLatin1Char('\n') + line;
    // The cut takes the oldest text and goes by characters, not lines: a log of 30,010 loses its
    // first 10, so the first line left may be a fragment.
    if (log.size() > maxLogLength)
        log = log.right(maxLogLength);
    Defaults::setString(QStringLiteral("appLog"), log);
    Defaults::synchronize();
}

AppLog::ReportMail AppLog::reportMail(const QStringList &list)
{
    const QString body = list.isEmpty() ? QString() : list.at(0);
    // A second entry replaces the default subject word; an empty list still gives a usable mail,
    // with only the two line breaks as its body.
    QString word = list.size() >= 2 ? list.at(1) : GlobalLoc::text(QStringLiteral("settings-row-database"));
    word.replace(QLatin1Char('&'), QLatin1Char('+'));

    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(VENDARO_VERSION);
    ReportMail mail;
    // One arg() call with all the strings fills the markers in a single pass, so a percent sign
    // and digit inside the word or the device model are not taken for a marker.
    mail.subject = QStringLiteral("%1%2 %3 (v%4%5,%6 %7, %8)")
                       .arg(TextUtils::productName(), QString(), word, version,
                            GlobalLoc::text(QStringLiteral("lang")), QString(), OsVersion::deviceModel(),
                            OsVersion::versionText());
    mail.body = QStringLiteral("\n\n") + body;
    return mail;
}

QUrl AppLog::reportEmailLink(const QStringList &list)
{
    const ReportMail mail = reportMail(list);
    return TextUtils::mailToLink(emailSupport(), mail.subject, mail.body);
}

bool AppLog::reportEmail(const QStringList &list)
{
    const ReportMail mail = reportMail(list);
    return TextUtils::inAppMailTo(emailSupport(), mail.subject, mail.body, false);
}

QStringList AppLog::noMailProgramAlert()
{
    return {GlobalLoc::localized(QStringLiteral("no-mail-program-title")),
            GlobalLoc::localized(QStringLiteral("no-mail-program")).replace(QStringLiteral("%@"), emailSupport())};
}

double AppLog::timeMeasurementNr(qint64 slot, qint64 mode)
{
    if (!development() || slot < 0 || slot >= probeSlots)
        return 0;
    Probe &p = probe();
    // Stays negative unless the mode shows something, so a shown time of exactly 0 still reaches
    // the display.
    double shown = -1;
    double result = 0;
    std::function<void(const QString &)> display;
    {
        std::lock_guard lock(p.mutex);
        const double now = nowSeconds();
        switch (mode) {
        case 0: p.sum[slot] = 0; break;
        case 1:
        case 11: p.start[slot] = now; break;
        case 2: result = now - p.start[slot]; break;
        case 3: result = shown = now - p.start[slot]; break;
        // Adds the time since the start but leaves the start alone. Started at 10.0, a call at
        // 10.5 adds 0.5 and another at 11.0 adds 1.0, making the sum 1.5; mode 1 or 11 in between
        // would make it 1.0.
        case 12:
            result = now - p.start[slot];
            p.sum[slot] += result;
            break;
        case 23: result = shown = p.sum[slot]; break;
        default: break;
        }
        // Copied under the lock and called after its release: a display that itself uses the probe
        // would otherwise deadlock on the mutex.
        display = p.display;
    }
    if (shown >= 0 && display)
        display(QString::asprintf("%g", shown));
    return result;
}

void AppLog::setTimingDisplay(std::function<void(const QString &message)> display)
{
    Probe &p = probe();
    std::lock_guard lock(p.mutex);
    p.display = std::move(display);
}

QByteArray AppLog::probePath()
{
    static const QByteArray path = qgetenv("VENDARO_PROBE");
    return path;
}

void AppLog::probeEvent(const char *event, qint64 value)
{
    const QByteArray &path = probePath();
    if (path.isEmpty())
        return;
    // Opened once and kept: events come from several threads, and each line
    // goes out in one append, so lines never interleave.
    static const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // A failed open is kept as well, so later events return here without trying again.
    if (fd < 0)
        return;
    const QByteArray line = QByteArray(event) + ' ' + QByteArray::number(value) + ' '
                            + QByteArray::number(monotonicNs()) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
}

namespace {

// A tick every few milliseconds: one that comes late tells how long the
// main thread was kept from its events. Only the lateness that a user could
// notice in time is written.
void startLatenessTicks()
{
    constexpr int tickMs = 4;
    constexpr qint64 reportFromNs = 2000000;
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    // The lambda shares ownership, since this function returns before the first tick. Zero means
    // no tick yet, so the first one only sets the reference time.
    auto lastNs = std::make_shared<qint64>(0);
    QObject::connect(timer, &QTimer::timeout, [lastNs] {
        const qint64 now = monotonicNs();
        // Lateness counts from the previous tick, so one long block is not charged to the ticks
        // after it. Ticks 7.5 ms apart are 3.5 ms late and are written as 3500; ticks 5 ms apart
        // are 1 ms late and are left out.
        const qint64 late = *lastNs > 0 ? now - *lastNs - qint64(tickMs) * 1000000 : 0;
        if (late >= reportFromNs)
            AppLog::probeEvent("mainLate", late / 1000);
        *lastNs = now;
    });
    timer->start(tickMs);
}

// Starts the ticks once the first window has been painted: before that
// nothing is on screen that could answer the user late.
class FirstExposeWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application filter sees the events of widgets and other objects too; only the expose
        // of a real window counts.
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            // Removed at the first match, so a second window does not start a second timer.
            QCoreApplication::instance()->removeEventFilter(this);
            // After the paint this expose brings.
            QTimer::singleShot(0, QCoreApplication::instance(), startLatenessTicks);
            // Deferred, because the object is still running its own event filter.
            deleteLater();
        }
        // The event is only observed; returning true would keep it from the window.
        return false;
    }
};

} // namespace

void AppLog::watchMainThread()
{
    // With the probe off, no filter is installed and event delivery bears no extra cost.
    if (probePath().isEmpty())
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstExposeWatch(app));
}

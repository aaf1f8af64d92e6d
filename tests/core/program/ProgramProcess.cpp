/*
 * Runs the real program as a child process inside a folder tree of its own and lets a test read
 * what it prints and stores. A ProgramHome makes the folders, the test fills them and calls
 * handOver, and a ProgramProcess then starts the program with an environment pointing into that
 * tree. Output gathers in one string that the waits search, so a message printed before a wait
 * began is still found. Under root the program runs as uid 65534, which is why files are handed
 * over after they are written.
 */
#include "ProgramProcess.h"

#include "EventLoop.h"
#include "SqlRows.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t unprivileged = 65534; // nobody

} // namespace

ProgramHome::ProgramHome()
    : m_base(vendaro::test::freshFolder(QStringLiteral("program")))
{
    for (const QString &folder : {QStringLiteral("/data"), QStringLiteral("/config"), QStringLiteral("/contacts/default"),
                                  QStringLiteral("/runtime"), QStringLiteral("/home")})
        QDir().mkpath(m_base + folder);
    // The runtime folder is private, as the desktop makes it.
    chmod(QFile::encodeName(runtime()).constData(), 0700);
}

bool ProgramHome::dropsPrivileges()
{
    return geteuid() == 0;
}

void ProgramHome::handOver() const
{
    // Without root the files already belong to the user the program runs as.
    if (!dropsPrivileges())
        return;
    // Every folder above the base must let the program's user pass.
    for (QString up = m_base; up.size() > 1; up = QFileInfo(up).path()) {
        struct stat st;
        // Adds the search bit for others and keeps the other bits: a folder of mode 0700 becomes
        // 0701, which can be passed through but not listed.
        if (stat(QFile::encodeName(up).constData(), &st) == 0 && (st.st_mode & S_IXOTH) == 0)
            chmod(QFile::encodeName(up).constData(), st.st_mode | S_IXOTH);
    }
    // lchown changes a link itself, not its target, so nothing outside the base changes owner
    // through a link.
    if (lchown(QFile::encodeName(m_base).constData(), unprivileged, unprivileged) != 0)
        return;
    // Hidden and System bring in dot files, sockets and dangling links, which need the new owner
    // too.
    QDirIterator it(m_base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        (void)lchown(QFile::encodeName(it.next()).constData(), unprivileged, unprivileged);
}

ProgramProcess::ProgramProcess(const ProgramHome &home)
    : m_home(home), m_process(std::make_unique<QProcess>())
{
}

ProgramProcess::~ProgramProcess()
{
    // Keeps the process from outliving the test, also when a failed ASSERT leaves the test early.
    stop();
}

void ProgramProcess::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.base() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.base() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.base() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.runtime());
    env.insert(QStringLiteral("VENDARO_CONTACTS"), m_home.contacts());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vendaro.*.info=true"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // readAll empties the buffer, so this slot and the reads in the waits append different bytes
    // and none twice.
    QObject::connect(m_process.get(), &QProcess::readyRead,
                     [this] { m_messages += QString::fromUtf8(m_process->readAll()); });
    const QString program = QStringLiteral(VD_PROGRAM);
    if (ProgramHome::dropsPrivileges()) {
        // setpriv replaces itself with the program, so terminate reaches the program and the exit
        // code is the program's own.
        m_process->start(QStringLiteral("setpriv"),
                         {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
    } else {
        m_process->start(program, {});
    }
}

bool ProgramProcess::waitForMessage(const QString &text, int boundMs)
{
    return vendaro::test::waitUntil(
        [this, &text] {
            m_messages += QString::fromUtf8(m_process->readAll());
            return m_messages.contains(text);
        },
        boundMs);
}

bool ProgramProcess::waitForExit(int boundMs)
{
    const bool ended = vendaro::test::waitUntil([this] { return m_process->state() == QProcess::NotRunning; }, boundMs);
    m_messages += QString::fromUtf8(m_process->readAll());
    return ended;
}

void ProgramProcess::stop()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    // A program that does not end within 10 seconds of being asked is killed, so a hanging one
    // cannot block the test run.
    if (!waitForExit(10000)) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

QStringList databaseRows(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    const QByteArray uri = QByteArrayLiteral("file:") + QFile::encodeName(path) + "?mode=ro";
    // A database that cannot be opened gives an empty list. The handle is closed here too, since
    // sqlite3_open_v2 can hand one out even when it fails.
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    // Waits up to 5 seconds for a lock the running program holds instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    const QStringList out = vendaro::test::stepRows(statement, QString());
    sqlite3_close(db);
    return out;
}

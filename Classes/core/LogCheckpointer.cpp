#include "core/LogCheckpointer.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdlib>

LogCheckpointer::~LogCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void LogCheckpointer::attach(sqlite3 *connection, const QString &path)
{
    {
        std::lock_guard lock(m_mutex);
        m_path = path;
        startServing();
    }
    // Replaces the automatic checkpoint, which is a hook of the same kind.
    sqlite3_wal_hook(connection, &LogCheckpointer::committed, this);
}

bool LogCheckpointer::idle() const
{
    std::lock_guard lock(m_mutex);
    return !m_requested && !m_syncRequested && !m_running;
}

int LogCheckpointer::committed(void *self, sqlite3 *, const char *, int pages)
{
    if (pages >= pagesBeforeCheckpoint)
        static_cast<LogCheckpointer *>(self)->request();
    return SQLITE_OK;
}

void LogCheckpointer::request()
{
    ask(m_requested);
}

void LogCheckpointer::syncLog()
{
    ask(m_syncRequested);
}

void LogCheckpointer::ask(bool &flag)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        flag = true;
        startServing();
    }
    m_wake.notify_one();
}

void LogCheckpointer::startServing()
{
    if (!m_thread.joinable() && !m_stopping)
        m_thread = std::thread([this] { serve(); });
}

void LogCheckpointer::serve()
{
    // The allocator gives a thread its memory arena at its first allocation,
    // often the arena of a thread that has ended. Made at the first request,
    // at the end of a refresh, this thread took over the arena of one of the
    // refresh's readers, into which the refresh had just freed tens of
    // thousands of rows: its first allocation sorted them all, holding the
    // arena some 90 ms while the main thread waited to free rows of the same
    // arena. Started with the connection, it takes an arena while the
    // program starts.
    void *volatile first = std::malloc(64);
    std::free(first);
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_requested || m_syncRequested || m_stopping; });
        if (m_stopping)
            return;
        // A checkpoint first; a sync asked for meanwhile still follows it,
        // since a checkpoint held back by a reader may copy nothing and take
        // nothing to the disk.
        const bool copy = m_requested;
        if (copy)
            m_requested = false;
        else
            m_syncRequested = false;
        m_running = true;
        const QString path = m_path;
        lock.unlock();
        if (copy)
            checkpoint(path);
        else
            syncLogFile(path);
        lock.lock();
        m_running = false;
    }
}

namespace {

// A private connection: the program's one is shared by every thread and
// would be held for the whole copy. Null when the file cannot be opened.
sqlite3 *openOwnConnection(const QString &path)
{
    sqlite3 *own = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(own);
        return nullptr;
    }
    // Its closing must not checkpoint or remove the log while the
    // program's connection is open.
    sqlite3_db_config(own, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A fresh connection learns that the file keeps a log at its first read.
    sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    return own;
}

} // namespace

void LogCheckpointer::checkpoint(const QString &path)
{
    sqlite3 *own = openOwnConnection(path);
    if (!own)
        return;
    sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    ++m_checkpoints;
    sqlite3_close_v2(own);
}

void LogCheckpointer::syncLogFile(const QString &path)
{
    sqlite3 *own = openOwnConnection(path);
    if (!own)
        return;
    // Through this connection's handle on the log (the file the program's
    // connection appends to), so that no descriptor outside SQLite is opened
    // or closed on its files. Without a log (a file system that keeps the
    // rollback journal) there is no open handle and nothing to take.
    sqlite3_file *log = nullptr;
    if (sqlite3_file_control(own, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods
        && log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK)
        ++m_logSyncs;
    sqlite3_close_v2(own);
}

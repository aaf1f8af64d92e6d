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
    return !m_requested && !m_running;
}

int LogCheckpointer::committed(void *self, sqlite3 *, const char *, int pages)
{
    if (pages >= pagesBeforeCheckpoint)
        static_cast<LogCheckpointer *>(self)->request();
    return SQLITE_OK;
}

void LogCheckpointer::request()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_requested = true;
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
        m_wake.wait(lock, [this] { return m_requested || m_stopping; });
        if (m_stopping)
            return;
        m_requested = false;
        m_running = true;
        const QString path = m_path;
        lock.unlock();
        checkpoint(path);
        lock.lock();
        m_running = false;
    }
}

void LogCheckpointer::checkpoint(const QString &path)
{
    sqlite3 *own = nullptr;
    const QByteArray file = QFile::encodeName(path);
    // A private connection: the program's one is shared by every thread and
    // would be held for the whole copy.
    if (sqlite3_open_v2(file.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE, nullptr)
        == SQLITE_OK) {
        // Its closing must not checkpoint or remove the log while the
        // program's connection is open.
        sqlite3_db_config(own, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A fresh connection learns that the file keeps a log at its first read.
        sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        ++m_checkpoints;
    }
    sqlite3_close_v2(own);
}

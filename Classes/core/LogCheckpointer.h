#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

// Copies the write-ahead log into the database file on a thread of its own.
// SQLite's automatic checkpoint runs inside the commit that finds the log
// grown past its limit, on the committing thread: the main thread, where
// it held the window for tens of milliseconds after a refresh or a deletion
// of thousands of rows. Here the commit only notes the log's size; once it
// passes the same limit a thread of this object checkpoints through a
// connection of its own. A passive checkpoint waits for no reader or
// writer, and no writer waits for it.
//
// A copy of the whole log has the next commit start the log over, and the
// commit that does so waits for the disk to take the log's new header, on
// the committing thread (SQLite syncs it at every synchronous level but off).
// Where commits only need to reach the disk, syncLog() takes the log there
// on this object's thread without copying it, and the next commit appends.
class LogCheckpointer
{
public:
    // SQLite's own default limit, in pages.
    static constexpr int pagesBeforeCheckpoint = 1000;

    LogCheckpointer() = default;
    // Waits for a checkpoint in progress.
    ~LogCheckpointer();
    LogCheckpointer(const LogCheckpointer &) = delete;
    LogCheckpointer &operator=(const LogCheckpointer &) = delete;

    // Takes over the automatic checkpoint of `connection` to the file at
    // `path`; later commits on it are noted here. Starts the thread that
    // checkpoints, which waits until it is asked.
    void attach(sqlite3 *connection, const QString &path);

    // Asks for a checkpoint whatever the log's size: the commits before it
    // reach the disk, off the committing thread.
    void request();
    // Asks for the log to be taken to the disk as it stands, without copying
    // it: the commits before it that left it to a later one become lasting,
    // off the committing thread.
    void syncLog();

    // Checkpoints run so far.
    int checkpoints() const { return m_checkpoints.load(); }
    // Times the log was taken to the disk on its own.
    int logSyncs() const { return m_logSyncs.load(); }
    // No checkpoint or sync of the log is asked for or running.
    bool idle() const;

private:
    static int committed(void *self, sqlite3 *connection, const char *schema, int pages);
    // With the mutex held.
    void startServing();
    void serve();
    // Both with the file's path; a connection of their own.
    void checkpoint(const QString &path);
    void syncLogFile(const QString &path);
    // Ask for work: with the mutex not held.
    void ask(bool &flag);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QString m_path;
    bool m_requested = false;
    bool m_syncRequested = false;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
    std::atomic<int> m_checkpoints{0};
    std::atomic<int> m_logSyncs{0};
};

#pragma once

#include "core/LogCheckpointer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>

struct sqlite3;

// The program's one SQLite connection to "meinedb.sqlite3" in the data folder.
// Workers read through the same handle as the main thread, so it is opened in
// SQLite's serialised mode; every statement that changes data, and every
// transaction, runs on the main thread.
//
// Other programs may read the file while the program runs: the journal is
// kept in WAL mode, so their reads never make a write fail, and the
// connection waits a few seconds for a lock before it gives up. A
// transaction whose end fails is rolled back, never left open.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static QString fileName();
    static QString filePath();

    // Sets SQLite up for the whole program; before its first connection,
    // once. Returns whether SQLite took the settings (it refuses them once a
    // connection has been opened).
    static bool configureLibrary();

    // Opens the existing file (a missing file is not created here) and keeps
    // the handle. Returns whether the open succeeded.
    bool databaseOpen();
    sqlite3 *database() const { return m_database; }
    // Copies the write-ahead log into the file off the committing thread.
    const LogCheckpointer &logCheckpointer() const { return m_logCheckpointer; }
    // Has the log taken to the disk soon, on the checkpointer's thread,
    // without copying it into the file.
    void syncLogSoon() { m_logCheckpointer.syncLog(); }

    // Closes the connection, creates every missing table on a connection of
    // its own (creating the file when needed) and opens the connection again.
    // Then it makes sure the file can really be written.
    void createTables();

    // What keeps the database from being used (it cannot be created,
    // opened, read or written), saying what and where; empty when nothing
    // does. Set by createTables().
    QString problem() const { return m_problem; }

    // How long a statement waits for another program's lock.
    static constexpr int defaultBusyTimeoutMs = 5000;
    void setBusyTimeout(int milliseconds);

    // The six creating statements, in creation order.
    static QStringList createStatements();
    // The tables this program has ever kept, the only names a statement may
    // carry as a table name.
    static bool isKnownTable(const QString &name);

    // "begin" and "end" nest: only the outermost pair opens and commits a
    // SQLite transaction. Only the first three characters count. False when
    // the statement failed; an end that fails is rolled back, so the
    // transaction's writes are gone and must be done again.
    bool transaction(const QString &text);
    qint64 transactionCounter() const { return m_transactionCounter; }
    // How many transactions were rolled back because their end failed: a
    // caller that wrote inside a transaction learns from a change of this
    // number that its writes did not last.
    quint64 rolledBackTransactions() const { return m_rolledBack.load(); }
    // Why the last end failed (SQLite's message). Main thread.
    QString lastEndFailure() const { return m_lastEndFailure; }

    bool existsTable(const QString &name);
    // Rows of a known table, optionally under a condition; the condition may
    // begin with "where" and carries its values as "?" placeholders bound
    // from params. An unknown table or a failed query gives 0.
    qint64 entriesInTable(const QString &table, const QString &where = QString(),
                          const QVariantList &params = QVariantList());

    enum class Integrity { Sound, Corrupt, NotChecked };
    struct IntegrityCheck
    {
        Integrity state = Integrity::NotChecked;
        QString line;
    };
    IntegrityCheck integrityCheck() const;
    // How one step of "PRAGMA integrity_check" reads (its result code and the
    // first column of the row it returned).
    static IntegrityCheck classifyIntegrityStep(int stepCode, const QString &firstColumn);

    // What the contact store says about its containers, gathered by the
    // caller that owns the store.
    struct SourceCount
    {
        QString identifier;
        QString displayName;
        qint64 contacts = 0;
        QString error; // the fetch's error text; empty when it succeeded
    };
    struct StoreCensus
    {
        bool available = false;
        QList<SourceCount> sources;
        QString hiddenSources; // the setting "settingsHiddenSources"
        QString usedContainerId;
    };
    // The integrity check and diagnostic report. Mode "1" is the form shown
    // in an alert, mode "f" the form sent with feedback.
    QString integrityReport(const QString &mode, const StoreCensus &store) const;

    // Reports a failed statement: the text with the connection's message in
    // place of "%s". Never ends the program.
    static void reportFailure(const QString &text, sqlite3 *db);
    static void report(const QString &text);

private:
    void close();
    bool execReported(const char *sql, const char *failureText);
    void configureConnection();
    QString checkWritable();
    void rollBackFailedEnd();
    QString cacheStatistics() const;
    static QString installDateText();
    static QString storeLines(const StoreCensus &store);

    sqlite3 *m_database = nullptr;
    // The destructor closes the connection first, so no commit reaches it
    // once it is gone.
    LogCheckpointer m_logCheckpointer;
    qint64 m_transactionCounter = 0;
    std::atomic<quint64> m_rolledBack{0};
    int m_busyTimeoutMs = defaultBusyTimeoutMs;
    QString m_problem;
    QString m_lastEndFailure;
};

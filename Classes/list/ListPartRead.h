#pragma once

#include "list/ListRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class SqlStatement;
struct sqlite3;

// Reads the list's rows in parts of about equal size, each the contacts
// whose identifiers lie between two bounds, on a connection and a thread of
// its own: stepping through the rows and copying them is most of a large
// list's read, and one connection steps one row at a time.
//
// Each part reads within one read transaction of its own, so the number of
// contacts it counts first is the number it then reads: where every part's
// records start in the list is known before the first of them is made. A
// contact's rows all lie in one part. Each part reads the table as it was
// committed when the part began, within moments of the others; rows that
// the program's connection writes in a transaction still open are read by
// the load that follows their commit.
class ListPartRead
{
public:
    // Rows of complete contacts of one part, as ListLoad hands them on.
    struct Run
    {
        std::shared_ptr<const ListRows> rows;
        // The list position of the part's first contact: the rows' positions
        // count from it.
        qint32 base = 0;
        // List positions of the run's contacts.
        qsizetype from = 0;
        qsizetype to = 0;
    };

    // `statementColumns` selects from the cache table, the contact's
    // identifier first, read as ListRows(columnCount, integerColumns) do;
    // rows of the containers in `hiddenSources` are left out. Runs hold
    // `runContacts` contacts (ContactRuns).
    ListPartRead(QString statementColumns, QStringList hiddenSources, int columnCount, std::uint64_t integerColumns,
                 qsizetype runContacts, const std::atomic<bool> *cancel);
    ~ListPartRead();
    ListPartRead(const ListPartRead &) = delete;
    ListPartRead &operator=(const ListPartRead &) = delete;

    // Starts reading the table of the shared connection's database in parts
    // and waits until every part has counted its contacts. False, with
    // nothing read, when the read is better left whole: fewer rows than two
    // parts' worth, a database that is no file kept with a write-ahead log
    // (a reader of its own would hold up the program's writes), identifiers
    // the bounds cannot split, or a part that could not begin.
    bool start(sqlite3 *shared, qsizetype rows);
    // After start(): the contacts of every part together.
    qsizetype contacts() const { return m_contacts; }
    // The next run a part completed, waiting for one; false once every part
    // has ended.
    bool next(Run &run);
    // After next() returned false: empty unless a part could not read all
    // of its rows; then what the database said.
    QString failure() const;

    // Fewer rows than this per part are read in one.
    static constexpr qsizetype leastPartRows = 1024;
    static constexpr int mostParts = 4;

    // The statement of a part: `columns` (a select of the table without its
    // where and order) with the conditions of the bounds and hidden sources,
    // in the order the shared read gives its rows.
    static QString partStatementText(const QString &columns, bool hasFrom, bool hasTo, qsizetype hiddenCount);

private:
    struct Part
    {
        // Bounds as UTF-8; an empty one is open.
        QByteArray from;
        QByteArray to;
        // -1 until counted.
        qsizetype contacts = -1;
        qint32 base = 0;
        bool failedToBegin = false;
    };

    // A run as its part read it: positions count from the part's start.
    struct PartRun
    {
        std::shared_ptr<const ListRows> rows;
        int part = 0;
        qsizetype from = 0;
        qsizetype to = 0;
    };

    // Runs read and not yet made into records; shared with the runs' rows,
    // which the follower may let go of after this is gone.
    struct Ahead
    {
        std::mutex mutex;
        std::condition_variable changed;
        int runs = 0;
    };
    static constexpr int mostRunsAhead = 32;

    static QList<QByteArray> bounds(sqlite3 *shared, int parts);
    std::shared_ptr<const ListRows> keptAhead(ListRows rows);
    void readPart(int index, const QByteArray &path);
    qsizetype countContacts(int index, sqlite3 *db) const;
    void readRows(int index, sqlite3 *db);
    void bindConditions(SqlStatement &statement, int index) const;
    void counted(int index, qsizetype contacts);
    void partEnded(const QString &failure);
    void stop();
    bool stopping() const;

    const QString m_columns;
    const QStringList m_hiddenSources;
    const int m_columnCount;
    const std::uint64_t m_integerColumns;
    const qsizetype m_runContacts;
    const std::atomic<bool> *m_cancel;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Part> m_parts;
    std::deque<PartRun> m_runs;
    int m_partsReading = 0;
    // Parts whose task has not returned yet.
    int m_partsRunning = 0;
    std::atomic<bool> m_stop{false};
    const std::shared_ptr<Ahead> m_ahead = std::make_shared<Ahead>();
    QString m_failure;
    qsizetype m_contacts = 0;
};

#pragma once

#include "contacts/AonObj.h"
#include "contacts/CacheKey.h"
#include "contacts/CacheObj.h"
#include "contacts/CacheRecord.h"
#include "contacts/ContactHashMemo.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AonArray;
class Database;
class PersonObj;
class SqlStatement;
class StoreContact;
struct sqlite3;

// The one writer of whole rows of the contact cache table tableCache2, its
// reader for the contact refresh, and the upkeep of the address-or-number
// index after good writes.
//
// Rows are written on the main thread only; cacheContact may be called from
// any thread and hands its write over, waiting for it. Every value reaches
// SQLite as a bound parameter, the identifiers and the hash included, so a
// key holding a quote is written like any other.
//
// The result of a write is returned to its caller as well as kept in
// returnCache(): several threads write through one writer, and a caller
// that read the shared text afterwards could see another thread's result.
class CacheWriter
{
public:
    using TextProvider = std::function<QString()>;
    using ResultSink = std::function<void(const QString &result)>;

    CacheWriter(Database &database, AonArray &aonArray);
    ~CacheWriter();
    CacheWriter(const CacheWriter &) = delete;
    CacheWriter &operator=(const CacheWriter &) = delete;

    // nrVersion of inserted rows.
    void setVersionInteger(qint64 version) { m_versionInteger = version; }
    // txTimestamp of written rows; the shared object's current date text.
    void setStringCurrentDate(TextProvider provider) { m_stringCurrentDate = std::move(provider); }
    // Hears every result, for the shared object's returnCache.
    void setResultSink(ResultSink sink) { m_resultSink = std::move(sink); }

    // The result of the last write: empty when the row was written;
    // otherwise "Insert table cache failed: ..." or "Update table cache
    // failed: ...".
    QString returnCache() const;

    // Main thread. Writes one record text (24 fields joined by "£§c-"); a
    // text of another number of fields writes nothing and counts as success.
    QString dbUpdateFromCache(const QString &recordText);
    // Main thread. Mode 1 inserts (a row of the key that exists already is
    // rewritten), mode 2 rewrites; a rewrite changes every column but the
    // key, nrVersion and vdGroups.
    QString writeRecord(const CacheRecord &record);

    // Main thread. Writes the records from `from` on in order inside one
    // transaction and stops at the first failure, or once the deadline has
    // passed (after one record at least); when the transaction is saved,
    // every inserted record gets its index entry. A transaction that could
    // not be saved is a failure of the whole batch: nothing of it was
    // written. `indexEntries`, when given, holds the entry of each record
    // (aonObjOfRecord) made beforehand on another thread, so the main thread
    // only appends them. `indexed` false: the records get no index entries
    // (the further cards of linked contacts, which the index leaves out).
    struct BatchResult
    {
        qsizetype written = 0;
        QString failure;
    };
    BatchResult writeRecords(const QList<CacheRecord> &records, qsizetype from = 0,
                             QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever),
                             const QList<AonObj> *indexEntries = nullptr, bool indexed = true);
    // Main thread. Empties the index, for a caching that gives every row its
    // entry anew.
    void clearIndex();
    // Room in the index for `count` more entries, made on the calling
    // thread: growing it moves every entry, which at tens of thousands of
    // entries takes longer than the main thread may be held.
    void reserveIndex(qsizetype count);

    // The hashes a whole caching computed, by unified contact, with the
    // keys they were made with: the next contact refresh takes them, so it
    // does not fetch and hash every contact again. Any thread.
    struct CachedHashes
    {
        ContactKeys keys;
        ContactHashMemo::Entries unified;
        // The further cards of linked contacts, hashed alone.
        ContactHashMemo::Entries cards;
        // The caching that offers these made the index anew: one entry for
        // every row but the further cards', as a refresh makes it from the
        // rows, so the refresh need not read every row whole to make it.
        bool wholeIndex = false;
        // The store's revision, unchanged from before the caching listed the
        // first container until it wrote the last row; 0 when the store
        // changed meanwhile. While the store is still at it, the table holds
        // exactly what a refresh would make of the store.
        quint64 storeRevision = 0;
    };
    void offerCachedHashes(CachedHashes hashes);
    std::optional<CachedHashes> takeCachedHashes();

    // Any thread. Builds the row of a contact fetched with the cache keys on
    // the calling thread, has it written on the main thread, then keeps the
    // index in step: a new entry after an insert, the person's entry updated
    // after a rewrite that changed what the index shows (compared with the
    // row as it was, when given). The person record has no effect.
    QString cacheContact(const StoreContact &contact, const QString &contactId, const QString &container,
                         const QString &hash, qint64 contactType, const CacheObj *cacheObj, PersonObj *fillPersonObj,
                         qint64 mode);
    // Any thread, after the record was written: keeps the index in step as
    // cacheContact does.
    void keepIndex(const CacheRecord &record, const CacheObj *cacheObj);
    // The key of the row a record writes, as a read of the row gives it.
    static CacheKey keyOfRecord(const CacheRecord &record);
    // The row of a contact the program has just saved, under its own
    // identifier, as a contact of one container.
    QString cacheContactInEdit(const StoreContact &contact, const QString &container, PersonObj *personObj,
                               qint64 mode);

    // Every row in key order (contact identifier, container identifier, in
    // the database's text order) with only what a refresh compares. Any
    // thread: they only read.
    QList<CacheKey> readCacheKeys() const;
    // Those keys, and the address index entry of each row but those of
    // linked cards (contact type 2), both in key order. Read without the
    // rows' other texts: a refresh that builds the index at a start would
    // otherwise hold every note and address of the table at once.
    QList<CacheKey> readCacheKeysAndIndex(QList<AonObj> *indexEntries) const;
    // What tells whether the table may have changed between two moments:
    // the rows written or deleted through the program's connection, the
    // commits of other connections and the transactions rolled back. Rows
    // read right after one stamp are the rows at the moment of an equal
    // later one. Invalid inside a transaction, whose writes may still be
    // undone uncounted. Any thread.
    struct TableStamp
    {
        qint64 changes = -1;
        qint64 dataVersion = -1;
        quint64 rolledBack = 0;
        bool valid() const { return changes >= 0 && dataVersion >= 0; }
        bool operator==(const TableStamp &) const = default;
    };
    TableStamp tableStamp() const;
    // Main thread. The rows written or deleted through the program's
    // connection since it was opened.
    qint64 totalChanges() const;
    // The statement a reader of single rows keeps between its reads: a
    // refresh that rewrites thousands of rows prepares it once, not for each.
    // One thread at a time.
    struct RowRead
    {
        sqlite3 *preparedOn = nullptr;
        std::unique_ptr<SqlStatement> statement;
        RowRead();
        ~RowRead();
    };
    // One whole row; none when the key has none (or the read failed).
    std::optional<CacheObj> readCacheRow(const QString &personId, const QString &containerId, RowRead &read) const;
    // Main thread. Deletes the row of the key; false when the statement failed.
    bool deleteCacheRow(const QString &personId, const QString &containerId);
    // Main thread. Deletes the rows of the keys in order with one prepared
    // statement and stops at the first failure; answers how many went.
    qsizetype deleteCacheRows(const QList<CacheKey> &rows);

    // The index entry of a record.
    static AonObj aonObjOfRecord(const CacheRecord &record);
    // Whether the index would show the same for the row and the new record.
    static bool indexFieldsEqual(const CacheObj &row, const CacheRecord &record);

private:
    QString write(const CacheRecord &record);
    SqlStatement *statement(std::unique_ptr<SqlStatement> &slot, const char *sql);
    void setResult(const QString &result);

    Database &m_database;
    AonArray &m_aonArray;
    qint64 m_versionInteger = 0;
    TextProvider m_stringCurrentDate;
    ResultSink m_resultSink;
    mutable QMutex m_resultMutex;
    QString m_returnCache;
    QMutex m_hashesMutex;
    std::optional<CachedHashes> m_cachedHashes;
    // Prepared once per connection: a first caching writes tens of
    // thousands of rows.
    sqlite3 *m_preparedOn = nullptr;
    std::unique_ptr<SqlStatement> m_insert;
    std::unique_ptr<SqlStatement> m_update;
    // The UTF-8 texts of the row being written, kept for the next row.
    std::vector<char> m_rowTexts;
};

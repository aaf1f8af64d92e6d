#pragma once

#include "contacts/CacheKey.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactHashMemo.h"
#include "contacts/LabelCensusMemo.h"
#include "contacts/RefreshObj.h"
#include "contacts/StoreChangeListener.h"
#include "core/RelaxedCommits.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class AonArray;
class QThread;
class RefreshListHost;
class StoreContact;
class ToolBox;

// Keeps the contact cache table in step with the contact store: after the
// first list load of a run and after every change notification that is not
// the program's own write, it compares every contact of every container with
// the cached rows by key and content hash in one ordered walk, rewrites
// changed rows (their own groups stay), inserts new ones, deletes vanished
// ones, keeps the address-or-number index in step and has the list reloaded
// when anything changed.
//
// Requests, ticks and every database write run on the main thread; the
// refresh itself runs on a thread of its own, which hands each write over
// and waits for it. The list panel answers the refresh's questions through
// RefreshListHost.
class ContactRefresh : public QObject, public StoreChangeListener
{
    Q_OBJECT
public:
    struct Outcome
    {
        qint64 inserted = 0;
        qint64 changed = 0;
        qint64 deleted = 0;
        qint64 errors = 0;
        // False when a fetch from the store failed and nothing was merged.
        bool merged = false;
        bool listReloaded = false;
        // Why writes of this refresh did not reach the table; empty when
        // every write that was tried landed. Such a refresh is tried again.
        QString failure;
    };

    ContactRefresh(ToolBox &toolBox, CacheWriter &writer, AonArray &aonArray, QObject *parent = nullptr);
    ~ContactRefresh() override;

    // Not owned; none means nobody shows a list.
    RefreshListHost *listHost() const { return m_listHost; }
    void setListHost(RefreshListHost *host) { m_listHost = host; }

    // Decides whether and when a change of the store is refreshed.
    void cnContactStoreDidChange() override;
    // Requests a refresh; the request waits for a list load that was asked
    // for and has not started, a search, or a running refresh. A refresh may
    // start while a list load runs: it reads the store meanwhile and waits
    // for the load to end before it reads the cache table.
    void handleRefreshContacts();
    // A pending request tries again at once, not at its next tick.
    void retryPendingRequest();
    // A list load asked for before a refresh goes first; a request that
    // waited for it to start tries again at once.
    void listLoadStarted();
    // A refresh that waits for the list load to end goes on.
    void listLoadEnded();
    // Requests a refresh 15 s from now.
    void makeRefreshAfterDelay();
    // Ends a refresh: "1" marks the first refresh of the run as done.
    void progressRefreshStop(const QString &flag);
    // The label census for the mailing; any thread.
    void readAllEmailLabels();
    void startActivityInd();
    void stopActivityInd();
    void handleBarButtons();

    QTimer *timerRefreshLaunch() const { return m_timerRefreshLaunch; }
    bool refreshThreadExecuting() const { return m_refreshThreadExecuting.load(); }
    // The refresh has read the store and waits for the list load to end
    // before it reads the cache table.
    bool waitsForListLoad() const { return m_waitsForListLoad.load(); }
    // Main thread. No request waits or is being made and no refresh thread
    // runs: everything a refresh reports has been reported.
    bool idle() const;
    // A request is waiting to be made (the short delay after a notification).
    bool requestScheduled() const { return m_requestScheduled; }
    // Main thread. The table was read during a request's wait, or kept as
    // the last refresh left it, and is ready for the refresh that follows
    // (which takes it only while the table is still as it was then).
    bool tableReadAhead() const;
    qint64 counterModi() const { return m_counterModi.load(); }

    // How long after a refresh whose writes failed it is tried again.
    int retryDelayMs() const { return m_retryDelayMs; }
    void setRetryDelayMs(int milliseconds) { m_retryDelayMs = milliseconds; }
    static constexpr int defaultRetryDelayMs = 15000;

    // Seconds between a notification and its request, and between the ticks
    // of a waiting request.
    static constexpr int changeDelayMs = 100;
    static constexpr int tickIntervalMs = 200;
    // Changes within this many seconds of the program's own store write are
    // that write's echo.
    static constexpr double ownWriteWindow = 0.3;
    static constexpr int commitEvery = 20;
    // Vanished rows go to the main thread this many at a time.
    static constexpr int deleteBatch = 500;
    // How long the table as a refresh left it is kept for the next one:
    // less than the wait before freed memory goes back to the system after
    // a refresh, so that an idle program does not hold it.
    static constexpr int keptTableMs = 3000;

Q_SIGNALS:
    // On the main thread, after the refresh has ended (and the list was
    // reloaded when it had to be).
    void refreshEnded(const ContactRefresh::Outcome &outcome);

private:
    struct Run;
    struct TableAhead;

    void refreshLaunch();
    void readTableAhead();
    void keepTable(std::shared_ptr<TableAhead> kept);
    void dropTableAhead();
    void releaseTable(std::shared_ptr<TableAhead> table);
    void startThread();
    void refreshThread(std::shared_ptr<TableAhead> ahead);
    void readTable(Run &run, const std::shared_ptr<TableAhead> &ahead);
    void keepTableForNext(Run &run, const CacheWriter::TableStamp &leftAt);
    void waitForListLoad();
    void refreshContainers(Run &run);
    void queueCensus();
    void buildIndexFromRows(Run &run);
    void merge(Run &run, const QList<RefreshObj> &storeList);
    // The walk and its last deletions; once more over a fresh read of the
    // table when the first turned out stale.
    void mergeAndFlush(Run &run, const QList<RefreshObj> &storeList);
    void mailingPause(Run &run);
    void vanished(Run &run, const CacheKey &row);
    void flushDeletes(Run &run);
    void removeGoneFromIndex(Run &run);
    void writeFailed(Run &run, const QString &failure);
    void compareRow(Run &run, const CacheKey &row, const RefreshObj &entry);
    void insertEntry(Run &run, const RefreshObj &entry);
    void queueWrite(Run &run, CacheRecord record, std::optional<CacheObj> before);
    // One trip to the main thread for the rows queued, and the commit and
    // next begin when asked.
    void writePending(Run &run, bool commit);
    std::optional<StoreContact> fetch(const Run &run, const RefreshObj &entry) const;
    void countChange(qint64 changes = 1);
    void commitWhenDue(Run &run);
    // With leftAt, also the stamp of the table right after the commit.
    // Before the refresh's first write: waits for a list load running
    // beside it (or calls it off), then begins the transaction. False when
    // the program wrote the table since the walk's rows were taken: the
    // walk is stale and writes nothing.
    bool beginWrites(Run &run);
    void endTransaction(Run &run, CacheWriter::TableStamp *leftAt = nullptr);
    // Main thread: the failure of the commit, empty when it was saved.
    QString endOnMain();
    // Main thread: opens the refresh's transaction, whose commits until
    // endTransaction() leave the log to the disk at its last.
    void beginOnMain();
    void finish(Run &run);
    // Runs fn on the main thread and waits. This object outlives its
    // thread (the destructor drains it), so fn may use it.
    void onMain(const std::function<void()> &fn);
    // Queues fn on the main thread without waiting; dropped once this
    // object is gone.
    void postToMain(std::function<void()> fn);
    bool stopping() const { return m_stopping.load(); }

    ToolBox &m_toolBox;
    CacheWriter &m_writer;
    AonArray &m_aonArray;
    RefreshListHost *m_listHost = nullptr;

    QTimer *m_timerRefreshLaunch = nullptr;
    bool m_requestScheduled = false;
    std::atomic<bool> m_refreshThreadExecuting{false};
    // From the start of the refresh thread to its last step.
    std::atomic<bool> m_refreshThreadLive{false};
    QPointer<QThread> m_threadRefresh;
    // The table read during the wait after a notification, for the next
    // refresh; main thread.
    std::shared_ptr<TableAhead> m_tableAhead;
    QPointer<QThread> m_threadTableAhead;
    // Lets go of a kept table no refresh took.
    QTimer m_keptTableDrop;
    // Main thread.
    RelaxedCommits m_relaxedCommits;
    // Read by the refresh thread while it runs; emptied at its start and end.
    QList<CacheKey> m_arrayCache;
    std::atomic<qint64> m_counterModi{0};
    // The hashes of the last listing of the store; only the refresh thread
    // uses it, and one runs at a time.
    ContactHashMemo m_hashMemo;
    LabelCensusMemo m_censusMemo;
    QThreadPool m_censusLane;
    // Set by the destructor: the thread ends at its next check.
    std::atomic<bool> m_stopping{false};
    // Wakes a refresh that waits for the list load to end.
    std::mutex m_listLoadMutex;
    std::condition_variable m_listLoadEnded;
    std::atomic<bool> m_waitsForListLoad{false};
    // The last refresh that wrote beside a list load called it off; only
    // the refresh thread uses it.
    bool m_cancelledLastLoad = false;
    // The address index was left unlike the table (a listing failed, or
    // writes were rolled back): the next refresh builds it from the rows.
    std::atomic<bool> m_rebuildIndex{false};
    int m_retryDelayMs = defaultRetryDelayMs;
};

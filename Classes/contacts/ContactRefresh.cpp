#include "contacts/ContactRefresh.h"

#include "contacts/AllLabels.h"
#include "core/AppLog.h"
#include "contacts/AonArray.h"
#include "contacts/CacheKeyOrder.h"
#include "contacts/CacheWriter.h"
#include "contactstore/ContactFormatter.h"
#include "contacts/ContactNames.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/MemoryRelease.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "foundation/Chores.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "foundation/ThreadPriority.h"
#include "contacts/RefreshListHost.h"
#include "contacts/RefreshStoreList.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "contacts/WorkerDrain.h"
#include "core/GlobalLoc.h"

#include <QThread>
#include <QTimer>

#include <sqlite3.h>
#include <future>
#include <thread>

static_assert(ContactRefresh::keptTableMs < MemoryRelease::defaultDelayMs,
              "a kept table is let go of before the freed memory goes back");

namespace {

const QString disableRefreshAfterCacheKey = QStringLiteral("disableRefreshAfterCache");
const QString cacheDisplayOrderingKey = QStringLiteral("cacheDisplayOrdering");
const QString forceLoadLaunchInRefreshKey = QStringLiteral("forceLoadLaunchInRefresh");

// New contacts of a server container that show up this soon after the
// program came to the front may be followed by more from the same sync.
constexpr double foregroundSyncWindow = 15;
constexpr int laterRefreshMs = 15000;
constexpr int prefetchAttempts = 2;

int compare(const CacheKey &row, const RefreshObj &entry)
{
    return CacheKeyOrder::compareKeys(row.contactId(), row.containerId(), entry.contactId(), entry.containerId());
}

} // namespace

// What one refresh gathers and counts, owned by its thread.
struct ContactRefresh::Run
{
    ContactStore *store = nullptr;
    ContactKeys keys;
    std::optional<QString> previousSignature;
    std::optional<QString> newSignature;
    qint64 cachedOrder = 0;
    qint64 currentOrder = 0;
    bool sameOrder() const { return cachedOrder == currentOrder; }
    bool buildsIndex = false;
    // The table was not read but kept from the last refresh: the walk may
    // start while a list load runs, and its first write waits for the load.
    bool besideLoad = false;
    // The refresh's transaction is open.
    bool writing = false;
    // A list load was called off for the writes: the list is reloaded at
    // the end, whatever changed.
    bool loadCancelled = false;
    // The program wrote the table while the walk went on beside the load:
    // nothing of the walk is written, and it goes over a fresh read again.
    bool stale = false;
    bool lastWriteFailed = false;
    bool delay = false;
    qsizetype cursor = 0;
    // Vanished rows not yet handed to the main thread.
    QList<CacheKey> pendingDeletes;
    // Rows built and not yet written: they go to the main thread together,
    // with the commit that follows them. A sync tool's batch of thousands
    // of cards took a trip to the main thread (and a wait for it) each.
    struct PendingWrite
    {
        CacheRecord record;
        // The row as it was, for a rewrite.
        std::optional<CacheObj> before;
    };
    QList<PendingWrite> pendingWrites;
    // Persons of rows deleted from the table whose address index entries
    // have not gone yet.
    QStringList goneFromIndex;
    // The address index as the rows read make it, when this refresh builds it.
    QList<AonObj> indexEntries;
    // The rows rewritten are read whole with one statement.
    CacheWriter::RowRead rowRead;
    // The table as this refresh leaves it, in key order, for the next
    // refresh. It holds while nothing else wrote the table: the rows were
    // read at readStamp, and this refresh's own writes changed ownChanges
    // rows since.
    QList<CacheKey> nextKeys;
    CacheWriter::TableStamp readStamp;
    qint64 ownChanges = 0;
    // The contacts the store listing fetched to hash them: a changed row is
    // written from these, as the listing hashed them.
    QHash<QString, StoreContact> listedUnified;
    QHash<QString, StoreContact> listedCards;
    Outcome outcome;
};

// The table as read while a request waited, with the stamp taken right
// before the read; or as the last refresh left it, with the stamp of its
// last commit.
struct ContactRefresh::TableAhead
{
    CacheWriter::TableStamp stamp;
    QList<CacheKey> rows;
    bool keptFromRefresh = false;
    std::promise<void> read;
    std::shared_future<void> ready = read.get_future().share();
};

ContactRefresh::ContactRefresh(ToolBox &toolBox, CacheWriter &writer, AonArray &aonArray, QObject *parent)
    : QObject(parent),
      m_toolBox(toolBox),
      m_writer(writer),
      m_aonArray(aonArray)
{
    m_censusLane.setMaxThreadCount(1);
    m_keptTableDrop.setSingleShot(true);
    m_keptTableDrop.setInterval(keptTableMs);
    connect(&m_keptTableDrop, &QTimer::timeout, this, [this] {
        if (m_tableAhead && m_tableAhead->keptFromRefresh)
            dropTableAhead();
    });
}

ContactRefresh::~ContactRefresh()
{
    m_stopping.store(true);
    listLoadEnded();
    delete m_timerRefreshLaunch;
    m_timerRefreshLaunch = nullptr;
    WorkerDrain::finish(m_threadRefresh, this);
    WorkerDrain::finish(m_threadTableAhead, this);
    m_censusLane.waitForDone();
}

void ContactRefresh::onMain(const std::function<void()> &fn)
{
    runOnMainAndWait(fn);
}

void ContactRefresh::postToMain(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// Requests ---------------------------------------------------------------------------

void ContactRefresh::cnContactStoreDidChange()
{
    if (stopping() || m_toolBox.doInstall() || m_toolBox.doUpdate())
        return;
    ContactStoreAccess &access = m_toolBox.contactServices().storeAccess();
    const double ownWrite = access.dismissRefreshOnce();
    if (ownWrite > 0 && ContactStoreAccess::absoluteTimeNow() - ownWrite < ownWriteWindow)
        return;
    // The program re-caches what it saves itself; the store marks changes
    // that were all its own, however long the notification took.
    if (access.lastChangeWasOwnWrite())
        return;
    if (m_toolBox.assignMode() || m_toolBox.mailingMode()) {
        m_toolBox.setRefreshAfterAssign(true);
        return;
    }
    if (!m_toolBox.isAppForeground()) {
        m_toolBox.setRefreshDuringBackground(true);
        return;
    }
    // A burst of notifications makes one request.
    if (m_timerRefreshLaunch || m_requestScheduled)
        return;
    // While a refresh runs, the rest of a burst gathers behind it anyway:
    // the request waits for that refresh's end, not for a quiet moment.
    if (m_refreshThreadExecuting.load() || m_refreshThreadLive.load()) {
        handleRefreshContacts();
        return;
    }
    m_requestScheduled = true;
    readTableAhead();
    QTimer::singleShot(changeDelayMs, this, [this] {
        m_requestScheduled = false;
        handleRefreshContacts();
    });
}

void ContactRefresh::handleRefreshContacts()
{
    if (m_timerRefreshLaunch || stopping())
        return;
    if (StoredFormats::getUserDefaultsInt(disableRefreshAfterCacheKey) == 1) {
        StoredFormats::writeUserDefaultsIntValue(disableRefreshAfterCacheKey, 0);
        dropTableAhead();
        return;
    }
    m_timerRefreshLaunch = new QTimer(this);
    connect(m_timerRefreshLaunch, &QTimer::timeout, this, &ContactRefresh::refreshLaunch);
    // The first attempt comes at once, so a change reaches the table without
    // waiting a whole tick; a request that has to wait then retries every tick.
    m_timerRefreshLaunch->start(0);
}

void ContactRefresh::retryPendingRequest()
{
    if (m_timerRefreshLaunch && !stopping())
        m_timerRefreshLaunch->start(0);
}

void ContactRefresh::listLoadStarted()
{
    retryPendingRequest();
}

void ContactRefresh::listLoadEnded()
{
    {
        // Taken so that a refresh between its check and its wait cannot miss it.
        const std::lock_guard<std::mutex> lock(m_listLoadMutex);
    }
    m_listLoadEnded.notify_all();
    retryPendingRequest();
}

bool ContactRefresh::idle() const
{
    const QThread *thread = m_threadRefresh.data();
    return !m_requestScheduled && !m_timerRefreshLaunch && !(thread && thread->isRunning());
}

void ContactRefresh::makeRefreshAfterDelay()
{
    QTimer::singleShot(laterRefreshMs, this, &ContactRefresh::handleRefreshContacts);
}

void ContactRefresh::refreshLaunch()
{
    QTimer *timer = m_timerRefreshLaunch;
    if (!timer || stopping())
        return;
    const auto dropTimer = [this, timer] {
        timer->stop();
        timer->deleteLater();
        m_timerRefreshLaunch = nullptr;
    };
    const auto waitForNextTick = [timer] {
        if (timer->interval() != tickIntervalMs)
            timer->setInterval(tickIntervalMs);
    };
    if (m_toolBox.optKeyAtStart()) {
        dropTimer();
        dropTableAhead();
        return;
    }
    // A load the user asked for is not put behind the refresh: it starts
    // first, and the refresh starts beside it.
    if (!m_toolBox.addressBookReady() || (m_listHost && m_listHost->loadRequested())) {
        waitForNextTick();
        return;
    }
    if (m_listHost && m_listHost->searchPending()) {
        m_listHost->cancelSearch();
        waitForNextTick();
        return;
    }
    // The thread of the last refresh goes on after its end has been
    // reported; two never run at once.
    if (m_refreshThreadExecuting.load() || m_refreshThreadLive.load()) {
        waitForNextTick();
        return;
    }
    dropTimer();
    m_toolBox.setRefreshAfterAssign(false);
    m_toolBox.setRefreshDuringBackground(false);
    startThread();
}

void ContactRefresh::readTableAhead()
{
    // The table does not depend on the store: it is read while the request
    // waits for the store's changes to settle, instead of after. Only for a
    // refresh that compares keys (the run's first reads whole rows), and not
    // while a refresh runs, whose writes would make it stale at once, nor
    // beside a list load, which reads the same connection.
    // A read-ahead let go of may still be reading; the destructor waits for
    // one thread only, so no second one starts before it has ended.
    if (m_tableAhead && m_tableAhead->keptFromRefresh && m_tableAhead->stamp != m_writer.tableStamp())
        dropTableAhead();
    if (m_tableAhead || m_threadTableAhead || m_refreshThreadExecuting.load() || !m_toolBox.refreshOriginalDone()
        || m_rebuildIndex.load() || m_toolBox.loadThreadExecuting() || stopping())
        return;
    auto ahead = std::make_shared<TableAhead>();
    ahead->stamp = m_writer.tableStamp();
    if (!ahead->stamp.valid())
        return;
    QThread *thread = QThread::create([this, ahead] {
        ahead->rows = m_writer.readCacheKeys();
        ahead->read.set_value();
    });
    thread->setObjectName(QStringLiteral("contact table read-ahead"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_tableAhead = std::move(ahead);
    m_threadTableAhead = thread;
    thread->start(QThread::NormalPriority);
}

void ContactRefresh::keepTable(std::shared_ptr<TableAhead> kept)
{
    // A sync tool changes cards in bursts: the next refresh of a burst
    // takes the table as this one left it instead of reading every row
    // again after the list load. Only for a while: at 80,000 contacts the
    // keys take some 30 MB.
    if (m_tableAhead || stopping()) {
        releaseTable(std::move(kept));
        return;
    }
    m_tableAhead = std::move(kept);
    m_keptTableDrop.start();
}

void ContactRefresh::dropTableAhead()
{
    if (std::shared_ptr<TableAhead> ahead = std::exchange(m_tableAhead, nullptr))
        releaseTable(std::move(ahead));
}

void ContactRefresh::releaseTable(std::shared_ptr<TableAhead> table)
{
    // Tens of thousands of rows are freed on a pool thread, once read.
    Chores::start([table = std::move(table)] { table->ready.wait(); });
}

bool ContactRefresh::tableReadAhead() const
{
    return m_tableAhead && m_tableAhead->ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ContactRefresh::startThread()
{
    m_refreshThreadExecuting.store(true);
    m_refreshThreadLive.store(true);
    QThread *thread = QThread::create([this, ahead = std::exchange(m_tableAhead, nullptr)] {
        refreshThread(ahead);
        m_refreshThreadLive.store(false);
        // A request made meanwhile starts now: once the load this refresh
        // asked for has started, or at once when it asked for none.
        postToMain([this] { retryPendingRequest(); });
    });
    thread->setObjectName(QStringLiteral("contact refresh"));
    // The thread ends on its own; nobody waits for it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threadRefresh = thread;
    thread->start(QThread::NormalPriority);
}

// The refresh thread -------------------------------------------------------------------

void ContactRefresh::refreshThread(std::shared_ptr<TableAhead> ahead)
{
    AppLog::probeEvent("refreshStarted", 0);
    // A refresh that starts with no list load running comes after a load
    // that was let end: it may call off the next one.
    if (!m_toolBox.loadThreadExecuting())
        m_cancelledLastLoad = false;
    // An outside change the user waits to see: at the main thread's weight,
    // whatever thread asked for the refresh.
    ThreadPriority::apply(ThreadPriority::Work::Normal);
    Run run;
    m_arrayCache.clear();
    m_toolBox.setReturnCache(QStringLiteral(""));
    run.store = m_toolBox.contactServices().cnContactStore();
    run.keys = m_toolBox.allCacheKeys();
    run.cachedOrder = StoredFormats::getUserDefaultsInt(cacheDisplayOrderingKey);
    run.currentOrder = ContactNames::getDisplayNameOrder();
    // The run's first refresh makes the address index from the rows, unless
    // a whole caching has just made it: reading every row whole for it took
    // more memory than the rest of the refresh.
    bool indexMade = false;
    quint64 cachedAtRevision = 0;
    if (std::optional<CacheWriter::CachedHashes> cached = m_writer.takeCachedHashes()) {
        m_hashMemo.adopt(cached->keys, cached->unified, cached->cards);
        indexMade = cached->wholeIndex;
        cachedAtRevision = cached->keys == run.keys ? cached->storeRevision : 0;
    }
    run.buildsIndex = (!m_toolBox.refreshOriginalDone() && !indexMade) || m_rebuildIndex.exchange(false);

    if (!run.store) {
        refreshContainers(run);
        onMain([this] {
            if (m_listHost && m_listHost->listIsEmpty())
                m_toolBox.alertToSysPrefContactsWindow(m_toolBox.nsWindow());
        });
        run.outcome.merged = true;
        finish(run);
        return;
    }

    // Right after a whole caching, with the store as the caching read it, the
    // table is what a merge would make of it: the listing and the table are
    // not read again (two lists of every contact) to find nothing.
    if (indexMade && cachedAtRevision != 0 && run.sameOrder() && !m_rebuildIndex.load()
        && run.store->storeRevision() == cachedAtRevision) {
        run.outcome.merged = true;
        refreshContainers(run);
        finish(run);
        return;
    }

    // The table is read while the store is; neither waits for the other.
    // Only a refresh that builds the address index from the rows needs them
    // whole; a rewrite reads its own row.
    std::thread tableReader([this, &run, ahead = std::move(ahead)] { readTable(run, ahead); });
    RefreshStoreList::Result storeList = RefreshStoreList::build(*run.store, run.keys, true, &m_hashMemo, &m_stopping);
    run.listedUnified = std::move(storeList.fetchedUnified);
    run.listedCards = std::move(storeList.fetchedCards);
    // The groups and their members are read while the rows are merged: the
    // store is as the listing found it, and the model is built after the
    // merge from what was read, when the groups have not changed since.
    std::thread groupsReader([this] {
        if (!stopping())
            m_toolBox.contactServices().containers().prefetchStoreGroups();
    });
    tableReader.join();

    const quint64 rolledBackBefore = m_toolBox.rolledBackTransactions();
    m_counterModi.store(0);
    // Rows whose contacts are missing only because a fetch failed must not
    // be taken for vanished: such a refresh changes nothing.
    if (storeList.complete && !stopping()) {
        if (run.buildsIndex)
            buildIndexFromRows(run);
        mergeAndFlush(run, storeList.entries);
        run.outcome.merged = true;
    } else if (run.buildsIndex) {
        // The index waits for a refresh that can list the whole store.
        m_rebuildIndex.store(true);
    }
    flushDeletes(run);
    removeGoneFromIndex(run);
    CacheWriter::TableStamp leftAt;
    endTransaction(run, &leftAt);
    if (m_toolBox.rolledBackTransactions() != rolledBackBefore) {
        // Writes of this refresh were rolled back: the table is as it was
        // before them, the index is not, and the next refresh does them again.
        m_rebuildIndex.store(true);
        writeFailed(run, QStringLiteral("the changes were rolled back"));
    }
    // Tens of thousands of rows are freed here rather than on the main thread,
    // and their array with them: clear() would keep its room for every row
    // (megabytes) for as long as the program runs.
    m_arrayCache = QList<CacheKey>();
    run.listedUnified = {};
    run.listedCards = {};
    keepTableForNext(run, leftAt);

    // The rows do not depend on the containers model or the label census, so
    // the table is brought up to date first and they follow.
    groupsReader.join();
    // The groups model is built as before, after the list load: the load
    // reads the groups.
    if (run.besideLoad)
        waitForListLoad();
    if (!stopping())
        refreshContainers(run);
    finish(run);
}

void ContactRefresh::readTable(Run &run, const std::shared_ptr<TableAhead> &ahead)
{
    // The table as the last refresh left it needs no read, so nothing waits
    // for the list load this refresh starts beside: the rows of a sync
    // tool's next burst reach the list one load earlier.
    if (ahead && ahead->keptFromRefresh && !run.buildsIndex && ahead->stamp == m_writer.tableStamp()) {
        run.readStamp = ahead->stamp;
        m_arrayCache = std::move(ahead->rows);
        run.besideLoad = true;
        return;
    }
    waitForListLoad();
    if (stopping())
        return;
    if (ahead && !run.buildsIndex) {
        ahead->ready.wait();
        // Unchanged since it was read: those are the rows a read now would give.
        if (ahead->stamp == m_writer.tableStamp()) {
            run.readStamp = ahead->stamp;
            m_arrayCache = std::move(ahead->rows);
            return;
        }
    }
    // A write that lands between the stamp and the read makes the rows
    // look stale, never fresh.
    run.readStamp = m_writer.tableStamp();
    m_arrayCache = run.buildsIndex ? m_writer.readCacheKeysAndIndex(&run.indexEntries) : m_writer.readCacheKeys();
}

void ContactRefresh::keepTableForNext(Run &run, const CacheWriter::TableStamp &leftAt)
{
    QList<CacheKey> rows = std::exchange(run.nextKeys, {});
    // The rows hold only when the walk went through to its end, every write
    // landed and nothing but this refresh wrote the table since it was read.
    CacheWriter::TableStamp expected = run.readStamp;
    expected.changes += run.ownChanges;
    if (!run.outcome.merged || !run.outcome.failure.isEmpty() || stopping() || m_rebuildIndex.load()
        || !run.readStamp.valid() || !leftAt.valid() || leftAt != expected)
        return;
    auto kept = std::make_shared<TableAhead>();
    kept->stamp = leftAt;
    kept->rows = std::move(rows);
    kept->keptFromRefresh = true;
    kept->read.set_value();
    postToMain([this, kept = std::move(kept)]() mutable { keepTable(std::move(kept)); });
}

void ContactRefresh::waitForListLoad()
{
    // The store is read beside the load; the table after it. The load reads
    // the table on the one connection too, and two readers that take turns
    // at it row by row slow each other down, the load most. A load that
    // ends without saying so is seen at the next tick.
    std::unique_lock<std::mutex> lock(m_listLoadMutex);
    m_waitsForListLoad.store(true);
    while (m_toolBox.loadThreadExecuting() && !stopping())
        m_listLoadEnded.wait_for(lock, std::chrono::milliseconds(tickIntervalMs));
    m_waitsForListLoad.store(false);
}

void ContactRefresh::refreshContainers(Run &run)
{
    ContactServices &services = m_toolBox.contactServices();
    // The groups and their members are read here (unless the read during
    // the merge still holds), so that the build on the main thread only
    // assembles them. While a sync tool rewrites members
    // they may change during the read, or right after it: they are read once
    // more, and if they changed again the model is built from what was read,
    // never read on the main thread, and one more refresh is asked for to
    // build it again.
    bool settled = false;
    for (int attempt = 0; attempt < prefetchAttempts && !settled && !stopping(); ++attempt)
        settled = services.containers().prefetchStoreGroups();
    onMain([this, &run, &services] {
        ContainersAndGroups &containers = services.containers();
        run.previousSignature = containers.stringCompareGroups();
        containers.setStringCompareGroups(std::nullopt);
        const bool current = containers.containersWithGroupsPrefetched(QStringLiteral("0"));
        run.newSignature = containers.stringCompareGroups();
        if (!current)
            handleRefreshContacts();
    });
    if (!services.containers().justChangedContainers())
        return;
    services.containers().setJustChangedContainers(false);
    onMain([&services] {
        ContainerSupport &support = services.containerSupport();
        support.determineSourceId();
        support.determineSourcesSupportGroups();
        services.containers().changeModel([&support](QList<ContainerObj> &entries) {
            for (ContainerObj &entry : entries) {
                if (!entry.isVdContainer())
                    entry.setSsGrouping(support.isGroupSupportedSource(entry.containerId()));
            }
        });
    });
}

void ContactRefresh::queueCensus()
{
    // The census serves the mailing, not the list: it runs beside the list
    // load the refresh asked for instead of holding it back, on a lane of
    // one thread, so that each census ends before the next one starts.
    m_censusLane.start([this] {
        if (!stopping())
            readAllEmailLabels();
    });
}

void ContactRefresh::readAllEmailLabels()
{
    ContactServices &services = m_toolBox.contactServices();
    const QList<AllLabels::LabelMap> labels = AllLabels::readAllLabels(2, &services, &m_censusMemo);
    services.setDictAllEmailLabels(labels.value(1));
}

void ContactRefresh::buildIndexFromRows(Run &run)
{
    // The first refresh of a run builds the index from the rows. Entries that
    // the first caching appended meanwhile would stand twice, and a second
    // copy would outlive the deletion of its contact.
    m_aonArray.replaceAll(std::exchange(run.indexEntries, {}));
}

void ContactRefresh::merge(Run &run, const QList<RefreshObj> &storeList)
{
    run.cursor = 0;
    run.nextKeys.reserve(m_arrayCache.size());
    for (const CacheKey &row : std::as_const(m_arrayCache)) {
        if (stopping() || run.stale)
            return;
        bool consumed = false;
        while (!consumed) {
            mailingPause(run);
            const int order = run.cursor < storeList.size() ? compare(row, storeList[run.cursor]) : -1;
            if (order < 0) {
                vanished(run, row);
                consumed = true;
            } else if (order == 0) {
                compareRow(run, row, storeList[run.cursor]);
                ++run.cursor;
                consumed = true;
            } else {
                while (run.cursor < storeList.size() && compare(row, storeList[run.cursor]) > 0) {
                    insertEntry(run, storeList[run.cursor]);
                    ++run.cursor;
                }
            }
            commitWhenDue(run);
        }
    }
    // After a failed last write the rest waits for the next refresh.
    if (run.lastWriteFailed)
        return;
    for (; run.cursor < storeList.size() && !stopping() && !run.stale; ++run.cursor)
        insertEntry(run, storeList[run.cursor]);
}

void ContactRefresh::mergeAndFlush(Run &run, const QList<RefreshObj> &storeList)
{
    merge(run, storeList);
    flushDeletes(run);
    if (!run.stale)
        return;
    // Nothing of the first walk was written: it starts over from the rows
    // as they are now, and this time the load has ended.
    run.stale = false;
    run.besideLoad = false;
    run.nextKeys.clear();
    run.outcome = Outcome();
    m_counterModi.store(0);
    readTable(run, nullptr);
    merge(run, storeList);
    flushDeletes(run);
}

void ContactRefresh::mailingPause(Run &run)
{
    if (!m_toolBox.mailingThreadExecuting())
        return;
    flushDeletes(run);
    removeGoneFromIndex(run);
    endTransaction(run);
    m_toolBox.setRefreshSleeping(true);
    const bool writing = m_counterModi.load() > 0;
    if (writing)
        postToMain([this] { stopActivityInd(); });
    // Polled more often than once a second, so the refresh goes on (and
    // hears a stop) soon after the mailing thread ends.
    while (m_toolBox.mailingThreadExecuting() && !stopping())
        QThread::msleep(100);
    m_toolBox.setRefreshSleeping(false);
    if (writing)
        postToMain([this] { startActivityInd(); });
}

void ContactRefresh::vanished(Run &run, const CacheKey &row)
{
    // Deletions are handed over in batches: a removed address book takes a
    // few trips to the main thread, not one per contact.
    run.pendingDeletes.append(row);
    if (run.pendingDeletes.size() >= deleteBatch)
        flushDeletes(run);
}

void ContactRefresh::flushDeletes(Run &run)
{
    // The table takes the writes and deletions in the order of the walk.
    writePending(run, false);
    if (run.pendingDeletes.isEmpty())
        return;
    if (!beginWrites(run)) {
        run.pendingDeletes.clear();
        return;
    }
    const QList<CacheKey> batch = std::move(run.pendingDeletes);
    run.pendingDeletes.clear();
    qsizetype deleted = 0;
    QString failure;
    qint64 changes = 0;
    onMain([this, &batch, &deleted, &failure, &changes] {
        const qint64 before = m_writer.totalChanges();
        deleted = m_writer.deleteCacheRows(batch);
        changes = m_writer.totalChanges() - before;
        if (deleted < batch.size())
            failure = QStringLiteral("Delete table cache failed: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(m_toolBox.database())));
    });
    // Every contact type: an insert gives any row its index entry.
    for (qsizetype i = 0; i < deleted; ++i)
        run.goneFromIndex.append(batch.at(i).contactId());
    run.outcome.deleted += deleted;
    run.ownChanges += changes;
    if (!failure.isEmpty()) {
        run.outcome.errors += batch.size() - deleted;
        writeFailed(run, failure);
    }
    countChange(deleted);
    commitWhenDue(run);
}

void ContactRefresh::removeGoneFromIndex(Run &run)
{
    // One pass over the index costs the same for one person as for
    // thousands, so the entries of deleted rows go together: before the
    // index takes any other change of this refresh, so that it follows the
    // table's order of writes, and at the latest with the refresh's last
    // commit.
    if (run.goneFromIndex.isEmpty())
        return;
    m_aonArray.removeFirstOfEach(run.goneFromIndex);
    run.goneFromIndex.clear();
}

void ContactRefresh::writeFailed(Run &run, const QString &failure)
{
    if (run.outcome.failure.isEmpty())
        run.outcome.failure = failure.isEmpty() ? QStringLiteral("write failed") : failure;
}

std::optional<StoreContact> ContactRefresh::fetch(const Run &run, const RefreshObj &entry) const
{
    // A contact the listing fetched needs no second trip to the store, which
    // after a sync tool's batch is thousands of them.
    const bool card = entry.contactType() == 2;
    const QHash<QString, StoreContact> &listed = card ? run.listedCards : run.listedUnified;
    if (const auto found = listed.constFind(entry.contactId()); found != listed.cend())
        return *found;
    return m_toolBox.contactServices().storeAccess().allocContactWithIdentifier(entry.contactId(),
                                                                                m_toolBox.allCacheKeys(),
                                                                                entry.contactType() == 2);
}

void ContactRefresh::compareRow(Run &run, const CacheKey &row, const RefreshObj &entry)
{
    const bool sameContent = entry.hashEquals(row.hash()) && entry.contactType() == row.contactType();
    if (sameContent && run.sameOrder()) {
        // Kept with the listing's texts of the same identifiers: the next
        // walk compares most keys by their place in memory alone.
        CacheKey kept = row;
        kept.setContactId(entry.contactId());
        kept.setContainerId(entry.containerId());
        run.nextKeys.append(std::move(kept));
        return;
    }
    const std::optional<StoreContact> contact = fetch(run, entry);
    if (!contact) {
        ++run.outcome.errors;
        run.nextKeys.append(row);
        return;
    }
    removeGoneFromIndex(run);
    // Only the name order changed: a name that reads the same stays.
    if (sameContent && ContactFormatter::stringFromContact(*contact) == row.displayName()) {
        run.nextKeys.append(row);
        return;
    }
    // What the address index shows of the row is compared with the new one.
    std::optional<CacheObj> whole = m_writer.readCacheRow(row.contactId(), row.containerId(), run.rowRead);
    queueWrite(run, CacheRecord::build(*contact, entry.contactId(), entry.containerId(), entry.hash(),
                                       entry.contactType(), 2),
               whole ? std::move(whole) : row.toRow());
}

void ContactRefresh::insertEntry(Run &run, const RefreshObj &entry)
{
    const std::optional<StoreContact> contact = fetch(run, entry);
    if (!contact) {
        ++run.outcome.errors;
        return;
    }
    removeGoneFromIndex(run);
    queueWrite(run, CacheRecord::build(*contact, entry.contactId(), entry.containerId(), entry.hash(),
                                       entry.contactType(), 1),
               std::nullopt);
    const bool serverContainer = entry.containerType() != qint64(StoreContainer::Type::Local);
    if (serverContainer
        && ContactStoreAccess::absoluteTimeNow() - m_toolBox.foregroundTimestamp() < foregroundSyncWindow)
        run.delay = true;
}

void ContactRefresh::queueWrite(Run &run, CacheRecord record, std::optional<CacheObj> before)
{
    // The key the row has once written; should the write fail, the walk's
    // table is not kept.
    run.nextKeys.append(CacheWriter::keyOfRecord(record));
    run.pendingWrites.append({std::move(record), std::move(before)});
    countChange();
}

void ContactRefresh::writePending(Run &run, bool commit)
{
    if (run.pendingWrites.isEmpty() && !commit)
        return;
    if (!beginWrites(run)) {
        run.pendingWrites.clear();
        return;
    }
    // The index takes the deletions before the writes that follow them.
    removeGoneFromIndex(run);
    const QList<Run::PendingWrite> batch = std::exchange(run.pendingWrites, {});
    // Each row's failure, empty when it was written: a row the table
    // refuses does not hold back the others.
    QStringList failures;
    failures.reserve(batch.size());
    qint64 changes = 0;
    QString commitFailure;
    onMain([&] {
        const qint64 before = m_writer.totalChanges();
        for (const Run::PendingWrite &pending : batch)
            failures.append(m_writer.writeRecord(pending.record));
        changes = m_writer.totalChanges() - before;
        if (commit) {
            commitFailure = endOnMain();
            m_toolBox.transaction(QStringLiteral("begin"));
        }
    });
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const Run::PendingWrite &pending = batch.at(i);
        if (!failures.at(i).isEmpty()) {
            ++run.outcome.errors;
            writeFailed(run, failures.at(i));
            continue;
        }
        m_writer.keepIndex(pending.record, pending.before ? &*pending.before : nullptr);
        ++(pending.record.mode == 1 ? run.outcome.inserted : run.outcome.changed);
    }
    run.ownChanges += changes;
    run.lastWriteFailed = !failures.isEmpty() && !failures.constLast().isEmpty();
    if (!commitFailure.isEmpty())
        writeFailed(run, commitFailure);
}

void ContactRefresh::countChange(qint64 changes)
{
    if (changes > 0 && m_counterModi.fetch_add(changes) == 0)
        postToMain([this] { startActivityInd(); });
}

void ContactRefresh::commitWhenDue(Run &run)
{
    // A step that wrote several rows (new entries in a row, a batch of
    // deletions) may pass the mark: the commit follows at once.
    if (m_counterModi.load() < commitEvery)
        return;
    // The rows waiting to be written, the commit and the next begin are one
    // trip to the main thread: a refresh that deletes thousands of rows
    // commits after every batch.
    writePending(run, true);
    m_counterModi.store(0);
}

bool ContactRefresh::beginWrites(Run &run)
{
    if (run.stale)
        return false;
    if (run.writing)
        return true;
    if (run.besideLoad && m_toolBox.loadThreadExecuting()) {
        // The load would show the table halfway through the writes, or
        // read it on the connection that writes: it ends first. Called off,
        // so the list shows these rows one load earlier; but never two
        // loads in a row, so that a sync tool writing without pause still
        // sees its rows in the list.
        bool cancelled = false;
        if (!m_cancelledLastLoad)
            onMain([this, &cancelled] { cancelled = m_listHost && m_listHost->cancelLoad(); });
        m_cancelledLastLoad = cancelled;
        run.loadCancelled = run.loadCancelled || cancelled;
        waitForListLoad();
    } else if (run.besideLoad) {
        m_cancelledLastLoad = false;
    }
    // The stamp is compared in the same main-thread step as the begin: a
    // write of the program's own cannot come between them.
    bool begun = false;
    onMain([this, &run, &begun] {
        if (run.besideLoad && m_writer.tableStamp() != run.readStamp)
            return;
        beginOnMain();
        begun = true;
    });
    run.writing = begun;
    run.stale = !begun;
    return begun;
}

void ContactRefresh::endTransaction(Run &run, CacheWriter::TableStamp *leftAt)
{
    writePending(run, false);
    if (!run.writing) {
        if (leftAt)
            onMain([this, leftAt] { *leftAt = m_writer.tableStamp(); });
        return;
    }
    run.writing = false;
    // The stamp is taken in the same step as the commit: a write of the
    // main thread's own cannot come between them.
    QString failure;
    onMain([this, &failure, leftAt] {
        failure = endOnMain();
        // Before the refresh ends or pauses, outside its transaction. The
        // commits that left the log reach the disk on the checkpointer's
        // thread. Only synced, not copied: after a copy of the whole log the
        // next refresh's first commit would start it over and wait for the
        // disk here, on the main thread.
        if (m_relaxedCommits.restore(m_toolBox.database()))
            m_toolBox.syncLogSoon();
        if (leftAt && failure.isEmpty())
            *leftAt = m_writer.tableStamp();
    });
    if (!failure.isEmpty())
        writeFailed(run, failure);
}

void ContactRefresh::beginOnMain()
{
    // A sync tool's batch of thousands of cards commits every twenty rows.
    m_relaxedCommits.relax(m_toolBox.database());
    m_toolBox.transaction(QStringLiteral("begin"));
}

QString ContactRefresh::endOnMain()
{
    if (m_toolBox.transaction(QStringLiteral("end")))
        return {};
    return QStringLiteral("Commit table cache failed: %1").arg(m_toolBox.lastEndFailure());
}

void ContactRefresh::finish(Run &run)
{
    if (stopping()) {
        m_refreshThreadExecuting.store(false);
        return;
    }
    if (!run.sameOrder())
        StoredFormats::writeUserDefaultsIntValue(cacheDisplayOrderingKey, run.currentOrder);

    // Only a refresh that could list the whole store counts as the first
    // refresh of the run: until one does, list loads ask for another.
    const QString done = run.outcome.merged ? QStringLiteral("1") : QStringLiteral("0");
    // The mark of a load left to this refresh is taken in the same main-thread
    // step that ends the refresh's running: a load asked for before it set the
    // mark, one asked for after it runs on its own. Taken earlier on this
    // thread, a load asked for in between was lost.
    qint64 forced = 0;
    onMain([this, done, &forced] {
        forced = StoredFormats::getUserDefaultsInt(forceLoadLaunchInRefreshKey);
        if (forced > 0)
            StoredFormats::writeUserDefaultsIntValue(forceLoadLaunchInRefreshKey, 0);
        progressRefreshStop(done);
    });
    if (forced > 0)
        Defaults::synchronize();
    const bool signatureChanged = run.previousSignature && run.previousSignature != run.newSignature;
    const bool forceLoad = forced > 0 || signatureChanged || run.loadCancelled;
    const Outcome &counts = run.outcome;
    run.outcome.listReloaded = counts.inserted > 0 || counts.deleted > 0 || counts.changed > 0 || forceLoad;
    if (run.outcome.listReloaded)
        onMain([this] {
            if (m_listHost)
                m_listHost->handleLoadLaunch();
        });
    // It only reads the store and the model snapshot.
    queueCensus();
    if (run.delay)
        onMain([this] { makeRefreshAfterDelay(); });
    if (!run.outcome.failure.isEmpty()) {
        const QString message =
            GlobalLoc::localized(QStringLiteral("refresh-failed-message")).arg(run.outcome.failure);
        onMain([this, message] {
            if (m_listHost)
                m_listHost->refreshFailed(message);
            QTimer::singleShot(m_retryDelayMs, this, &ContactRefresh::handleRefreshContacts);
        });
    }
    const Outcome outcome = run.outcome;
    AppLog::probeEvent("refreshChanges", outcome.inserted + outcome.changed + outcome.deleted);
    onMain([this, outcome] { Q_EMIT refreshEnded(outcome); });
}

// Main-thread steps ----------------------------------------------------------------------

void ContactRefresh::progressRefreshStop(const QString &flag)
{
    m_arrayCache.clear();
    m_refreshThreadExecuting.store(false);
    if (flag.toLongLong() == 1)
        m_toolBox.setRefreshOriginalDone(true);
    if (m_listHost)
        m_listHost->hideImageRefresh();
}

void ContactRefresh::startActivityInd()
{
    if (m_listHost)
        m_listHost->startActivityInd(m_refreshThreadExecuting.load());
}

void ContactRefresh::stopActivityInd()
{
    if (m_listHost)
        m_listHost->stopActivityInd();
}

void ContactRefresh::handleBarButtons()
{
    if (m_listHost)
        m_listHost->handleBarButtons();
}

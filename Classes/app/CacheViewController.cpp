#include "app/CacheViewController.h"

#include "contacts/CacheRecord.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactNames.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContentHash.h"
#include "contacts/MemoryRelease.h"
#include "core/Database.h"
#include "app/InstallationRun.h"
#include "foundation/MainThread.h"
#include "foundation/ThreadPriority.h"
#include "contacts/ParallelLoop.h"
#include "contacts/RefreshStoreList.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "contacts/WorkerDrain.h"

#include <QThread>

#include <future>

#include <sqlite3.h>

CacheViewController::CacheViewController(QObject *parent)
    : KitViewController(parent)
{
}

CacheViewController::~CacheViewController()
{
    m_stopping.store(true);
    WorkerDrain::finish(m_thread, this);
}

void CacheViewController::processing()
{
    setRetSuccessful(true);
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("cacheDisplayOrdering"),
                                             ContactNames::getDisplayNameOrder());
    // Without a container of the store there is nothing the first refresh
    // could add to what was cached just now.
    if (m_toolBox->contactServices().containers().arrayContainersAndGroups().size() < 2)
        StoredFormats::writeUserDefaultsIntValue(QStringLiteral("disableRefreshAfterCache"), 1);
    // The table is not emptied first: rows are rewritten in place, which
    // keeps the program's own group memberships of every contact that is
    // still there, and only rows of contacts that are gone are deleted at
    // the end.

    QThread *thread = QThread::create([this] { cacheOriginalThread(); });
    thread->setObjectName(QStringLiteral("first caching"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start();
}

void CacheViewController::withDelegate(void (InstallationRun::*step)())
{
    // This controller outlives its thread (the destructor drains it).
    runOnMainAndWait([this, step] {
        if (InstallationRun *delegate = m_delegate.data())
            (delegate->*step)();
    });
}

void CacheViewController::fail(const QString &text)
{
    setRetSuccessful(false);
    // Queued on this controller: dropped should it be gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (InstallationRun *delegate = m_delegate.data())
                delegate->progressFailedWithError(text);
        },
        Qt::QueuedConnection);
}

void CacheViewController::cacheOriginalThread()
{
    // The rows are made as fast as the cores allow while the main thread
    // writes them in short slices: at the same weight the workers took the
    // cores the main thread waited for. The helpers this thread starts
    // inherit its priority.
    ThreadPriority::apply(ThreadPriority::Work::Bulk);
    runOnMainAndWait([this] {
        relaxConnection();
        // Every row gets its index entry anew below; entries of an earlier
        // try would stand twice.
        m_cacheWriter->clearIndex();
    });
    const bool cached = cacheEveryContainer();
    // Back before the end is announced, for every later write.
    runOnMainAndWait([this] { restoreConnection(); });
    if (!cached)
        return;
    m_hashes.wholeIndex = true;
    m_cacheWriter->offerCachedHashes(std::move(m_hashes));
    // The workers have let go of what they made the rows from (tens of
    // megabytes at tens of thousands of contacts), and the list load that
    // follows makes its records now: handed back before, not added to them.
    // Here, before the end is shown: beside the panel's paint and the load's
    // first step on the main thread, the walk (15-35 ms) held them up as long.
    MemoryRelease::releaseAfterWork();
    withDelegate(&InstallationRun::showProgressRoot);
    // The end is queued on this controller, which the delegate releases
    // there; this thread touches nothing of it afterwards.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (InstallationRun *delegate = m_delegate.data())
                delegate->controlBack(QStringLiteral("initialCache"));
        },
        Qt::QueuedConnection);
}

// Main thread. The disk taking the log at each commit (several ms each) is
// taken off the main thread while the caching writes tens of thousands of
// rows in slices: the rows are made from the address books, and the refresh
// after a power loss writes any the log lost again; the file itself stays
// whole either way. (Copying the log into the file is the database's log
// checkpointer's, on a thread of its own.)
void CacheViewController::relaxConnection()
{
    m_relaxedCommits.relax(m_toolBox->database());
}

void CacheViewController::restoreConnection()
{
    m_relaxedCommits.restore(m_toolBox->database());
}

bool CacheViewController::cacheEveryContainer()
{
    m_hashes.keys = m_toolBox->allCacheKeys();
    for (const CacheKey &row : m_cacheWriter->readCacheKeys())
        m_staleRows.insert(rowKey(row.contactId(), row.containerId()), row);
    if (const ContactStore *store = m_toolBox->contactServices().cnContactStore()) {
        StoreError error;
        const quint64 revisionBefore = store->storeRevision();
        const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all(), &error);
        if (error.isError())
            fail(error.message);
        // Rows as the refresh lists them: a contact in several containers
        // is linked (type 1) in each, so the refresh after the caching has
        // nothing to rewrite. Without the list every row is plain, as the
        // refresh then finds and mends.
        m_linked = RefreshStoreList::linkedContacts(*store, containers);
        // The next container's rows are made while the main thread writes
        // this one's: only the writing needs the main thread.
        const auto prepare = [this, &containers](qsizetype i) {
            return std::async(std::launch::async, [this, container = containers.at(i)] {
                return prepareContainer(container);
            });
        };
        std::future<PreparedContainer> next;
        // The further cards are listed while the last container is written.
        std::future<PreparedFurtherCards> further;
        // A written container's rows are let go of beside the next one's
        // writing: tens of thousands of texts, made on other threads, took
        // this thread 20-40 ms to free each time.
        std::future<void> freed;
        if (!containers.isEmpty())
            next = prepare(0);
        for (qsizetype i = 0; i < containers.size(); ++i) {
            PreparedContainer current = next.get();
            if (i + 1 < containers.size() && !stopping())
                next = prepare(i + 1);
            else if (!stopping())
                further = std::async(std::launch::async, [store, &containers, keys = m_hashes.keys] {
                    return prepareFurtherCards(*store, containers, keys);
                });
            if (stopping())
                return false;
            writeContainer(current);
            freed = std::async(std::launch::async, [gone = std::move(current)]() mutable {
                const PreparedContainer dropped = std::move(gone);
            });
        }
        if (further.valid() && retSuccessful() && !stopping())
            writeFurtherCards(further.get());
        m_hashes.storeRevision = store->storeRevision() == revisionBefore ? revisionBefore : 0;
    }
    if (!retSuccessful() || stopping())
        return false;
    return deleteStaleRows();
}

CacheViewController::PreparedFurtherCards CacheViewController::prepareFurtherCards(
    const ContactStore &store, const QList<StoreContainer> &containers, const ContactKeys &keys)
{
    // The further cards of linked contacts get their own rows (type 2), as
    // the refresh would insert them. A listing that fails leaves them to the
    // refresh.
    PreparedFurtherCards prepared;
    RefreshStoreList::FurtherCards further = RefreshStoreList::furtherCards(store, containers, keys);
    if (!further.listing.complete || further.listing.entries.isEmpty())
        return prepared;
    QHash<QString, const StoreContact *> cards;
    for (const StoreContact &card : std::as_const(further.cards))
        cards.insert(card.identifier(), &card);
    prepared.records.reserve(further.listing.entries.size());
    for (const RefreshObj &entry : std::as_const(further.listing.entries)) {
        if (const StoreContact *card = cards.value(entry.contactId()))
            prepared.records.append(CacheRecord::build(*card, entry.contactId(), entry.containerId(), entry.hash(),
                                                       entry.contactType(), 1));
    }
    prepared.hashes = std::move(further.hashes);
    prepared.listed = true;
    return prepared;
}

void CacheViewController::writeFurtherCards(PreparedFurtherCards prepared)
{
    // The further cards are not contacts of their own, so the panel counts
    // no step for them and the index, as the refresh makes it from the rows,
    // has no entry for them.
    if (!prepared.listed)
        return;
    const QList<CacheRecord> &records = prepared.records;
    for (const CacheRecord &record : records)
        m_staleRows.remove(rowKey(record.personId, record.containerId));
    m_hashes.cards = std::move(prepared.hashes);
    for (qsizetype start = 0; start < records.size() && !stopping();) {
        CacheWriter::BatchResult result;
        runOnMainAndWait([this, &records, start, &result] {
            result = m_cacheWriter->writeRecords(records, start, QDeadlineTimer(writeSliceMs), nullptr, false);
        });
        if (!result.failure.isEmpty()) {
            fail(result.failure);
            return;
        }
        start += result.written;
    }
}

CacheViewController::PreparedContainer CacheViewController::prepareContainer(const StoreContainer &container) const
{
    PreparedContainer prepared;
    const ContactStore *store = m_toolBox->contactServices().cnContactStore();
    StoreError error;
    const QList<StoreContact> contacts = store->unifiedContactsMatchingPredicate(
        ContactPredicate::inContainer(container.identifier()), m_toolBox->allCacheKeys(), &error);
    if (error.isError()) {
        prepared.failure = error.message;
        return prepared;
    }

    // Hashing and building the rows is independent per contact.
    // So is each row's index entry, which the main thread then only appends.
    prepared.records.resize(contacts.size());
    prepared.indexEntries.resize(contacts.size());
    prepared.revisions.resize(contacts.size());
    const QString containerId = container.identifier();
    ParallelLoop::run(std::size_t(contacts.size()), [&](std::size_t from, std::size_t to) {
        // A quit stops the work at the next contact, not at the end.
        for (std::size_t i = from; i < to && !stopping(); ++i) {
            const StoreContact &contact = contacts.at(qsizetype(i));
            CacheRecord &record = prepared.records[qsizetype(i)];
            const qint64 contactType = m_linked.contains(contact.identifier()) ? 1 : 0;
            record = CacheRecord::build(contact, contact.identifier(), containerId,
                                        ContentHash::contentHashOfContact(contact), contactType, 1);
            prepared.indexEntries[qsizetype(i)] = CacheWriter::aonObjOfRecord(record);
            prepared.revisions[qsizetype(i)] = contact.revision();
        }
    });
    return prepared;
}

bool CacheViewController::writeContainer(PreparedContainer &prepared)
{
    if (!prepared.failure.isEmpty()) {
        fail(prepared.failure);
        return false;
    }
    const QList<CacheRecord> &records = prepared.records;
    const QList<AonObj> &indexEntries = prepared.indexEntries;
    // Noted beside the writing: for a container of thousands of contacts
    // it takes 20 ms, which the main thread spent waiting for its rows.
    std::future<void> noted = std::async(std::launch::async, [this, &prepared] { noteCached(prepared); });
    m_cacheWriter->reserveIndex(indexEntries.size());
    for (qsizetype start = 0; start < records.size() && !stopping();) {
        CacheWriter::BatchResult result;
        runOnMainAndWait([this, &records, &indexEntries, start, &result] {
            result = m_cacheWriter->writeRecords(records, start, QDeadlineTimer(writeSliceMs), &indexEntries);
            // One step per row, shown once per slice: a panel update per
            // row cost the main thread more than some of the writing.
            if (InstallationRun *delegate = m_delegate.data())
                delegate->showProgressSteps(result.written);
        });
        if (!result.failure.isEmpty()) {
            // The rest of this container is skipped; the next one is still cached.
            fail(result.failure);
            return false;
        }
        start += result.written;
    }
    return true;
}

void CacheViewController::noteCached(const PreparedContainer &prepared)
{
    for (qsizetype i = 0; i < prepared.records.size(); ++i) {
        const CacheRecord &record = prepared.records.at(i);
        m_staleRows.remove(rowKey(record.personId, record.containerId));
        // Kept by the next refresh for the whole run: the hash as its
        // digest, the identifier the store's own, which it keeps anyway.
        m_hashes.unified.insert(record.personId,
                                {prepared.revisions.at(i), ContentHash::Digest::fromText(record.hash)});
    }
}

QString CacheViewController::rowKey(const QString &personId, const QString &containerId)
{
    return personId + QChar(u'\x1f') + containerId;
}

bool CacheViewController::deleteStaleRows()
{
    const QList<CacheKey> stale = m_staleRows.values();
    m_staleRows.clear();
    for (qsizetype start = 0; start < stale.size() && !stopping(); start += batchSize) {
        const QList<CacheKey> batch = stale.mid(start, batchSize);
        bool deleted = false;
        runOnMainAndWait([this, &batch, &deleted] {
            m_toolBox->transaction(QStringLiteral("begin"));
            deleted = m_cacheWriter->deleteCacheRows(batch) == batch.size();
            deleted = m_toolBox->transaction(QStringLiteral("end")) && deleted;
        });
        if (!deleted) {
            fail(QStringLiteral("Delete table cache failed: %1")
                     .arg(QString::fromUtf8(sqlite3_errmsg(m_toolBox->database()))));
            return false;
        }
    }
    return !stopping();
}

#include "app/CacheViewController.h"

#include "contacts/CacheRecord.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactNames.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/ContentHash.h"
#include "core/Database.h"
#include "app/InstallationRun.h"
#include "foundation/MainThread.h"
#include "contacts/ParallelLoop.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "contacts/WorkerDrain.h"

#include <QThread>

#include <sqlite3.h>

CacheViewController::CacheViewController(QObject *parent)
    : KitViewController(parent)
{
}

CacheViewController::~CacheViewController()
{
    m_stopping.store(true);
    WorkerDrain::finish(m_thread);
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
    m_hashes.keys = m_toolBox->allCacheKeys();
    for (const CacheObj &row : m_cacheWriter->readCacheKeys())
        m_staleRows.insert(rowKey(row.contactId(), row.containerId()), row);
    if (const ContactStore *store = m_toolBox->contactServices().cnContactStore()) {
        StoreError error;
        const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all(), &error);
        if (error.isError())
            fail(error.message);
        for (const StoreContainer &container : containers) {
            if (stopping())
                return;
            cacheContainer(container);
        }
    }
    if (!retSuccessful() || stopping())
        return;
    if (!deleteStaleRows())
        return;
    m_cacheWriter->offerCachedHashes(std::move(m_hashes));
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

bool CacheViewController::cacheContainer(const StoreContainer &container)
{
    const ContactStore *store = m_toolBox->contactServices().cnContactStore();
    StoreError error;
    const QList<StoreContact> contacts = store->unifiedContactsMatchingPredicate(
        ContactPredicate::inContainer(container.identifier()), m_toolBox->allCacheKeys(), &error);
    if (error.isError()) {
        fail(error.message);
        return false;
    }

    // Hashing and building the rows is independent per contact.
    QList<CacheRecord> records(contacts.size());
    const QString containerId = container.identifier();
    ParallelLoop::run(std::size_t(contacts.size()), [&](std::size_t from, std::size_t to) {
        // A quit stops the work at the next contact, not at the end.
        for (std::size_t i = from; i < to && !stopping(); ++i) {
            const StoreContact &contact = contacts.at(qsizetype(i));
            records[qsizetype(i)] = CacheRecord::build(contact, contact.identifier(), containerId,
                                                       ContentHash::contentHashOfContact(contact), 0, 1);
        }
    });

    for (qsizetype i = 0; i < records.size(); ++i) {
        const CacheRecord &record = records.at(i);
        m_staleRows.remove(rowKey(record.personId, record.containerId));
        m_hashes.unified.insert(record.personId, {contacts.at(i).revision(), record.hash});
    }

    for (qsizetype start = 0; start < records.size() && !stopping();) {
        CacheWriter::BatchResult result;
        runOnMainAndWait([this, &records, start, &result] {
            result = m_cacheWriter->writeRecords(records, start, QDeadlineTimer(writeSliceMs));
            InstallationRun *delegate = m_delegate.data();
            for (qsizetype i = 0; delegate && i < result.written; ++i) {
                // The last step is the end's: contacts added since they were
                // counted must not show success before every row is written.
                if (delegate->currentProgress() + 1 >= delegate->totalProgress())
                    break;
                delegate->showProgressRoot();
            }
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

QString CacheViewController::rowKey(const QString &personId, const QString &containerId)
{
    return personId + QChar(u'\x1f') + containerId;
}

bool CacheViewController::deleteStaleRows()
{
    const QList<CacheObj> stale = m_staleRows.values();
    m_staleRows.clear();
    for (qsizetype start = 0; start < stale.size() && !stopping(); start += batchSize) {
        const QList<CacheObj> batch = stale.mid(start, batchSize);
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

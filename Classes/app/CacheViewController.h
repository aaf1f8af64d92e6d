#pragma once

#include "contacts/AonObj.h"
#include "contacts/CacheObj.h"
#include "contacts/CacheRecord.h"
#include "contacts/CacheWriter.h"
#include "core/RelaxedCommits.h"
#include "kit/KitViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>

class ContactStore;
class InstallationRun;
class StoreContainer;
class ToolBox;

// Performs the first caching of an installation run: empties the contact
// cache table and fills it again from every contact of every container, on
// a thread of its own, counting each contact on the run's progress panel.
// A toolkit view controller whose view is never loaded.
class CacheViewController : public KitViewController
{
    Q_OBJECT
public:
    explicit CacheViewController(QObject *parent = nullptr);
    ~CacheViewController() override;

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    CacheWriter *cacheWriter() const { return m_cacheWriter; }
    void setCacheWriter(CacheWriter *writer) { m_cacheWriter = writer; }
    // Hears every progress step, the failures and the end; it outlives
    // this controller.
    InstallationRun *delegate() const { return m_delegate; }
    void setDelegate(InstallationRun *delegate) { m_delegate = delegate; }
    // True until a fetch or a write fails.
    bool retSuccessful() const { return m_retSuccessful.load(); }
    void setRetSuccessful(bool successful) { m_retSuccessful.store(successful); }

    // Main thread: prepares the caching and starts its thread.
    void processing();
    // The caching's thread is still at work (a failure is shown before the
    // rest of the address books is cached).
    bool isCaching() const { return m_thread && !m_thread->isFinished(); }

    // Rows of stale contacts deleted on the main thread at once: one
    // transaction and one hand-over per batch instead of per contact.
    static constexpr qsizetype batchSize = 500;
    // How long the main thread writes rows at a time: the rest of a frame
    // is left for painting and input, whatever the disk's speed. The commit,
    // the index entries and the panel's step come after the rows and take
    // 1-3 ms more on a busy machine.
    static constexpr int writeSliceMs = 3;

private:
    void cacheOriginalThread();
    // Every container's rows, then the stale ones deleted; false when the
    // caching failed or was stopped.
    bool cacheEveryContainer();
    void relaxConnection();
    void restoreConnection();
    // One container's rows, made from its contacts; any thread.
    struct PreparedContainer
    {
        QString failure;
        QList<CacheRecord> records;
        QList<AonObj> indexEntries;
        QList<quint64> revisions;
    };
    PreparedContainer prepareContainer(const StoreContainer &container) const;
    bool writeContainer(PreparedContainer &prepared);
    // Takes the container's rows off the stale ones and keeps their hashes
    // for the refresh.
    void noteCached(const PreparedContainer &prepared);
    // The rows of the further cards of linked contacts; any thread. Not
    // listed when the store's listing failed.
    struct PreparedFurtherCards
    {
        bool listed = false;
        QList<CacheRecord> records;
        ContactHashMemo::Entries hashes;
    };
    static PreparedFurtherCards prepareFurtherCards(const ContactStore &store, const QList<StoreContainer> &containers,
                                                    const ContactKeys &keys);
    void writeFurtherCards(PreparedFurtherCards prepared);
    // Rows of contacts that are gone from the store: whatever the table held
    // that no container gave again.
    bool deleteStaleRows();
    static QString rowKey(const QString &personId, const QString &containerId);
    void fail(const QString &text);
    // Runs the delegate's step on the main thread and waits.
    void withDelegate(void (InstallationRun::*step)());
    bool stopping() const { return m_stopping.load(); }

    ToolBox *m_toolBox = nullptr;
    CacheWriter *m_cacheWriter = nullptr;
    QPointer<InstallationRun> m_delegate;
    std::atomic<bool> m_retSuccessful{true};
    // Only the caching thread uses it.
    QHash<QString, CacheKey> m_staleRows;
    // Unified contacts in more than one container; set before any container
    // is prepared, only read after.
    QSet<QString> m_linked;
    // The hash of every contact cached, for the next refresh.
    CacheWriter::CachedHashes m_hashes;
    QPointer<QThread> m_thread;
    // The connection's settings the caching changes for its run (see
    // relaxConnection); main thread.
    RelaxedCommits m_relaxedCommits;
    // Set by the destructor: the thread ends at its next check.
    std::atomic<bool> m_stopping{false};
};

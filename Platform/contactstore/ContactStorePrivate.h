#pragma once

#include "contactstore/FileTransaction.h"
#include "contactstore/FolderWatcher.h"
#include "contactstore/StoreError.h"
#include "contactstore/StoreIndex.h"
#include "contactstore/StoreWriter.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

class ContactStore;

// The state behind ContactStore: the index, the folder watch and the
// bookkeeping of the store's own writes. Every member function but
// hasAccess expects the caller to hold mutex.
class ContactStorePrivate
{
public:
    ContactStorePrivate(ContactStore *q, const QString &root, bool createRootWhenMissing);

    // Prepares the root, checks access and brings the index up to date.
    bool begin(StoreError *error);
    bool hasAccess();
    void sync();
    void fullScan();
    // Drops queued watch events without acting on them (before a full scan
    // has been made, nothing they name is in the index yet).
    void discardEvents();
    void commitChanges(const QList<StoreWriter::Change> &changes, const FileTransaction &transaction);
    bool watching() const;

    ContactStore *q;
    const QString root;
    const bool createRootWhenMissing;
    std::mutex mutex;
    // Guards making the root only, so that asking for access never waits
    // for a read of the cards. Taken after mutex, never before.
    std::mutex rootMutex;
    StoreIndex index;
    std::unique_ptr<FolderWatcher> watcher;
    bool loaded = false;
    std::atomic<qint64> parsed{0};
    // Set when the store goes: a read in progress skips its remaining cards.
    std::atomic<bool> stopping{false};

private:
    struct Job
    {
        QString containerId;
        QString folder;
        QString fileName;
    };
    // A folder event the store's own write causes.
    enum class Sign { MovedTo, MovedFrom, Created };
    struct Expected
    {
        QString containerId;
        QString fileName;
        Sign sign;
        std::chrono::steady_clock::time_point at;
    };

    void prepareRoot();
    void processEvents();
    void listContainers(QList<Job> &jobs, bool scanNew);
    void refreshContainer(const QString &id);
    void dropContainer(const QString &id);
    void scanContainer(const QString &id, QList<Job> &jobs);
    static QList<Job> unreadJobs(const StoreIndex::Container &c);
    static void listUnread(const QList<const StoreIndex::Container *> &unread, QList<Job> &jobs);
    void runJobs(const QList<Job> &jobs);
    void putParsed(const Job &job, const StoreIndex::CardPtr &card);
    bool consumeExpected(const QString &containerId, const QString &fileName, quint32 mask);
    StoreContainer readContainerInfo(const QString &id, const QString &path) const;

    bool m_rootPrepared = false;
    bool m_needsFullScan = false;
    bool m_watchFailed = false;
    int m_rootWatch = -1;
    QHash<int, QString> m_watchToContainer;
    QHash<QString, int> m_containerWatch;
    QList<Expected> m_expected;
    std::chrono::steady_clock::time_point m_lastFullScan;
};

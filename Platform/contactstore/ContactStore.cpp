/*
 * Answers questions about contacts from an index of the card files under a root folder, and saves
 * changes back to those files. Reads and saves take d->mutex and have d->begin() succeed before
 * they touch the index. A save is planned on the index, committed as a file transaction and then
 * entered into the index. Changes made outside are picked up by the watch or the poll timer and
 * synced on a single background thread. Notices of change are gathered by a timer into one
 * storeDidChange.
 */
#include "contactstore/ContactStore.h"

#include "contactstore/ContactStorePrivate.h"
#include "contactstore/FileTransaction.h"
#include "contactstore/FolderScanner.h"
#include "contactstore/StoreWriter.h"
#include "contactstore/VCardReader.h"
#include "foundation/FileNameCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Changes arriving in a burst (a sync tool writing many files, an editor's
// temporary file and rename) reach the program as one notification: it is
// sent once no change came for a moment, and a burst that never pauses
// still gets one after the longest delay.
constexpr int kNotificationQuietMs = 50;
constexpr qint64 kNotificationLongestDelayMs = 1000;
constexpr int kPollIntervalMs = 1000;
// How often a save is worked out again when another program keeps
// replacing the cards it writes.
constexpr int kSaveAttempts = 6;

// Lets callers pass no error object, and wipes what an earlier call left in one that is used
// again.
void clearError(StoreError *error)
{
    if (error)
        *error = StoreError();
}

} // namespace

// Only the default root may be created when missing; a root named in the environment is opened
// with Deny.
ContactStore::ContactStore(QObject *parent)
    : ContactStore(defaultRootPath(), rootNamedByUser() ? MissingRoot::Deny : MissingRoot::Create, parent)
{
}

ContactStore::ContactStore(const QString &rootPath, MissingRoot missingRoot, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ContactStorePrivate>(this, rootPath.isEmpty() ? defaultRootPath() : rootPath,
                                              missingRoot == MissingRoot::Create))
{
    // One thread makes syncs run one after another, and the negative expiry keeps that thread
    // alive between them.
    m_syncLane.setMaxThreadCount(1);
    m_syncLane.setExpiryTimeout(-1);
    m_syncLane.setObjectName(QStringLiteral("store sync"));
    // Without an application object the timers and the notifier are not set up, so the store works
    // by direct calls alone; scheduleNotification checks for the missing timer.
    if (!QCoreApplication::instance())
        return;
    m_notifyTimer = new QTimer(this);
    m_notifyTimer->setSingleShot(true);
    connect(m_notifyTimer, &QTimer::timeout, this, &ContactStore::deliverNotification);
    if (d->watcher->isValid()) {
        m_notifier = new QSocketNotifier(d->watcher->descriptor(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ContactStore::syncInBackground);
    }
    // Without a watch, or when a folder could not be watched, changes are
    // found by comparing stamps now and then.
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kPollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &ContactStore::syncInBackground);
    // Runs beside a valid watch too. Both end in syncInBackground, which drops a tick that arrives
    // while a sync is running.
    m_pollTimer->start();
}

ContactStore::~ContactStore()
{
    // Set before either wait, because the first read and a queued sync both check it once they
    // hold the lock and skip their work.
    d->stopping.store(true);
    // The first read skips its remaining cards once stopping is set and
    // never waits for this thread, so the wait is short.
    if (m_firstRead.joinable())
        m_firstRead.join();
    // A sync uses d and this, so the lane has to be empty before the members are destroyed.
    m_syncLane.waitForDone();
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    m_notifier = nullptr;
}

// The store's own variable is used as the whole path, while the data home gets "/contacts" added:
// a data home of /data gives /data/contacts, and with neither variable set the result is
// .local/share/contacts in the home folder.
QString ContactStore::defaultRootPath()
{
    // Paths from the environment are file-system bytes too.
    const QString configured = FileNameCodec::decode(qgetenv("VENDARO_CONTACTS"));
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    QString dataHome = FileNameCodec::decode(qgetenv("XDG_DATA_HOME"));
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QLatin1String("/.local/share");
    return QDir::cleanPath(dataHome + QLatin1String("/contacts"));
}

// A variable that is set but empty counts as not named, in step with defaultRootPath, which then
// falls back to the data home.
bool ContactStore::rootNamedByUser()
{
    return !qgetenv("VENDARO_CONTACTS").isEmpty();
}

QString ContactStore::rootPath() const
{
    return d->root;
}

ContactStore::AuthorizationStatus ContactStore::authorizationStatus() const
{
    // Access depends on the root folder only, not on the index a read may
    // be holding.
    return d->hasAccess() ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
}

// The completion runs later on the store's thread, even when access is denied. When access is
// granted it also waits for the first read to end, so the caller's first fetch need not wait for
// that read.
void ContactStore::requestAccessForContacts(std::function<void(bool granted)> completion)
{
    const bool granted = authorizationStatus() == AuthorizationStatus::Authorized;
    // Queued on the store: dropped, not run, should the store be gone by then.
    auto answer = [this, completion = std::move(completion), granted] {
        QMetaObject::invokeMethod(
            this, [completion, granted] { completion(granted); }, Qt::QueuedConnection);
    };
    // The thread is joined only in the destructor, so joinable() also tells that a first read was
    // started, even one long finished. No lock guards this check, here or in readAhead, so both
    // rely on being called from one thread.
    if (granted && !m_firstRead.joinable())
        startFirstRead();
    if (granted) {
        // Checking the flag and appending have to be one step. Otherwise the read could end and
        // take the list in between, and this answer would never be called.
        std::lock_guard lock(m_firstReadState);
        if (!m_firstReadEnded) {
            m_answersAfterRead.append(std::move(answer));
            return;
        }
    }
    answer();
}

void ContactStore::readAhead()
{
    if (!m_firstRead.joinable() && authorizationStatus() == AuthorizationStatus::Authorized)
        startFirstRead();
}

void ContactStore::startFirstRead()
{
    m_firstRead = std::thread([this] {
        {
            std::lock_guard lock(d->mutex);
            // A failure is not reported here; a later call runs begin again with its own error
            // object.
            if (!d->stopping.load())
                d->begin(nullptr);
        }
        QList<std::function<void()>> answers;
        {
            std::lock_guard lock(m_firstReadState);
            // Set even when stopping skipped the read. From here on requestAccessForContacts
            // answers directly, and the answers gathered so far are swapped out to be called
            // without the lock.
            m_firstReadEnded = true;
            answers.swap(m_answersAfterRead);
        }
        for (const std::function<void()> &answer : std::as_const(answers))
            answer();
    });
}

QString ContactStore::defaultContainerIdentifier() const
{
    std::lock_guard lock(d->mutex);
    if (!d->begin(nullptr))
        return {};
    const QStringList ids = d->index.containerIds();
    if (ids.contains(QLatin1String("default")))
        return QStringLiteral("default");
    // The first container stands in when none is called "default"; value(0) gives an empty string
    // when there are no containers at all.
    return ids.value(0);
}

QList<StoreContainer> ContactStore::containersMatchingPredicate(const ContainerPredicate &predicate,
                                                               StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    return d->index.containers(predicate);
}

QList<StoreGroup> ContactStore::groupsMatchingPredicate(const GroupPredicate &predicate, StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    return d->index.groups(predicate);
}

GroupPredicate ContactStore::predicateForGroupsWithIdentifiers(const QStringList &identifiers)
{
    return GroupPredicate::withIdentifiers(identifiers);
}

QList<StoreContact> ContactStore::unifiedContactsMatchingPredicate(const ContactPredicate &predicate,
                                                                   ContactKeys keys, StoreError *error) const
{
    return contactsWithFetchRequest({predicate, keys, true}, error);
}

std::optional<StoreContact> ContactStore::unifiedContactWithIdentifier(const QString &identifier, ContactKeys keys,
                                                                       StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return std::nullopt;
    // Any identifier the index knows is turned into the uid its linked cards are joined under; an
    // empty uid means it is unknown.
    const QString uid = d->index.uidOfContact(identifier);
    if (uid.isEmpty()) {
        if (error) {
            error->code = StoreError::Code::ContactMissing;
            error->message = QCoreApplication::translate("ContactStore", "The contact does not exist.");
        }
        return std::nullopt;
    }
    return d->index.unifiedContact(uid, keys);
}

QList<StoreContact> ContactStore::contactsWithFetchRequest(const ContactFetchRequest &request,
                                                           StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    QList<StoreContact> out;
    d->index.contacts(request.predicate, request.keysToFetch, request.unifyResults, [&out](const StoreContact &c) {
        out.append(c);
        return true;
    });
    return out;
}

QList<ContactRevision> ContactStore::contactRevisions(const ContactPredicate &predicate, bool unified,
                                                      StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    return d->index.revisions(predicate, unified);
}

GroupMemberRevisions ContactStore::groupMemberRevisions(const QString &groupIdentifier, StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    return d->index.groupMemberRevisions(groupIdentifier);
}

QList<GroupMemberRevisions> ContactStore::groupMemberRevisions(const QStringList &groupIdentifiers,
                                                             StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    // Sized in advance so that result i belongs to identifier i, whichever thread finds it; an
    // identifier given twice is looked up twice.
    QList<GroupMemberRevisions> found(groupIdentifiers.size());
    // Taken before the threads start, so they write through a plain pointer to separate elements
    // and never touch the shared list object, whose non-const access could detach.
    GroupMemberRevisions *slots = found.data();
    // The index stays as it is while the lock is held, and looking members
    // up only reads it: each thread takes the next group not taken yet.
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < groupIdentifiers.size(); i = next++)
            slots[i] = d->index.groupMemberRevisions(groupIdentifiers.at(i));
    };
    // This thread works too, hence the minus one: 5 groups on 8 cores start 4 helpers, 20 groups
    // start 7. No groups give -1, so the loop below starts none and work() returns at once. The
    // core count may be reported as 0, which max raises to 1.
    const qsizetype helpers =
        std::min<qsizetype>(groupIdentifiers.size(), qsizetype(std::max(1u, std::thread::hardware_concurrency()))) - 1;
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    // All helpers must end before the lock is released and the list they write into is returned.
    for (std::thread &thread : threads)
        thread.join();
    return found;
}

QList<ContactRevision> ContactStore::furtherCardRevisions(StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return {};
    return d->index.linkedCardRevisions();
}

std::optional<ContactChanges> ContactStore::contactChangesSince(quint64 revision, StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return std::nullopt;
    return d->index.contactChangesSince(revision);
}

quint64 ContactStore::storeRevision(StoreError *error) const
{
    return indexRevision(&StoreIndex::revision, error);
}

quint64 ContactStore::groupsRevision(StoreError *error) const
{
    return indexRevision(&StoreIndex::groupsRevision, error);
}

// The member pointer picks which of the index's counters is read under the lock. On failure the
// result is 0, so the error tells whether the number counts.
quint64 ContactStore::indexRevision(quint64 (StoreIndex::*which)() const, StoreError *error) const
{
    clearError(error);
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return 0;
    return (d->index.*which)();
}

bool ContactStore::enumerateContactsWithFetchRequest(
    const ContactFetchRequest &request, StoreError *error,
    const std::function<void(const StoreContact &, bool *stop)> &block) const
{
    // Needed because the caller may pass no error object, while the outcome still decides the
    // return value.
    StoreError local;
    // The whole result is fetched first and the lock released, so the block runs without it.
    // Stopping early therefore saves calls to the block but not the fetch, and still returns true.
    const QList<StoreContact> contacts = contactsWithFetchRequest(request, &local);
    if (error)
        *error = local;
    if (local.isError())
        return false;
    bool stop = false;
    for (const StoreContact &c : contacts) {
        block(c, &stop);
        if (stop)
            break;
    }
    return true;
}

QList<VCard> ContactStore::cardsOfContact(const QString &identifier, bool unified, StoreError *error) const
{
    clearError(error);
    // Only the paths are gathered under the lock, as the refs point into the index. The files are
    // read after it is released, so slow reading does not hold up other calls.
    QStringList paths;
    {
        std::lock_guard lock(d->mutex);
        if (!d->begin(error))
            return {};
        QList<StoreIndex::CardRef> refs;
        if (unified)
            refs = d->index.cardsOfUid(d->index.uidOfContact(identifier));
        else if (const StoreIndex::CardRef ref = d->index.contactCard(identifier))
            refs.append(ref);
        for (const StoreIndex::CardRef &ref : std::as_const(refs))
            paths.append(ref.container->path + QLatin1Char('/') + ref.card->fileName);
    }
    QList<VCard> cards;
    for (const QString &path : std::as_const(paths)) {
        QByteArray bytes;
        FileStamp stamp;
        QString reason;
        // A file that went away or became unreadable since the lookup is left out. Of three linked
        // cards with one gone, two are returned without an error; only an empty result is reported
        // as missing.
        if (!FolderScanner::readFile(path, &bytes, &stamp, &reason))
            continue;
        if (auto card = VCardReader::read(bytes, &reason))
            cards.append(*card);
    }
    if (cards.isEmpty() && error) {
        error->code = StoreError::Code::ContactMissing;
        error->message = QCoreApplication::translate("ContactStore", "The contact does not exist.");
    }
    return cards;
}

bool ContactStore::executeSaveRequest(const SaveRequest &request, StoreError *error)
{
    clearError(error);
    // Held through every attempt, so the index changes between attempts only by the syncs made
    // here.
    std::lock_guard lock(d->mutex);
    if (!d->begin(error))
        return false;
    // Has no end condition of its own: each pass returns or continues, and the sixth can no longer
    // continue. A fresh writer plans each pass, since a plan holds only for the index it was made
    // on.
    for (int attempt = 1;; ++attempt) {
        StoreWriter writer(d->index);
        if (!writer.plan(request, error))
            return false;
        if (writer.outran() && attempt < kSaveAttempts) {
            // A card changed after the index read it: the change is worked
            // out again on the version there now.
            d->sync();
            continue;
        }
        const QList<StoreWriter::Change> changes = writer.changes();
        // The request leaves every card as it is: that is a success, with no file written and no
        // notification.
        if (changes.isEmpty())
            return true;
        FileTransaction transaction;
        for (const StoreWriter::Change &change : changes) {
            // Ties each change to what the plan was based on: a new card's path must still be
            // free, and a card to rewrite or remove must still have the stamp and bytes that were
            // read. This is what keeps a save from overwriting another program's edit.
            const FileTransaction::Expected expected =
                change.isNew ? FileTransaction::Expected::missing()
                             : FileTransaction::Expected::version(change.readStamp, change.readBytes);
            if (change.removed)
                transaction.remove(change.path(), expected);
            else
                transaction.write(change.path(), change.bytes, expected);
        }
        QString message;
        // On the last attempt a writer that is still outrun gets here; its plan is out of date, so
        // it counts as Changed and nothing is committed.
        const FileTransaction::Result result =
            writer.outran() ? FileTransaction::Result::Changed : transaction.commitChecked(&message);
        if (result == FileTransaction::Result::Committed) {
            // The index takes over the written changes before the notification is scheduled, so
            // whoever reacts to it reads the new state.
            d->commitChanges(changes, transaction);
            scheduleNotification(true);
            return true;
        }
        // Only a conflict is worth another attempt. Any other failure goes straight to the error,
        // with the transaction's message in it.
        if (result == FileTransaction::Result::Changed && attempt < kSaveAttempts) {
            // Another program wrote a card since it was read: the request
            // is worked out again on what is there now.
            d->sync();
            continue;
        }
        if (error) {
            error->code = StoreError::Code::WriteFailed;
            error->message = result == FileTransaction::Result::Changed
                                 ? QCoreApplication::translate("ContactStore",
                                                               "The contacts could not be saved: another program "
                                                               "kept changing them. Please try again.")
                                 : QCoreApplication::translate("ContactStore", "The contacts could not be saved: %1")
                                       .arg(message);
        }
        return false;
    }
}

void ContactStore::rescan()
{
    std::lock_guard lock(d->mutex);
    if (!d->hasAccess())
        return;
    if (!d->loaded) {
        d->sync();
        return;
    }
    // Events waiting now tell of changes the scan will find anyway. They are dropped before it and
    // not after, or an event arriving during the scan for a file already passed would be lost.
    d->discardEvents();
    d->fullScan();
}

QList<ContactStore::Problem> ContactStore::unreadableCards() const
{
    std::lock_guard lock(d->mutex);
    if (!d->begin(nullptr))
        return {};
    QList<Problem> out;
    for (const auto &[path, reason] : d->index.unreadable())
        out.append({path, reason});
    return out;
}

bool ContactStore::watchesEveryFolder() const
{
    std::lock_guard lock(d->mutex);
    // Also false before the index is loaded, whatever the state of the watch.
    return d->loaded && d->watching();
}

qint64 ContactStore::parsedFileCount() const
{
    // Read without the mutex, so it answers even while a long read holds the lock.
    return d->parsed.load();
}

void ContactStore::scheduleNotification(bool own)
{
    // The flag is set before the timer call is queued, so the delivery that follows finds it.
    if (own)
        m_pendingOwn = true;
    else
        m_pendingExternal = true;
    if (!m_notifyTimer)
        return;
    // Saves may run on another thread, and a timer can only be started from its own, so the call
    // is queued to the store's thread.
    QMetaObject::invokeMethod(this, &ContactStore::postponeNotification, Qt::QueuedConnection);
}

void ContactStore::postponeNotification()
{
    if (!m_notifyTimer->isActive())
        m_burstStart.start();
    // The burst is timed from the change that found the timer idle. With 600 ms left the timer is
    // set to the full 50 ms again; a change 980 ms into the burst leaves 20 ms, and one past 1000
    // ms fires it as soon as the event loop is free.
    const qint64 left = kNotificationLongestDelayMs - m_burstStart.elapsed();
    m_notifyTimer->start(int(std::clamp<qint64>(left, 0, kNotificationQuietMs)));
}

void ContactStore::deliverNotification()
{
    // Each flag is read and cleared in one step, so a change arriving just after is kept for the
    // next delivery. The signal carries true only when all gathered changes were the store's own;
    // one external change among them makes it false.
    const bool external = m_pendingExternal.exchange(false);
    const bool own = m_pendingOwn.exchange(false);
    // Nothing may be pending: a delivery can take a flag whose postponement is still queued, and
    // the timer started by that one then finds both cleared.
    if (external || own)
        Q_EMIT storeDidChange(!external);
}

// The index is brought up to date on a thread of its own: a sync tool's
// burst can be thousands of cards to parse again, and a stamp comparison
// without a watch tens of thousands of files, which the main thread must
// never wait for. One sync at a time; the watch's events stay unread
// meanwhile, so its notifier rests until the sync has ended.
void ContactStore::syncInBackground()
{
    // A plain flag is enough as it is set here and cleared by a call queued to the store's thread.
    // A dropped request is not lost: unread events wake the notifier again, and the poll timer
    // ticks again.
    if (m_backgroundSyncRunning)
        return;
    m_backgroundSyncRunning = true;
    // The descriptor stays readable until its events are read, so an enabled notifier would fire
    // over and over while the sync waits for the lock.
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_syncLane.start([this] {
        {
            std::lock_guard lock(d->mutex);
            if (!d->stopping.load()) {
                // An index that is not loaded has nothing to bring up to date. Its events are
                // still taken off the descriptor, or the notifier would fire again as soon as it
                // is enabled.
                if (d->loaded)
                    d->sync();
                else
                    d->discardEvents();
            }
        }
        // Queued even when stopping skipped the work, and dropped if the store is gone by then.
        // Events that came in after the sync read the descriptor are still there, so enabling the
        // notifier starts the next round.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_backgroundSyncRunning = false;
                if (m_notifier)
                    m_notifier->setEnabled(true);
            },
            Qt::QueuedConnection);
    });
}

#pragma once

#include "contactstore/ContactChanges.h"
#include "contactstore/ContactFetchRequest.h"
#include "contactstore/ContactPredicate.h"
#include "contactstore/ContactRevision.h"
#include "contactstore/ContainerPredicate.h"
#include "contactstore/GroupPredicate.h"
#include "contactstore/SaveRequest.h"
#include "contactstore/StoreContact.h"
#include "contactstore/StoreContainer.h"
#include "contactstore/StoreError.h"
#include "contactstore/StoreGroup.h"
#include "contactstore/VCard.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QSocketNotifier;
class QTimer;
class ContactStorePrivate;
class StoreIndex;

// The user's address books: a root folder whose visible subfolders are
// containers of vCard files (one card per file). One object serves the whole
// program and may be called from any thread. It keeps an index of parsed
// cards keyed by file and stamp and brings it up to date before every call,
// from the folder watch (changes made by anyone, anywhere, before the call
// began) or, where folders cannot be watched, by comparing stamps.
//
// Change notifications arrive as storeDidChange on the thread that created
// the store (the main thread) once the changes pause for a moment (a burst
// of writes gives one notification), and at most a second after the first
// of them; ownChange tells that every change since the last one was written
// by this store.
class ContactStore : public QObject
{
    Q_OBJECT
public:
    enum class AuthorizationStatus { Denied, Authorized };
    enum class MissingRoot { Create, Deny };

    // The default root (defaultRootPath()); it is created when missing only
    // where the user named none ($VENDARO_CONTACTS unset).
    explicit ContactStore(QObject *parent = nullptr);
    explicit ContactStore(const QString &rootPath, MissingRoot missingRoot = MissingRoot::Deny,
                          QObject *parent = nullptr);
    ~ContactStore() override;

    // $VENDARO_CONTACTS, else $XDG_DATA_HOME/contacts.
    static QString defaultRootPath();
    // Whether $VENDARO_CONTACTS names the root.
    static bool rootNamedByUser();
    QString rootPath() const;

    // Access is granted when the root is a readable and writable folder. With
    // MissingRoot::Create the first check creates a missing root with one
    // container "default" named "Contacts"; otherwise a missing root is
    // denied access.
    // Never waits for a read in progress.
    AuthorizationStatus authorizationStatus() const;
    // Answers on the store's thread once the current call has returned.
    // When access is granted, every card is read first on a thread of the
    // store's own, so the answer finds the store loaded and the caller's
    // thread never waits for the whole read.
    void requestAccessForContacts(std::function<void(bool granted)> completion);
    // Starts that read at once, where access is granted, so that it runs
    // while the program is still building its windows; a request for access
    // made meanwhile is answered when the read ends.
    void readAhead();

    // "default" when that container exists, else the first one.
    QString defaultContainerIdentifier() const;
    QList<StoreContainer> containersMatchingPredicate(const ContainerPredicate &predicate,
                                                      StoreError *error = nullptr) const;
    QList<StoreGroup> groupsMatchingPredicate(const GroupPredicate &predicate, StoreError *error = nullptr) const;
    static GroupPredicate predicateForGroupsWithIdentifiers(const QStringList &identifiers);

    QList<StoreContact> unifiedContactsMatchingPredicate(const ContactPredicate &predicate, ContactKeys keys,
                                                         StoreError *error = nullptr) const;
    // An individual card's identifier finds the unified contact holding it.
    std::optional<StoreContact> unifiedContactWithIdentifier(const QString &identifier, ContactKeys keys,
                                                             StoreError *error = nullptr) const;
    QList<StoreContact> contactsWithFetchRequest(const ContactFetchRequest &request, StoreError *error = nullptr) const;
    // Calls block for every contact; setting *stop ends the walk. The store
    // is not locked while block runs, so block may call the store.
    bool enumerateContactsWithFetchRequest(const ContactFetchRequest &request, StoreError *error,
                                           const std::function<void(const StoreContact &, bool *stop)> &block) const;

    // What contactsWithFetchRequest would find, as identifiers and
    // revisions only: for callers that keep values derived from contacts and
    // need to know which of them still hold, and for membership lists.
    QList<ContactRevision> contactRevisions(const ContactPredicate &predicate, bool unified,
                                            StoreError *error = nullptr) const;
    // contactRevisions(inGroup(groupIdentifier), true) and (..., false)
    // together, from one look at the group's member list.
    GroupMemberRevisions groupMemberRevisions(const QString &groupIdentifier, StoreError *error = nullptr) const;
    // The same for each of the groups, in their order, from one look at the
    // store: finding members is most of it, and the groups are gone through
    // on several threads at once.
    QList<GroupMemberRevisions> groupMemberRevisions(const QStringList &groupIdentifiers,
                                                     StoreError *error = nullptr) const;
    // Every card of the linked contacts (each named by its place, the first
    // one too), in store order: what contactRevisions(all, false) finds
    // besides the unified identifiers, without a walk over every card.
    QList<ContactRevision> furtherCardRevisions(StoreError *error = nullptr) const;
    // Changes whenever anything a fetch can find changes (a card, a
    // container or its details), after the changes on disk so far were
    // taken in: a value derived from the whole store holds while this stays
    // the same. 0 when the store cannot be read.
    quint64 storeRevision(StoreError *error = nullptr) const;
    // The contacts changed since a storeRevision(), as of the revision now
    // (after the changes on disk so far were taken in); none when the store
    // no longer knows what changed since then, or cannot be read.
    std::optional<ContactChanges> contactChangesSince(quint64 revision, StoreError *error = nullptr) const;
    // Changes whenever the groups, their members or the containers may
    // have changed; a change of a contact that no group names leaves it.
    // 0 when the store cannot be read.
    quint64 groupsRevision(StoreError *error = nullptr) const;

    // The whole parsed cards behind a contact (all linked cards of a
    // unified one, in store order), photo included: what a read-only contact
    // sheet shows.
    QList<VCard> cardsOfContact(const QString &identifier, bool unified, StoreError *error = nullptr) const;

    bool executeSaveRequest(const SaveRequest &request, StoreError *error = nullptr);

    // Compares every file's stamp with the index and re-reads what changed.
    void rescan();

    struct Problem
    {
        QString path;
        QString reason;
    };
    // Card files that could not be read; they are skipped by every fetch.
    QList<Problem> unreadableCards() const;
    // How many card files were parsed since the store was made.
    qint64 parsedFileCount() const;
    // Whether every folder is watched, so changes arrive without polling.
    bool watchesEveryFolder() const;
    // Changes were taken in whose notification has not been sent yet.
    bool notificationPending() const { return m_pendingOwn.load() || m_pendingExternal.load(); }

Q_SIGNALS:
    void storeDidChange(bool ownChange);

private:
    // One of the index's revisions, once the changes on disk were taken in.
    quint64 indexRevision(quint64 (StoreIndex::*which)() const, StoreError *error) const;
    void scheduleNotification(bool own);
    void deliverNotification();
    void syncInBackground();
    void postponeNotification();
    void startFirstRead();

    std::unique_ptr<ContactStorePrivate> d;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_notifyTimer = nullptr;
    QTimer *m_pollTimer = nullptr;
    std::atomic<bool> m_pendingOwn{false};
    std::atomic<bool> m_pendingExternal{false};
    // Since the first change of the burst the coming notification is for.
    QElapsedTimer m_burstStart;
    std::thread m_firstRead;
    // The syncs run one at a time on one thread, kept for the store's life:
    // a thread per sync had the main thread wait, at the next sync, for the
    // last one's thread to end and hand its memory back to the allocator,
    // once for 28 ms behind a lock of the allocator another thread held.
    QThreadPool m_syncLane;
    // Main thread only.
    bool m_backgroundSyncRunning = false;
    // The answers to give once the first read has ended, and whether it has.
    std::mutex m_firstReadState;
    QList<std::function<void()>> m_answersAfterRead;
    bool m_firstReadEnded = false;

    friend class ContactStorePrivate;
};

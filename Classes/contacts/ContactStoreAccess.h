#pragma once

#include "contactstore/ContactKey.h"
#include "contactstore/SaveRequest.h"
#include "contactstore/StoreContact.h"
#include "contactstore/StoreError.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

class ContactStore;
class QTimer;
class StoreChangeListener;

// The program's way into the contact store: the store object (none once
// access was denied), the reference-counted change observer, single-contact
// fetches, and the one path every write of the program takes, which notes
// the time of the write first so that the notification it causes starts no
// contact refresh.
//
// Lives on the main thread; the fetches, the store pointer and
// dismissRefreshOnce may be used from any thread.
class ContactStoreAccess : public QObject
{
    Q_OBJECT
public:
    explicit ContactStoreAccess(QObject *parent = nullptr);
    ~ContactStoreAccess() override;

    // Not owned: the shared services object owns the store.
    ContactStore *cnContactStore() const { return m_cnContactStore.load(); }
    void setCnContactStore(ContactStore *store);

    // Where change notifications go; none until the list controller exists.
    StoreChangeListener *storeChangeListener() const { return m_listener; }
    void setStoreChangeListener(StoreChangeListener *listener) { m_listener = listener; }

    // Seconds since the epoch of the program's own last write to the store.
    double dismissRefreshOnce() const { return m_dismissRefreshOnce.load(); }
    void setDismissRefreshOnce(double seconds) { m_dismissRefreshOnce.store(seconds); }
    // The clock dismissRefreshOnce is read against.
    static double absoluteTimeNow();

    // Observer references: "1" adds one, "0" drops one; the store's change
    // notification is received while the count is above 0.
    void addressBookObserver(const QString &flag);
    qint64 counterObserverAddressBook() const { return m_counterObserverAddressBook; }
    bool isObserverRegistered() const { return static_cast<bool>(m_registration); }
    // Pending delayed release, or none.
    QTimer *timerObserverAddressBook() const { return m_timerObserverAddressBook; }
    void deactivateObserverAddressbook();
    void launchAddressbookObserverDeakt(double interval);

    // Handles one change notification of the store.
    void cnContactStoreDidChange();
    // Whether every change behind the notification being handled (or the
    // last one) was written by the program itself, as the store marks it;
    // lets the refresh skip its own writes beyond the time rule.
    bool lastChangeWasOwnWrite() const { return m_lastChangeWasOwnWrite.load(); }

    // One contact: with `individual` the card of that identifier, falling
    // back to the unified contact; none without a store or when neither
    // exists.
    std::optional<StoreContact> allocContactWithIdentifier(const QString &identifier, ContactKeys keys,
                                                           bool individual) const;
    // A new contact with the values of `contact`, which must carry every key.
    static StoreContact allocContactOfContact(const StoreContact &contact);

    // Executes one save request as the program's own write. False (with the
    // error) without a store or when the store refused it.
    bool executeSaveRequest(const SaveRequest &request, StoreError *error = nullptr);

private:
    void registerObserver();
    void unregisterObserver();
    void cancelPendingRelease();

    std::atomic<ContactStore *> m_cnContactStore{nullptr};
    StoreChangeListener *m_listener = nullptr;
    std::atomic<double> m_dismissRefreshOnce{0};
    std::atomic<bool> m_lastChangeWasOwnWrite{false};
    qint64 m_counterObserverAddressBook = 0;
    QMetaObject::Connection m_registration;
    QTimer *m_timerObserverAddressBook = nullptr;
};

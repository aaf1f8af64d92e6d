/*
 * Connects the program to the contact store: it passes change notifications on to one listener,
 * fetches single contacts and sends save requests. A reference count decides whether the single
 * signal connection to the store exists, and a reference can be given up at once or by a one-shot
 * timer. A notification first records whether it was the program's own write, then sets a stored
 * flag, then reaches the listener. Saves stamp the current time before they touch the store.
 */
#include "contacts/ContactStoreAccess.h"

#include "contactstore/ContactStore.h"
#include "contacts/FlagText.h"
#include "contacts/StoreChangeListener.h"
#include "core/StoredFormats.h"

#include <QDateTime>
#include <QTimer>

ContactStoreAccess::ContactStoreAccess(QObject *parent)
    : QObject(parent)
{
}

ContactStoreAccess::~ContactStoreAccess()
{
    unregisterObserver();
}

void ContactStoreAccess::setCnContactStore(ContactStore *store)
{
    // Has to be read first, since unregistering clears the handle it is taken from.
    const bool registered = isObserverRegistered();
    unregisterObserver();
    m_cnContactStore.store(store);
    // The observer stays registered across the change, now with the new store.
    if (registered)
        registerObserver();
}

double ContactStoreAccess::absoluteTimeNow()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void ContactStoreAccess::addressBookObserver(const QString &flag)
{
    // Only the steps from 0 to 1 and from 1 to 0 touch the connection: after "1", "1", "0" the
    // count is 1 and the observer is still registered.
    if (FlagText::boolValue(flag)) {
        if (++m_counterObserverAddressBook == 1)
            registerObserver();
        return;
    }
    if (m_counterObserverAddressBook <= 0) {
        // A release without a reference: nothing to undo.
        m_counterObserverAddressBook = 0;
        return;
    }
    if (--m_counterObserverAddressBook == 0)
        unregisterObserver();
}

void ContactStoreAccess::registerObserver()
{
    ContactStore *store = cnContactStore();
    // The second check keeps a single connection; with two, each change would be handled twice.
    if (!store || m_registration)
        return;
    m_registration = connect(store, &ContactStore::storeDidChange, this,
                             [this](bool ownChange) {
                                 // Stored before the change is handled, so a listener asking
                                 // lastChangeWasOwnWrite() gets the answer for this very change.
                                 m_lastChangeWasOwnWrite.store(ownChange);
                                 cnContactStoreDidChange();
                             });
}

void ContactStoreAccess::unregisterObserver()
{
    if (m_registration)
        disconnect(m_registration);
    m_registration = {};
}

// Drops only the timer. The reference that the release would have given up is left for the caller
// to settle.
void ContactStoreAccess::cancelPendingRelease()
{
    if (!m_timerObserverAddressBook)
        return;
    m_timerObserverAddressBook->stop();
    // Not a plain delete, because this also runs inside the timer's own timeout signal, by way of
    // deactivateObserverAddressbook().
    m_timerObserverAddressBook->deleteLater();
    m_timerObserverAddressBook = nullptr;
}

// Serves both the timer and direct calls. A direct call while a release is pending carries that
// release out now: one reference goes, not two.
void ContactStoreAccess::deactivateObserverAddressbook()
{
    cancelPendingRelease();
    addressBookObserver(QStringLiteral("0"));
}

// Each call relies on a reference its caller added before. With two references and a release
// pending, a second call lowers the count to 1 and starts a new timer, whose release brings it to
// 0 and unregisters. The interval is in seconds: 1.5 becomes 1500 ms.
void ContactStoreAccess::launchAddressbookObserverDeakt(double interval)
{
    if (m_timerObserverAddressBook) {
        cancelPendingRelease();
        // The cancelled release gives up its reference here; the observer
        // itself stays registered until the new release runs.
        --m_counterObserverAddressBook;
    }
    m_timerObserverAddressBook = new QTimer(this);
    m_timerObserverAddressBook->setSingleShot(true);
    connect(m_timerObserverAddressBook, &QTimer::timeout, this, &ContactStoreAccess::deactivateObserverAddressbook);
    m_timerObserverAddressBook->start(static_cast<int>(interval * 1000.0));
}

void ContactStoreAccess::cnContactStoreDidChange()
{
    // Written before the listener is looked at, so a change that arrives while there is none is
    // still recorded.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("settingsToBeRefreshed"), 1);
    if (m_listener)
        m_listener->cnContactStoreDidChange();
}

std::optional<StoreContact> ContactStoreAccess::allocContactWithIdentifier(const QString &identifier,
                                                                           ContactKeys keys, bool individual) const
{
    ContactStore *store = cnContactStore();
    if (!store)
        return std::nullopt;
    if (individual) {
        ContactFetchRequest request;
        request.predicate = ContactPredicate::withIdentifiers({identifier});
        request.keysToFetch = keys;
        // Without unifying, the result is the card itself, not the contact merged from its linked
        // cards.
        request.unifyResults = false;
        std::optional<StoreContact> first;
        // An enumeration error only means no card was found this way.
        store->enumerateContactsWithFetchRequest(request, nullptr, [&first](const StoreContact &contact, bool *stop) {
            first = contact;
            *stop = true;
        });
        if (first)
            return first;
    }
    return store->unifiedContactWithIdentifier(identifier, keys);
}

// The identifier is not copied, as the copy is meant to be added as a new contact.
// ContactWrites::moveContactToUsedContainer() deletes the original afterwards, so a value left out
// here is lost in a move.
StoreContact ContactStoreAccess::allocContactOfContact(const StoreContact &contact)
{
    StoreContact copy;
    copy.setNamePrefix(contact.namePrefix());
    copy.setGivenName(contact.givenName());
    copy.setMiddleName(contact.middleName());
    copy.setFamilyName(contact.familyName());
    copy.setPreviousFamilyName(contact.previousFamilyName());
    copy.setNameSuffix(contact.nameSuffix());
    copy.setNickname(contact.nickname());
    copy.setOrganizationName(contact.organizationName());
    copy.setDepartmentName(contact.departmentName());
    copy.setJobTitle(contact.jobTitle());
    copy.setPhoneticGivenName(contact.phoneticGivenName());
    copy.setPhoneticMiddleName(contact.phoneticMiddleName());
    copy.setPhoneticFamilyName(contact.phoneticFamilyName());
    copy.setPhoneticOrganizationName(contact.phoneticOrganizationName());
    copy.setNote(contact.note());
    copy.setImageData(contact.imageData());
    copy.setPhoneNumbers(contact.phoneNumbers());
    copy.setEmailAddresses(contact.emailAddresses());
    copy.setPostalAddresses(contact.postalAddresses());
    copy.setUrlAddresses(contact.urlAddresses());
    copy.setContactRelations(contact.contactRelations());
    copy.setSocialProfiles(contact.socialProfiles());
    copy.setInstantMessageAddresses(contact.instantMessageAddresses());
    copy.setBirthday(contact.birthday());
    copy.setNonGregorianBirthday(contact.nonGregorianBirthday());
    copy.setDates(contact.dates());
    return copy;
}

bool ContactStoreAccess::executeSaveRequest(const SaveRequest &request, StoreError *error)
{
    // Loaded once, so the pointer tested is the one used even if another thread sets the store
    // meanwhile.
    ContactStore *store = cnContactStore();
    if (!store) {
        if (error)
            *error = StoreError{StoreError::Code::AccessDenied, tr("No access to the contacts.")};
        return false;
    }
    // The notification may arrive before the save returns, so the stamp must already be there. It
    // stays even when the store refuses the save.
    setDismissRefreshOnce(absoluteTimeNow());
    return store->executeSaveRequest(request, error);
}

/*
 * Works out, from the contact store and the settings, what has to be known about the containers
 * before their model is built. The determining methods ask the store afresh and leave the null
 * text when there is no store or nothing fits. Their results are texts behind one mutex, handed
 * out as copies to other threads. An unnamed container is called Facebook only after the Facebook
 * search has run. Probe groups are queued by the model build and deleted here by a delayed call.
 */
#include "contacts/ContainerSupport.h"

#include "core/AppLog.h"
#include "contacts/ContactDataHost.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContactStoreAccess.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"

#include <QMutexLocker>
#include <QTimer>

namespace {

// Probe groups were deleted this long after they were written; leftovers
// found by the model build go the same way.
constexpr int deleteTempGroupsDelayMs = 3000;
// How many contacts of an unnamed CardDAV container are looked at for a
// Facebook address.
constexpr qsizetype facebookSampleSize = 6;

const QString &hiddenSourcesKey()
{
    static const QString key = QStringLiteral("settingsHiddenSources");
    return key;
}

} // namespace

ContainerSupport::ContainerSupport(ContactServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

// Each accessor holds the lock for one read or one write and returns a copy, which stays valid
// after the unlock. The mutex is not recursive, so code that already holds m_mutex must not call
// them. Two calls in a row are not one step: another thread may write in between.
#define VD_LOCKED_TEXT(getter, setter, member)              \
    QString ContainerSupport::getter() const                \
    {                                                       \
        QMutexLocker lock(&m_mutex);                        \
        return member;                                      \
    }                                                       \
    void ContainerSupport::setter(const QString &value)     \
    {                                                       \
        QMutexLocker lock(&m_mutex);                        \
        member = value;                                     \
    }

VD_LOCKED_TEXT(usedContainerId, setUsedContainerId, m_usedContainerId)
VD_LOCKED_TEXT(sourcesWhereGroupsSupported, setSourcesWhereGroupsSupported, m_sourcesWhereGroupsSupported)
VD_LOCKED_TEXT(sourcesWhereGroupsNotSupported, setSourcesWhereGroupsNotSupported, m_sourcesWhereGroupsNotSupported)
VD_LOCKED_TEXT(facebookAddressbookId, setFacebookAddressbookId, m_facebookAddressbookId)
VD_LOCKED_TEXT(linkedInAddressbookId, setLinkedInAddressbookId, m_linkedInAddressbookId)

#undef VD_LOCKED_TEXT

QStringList ContainerSupport::arrayDeleteGroup() const
{
    QMutexLocker lock(&m_mutex);
    return m_arrayDeleteGroup;
}

void ContainerSupport::appendToArrayDeleteGroup(const QString &groupId)
{
    QMutexLocker lock(&m_mutex);
    m_arrayDeleteGroup.append(groupId);
}

bool ContainerSupport::isGroupSupportedSource(const QString &containerId) const
{
    return isGroupSupportedSourceIn(containerId, sourcesWhereGroupsSupported());
}

bool ContainerSupport::isGroupSupportedSourceIn(const QString &containerId, const QString &supportedSources)
{
    return StoredFormats::entryExistsInList(containerId, supportedSources, StoredFormats::listSeparator);
}

QString ContainerSupport::joinedOrNone(const QStringList &identifiers)
{
    // The null text stands for no containers; identifiers A and B become one text with the
    // separator between them, in the order given.
    if (identifiers.isEmpty())
        return QString();
    return identifiers.join(StoredFormats::listSeparator);
}

void ContainerSupport::determineSourceId()
{
    // Cleared before the early returns, so a missing store or a failed fetch leaves no container
    // chosen rather than one from an earlier call.
    setUsedContainerId(QString());
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return;
    const QString stored = StoredFormats::getUserDefaultsString(QStringLiteral("containerId"));
    StoreError error;
    const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (error.isError()) {
        if (ContactDataHost *host = m_services.host()) {
            host->alertTitle(GlobalLoc::localized(QStringLiteral("error")),
                             QStringLiteral("Determination source id failed: %1").arg(error.message), QString());
        }
        return;
    }
    const QString defaultId = store->defaultContainerIdentifier();
    QString fallback;
    // The stored container wins as soon as it is met. Otherwise the default container replaces the
    // fallback noted so far, and the first container serves only when the default is not listed.
    // With containers A, B and C, default B and a stored identifier that matches none, the
    // fallback is A, then B, and C leaves it alone because it is no longer null.
    for (const StoreContainer &container : containers) {
        if (container.identifier() == stored) {
            setUsedContainerId(stored);
            return;
        }
        if (container.identifier() == defaultId)
            fallback = defaultId;
        else if (fallback.isNull())
            fallback = container.identifier();
    }
    if (fallback.isNull())
        return;
    setUsedContainerId(fallback);
    // Once written, the fallback is the stored container for the next call, which then keeps it
    // even if the store's default has changed.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("containerId"), fallback);
}

void ContainerSupport::determineSourcesSupportGroups()
{
    // Every path ends by clearing the queue of leftover probe groups.
    const auto scheduleDeletion = [this] {
        // With this object as the timer's context, the call is dropped if the object is destroyed
        // within the delay.
        QTimer::singleShot(deleteTempGroupsDelayMs, this, &ContainerSupport::arrayDeleteTempGroups);
    };
    ContactStore *store = m_services.cnContactStore();
    if (!store) {
        // Clearing both texts also forgets the classifications, so the next successful run asks
        // the containers again.
        setSourcesWhereGroupsSupported(QString());
        setSourcesWhereGroupsNotSupported(QString());
        scheduleDeletion();
        return;
    }
    StoreError error;
    const QList<StoreContainer> containers = store->containersMatchingPredicate(ContainerPredicate::all(), &error);
    if (error.isError()) {
        const QString message = QStringLiteral("Determination sources supporting groups failed: %1").arg(error.message);
        // Shown after the current work, as the caller may be in the middle
        // of the start-up sequence.
        QTimer::singleShot(0, this, [this, message] {
            if (ContactDataHost *host = m_services.host())
                host->alertTitle(GlobalLoc::localized(QStringLiteral("error")), message, QString());
        });
        setSourcesWhereGroupsSupported(QString());
        setSourcesWhereGroupsNotSupported(QString());
        scheduleDeletion();
        return;
    }
    AppLog::addToLog(QStringLiteral("nrOfSources=%1").arg(containers.size()));
    // Both texts are read before the loop and replaced as a whole after it, so a container that
    // the store no longer lists drops out.
    const QString previousSupported = sourcesWhereGroupsSupported();
    const QString previousNotSupported = sourcesWhereGroupsNotSupported();
    QStringList supported;
    QStringList notSupported;
    for (const StoreContainer &container : containers) {
        const QString id = container.identifier();
        AppLog::addToLog(QStringLiteral("%1, id=%2").arg(nameOfSource(container), id));
        // With Exchange grouping off, such a container lands in neither text and loses its earlier
        // classification; after grouping is switched on, acceptsGroups decides again.
        if (container.type() == StoreContainer::Type::Exchange && !exchangeGrouping())
            continue;
        // A container keeps its first classification for the run.
        if (StoredFormats::entryExistsInList(id, previousSupported, StoredFormats::listSeparator))
            supported.append(id);
        else if (StoredFormats::entryExistsInList(id, previousNotSupported, StoredFormats::listSeparator))
            notSupported.append(id);
        else if (container.acceptsGroups())
            supported.append(id);
        else
            notSupported.append(id);
    }
    setSourcesWhereGroupsSupported(joinedOrNone(supported));
    setSourcesWhereGroupsNotSupported(joinedOrNone(notSupported));
    scheduleDeletion();
}

void ContainerSupport::arrayDeleteTempGroups()
{
    QStringList pending;
    {
        QMutexLocker lock(&m_mutex);
        // The swap empties the queue in one step, so the lock is not held during the store calls
        // and identifiers appended meanwhile wait for the next call. Without a store the taken
        // ones are dropped until a model build queues them again.
        pending.swap(m_arrayDeleteGroup);
    }
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return;
    for (const QString &groupId : std::as_const(pending)) {
        // The queue holds identifiers, while the request needs the group itself. A group that is
        // already gone, or was queued twice and deleted the first time, is skipped.
        const QList<StoreGroup> groups = store->groupsMatchingPredicate(GroupPredicate::withIdentifiers({groupId}));
        if (groups.isEmpty())
            continue;
        SaveRequest request;
        request.deleteGroup(groups.first());
        // A failed deletion is tried again only when the next model build
        // finds the group once more.
        m_services.storeAccess().executeSaveRequest(request);
    }
}

// The order of the tests matters: local containers go by their own name or identifier, iCloud gets
// no suffix, other named containers get their kind added, and the rest are unnamed. A CardDAV
// container named Work becomes "Work / CardDAV", and without a name plain "CardDAV".
QString ContainerSupport::nameOfSource(const StoreContainer &container) const
{
    const QString name = container.name();
    // Every folder of the store is a named local address book, so a local
    // container is called by its own name rather than by the device.
    if (container.type() == StoreContainer::Type::Local)
        return name.isEmpty() ? container.identifier() : name;
    if (name == QLatin1String("iCloud"))
        return name;
    if (!name.isEmpty()) {
        if (container.type() == StoreContainer::Type::Exchange)
            return name + QStringLiteral(" / Exchange Server");
        if (container.type() == StoreContainer::Type::CardDav)
            return name + QStringLiteral(" / CardDAV");
        return name;
    }
    // Null and empty texts compare equal in Qt. Without the second test, a container with no
    // identifier would be called Facebook whenever no Facebook container was found.
    if (container.identifier() == facebookAddressbookId() && !container.identifier().isEmpty())
        return GlobalLoc::localized(QStringLiteral("Facebook"));
    if (container.type() == StoreContainer::Type::Exchange)
        return QStringLiteral("Exchange Server");
    if (container.type() == StoreContainer::Type::CardDav)
        return QStringLiteral("CardDAV");
    return QStringLiteral("<unknown>");
}

bool ContainerSupport::isFacebookService(const QString &service)
{
    return service.compare(QLatin1String("Facebook"), Qt::CaseInsensitive) == 0;
}

bool ContainerSupport::containerHoldsFacebookContacts(const QString &containerId) const
{
    StoreError error;
    // The store is used without a check here, so callers must make sure that there is one, as
    // determineFacebookAddressbook does. Only the instant message addresses are requested, since
    // nothing else is looked at.
    const QList<StoreContact> contacts = m_services.cnContactStore()->unifiedContactsMatchingPredicate(
        ContactPredicate::inContainer(containerId), ContactKey::InstantMessageAddresses, &error);
    if (error.isError()) {
        AppLog::addToLog(QStringLiteral("error=%1").arg(error.message));
        return false;
    }
    AppLog::addToLog(QStringLiteral("contacts=%1").arg(contacts.size()));
    // Of 4 contacts all 4 are looked at, of 200 the first 6.
    const qsizetype sample = std::min(contacts.size(), facebookSampleSize);
    for (qsizetype i = 0; i < sample; ++i) {
        for (const auto &address : contacts.at(i).instantMessageAddresses()) {
            if (isFacebookService(address.value.service))
                return true;
        }
    }
    return false;
}

void ContainerSupport::determineFacebookAddressbook()
{
    setFacebookAddressbookId(QString());
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return;
    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        // The name is tested first, so contacts are fetched only for unnamed CardDAV containers.
        // The first match ends the search.
        if (container.name() == QLatin1String("Facebook")
            || (container.name().isEmpty() && container.type() == StoreContainer::Type::CardDav
                && containerHoldsFacebookContacts(container.identifier()))) {
            setFacebookAddressbookId(container.identifier());
            return;
        }
    }
}

void ContainerSupport::determineLinkedInAddressbook()
{
    setLinkedInAddressbookId(QString());
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return;
    // Unlike the Facebook search, this loop runs on after a match, so the last of several
    // containers with this name counts.
    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        if (container.name() == QLatin1String("LinkedIn"))
            setLinkedInAddressbookId(container.identifier());
    }
}

bool ContainerSupport::onlyDeviceAddressbookAsInput() const
{
    ContactStore *store = m_services.cnContactStore();
    if (!store)
        return true;
    const QString hidden = StoredFormats::getUserDefaultsString(hiddenSourcesKey());
    QList<StoreContainer> visible;
    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        if (!StoredFormats::entryExistsInList(container.identifier(), hidden, StoredFormats::listSeparator))
            visible.append(container);
    }
    // No visible container counts as device only, and a single one must be local. Two or more give
    // false, even if all of them are local.
    if (visible.isEmpty())
        return true;
    if (visible.size() == 1)
        return visible.first().type() == StoreContainer::Type::Local;
    return false;
}

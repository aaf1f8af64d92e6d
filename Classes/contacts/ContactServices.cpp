/*
 * Builds the contact-data helper objects, keeps the last label census behind a mutex, and drives
 * the preparation that follows a granted store access. That preparation has two parts:
 * prepareOffMainAfterAccess() reads the store's groups on a worker thread and then calls back, and
 * prepareContainersAfterAccess() runs its steps on the main thread one after another. The
 * destructor stops the callback and drains the worker before the helpers go.
 */
#include "contacts/ContactServices.h"

#include "contacts/ContactStoreAccess.h"
#include "contacts/ContactWrites.h"
#include "contacts/ContainerSupport.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/EmptySourceCounts.h"
#include "foundation/MainThread.h"
#include "contacts/Memberships.h"
#include "core/StoredFormats.h"
#include "contacts/VdGroups.h"
#include "contacts/WorkerDrain.h"

#include <QMutexLocker>

// Helpers receive *this while later members are not yet constructed, so their constructors must
// not reach through it for those.
ContactServices::ContactServices()
    : m_storeAccess(std::make_unique<ContactStoreAccess>()),
      m_containerSupport(std::make_unique<ContainerSupport>(*this)),
      m_containers(std::make_unique<ContainersAndGroups>(*this)),
      m_emptySourceCounts(std::make_unique<EmptySourceCounts>()),
      m_vdGroups(std::make_unique<VdGroups>(*this)),
      m_memberships(std::make_unique<Memberships>(*this)),
      m_contactWrites(std::make_unique<ContactWrites>(*this))
{
    // Only a stored 1 turns the grouping on; any other number turns it off.
    m_containerSupport->setExchangeGrouping(
        StoredFormats::getUserDefaultsInt(QStringLiteral("exchangeGrouping")) == 1);
}

ContactServices::~ContactServices()
{
    // Set before the drain, so a finished handler that runs from here on skips its callback.
    m_stopping.store(true);
    // The worker uses m_containers, which is destroyed right after this body.
    WorkerDrain::finish(m_preparation);
}

ContactStore *ContactServices::cnContactStore() const
{
    return m_storeAccess->cnContactStore();
}

void ContactServices::setCnContactStore(ContactStore *store)
{
    m_storeAccess->setCnContactStore(store);
}

// Before the first census this answers an empty map; hasDictAllEmailLabels() tells that apart from
// a census that found no labels.
AllLabels::LabelMap ContactServices::dictAllEmailLabels() const
{
    QMutexLocker lock(&m_labelsMutex);
    return m_dictAllEmailLabels.value_or(AllLabels::LabelMap());
}

void ContactServices::setDictAllEmailLabels(const AllLabels::LabelMap &labels)
{
    QMutexLocker lock(&m_labelsMutex);
    m_dictAllEmailLabels = labels;
}

bool ContactServices::hasDictAllEmailLabels() const
{
    QMutexLocker lock(&m_labelsMutex);
    return m_dictAllEmailLabels.has_value();
}

void ContactServices::prepareContainersAfterAccess()
{
    runOnMainAndWait([this] { m_containerSupport->determineSourceId(); });
    runOnMainAndWait([this] { m_containerSupport->determineSourcesSupportGroups(); });
    runOnMainAndWait([this] { m_containerSupport->determineFacebookAddressbook(); });
    runOnMainAndWait([this] { m_containerSupport->determineLinkedInAddressbook(); });
    runOnMainAndWait([this] { m_containers->containersWithGroups(QStringLiteral("0")); });
}

void ContactServices::prepareOffMainAfterAccess(std::function<void()> done)
{
    QThread *thread = QThread::create([this] { m_containers->prefetchStoreGroups(); });
    thread->setObjectName(QStringLiteral("containers after access"));
    // Delivered on the store access's thread (the main thread), and only
    // while these services are not being torn down.
    QObject::connect(thread, &QThread::finished, m_storeAccess.get(), [this, done = std::move(done)] {
        if (!m_stopping.load())
            done();
    });
    // Once the thread object is deleted, the QPointer m_preparation turns null by itself.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_preparation = thread;
    thread->start();
}

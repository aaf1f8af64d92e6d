#pragma once

#include "contacts/AllLabels.h"

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class ContactDataHost;
class ContactStore;
class ContactStoreAccess;
class ContactWrites;
class ContainerSupport;
class ContainersAndGroups;
class Database;
class EmptySourceCounts;
class Memberships;
class VdGroups;

// The contact-data part of the shared services object: the store access,
// the facts about containers, the containers model, the program's own
// groups, memberships and contact writes, each behind its own class. The
// shared services object owns one for the run and hands it the store, the
// database and itself as host; tests make their own over a fixture store.
class ContactServices
{
public:
    ContactServices();
    ~ContactServices();
    ContactServices(const ContactServices &) = delete;
    ContactServices &operator=(const ContactServices &) = delete;

    // The store; none once access was denied. Not owned.
    ContactStore *cnContactStore() const;
    void setCnContactStore(ContactStore *store);
    // The one database connection. Not owned.
    Database *database() const { return m_database; }
    void setDatabase(Database *database) { m_database = database; }
    // Alerts, the cache writer and the mailing index. Not owned.
    ContactDataHost *host() const { return m_host; }
    void setHost(ContactDataHost *host) { m_host = host; }

    ContactStoreAccess &storeAccess() const { return *m_storeAccess; }
    ContainerSupport &containerSupport() const { return *m_containerSupport; }
    ContainersAndGroups &containers() const { return *m_containers; }
    EmptySourceCounts &emptySourceCounts() const { return *m_emptySourceCounts; }
    VdGroups &vdGroups() const { return *m_vdGroups; }
    Memberships &memberships() const { return *m_memberships; }
    ContactWrites &contactWrites() const { return *m_contactWrites; }

    // The e-mail labels of the last census.
    AllLabels::LabelMap dictAllEmailLabels() const;
    void setDictAllEmailLabels(const AllLabels::LabelMap &labels);
    bool hasDictAllEmailLabels() const;

    // The contact-data steps once access to the store was granted, each run
    // on the main thread: the used container, group support, the Facebook
    // and LinkedIn containers, then the model.
    void prepareContainersAfterAccess();
    // Before those steps, on a thread of its own: reads what the model's
    // build needs of the store, then calls `done` on the main thread.
    void prepareOffMainAfterAccess(std::function<void()> done);

private:
    Database *m_database = nullptr;
    ContactDataHost *m_host = nullptr;
    std::unique_ptr<ContactStoreAccess> m_storeAccess;
    std::unique_ptr<ContainerSupport> m_containerSupport;
    std::unique_ptr<ContainersAndGroups> m_containers;
    std::unique_ptr<EmptySourceCounts> m_emptySourceCounts;
    std::unique_ptr<VdGroups> m_vdGroups;
    std::unique_ptr<Memberships> m_memberships;
    std::unique_ptr<ContactWrites> m_contactWrites;
    QPointer<QThread> m_preparation;
    // Set by the destructor: a preparation ending then calls nobody.
    std::atomic<bool> m_stopping{false};
    mutable QMutex m_labelsMutex;
    std::optional<AllLabels::LabelMap> m_dictAllEmailLabels;
};

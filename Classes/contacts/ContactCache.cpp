#include "contacts/ContactCache.h"

#include "contacts/AonArray.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactRefresh.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/LaunchRefreshHost.h"
#include "contacts/MemoryRelease.h"
#include "contacts/RefreshListHost.h"
#include "core/ToolBox.h"
#include "contacts/ToolBoxContactHost.h"

ContactCache::ContactCache(ToolBox &toolBox)
    : m_toolBox(toolBox),
      m_aonArray(std::make_unique<AonArray>()),
      m_writer(std::make_unique<CacheWriter>(toolBox, *m_aonArray))
{
    m_writer->setVersionInteger(toolBox.versionInteger());
    m_writer->setStringCurrentDate([&toolBox] { return toolBox.stringCurrentDate(); });
    m_writer->setResultSink([&toolBox](const QString &result) { toolBox.setReturnCache(result); });

    m_refresh = std::make_unique<ContactRefresh>(toolBox, *m_writer, *m_aonArray);
    m_launchHost = std::make_unique<LaunchRefreshHost>(toolBox, *m_refresh);
    m_refresh->setListHost(m_launchHost.get());
    // What a refresh and the list load after it freed goes back to the system
    // once they are done, so that an idle program holds only what it uses.
    m_memoryRelease = std::make_unique<MemoryRelease>();
    QObject::connect(m_refresh.get(), &ContactRefresh::refreshEnded, m_memoryRelease.get(),
                     [release = m_memoryRelease.get()] { release->request(); });

    ToolBoxContactHost &host = toolBox.contactHost();
    CacheWriter *writer = m_writer.get();
    AonArray *aonArray = m_aonArray.get();
    host.setCacheWriter([writer](const StoreContact &contact, const QString &containerId, PersonObj *person,
                                 qint64 mode) { writer->cacheContactInEdit(contact, containerId, person, mode); });
    host.setAonRemover([aonArray](const QString &personId) { aonArray->removeFirst(personId); });
    toolBox.contactServices().storeAccess().setStoreChangeListener(m_refresh.get());
}

ContactCache::~ContactCache()
{
    ContactStoreAccess &access = m_toolBox.contactServices().storeAccess();
    if (access.storeChangeListener() == m_refresh.get())
        access.setStoreChangeListener(nullptr);
    // The refresh ends (and drains its worker) while everything it uses,
    // its list included, is still there.
    m_refresh.reset();
    m_toolBox.contactHost().setCacheWriter({});
    m_toolBox.contactHost().setAonRemover({});
}

void ContactCache::loadLaunch()
{
    if (RefreshListHost *host = m_refresh->listHost())
        host->handleLoadLaunch();
}

#pragma once

#include <memory>

class AonArray;
class CacheWriter;
class ContactRefresh;
class LaunchRefreshHost;
class MemoryRelease;
class ToolBox;

// The contact cache of a run: the address-or-number index, the writer of
// the cache table and the contact refresh, wired to the shared services
// object. Create it on the main thread right after the shared object,
// before control returns to the event loop, and keep it for the run.
class ContactCache
{
public:
    explicit ContactCache(ToolBox &toolBox);
    ~ContactCache();
    ContactCache(const ContactCache &) = delete;
    ContactCache &operator=(const ContactCache &) = delete;

    AonArray &aonArray() const { return *m_aonArray; }
    CacheWriter &writer() const { return *m_writer; }
    ContactRefresh &refresh() const { return *m_refresh; }
    MemoryRelease &memoryRelease() const { return *m_memoryRelease; }

    // What a list load does at launch when no installation run is pending:
    // the list panel's own load once it exists, until then a request for
    // the first refresh of the run.
    void loadLaunch();

private:
    ToolBox &m_toolBox;
    std::unique_ptr<AonArray> m_aonArray;
    std::unique_ptr<CacheWriter> m_writer;
    // Declared before the refresh, so it goes after it: the refresh serves
    // its worker's last steps, which may still reach its list, until the
    // worker has ended.
    std::unique_ptr<LaunchRefreshHost> m_launchHost;
    std::unique_ptr<ContactRefresh> m_refresh;
    std::unique_ptr<MemoryRelease> m_memoryRelease;
};

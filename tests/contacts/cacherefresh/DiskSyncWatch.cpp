/*
 * Replaces fsync and fdatasync with wrappers that forward to the next definition and, while a
 * DiskSyncWatch is alive, count calls made on its constructing thread.
 */
#include "DiskSyncWatch.h"

#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<bool> syncWatchOn{false};
// Written before `syncWatchOn` is set, read after it is seen set.
std::thread::id syncWatchThread;
std::atomic<int> syncsSeen{0};

void noteSync()
{
    if (syncWatchOn.load(std::memory_order_acquire) && std::this_thread::get_id() == syncWatchThread)
        ++syncsSeen;
}

using SyncCall = int (*)(int);

SyncCall systemCall(const char *name)
{
    // RTLD_NEXT skips the wrappers below; a default lookup could return them and recurse forever.
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncCall system = systemCall("fsync");
    noteSync();
    return system(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall system = systemCall("fdatasync");
    noteSync();
    return system(fd);
}

DiskSyncWatch::DiskSyncWatch()
{
    // The counter is process-wide, so a second watch restarts the first one's count.
    syncsSeen.store(0);
    syncWatchThread = std::this_thread::get_id();
    syncWatchOn.store(true, std::memory_order_release);
}

DiskSyncWatch::~DiskSyncWatch()
{
    // Later syncs are still forwarded, just not counted.
    syncWatchOn.store(false);
}

int DiskSyncWatch::syncs() const
{
    return syncsSeen.load();
}

/*
 * Gives freed heap memory back to the system, either a delay after the last request or directly
 * after work. request() restarts a single-shot timer, so a burst of requests ends in one release,
 * which the timeout hands to a chore; releaseAfterWork() trims on the calling thread and keeps its
 * own count.
 */
#include "contacts/MemoryRelease.h"

#include "core/AppLog.h"
#include "foundation/Chores.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
std::atomic<int> releaseAfterWorkCount{0};
}

MemoryRelease::MemoryRelease(QObject *parent)
    : QObject(parent),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(defaultDelayMs);
    // The chore captures m_releases instead of `this`, so it never touches an object that may be
    // gone by then.
    connect(m_timer, &QTimer::timeout, this, [releases = m_releases] {
        // Walking the heap takes a few milliseconds at tens of thousands of
        // contacts: not on the main thread.
        Chores::start([releases] {
            releaseNow();
            AppLog::probeEvent("memoryReleased", ++*releases);
        });
    });
}

MemoryRelease::~MemoryRelease() = default;

void MemoryRelease::request()
{
    m_timer->start();
}

bool MemoryRelease::pending() const
{
    return m_timer->isActive();
}

int MemoryRelease::delayMs() const
{
    return m_timer->interval();
}

void MemoryRelease::setDelayMs(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

void MemoryRelease::releaseAfterWork()
{
    releaseNow();
    ++releaseAfterWorkCount;
}

int MemoryRelease::releasesAfterWork()
{
    return releaseAfterWorkCount.load();
}

bool MemoryRelease::releaseNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    // True means that trimming exists on this platform, not that memory was returned.
    return true;
#else
    return false;
#endif
}

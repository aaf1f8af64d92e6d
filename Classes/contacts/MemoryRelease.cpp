#include "contacts/MemoryRelease.h"

#include "core/AppLog.h"

#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Walking the heap takes a few milliseconds at tens of thousands of
// contacts: never on the main thread.
void releaseOnWorker(std::shared_ptr<std::atomic<int>> releases)
{
    QThreadPool::globalInstance()->start([releases = std::move(releases)] {
        MemoryRelease::releaseNow();
        AppLog::probeEvent("memoryReleased", ++*releases);
    });
}

std::atomic<int> releaseAfterWorkCount{0};

} // namespace

MemoryRelease::MemoryRelease(QObject *parent)
    : QObject(parent),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(defaultDelayMs);
    connect(m_timer, &QTimer::timeout, this, [releases = m_releases] { releaseOnWorker(releases); });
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
    return true;
#else
    return false;
#endif
}

#pragma once

#include <QObject>

#include <atomic>
#include <memory>

class QTimer;

// Gives the heap memory the program has freed back to the system. The C
// library keeps freed blocks for later allocations; after a refresh and the
// list load that follows it, tens of megabytes of rows and records are free
// and would stay with the idle program for good. Requests made in a burst
// release once, a while after the last of them, on a worker thread.
class MemoryRelease : public QObject
{
    Q_OBJECT
public:
    explicit MemoryRelease(QObject *parent = nullptr);
    ~MemoryRelease() override;

    // Main thread. Releases once no further request came for delayMs.
    void request();
    bool pending() const;

    int delayMs() const;
    void setDelayMs(int milliseconds);
    // Long enough for the list load that a refresh starts to have let go of
    // the previous records.
    static constexpr int defaultDelayMs = 5000;

    // How many releases have run to their end.
    int releases() const { return m_releases->load(); }

    // Any thread: hands free memory back now. False where the C library
    // offers no way to.
    static bool releaseNow();

    // A worker thread, never the main one: hands free memory back now, after
    // work that let go of much when the work that follows takes as much
    // again (the two would otherwise add up until the next release). The
    // walk holds the allocator's locks, which the main thread's allocations
    // wait for: it runs before the next work starts, not beside it.
    static void releaseAfterWork();
    // How many of those have run to their end in this process.
    static int releasesAfterWork();

private:
    QTimer *m_timer = nullptr;
    // Shared with the worker, which may end after this object.
    std::shared_ptr<std::atomic<int>> m_releases = std::make_shared<std::atomic<int>>(0);
};

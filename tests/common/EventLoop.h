#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace vendaro::test {

// Runs the event loop for a while (timers, deferred layouts, queued calls),
// then performs pending deletions.
inline void spin(int milliseconds = 0)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Serves events until the condition holds, for at most the bound (which is
// generous: a loaded machine is slow, never wrong). Returns the condition.
template <typename Condition>
bool waitUntil(Condition condition, int boundMilliseconds = 10000)
{
    QDeadlineTimer deadline(boundMilliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace vendaro::test

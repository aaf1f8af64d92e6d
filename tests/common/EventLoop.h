#pragma once

#include <QApplication>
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

} // namespace vendaro::test

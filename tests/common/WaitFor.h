#pragma once

#include <QApplication>
#include <QElapsedTimer>

namespace vendaro::test {

// Runs the event loop until the condition holds or the bound passes; the
// bound is generous, it only keeps a broken test from hanging. Returns
// whether the condition came true.
template<typename Condition>
bool waitFor(Condition condition, int boundMilliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMilliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace vendaro::test

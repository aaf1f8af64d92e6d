/*
 * Passes functions to the application object's thread through its event loop. With no application
 * object, the calling thread counts as the main one.
 */
#include "foundation/MainThread.h"

#include <QCoreApplication>
#include <QThread>

bool isMainThread()
{
    const auto *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMain(std::function<void()> fn)
{
    auto *app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void runOnMainAndWait(std::function<void()> fn)
{
    // A blocking queued call from the main thread would wait on itself forever.
    if (isMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn),
                              Qt::BlockingQueuedConnection);
}

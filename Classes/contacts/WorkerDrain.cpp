/*
 * Alternates between serving the main thread's events and waiting for the worker, 5 ms at a time,
 * until it ends or its guarded pointer turns null.
 */
#include "contacts/WorkerDrain.h"

#include <QCoreApplication>

void WorkerDrain::finish(const QPointer<QThread> &thread, QObject *owner)
{
    if (owner && thread && thread->isRunning())
        QCoreApplication::removePostedEvents(owner, QEvent::DeferredDelete);
    while (thread && thread->isRunning()) {
        // Serving events may also delete the finished thread object.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (thread)
            thread->wait(5);
    }
}

#include "contacts/WorkerDrain.h"

#include <QCoreApplication>

void WorkerDrain::finish(const QPointer<QThread> &thread)
{
    while (thread && thread->isRunning()) {
        // Serving events may also delete the finished thread object.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (thread)
            thread->wait(5);
    }
}

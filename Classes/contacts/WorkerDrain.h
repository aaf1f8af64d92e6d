#pragma once

#include <QPointer>
#include <QThread>

// Ends the life of an object whose worker thread may still run. The worker
// hands steps to the main thread and waits for them, so the main thread
// cannot simply wait: it keeps serving events until the thread has ended.
// Only for destructors, after the worker was told to stop at its next check.
// `owner` is the object being destroyed, when it is a QObject: a
// deleteLater() still pending for it would be served by that loop and delete
// it a second time.
class WorkerDrain
{
public:
    static void finish(const QPointer<QThread> &thread, QObject *owner = nullptr);
};

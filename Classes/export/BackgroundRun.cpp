/*
 * Starts a worker thread for one piece of work and carries its progress and its end back to the
 * main thread. Both threads hold the same shared state: the work writes its counters there, a
 * timer reads them, and a cancel sets a flag in it. While that state is set a run is going on, so
 * another start is ignored until finish has cleared it.
 */
#include "export/BackgroundRun.h"

#include "contacts/WorkerDrain.h"
#include "foundation/MainThread.h"

BackgroundRun::BackgroundRun(QObject *parent)
    : QObject(parent)
{
    m_progressTimer.setInterval(progressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &BackgroundRun::reportProgress);
}

BackgroundRun::~BackgroundRun()
{
    cancel();
    WorkerDrain::finish(m_thread, this);
}

void BackgroundRun::start(Work work)
{
    if (m_state)
        return;
    auto state = std::make_shared<State>();
    state->progress.afterStep = m_afterStep;
    m_state = state;

    QPointer<BackgroundRun> self(this);
    QThread *thread = QThread::create([state, self, work = std::move(work)] {
        work(state->progress);
        runOnMain([state, self] {
            if (self)
                self->finish(state);
        });
    });
    thread->setObjectName(QStringLiteral("background run"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    m_progressTimer.start();
    thread->start();
}

void BackgroundRun::cancel()
{
    if (m_state)
        m_state->progress.cancelled = true;
}

qint64 BackgroundRun::currentProgress() const
{
    return m_state ? m_state->progress.current.load() : 0;
}

qint64 BackgroundRun::totalProgress() const
{
    return m_state ? m_state->progress.total.load() : 0;
}

void BackgroundRun::reportProgress()
{
    if (m_state)
        Q_EMIT progressChanged(m_state->progress.current, m_state->progress.total);
}

void BackgroundRun::finish(const std::shared_ptr<State> &state)
{
    if (state != m_state)
        return;
    m_progressTimer.stop();
    reportProgress();
    // Cleared before the signal goes out, so isRunning is already false in the receiver and the
    // next run can start from there.
    m_state.reset();
    Q_EMIT finished(state->progress.cancelled.load());
}

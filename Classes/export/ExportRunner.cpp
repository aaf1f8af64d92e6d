/*
 * Each start() builds a State that the runner and the worker's closure share, so the run's data
 * outlives whichever of them lets go first. The worker writes the result into it and then posts
 * finish() to the main thread. Meanwhile a timer polls the progress figures, so the worker emits
 * no signals itself.
 */
#include "export/ExportRunner.h"

#include "contacts/WorkerDrain.h"
#include "foundation/MainThread.h"

ExportRunner::ExportRunner(QObject *parent)
    : QObject(parent)
{
    m_progressTimer.setInterval(progressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &ExportRunner::reportProgress);
}

ExportRunner::~ExportRunner()
{
    cancel();
    WorkerDrain::finish(m_thread);
}

void ExportRunner::start(ExportEngine::Input input)
{
    // A start during a run is ignored; finish() clears the state and so allows the next one.
    if (m_state)
        return;
    auto state = std::make_shared<State>();
    state->input = std::move(input);
    state->progress.afterStep = m_afterStep;
    state->progress.total = ExportEngine::totalProgress(state->input.persons.size(), state->input.profile);
    m_state = state;

    QPointer<ExportRunner> self(this);
    QThread *thread = QThread::create([state, self] {
        state->result = ExportEngine::run(state->input, state->progress);
        // The runner is looked up only on the main thread, after the result is written; if it is
        // gone, the result is dropped.
        runOnMain([state, self] {
            if (self)
                self->finish(state);
        });
    });
    thread->setObjectName(QStringLiteral("export run"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The thread deletes itself when finished, which turns this guarded pointer null instead of
    // leaving it dangling.
    m_thread = thread;
    m_progressTimer.start();
    thread->start();
}

void ExportRunner::cancel()
{
    if (m_state)
        m_state->progress.cancelled = true;
}

qint64 ExportRunner::currentProgress() const
{
    return m_state ? m_state->progress.current.load() : 0;
}

qint64 ExportRunner::totalProgress() const
{
    return m_state ? m_state->progress.total.load() : 0;
}

void ExportRunner::reportProgress()
{
    if (m_state)
        Q_EMIT progressChanged(m_state->progress.current, m_state->progress.total);
}

void ExportRunner::finish(const std::shared_ptr<State> &state)
{
    if (state != m_state)
        return;
    m_progressTimer.stop();
    // The last figures go out before the reset, since reportProgress() reads m_state. The reset
    // precedes finished(), so a directly connected slot may call start() again.
    reportProgress();
    m_state.reset();
    ExportEngine::Result result = state->result;
    if (state->progress.cancelled && result.status == ExportEngine::Status::Completed) {
        // A cancel that came after the last check still counts: the window
        // was closed or the list changed, so nothing is offered for saving.
        result = ExportEngine::Result();
    }
    Q_EMIT finished(result);
}

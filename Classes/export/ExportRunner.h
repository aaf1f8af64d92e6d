#pragma once

#include "export/ExportEngine.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

// Runs one export on a worker thread and reports back on the main thread:
// the progress, a few times a second however fast the contacts go, and the
// result once. The worker holds its own copies of the contacts and the
// profile and needs nothing from the main thread, so the main thread never
// waits for it; a cancel is seen before the worker's next batch of contacts.
class ExportRunner : public QObject
{
    Q_OBJECT
public:
    explicit ExportRunner(QObject *parent = nullptr);
    // Cancels a running export and lets it end.
    ~ExportRunner() override;

    void start(ExportEngine::Input input);
    void cancel();
    bool isRunning() const { return m_state != nullptr; }

    qint64 currentProgress() const;
    qint64 totalProgress() const;
    // Called on the worker after every step; tests use it to act at a step.
    void setAfterStep(std::function<void(qint64)> afterStep) { m_afterStep = std::move(afterStep); }

    static constexpr int progressIntervalMs = 50;

Q_SIGNALS:
    void progressChanged(qint64 current, qint64 total);
    // Once per run, on the main thread: completed, cancelled or refused.
    void finished(const ExportEngine::Result &result);

private:
    struct State
    {
        ExportEngine::Input input;
        ExportEngine::Progress progress;
        ExportEngine::Result result;
    };

    void reportProgress();
    void finish(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state;
    QPointer<QThread> m_thread;
    QTimer m_progressTimer;
    std::function<void(qint64)> m_afterStep;
};

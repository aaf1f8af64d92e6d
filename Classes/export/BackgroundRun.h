#pragma once

#include "export/RunProgress.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

// Runs one piece of work (an export, a print composition) on a worker thread
// and reports back on the main thread: the progress, a few times a second
// however fast the work goes, and its end once. The work holds its own
// copies of what it reads and needs nothing from the main thread, so the main
// thread never waits for it; a cancel is seen at the work's next check.
class BackgroundRun : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(RunProgress &progress)>;

    explicit BackgroundRun(QObject *parent = nullptr);
    // Cancels running work and lets it end.
    ~BackgroundRun() override;

    // The planned total is the work's own to set.
    void start(Work work);
    void cancel();
    bool isRunning() const { return m_state != nullptr; }

    qint64 currentProgress() const;
    qint64 totalProgress() const;
    void setAfterStep(std::function<void(qint64)> afterStep) { m_afterStep = std::move(afterStep); }

    static constexpr int progressIntervalMs = 50;

Q_SIGNALS:
    void progressChanged(qint64 current, qint64 total);
    // Once per run, on the main thread, after the work returned. cancelled
    // also holds when the cancel came after the work's last check: whoever
    // cancelled no longer wants the result.
    void finished(bool cancelled);

private:
    struct State
    {
        RunProgress progress;
    };

    void reportProgress();
    void finish(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state;
    QPointer<QThread> m_thread;
    QTimer m_progressTimer;
    std::function<void(qint64)> m_afterStep;
};

#pragma once

#include "kit/KitActivityIndicator.h"
#include "controls/SCGradiantView.h"
#include "controls/SCButtonImage.h"
#include "controls/SCTextField.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include <atomic>
#include <functional>

class QTimer;
class QWidget;

// The step progress panel of long runs in the main window: a spinner, a
// result image, a title, a bar counting the steps, a status line and, for
// runs that can be cancelled, a cancel button. The installation run and the
// runs of the contact list (assigning all shown contacts, preparing a
// mailing review) show their steps with it; each run gets a fresh panel,
// which goes away shortly after its success or failure.
//
// The owner decides where the panel and its parts lie (placed runs after
// the panel was built), its title and status texts. Main thread only, except
// the step counters, which a run's worker may set.
class StepProgressPanel : public QObject
{
    Q_OBJECT
public:
    static constexpr int failureCloseMs = 4000;

    explicit StepProgressPanel(QObject *parent = nullptr);
    ~StepProgressPanel() override;

    // Where the next panel is built; none builds it without a parent.
    void setHost(QWidget *host) { m_host = host; }
    QWidget *host() const { return m_host; }

    // The next run: its title, whether it has a cancel button, the status
    // text of each step (none: empty), the text of its success, and how long
    // the success stays shown.
    struct Run
    {
        QString title;
        bool withCancel = false;
        std::function<QString()> stepStatus;
        std::function<QString()> successStatus;
        int successCloseMs = 500;
    };
    void setRun(const Run &run) { m_run = run; }

    // The panel was built or its views changed: place them.
    std::function<void()> placed;
    // The cancel button was pressed.
    std::function<void()> cancelPressed;

    // -1 before the run's first step, then the steps done; -9 after a failure.
    qint64 currentProgress() const { return m_currentProgress.load(); }
    void setCurrentProgress(qint64 value) { m_currentProgress.store(value); }
    // The run's number of steps plus one.
    qint64 totalProgress() const { return m_totalProgress.load(); }
    void setTotalProgress(qint64 value) { m_totalProgress.store(value); }
    bool progressFailed() const { return m_progressFailed.load(); }
    void setProgressFailed(bool failed) { m_progressFailed.store(failed); }
    QString progressFailureText() const { return m_progressFailureText; }

    // One step: the first builds the panel; a failed run shows its failure
    // once; the last step shows the success.
    void showProgressArea();
    void progressFailedWithError(const QString &text);
    // Hides and releases the panel (its reset).
    void initProgressbarAfterDelay();
    QTimer *timerInitProgress() const { return m_timerInitProgress; }

    // The parts of the shown panel; none while no panel is shown.
    SCGradiantView *progressView() const { return m_progressView; }
    KitActivityIndicator *progressIndicator() const { return m_progressIndicator; }
    QLabel *progressImage() const { return m_progressImage; }
    SCTextField *progressText() const { return m_progressText; }
    QProgressBar *progressBar() const { return m_progressBar; }
    SCTextField *progressStatus() const { return m_progressStatus; }
    SCButtonImage *progressCancel() const { return m_progressCancel; }
    bool isShown() const;

private:
    void buildPanel();
    void showFailure();
    void showStep();
    void closeAfter(int milliseconds);
    void setResultImage(const char *name);

    QPointer<QWidget> m_host;
    Run m_run;
    std::atomic<qint64> m_currentProgress{-1};
    std::atomic<qint64> m_totalProgress{0};
    std::atomic<bool> m_progressFailed{false};
    QString m_progressFailureText;
    QTimer *m_timerInitProgress = nullptr;

    QPointer<SCGradiantView> m_progressView;
    QPointer<KitActivityIndicator> m_progressIndicator;
    QPointer<QLabel> m_progressImage;
    QPointer<SCTextField> m_progressText;
    QPointer<QProgressBar> m_progressBar;
    QPointer<SCTextField> m_progressStatus;
    QPointer<SCButtonImage> m_progressCancel;
};

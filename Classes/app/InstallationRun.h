#pragma once

#include "kit/KitActivityIndicator.h"
#include "controls/SCGradiantView.h"
#include "list/StepProgressPanel.h"
#include "core/UpgradeSteps.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QProgressBar>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class CacheViewController;
class CacheWriter;
class QThread;
class QTimer;
class ToolBox;

// The installation and update run: after a first installation, or an
// update from a data version that needs it, the contact cache is built
// from every contact before the list first loads; older data versions also
// migrate their mailings and groups. A panel at the foot of the left pane
// counts every step and ends with "Successful" or the failure.
//
// The data version is written at launch, so whether the run has completed
// is remembered on its own ("installationPending"): a run that failed or was
// interrupted runs again at the next start. A failed run keeps its failure
// on the panel with a button to try again; the refresh command tries it
// again too.
class InstallationRun : public QObject
{
    Q_OBJECT
public:
    static inline const QString pendingKey = QStringLiteral("installationPending");

    InstallationRun(ToolBox &toolBox, CacheWriter &cacheWriter, QObject *parent = nullptr);
    ~InstallationRun() override;

    // At launch, once the data version was handled: when no run is asked
    // for but a started run has not completed, asks for it again as a first
    // installation (oldVersion 0). An update's run is asked for anyway: its
    // data version is written only when the run completes.
    static void rememberPendingRun(UpgradeSteps::LaunchResult &result);

    // The data version found at launch; 0 for a first installation.
    qint64 oldVersion() const { return m_oldVersion; }
    void setOldVersion(qint64 version) { m_oldVersion = version; }
    // The list's first load, asked for when the run has completed.
    void setLoadLaunch(std::function<void()> loadLaunch) { m_loadLaunch = std::move(loadLaunch); }
    // Where the panel goes: the left pane's host view. Without one the panel
    // is built but not shown.
    void setProgressHost(QWidget *host) { m_progressHost = host; }
    // Ends the program when the update is cancelled; the default quits the
    // event loop with status 0.
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // Entry of the run, on the main thread: updates ask first.
    void updateOrInstallation();
    void doUpdateOrInstallation();
    // One step of the progress panel; the first one builds it.
    void showProgressRoot();
    // `steps` steps at once, short of the end's own step: the panel shows
    // the last of them (it is painted after the caller's slice anyway).
    void showProgressSteps(qint64 steps);
    void initProgressbarAfterDelay();
    void caching();
    // Result word of the first caching; only "initialCache" is handled.
    void controlBack(const QString &text);
    void progressFailedWithError(const QString &text);
    void updateInstallationCompleted();

    // The run failed and has not been tried again yet.
    bool failed() const { return m_failed; }
    // Runs a failed run again (what went before the caching is not done
    // twice); nothing while the run has not failed.
    void retry();
    // The panel's button that runs a failed run again; none otherwise.
    QPushButton *retryButton() const { return m_retryButton.data(); }

    // The panel and its parts; none while no panel is shown.
    SCGradiantView *progressView() const { return m_panel.progressView(); }
    KitActivityIndicator *progressIndicator() const { return m_panel.progressIndicator(); }
    QLabel *progressImage() const { return m_panel.progressImage(); }
    QLabel *progressText() const;
    QProgressBar *progressBar() const { return m_panel.progressBar(); }
    QLabel *progressStatus() const;
    QString progressFailureText() const { return m_panel.progressFailureText(); }
    QTimer *timerInitProgress() const { return m_panel.timerInitProgress(); }
    // -1 before the panel exists, -9 after a failure.
    qint64 currentProgress() const { return m_panel.currentProgress(); }
    void setCurrentProgress(qint64 value) { m_panel.setCurrentProgress(value); }
    qint64 totalProgress() const { return m_panel.totalProgress(); }
    void setTotalProgress(qint64 value) { m_panel.setTotalProgress(value); }
    bool progressFailed() const { return m_panel.progressFailed(); }
    qint64 currentRunNr() const { return m_upgradeSteps.currentRunNr(); }
    void setCurrentRunNr(qint64 value) { m_upgradeSteps.setCurrentRunNr(value); }
    CacheViewController *cacheViewController() const;

    // The panel's title: the key's text up to its " %@" and the version.
    static QString progressTitle(const QString &localizedKeyText, const QString &language,
                                 const QString &versionText, const QString &versionWord);
    // The confirmation's message text for an update.
    QString updateMessageText() const;

    static constexpr int successCloseMs = 1000;
    static constexpr int failureCloseMs = 4000;

Q_SIGNALS:
    // The run completed and wrote the data version.
    void installationCompleted();

private:
    void updateOrInstallationThread();
    bool preparePanelFonts(const std::function<bool(const std::function<void()> &)> &onMain);
    qint64 countContacts() const;
    qint64 countMailings() const;
    void describeRun();
    void placePanel();
    bool isFirstInstallation() const { return m_oldVersion == 0; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool stopping() const { return m_stopping.load(); }
    void offerRetry();
    void retryOnStoreChange();

    ToolBox &m_toolBox;
    CacheWriter &m_cacheWriter;
    UpgradeSteps m_upgradeSteps;
    qint64 m_oldVersion = 0;
    std::function<void()> m_loadLaunch;
    std::function<void()> m_terminate;
    QPointer<QWidget> m_progressHost;
    QPointer<QThread> m_worker;
    // Set by the destructor: the worker ends at its next check.
    std::atomic<bool> m_stopping{false};

    bool m_failed = false;
    // The migrations of an update ran: a retry only caches.
    std::atomic<bool> m_migrated{false};
    QMetaObject::Connection m_storeChangeRetries;
    QPointer<QPushButton> m_retryButton;

    // The panel the run counts its steps on, shared with the list's runs.
    StepProgressPanel m_panel;
    QPointer<CacheViewController> m_cacheViewController;
};

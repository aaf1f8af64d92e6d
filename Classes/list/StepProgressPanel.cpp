/*
 * Runs the progress panel from one counter: at -1 showProgressArea builds the panel, each further
 * call adds a step, and reaching the total shows the success. A failure sets -9, after which calls
 * do nothing until the counter is set anew. Success and failure both start a timer that clears and
 * releases the views. The host, the title and the total must be set before the first step, because
 * only buildPanel reads them.
 */
#include "list/StepProgressPanel.h"

#include "core/GlobalLoc.h"
#include "kit/KitActivityIndicator.h"
#include "controls/SCGradiantView.h"
#include "controls/SCButtonImage.h"
#include "controls/SCTextField.h"
#include "ui/NamedImage.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

StepProgressPanel::StepProgressPanel(QObject *parent)
    : QObject(parent)
{
}

StepProgressPanel::~StepProgressPanel()
{
    delete m_timerInitProgress;
    // The view belongs to the host, not to this object, so it is deleted here. If the host has
    // already destroyed it, the QPointer is null and the delete does nothing.
    delete m_progressView.data();
}

bool StepProgressPanel::isShown() const
{
    return m_progressView && m_progressIndicator && m_progressImage && m_progressBar && m_progressStatus;
}

void StepProgressPanel::showProgressArea()
{
    if (currentProgress() == -9)
        return;
    if (currentProgress() == -1) {
        setProgressFailed(false);
        buildPanel();
    }
    if (progressFailed())
        showFailure();
    else
        showStep();
}

void StepProgressPanel::progressFailedWithError(const QString &text)
{
    setProgressFailed(true);
    m_progressFailureText = text;
    showProgressArea();
}

void StepProgressPanel::buildPanel()
{
    // A previous panel still waiting for its reset goes now, so that only
    // the new one shows.
    if (m_timerInitProgress)
        initProgressbarAfterDelay();
    // Acts only on a panel that had no close pending, since the reset above clears the pointer.
    delete m_progressView.data();

    QWidget *host = m_host.data();
    m_progressView = new SCGradiantView(host);
    m_progressIndicator = new KitActivityIndicator(QRectF(0, 0, 23, 20), 0);
    m_progressIndicator->setParent(m_progressView);
    m_progressIndicator->setHidesWhenStopped(true);
    m_progressImage = new QLabel(m_progressView);
    m_progressImage->setAlignment(Qt::AlignCenter);
    m_progressText = new SCTextField(QRectF(), m_progressView);
    m_progressText->setText(m_run.title);
    m_progressBar = new QProgressBar(m_progressView);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMinimum(1);
    // At least 1, so that the maximum does not fall below the minimum.
    m_progressBar->setMaximum(int(std::max<qint64>(1, totalProgress())));
    m_progressStatus = new SCTextField(QRectF(), m_progressView);
    if (m_run.withCancel) {
        m_progressCancel = new SCButtonImage(QRectF(0, 0, 34, 34), m_progressView);
        m_progressCancel->setIcon(NamedImage::icon(QStringLiteral("close2b")));
        m_progressCancel->setBordered(true);
        // The callback is looked up at the click, so the owner may set it after the panel was
        // built.
        connect(m_progressCancel, &QPushButton::clicked, this, [this] {
            if (cancelPressed)
                cancelPressed();
        });
    }
    // A child added to a visible parent stays hidden until shown; without a host, show() would
    // open a window of its own.
    if (host) {
        m_progressView->show();
        m_progressView->raise();
    }
    m_progressIndicator->startAnimating();
    m_progressBar->show();
    if (placed)
        placed();
}

void StepProgressPanel::setResultImage(const char *name)
{
    const QPixmap image = NamedImage::pixmap(QString::fromLatin1(name));
    m_progressImage->setPixmap(image.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void StepProgressPanel::showFailure()
{
    // Set before the check for a panel, so that the run also ends when none is shown.
    setCurrentProgress(-9);
    if (!isShown())
        return;
    m_progressIndicator->stopAnimating();
    m_progressStatus->setTextColor(Qt::red);
    m_progressStatus->setText(m_progressFailureText);
    setResultImage("failed7");
    closeAfter(failureCloseMs);
}

void StepProgressPanel::showStep()
{
    // The first call goes from -1 to 0, so with a total of 3 the fourth call shows the success.
    setCurrentProgress(currentProgress() + 1);
    // After the panel closed the counting goes on without it.
    if (!isShown())
        return;
    if (currentProgress() < totalProgress()) {
        if (m_run.stepStatus)
            m_progressStatus->setText(m_run.stepStatus());
        // QProgressBar ignores values outside its range, so the 0 of the first step leaves the bar
        // unchanged.
        m_progressBar->setValue(int(currentProgress()));
        return;
    }
    m_progressBar->setValue(int(totalProgress()));
    m_progressIndicator->stopAnimating();
    setResultImage("ok7");
    m_progressStatus->setText(m_run.successStatus ? m_run.successStatus()
                                                  : GlobalLoc::localized(QStringLiteral("Successful")));
    closeAfter(m_run.successCloseMs);
}

void StepProgressPanel::closeAfter(int milliseconds)
{
    // A close already pending is dropped, or the older timer would end the panel too early.
    if (m_timerInitProgress) {
        m_timerInitProgress->stop();
        m_timerInitProgress->deleteLater();
    }
    m_timerInitProgress = new QTimer(this);
    m_timerInitProgress->setSingleShot(true);
    connect(m_timerInitProgress, &QTimer::timeout, this, &StepProgressPanel::initProgressbarAfterDelay);
    m_timerInitProgress->start(milliseconds);
}

void StepProgressPanel::initProgressbarAfterDelay()
{
    if (m_timerInitProgress) {
        m_timerInitProgress->stop();
        // This may run inside the timer's own timeout signal, so the timer is released later
        // rather than deleted at once.
        m_timerInitProgress->deleteLater();
        m_timerInitProgress = nullptr;
    }
    if (!m_progressView)
        return;
    m_progressImage->clear();
    m_progressBar->hide();
    m_progressBar->setValue(1);
    m_progressText->clear();
    m_progressStatus->clear();
    m_progressStatus->setTextColor(Qt::blue);
    m_progressView->hide();
    m_progressView->deleteLater();
    // Cleared at once, so isShown() is false even before the event loop deletes the view.
    m_progressView = nullptr;
}

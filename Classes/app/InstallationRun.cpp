#include "app/InstallationRun.h"

#include "ui/AlertSheet.h"
#include "app/CacheViewController.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "foundation/Defaults.h"
#include "core/GlobalLoc.h"
#include "kit/KitActivityIndicator.h"
#include "kit/KitHostView.h"
#include "foundation/MainThread.h"
#include "ui/NamedImage.h"
#include "list/SCGradiantView.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "contacts/WorkerDrain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

namespace {

// Languages whose word for the run reads well before the bare version.
const QStringList versionAfterTitleLanguages = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("pt"),
                                                QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("nl"),
                                                QStringLiteral("sv")};

// Fills the "%@" of a localised format in order.
QString formatted(const QString &format, const QStringList &values)
{
    QString out = format;
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = out.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        out.replace(at, 2, value);
        from = at + value.size();
    }
    return out;
}

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *textLine(QWidget *parent, int pixelSize)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(false);
    return label;
}

// A frame given from the panel's foot, as the panel's own coordinates are.
QRect fromFoot(double panelHeight, double x, double y, double width, double height)
{
    return QRectF(x, panelHeight - y - height, width, height).toRect();
}

} // namespace

InstallationRun::InstallationRun(ToolBox &toolBox, CacheWriter &cacheWriter, QObject *parent)
    : QObject(parent), m_toolBox(toolBox), m_cacheWriter(cacheWriter), m_upgradeSteps(toolBox)
{
}

InstallationRun::~InstallationRun()
{
    m_stopping.store(true);
    delete m_timerInitProgress;
    m_timerInitProgress = nullptr;
    WorkerDrain::finish(m_worker);
    delete m_cacheViewController.data();
    if (m_progressHost)
        m_progressHost->removeEventFilter(this);
    delete m_progressView.data();
}

void InstallationRun::rememberPendingRun(UpgradeSteps::LaunchResult &result)
{
    if (result.doInstall || result.doUpdate || Defaults::integer(pendingKey) != 1)
        return;
    // A first installation's run did not complete; its data version was
    // written at that launch, so only this mark tells.
    result.doInstall = true;
    result.oldVersion = 0;
}

// The run --------------------------------------------------------------------------------

void InstallationRun::updateOrInstallation()
{
    if (!m_toolBox.doUpdate()) {
        doUpdateOrInstallation();
        return;
    }
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = updateMessageText();
    content.informativeText = QStringLiteral("%1\n%2").arg(localized("some seconds"), localized("not interrupt"));
    content.buttons = {localized("OK"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    QPointer<InstallationRun> self(this);
    AlertSheet::beginSheetModalForWindow(m_toolBox.nsWindow(), content, [self](int pressed) {
        if (!self)
            return;
        if (pressed == 0) {
            self->doUpdateOrInstallation();
            return;
        }
        // Nothing is migrated and the data version stays: the next launch
        // asks again.
        if (self->m_terminate)
            self->m_terminate();
        else
            QCoreApplication::exit(0);
    });
}

QString InstallationRun::updateMessageText() const
{
    const QString popup = localized("update-popup");
    if (popup == QLatin1String("update-popup"))
        return formatted(localized("update"), {m_toolBox.versionString()});
    const QString dataVersion = StoredFormats::versionStringFromInteger(
        int(StoredFormats::getUserDefaultsInt(QStringLiteral("internalVersion"))));
    return formatted(popup, {dataVersion, m_toolBox.versionString()});
}

void InstallationRun::doUpdateOrInstallation()
{
    Defaults::setInteger(pendingKey, 1);
    Defaults::synchronize();
    QThread *thread = QThread::create([this] { updateOrInstallationThread(); });
    thread->setObjectName(QStringLiteral("installation run"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_worker = thread;
    thread->start();
}

void InstallationRun::updateOrInstallationThread()
{
    setCurrentProgress(-1);
    const qint64 base = 1 + countContacts();
    qint64 total = base;
    if (!isFirstInstallation()) {
        total += 1;
        if (m_oldVersion <= 211)
            total += countMailings();
        if (m_oldVersion <= 299)
            total += 3;
    }
    setTotalProgress(total);

    // This object outlives its worker (the destructor drains it).
    const auto onMain = [this](const std::function<void()> &step) {
        runOnMainAndWait(step);
        return !stopping();
    };
    if (!onMain([this] { showProgressRoot(); }))
        return;
    if (!isFirstInstallation()) {
        if (m_oldVersion <= 211) {
            bool more = true;
            onMain([this] { setCurrentRunNr(-1); });
            while (more) {
                const bool goOn = onMain([this, &more] {
                    m_upgradeSteps.migrateMailing(m_toolBox.stringCurrentDate());
                    showProgressRoot();
                    more = currentRunNr() != -9;
                });
                if (!goOn)
                    return;
            }
        }
        if (m_oldVersion <= 299) {
            const bool goOn = onMain([this] {
                m_upgradeSteps.migrate300a();
                showProgressRoot();
                m_upgradeSteps.migrate300b();
                showProgressRoot();
            });
            if (!goOn)
                return;
        }
    }
    onMain([this] { caching(); });
}

qint64 InstallationRun::countContacts() const
{
    const ContactStore *store = m_toolBox.contactServices().cnContactStore();
    if (!store)
        return 0;
    qint64 count = 0;
    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        StoreError error;
        const qint64 inContainer =
            store->unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container.identifier()), {}, &error)
                .size();
        if (!error.isError())
            count += inContainer;
    }
    return count;
}

qint64 InstallationRun::countMailings() const
{
    SqlStatement count(m_toolBox.database(), QStringLiteral("select count(*) from tableMailing"));
    if (!count.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table mailing failed: %s"), m_toolBox.database());
        return 0;
    }
    return count.step() == SQLITE_ROW ? count.integer(0) : 1;
}

void InstallationRun::caching()
{
    if (stopping())
        return;
    delete m_cacheViewController.data();
    m_cacheViewController = new CacheViewController(this);
    m_cacheViewController->setToolBox(&m_toolBox);
    m_cacheViewController->setCacheWriter(&m_cacheWriter);
    m_cacheViewController->setDelegate(this);
    m_cacheViewController->processing();
}

void InstallationRun::controlBack(const QString &text)
{
    if (text != QLatin1String("initialCache"))
        return;
    if (m_oldVersion >= 1 && m_oldVersion <= 299) {
        m_upgradeSteps.mig300AfterCache();
        showProgressRoot();
    }
    updateInstallationCompleted();
    if (CacheViewController *controller = m_cacheViewController.data())
        controller->deleteLater();
    m_cacheViewController = nullptr;
}

void InstallationRun::progressFailedWithError(const QString &text)
{
    setProgressFailed(true);
    setProgressFailureText(text);
    showProgressRoot();
}

void InstallationRun::updateInstallationCompleted()
{
    m_toolBox.setDoInstall(false);
    m_toolBox.setDoUpdate(false);
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("internalVersion"), m_toolBox.versionInteger());
    Defaults::remove(pendingKey);
    Defaults::synchronize();
    // Contacts that changed between the count and the caching, and updates
    // that count one step more than they make, still end in success.
    if (currentProgress() != totalProgress()) {
        setCurrentProgress(totalProgress() - 1);
        showProgressRoot();
    }
    Q_EMIT installationCompleted();
    if (m_loadLaunch)
        QTimer::singleShot(0, this, [this] { m_loadLaunch(); });
}

// The progress panel -------------------------------------------------------------------------

QString InstallationRun::progressTitle(const QString &localizedKeyText, const QString &language,
                                       const QString &versionText, const QString &versionWord)
{
    const qsizetype cut = localizedKeyText.indexOf(QStringLiteral(" %@"));
    const QString word = cut < 0 ? localizedKeyText : localizedKeyText.left(cut);
    if (versionAfterTitleLanguages.contains(language))
        return QStringLiteral("%1 %2").arg(word, versionText);
    return QStringLiteral("Vendaro %1 %2").arg(versionWord, versionText);
}

void InstallationRun::buildProgressPanel()
{
    if (m_timerInitProgress)
        initProgressbarAfterDelay();
    delete m_progressView.data();

    const bool large = m_toolBox.sizeValueList() > 2;
    const double height = large ? 56 : 52;
    QWidget *host = m_progressHost.data();
    m_progressView = new SCGradiantView(host);
    m_progressView->resize(int(m_toolBox.leftWidth() > 0 ? m_toolBox.leftWidth() : (host ? host->width() : 320)),
                           int(height));
    const double width = m_progressView->width();

    m_progressIndicator = new KitActivityIndicator(QRectF(), 0);
    m_progressIndicator->setParent(m_progressView);
    m_progressIndicator->setFrame(QRectF(fromFoot(height, 9, 17, 23, 20)));
    m_progressIndicator->setHidesWhenStopped(true);

    m_progressImage = new QLabel(m_progressView);
    m_progressImage->setGeometry(fromFoot(height, 9, 17, 23, 20));
    m_progressImage->setAlignment(Qt::AlignCenter);

    m_progressText = textLine(m_progressView, large ? 14 : 13);
    m_progressText->setGeometry(fromFoot(height, 40, large ? 37 : 34, width - 40, 18));
    setTextColor(m_progressText, m_toolBox.textColorDefault());

    m_progressBar = new QProgressBar(m_progressView);
    m_progressBar->setGeometry(fromFoot(height, 40, large ? 21 : 20, width - 75, 13));
    m_progressBar->setTextVisible(false);
    m_progressBar->setMinimum(1);
    m_progressBar->setMaximum(int(std::max<qint64>(1, totalProgress())));

    m_progressStatus = textLine(m_progressView, large ? 13 : 12);
    m_progressStatus->setGeometry(fromFoot(height, 40, 3, width - 40, 17));
    setTextColor(m_progressStatus, m_toolBox.darkMode() ? QColor(Qt::lightGray) : QColor(Qt::darkGray));

    const QString key = isFirstInstallation() ? QStringLiteral("installation") : QStringLiteral("update");
    m_progressText->setText(progressTitle(GlobalLoc::localized(key), m_toolBox.language(), m_toolBox.versionString(),
                                          GlobalLoc::text(QStringLiteral("Version"))));

    if (host) {
        host->installEventFilter(this);
        placePanel();
        m_progressView->show();
        m_progressView->raise();
    }
    m_progressIndicator->startAnimating();
    m_progressBar->show();
}

void InstallationRun::placePanel()
{
    QWidget *host = m_progressView ? m_progressView->parentWidget() : nullptr;
    if (!host)
        return;
    constexpr int x = 15;
    m_progressView->move(x, host->height() - m_progressView->height());
}

bool InstallationRun::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_progressView && watched == m_progressView->parentWidget())
        placePanel();
    return QObject::eventFilter(watched, event);
}

void InstallationRun::showProgressRoot()
{
    if (currentProgress() == -9)
        return;
    if (currentProgress() == -1) {
        setProgressFailed(false);
        buildProgressPanel();
    }
    // After the panel closed the counting goes on without it.
    const bool shown = m_progressView && m_progressIndicator && m_progressImage && m_progressBar && m_progressStatus;
    if (progressFailed()) {
        setCurrentProgress(-9);
        if (!shown)
            return;
        m_progressIndicator->stopAnimating();
        setTextColor(m_progressStatus, Qt::red);
        m_progressStatus->setText(progressFailureText());
        m_progressImage->setPixmap(
            NamedImage::pixmap(QStringLiteral("failed7")).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        closeAfter(failureCloseMs);
        return;
    }
    setCurrentProgress(currentProgress() + 1);
    if (!shown)
        return;
    m_progressBar->setValue(int(currentProgress()));
    if (currentProgress() == totalProgress()) {
        m_progressIndicator->stopAnimating();
        m_progressImage->setPixmap(
            NamedImage::pixmap(QStringLiteral("ok7")).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_progressStatus->setText(localized("Successful"));
        closeAfter(successCloseMs);
    }
}

void InstallationRun::closeAfter(int milliseconds)
{
    if (stopping())
        return;
    if (m_timerInitProgress) {
        m_timerInitProgress->stop();
        m_timerInitProgress->deleteLater();
    }
    m_timerInitProgress = new QTimer(this);
    m_timerInitProgress->setSingleShot(true);
    connect(m_timerInitProgress, &QTimer::timeout, this, &InstallationRun::initProgressbarAfterDelay);
    m_timerInitProgress->start(milliseconds);
}

void InstallationRun::initProgressbarAfterDelay()
{
    if (m_timerInitProgress) {
        m_timerInitProgress->stop();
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
    setTextColor(m_progressStatus, Qt::blue);
    if (QWidget *host = m_progressView->parentWidget())
        host->removeEventFilter(this);
    m_progressView->hide();
    m_progressView->deleteLater();
}

CacheViewController *InstallationRun::cacheViewController() const
{
    return m_cacheViewController.data();
}

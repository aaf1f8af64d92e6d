#include "app/InstallationRun.h"

#include "ui/AlertSheet.h"
#include "app/CacheViewController.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "foundation/Defaults.h"
#include "core/GlobalLoc.h"
#include "kit/KitActivityIndicator.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "foundation/MainThread.h"
#include "ui/NamedImage.h"
#include "controls/SCGradiantView.h"
#include "controls/SCTextField.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "contacts/WorkerDrain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcInstallation, "vendaro.installation")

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


// A frame given from the panel's foot, as the panel's own coordinates are.
QRect fromFoot(double panelHeight, double x, double y, double width, double height)
{
    return QRectF(x, panelHeight - y - height, width, height).toRect();
}

// Pixel sizes of the panel's title and status, a step larger with the
// larger list sizes.
int titlePixelSize(bool large)
{
    return large ? 14 : 13;
}

int statusPixelSize(bool large)
{
    return large ? 13 : 12;
}

} // namespace

InstallationRun::InstallationRun(ToolBox &toolBox, CacheWriter &cacheWriter, QObject *parent)
    : QObject(parent), m_toolBox(toolBox), m_cacheWriter(cacheWriter), m_upgradeSteps(toolBox)
{
    m_panel.placed = [this] { placePanel(); };
}

InstallationRun::~InstallationRun()
{
    m_stopping.store(true);
    WorkerDrain::finish(m_worker, this);
    delete m_cacheViewController.data();
    if (m_progressHost)
        m_progressHost->removeEventFilter(this);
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
    QThread *thread = QThread::create([this] { updateOrInstallationThread(); });
    thread->setObjectName(QStringLiteral("installation run"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_worker = thread;
    thread->start();
}

void InstallationRun::updateOrInstallationThread()
{
    // On disk before the run changes anything, and waited for here: the
    // disk may take tens of milliseconds, which the window must not wait.
    Defaults::synchronize();
    setCurrentProgress(-1);
    const qint64 base = 1 + countContacts();
    qint64 total = base;
    // A retry after a failed caching does not migrate a second time.
    const bool migrate = !isFirstInstallation() && !m_migrated.load();
    if (migrate) {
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
    if (!preparePanelFonts(onMain) || !onMain([this] { showProgressRoot(); }))
        return;
    if (migrate) {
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
        m_migrated.store(true);
    }
    onMain([this] { caching(); });
}

// The panel is often the first text in its sizes: reading the list of fonts
// at the first text and loading a font for each size took the main thread
// 5-15 ms in the step that built the panel. The list is read on this thread
// (the font list may be read on any), and each font is loaded in a step of
// its own.
bool InstallationRun::preparePanelFonts(const std::function<bool(const std::function<void()> &)> &onMain)
{
    QFontDatabase::families();
    // The label's own font, then the title's and the status's sizes.
    const bool large = m_toolBox.sizeValueList() > 2;
    for (const int pixelSize : {0, titlePixelSize(large), statusPixelSize(large)}) {
        const bool goOn = onMain([pixelSize] {
            QFont font = KitFont::systemFont(13);
            if (pixelSize > 0)
                font.setPixelSize(pixelSize);
            QFontMetrics(font).horizontalAdvance(QStringLiteral("0123456789%"));
        });
        if (!goOn)
            return false;
    }
    return onMain([] {
        QFontMetrics(QApplication::font("QProgressBar")).horizontalAdvance(QStringLiteral("0123456789%"));
    });
}

qint64 InstallationRun::countContacts() const
{
    const ContactStore *store = m_toolBox.contactServices().cnContactStore();
    if (!store)
        return 0;
    qint64 count = 0;
    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        StoreError error;
        // Only how many: the revisions list them without building a contact each.
        const qint64 inContainer =
            store->contactRevisions(ContactPredicate::inContainer(container.identifier()), true, &error).size();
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
    if (currentProgress() == -1)
        describeRun();
    m_panel.progressFailedWithError(text);
    if (m_failed)
        return;
    m_failed = true;
    qCWarning(lcInstallation).noquote() << "installation run failed:" << text;
    offerRetry();
    retryOnStoreChange();
}

// The refresh a change of the address books asks for has nothing to refresh
// while the first caching has failed: the change tries the caching again
// (the user may have freed the space or mended the folder meanwhile).
void InstallationRun::retryOnStoreChange()
{
    if (m_storeChangeRetries)
        return;
    if (ContactStore *store = m_toolBox.contactServices().cnContactStore()) {
        m_storeChangeRetries = connect(store, &ContactStore::storeDidChange, this, [this](bool ownChange) {
            if (!ownChange)
                retry();
        });
    }
}

// The failure stays on the panel until the run is tried again: gone after
// a few seconds, it left an empty list with no word of why.
void InstallationRun::offerRetry()
{
    if (QTimer *closing = m_panel.timerInitProgress())
        closing->stop();
    SCGradiantView *view = m_panel.progressView();
    if (!view)
        return;
    if (SCTextField *status = m_panel.progressStatus())
        status->setToolTip(m_panel.progressFailureText());
    m_panel.progressBar()->hide();
    delete m_retryButton.data();
    m_retryButton = new QPushButton(localized("installation-retry"), view);
    const QSize hint = m_retryButton->sizeHint();
    const int height = std::min(hint.height(), 24);
    m_retryButton->setGeometry(view->width() - hint.width() - 8, 4, hint.width(), height);
    connect(m_retryButton, &QPushButton::clicked, this, &InstallationRun::retry);
    m_retryButton->show();
}

void InstallationRun::retry()
{
    if (!m_failed || stopping())
        return;
    m_failed = false;
    qCInfo(lcInstallation) << "installation run tried again";
    delete m_retryButton.data();
    m_panel.initProgressbarAfterDelay();
    setCurrentProgress(-1);
    // The failed caching ends before the new run starts.
    delete m_cacheViewController.data();
    m_cacheViewController = nullptr;
    doUpdateOrInstallation();
}

void InstallationRun::updateInstallationCompleted()
{
    m_toolBox.setDoInstall(false);
    m_toolBox.setDoUpdate(false);
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("internalVersion"), m_toolBox.versionInteger());
    // Saved a moment later on a thread of the pool, as every change of the
    // settings is, not waited for by the window.
    Defaults::remove(pendingKey);
    // Contacts that changed between the count and the caching, and updates
    // that count one step more than they make, still end in success.
    if (currentProgress() != totalProgress()) {
        setCurrentProgress(totalProgress() - 1);
        showProgressRoot();
    }
    qCInfo(lcInstallation) << "installation run completed";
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

QLabel *InstallationRun::progressText() const
{
    return m_panel.progressText();
}

QLabel *InstallationRun::progressStatus() const
{
    return m_panel.progressStatus();
}

void InstallationRun::describeRun()
{
    StepProgressPanel::Run run;
    const QString key = isFirstInstallation() ? QStringLiteral("installation") : QStringLiteral("update");
    run.title = progressTitle(GlobalLoc::localized(key), m_toolBox.language(), m_toolBox.versionString(),
                              GlobalLoc::text(QStringLiteral("Version")));
    run.successCloseMs = stopping() ? 0 : successCloseMs;
    m_panel.setRun(run);
    m_panel.setHost(m_progressHost.data());
}

void InstallationRun::placePanel()
{
    SCGradiantView *view = m_panel.progressView();
    QWidget *host = view ? view->parentWidget() : nullptr;
    if (!view)
        return;
    const bool large = m_toolBox.sizeValueList() > 2;
    const double height = large ? 56 : 52;
    view->resize(int(m_toolBox.leftWidth() > 0 ? m_toolBox.leftWidth() : (host ? host->width() : 320)), int(height));
    const double width = view->width();
    m_panel.progressIndicator()->setFrame(QRectF(fromFoot(height, 9, 17, 23, 20)));
    m_panel.progressImage()->setGeometry(fromFoot(height, 9, 17, 23, 20));
    SCTextField *text = m_panel.progressText();
    QFont titleFont = text->font();
    titleFont.setPixelSize(titlePixelSize(large));
    text->setFont(titleFont);
    text->setGeometry(fromFoot(height, 40, large ? 37 : 34, width - 40, 18));
    text->setTextColor(m_toolBox.textColorDefault());
    m_panel.progressBar()->setGeometry(fromFoot(height, 40, large ? 21 : 20, width - 75, 13));
    SCTextField *status = m_panel.progressStatus();
    QFont statusFont = status->font();
    statusFont.setPixelSize(statusPixelSize(large));
    status->setFont(statusFont);
    status->setGeometry(fromFoot(height, 40, 3, width - 40, 17));
    status->setTextColor(m_toolBox.darkMode() ? QColor(Qt::lightGray) : QColor(Qt::darkGray));
    if (!host)
        return;
    host->installEventFilter(this);
    constexpr int x = 15;
    view->move(x, host->height() - view->height());
}

bool InstallationRun::eventFilter(QObject *watched, QEvent *event)
{
    SCGradiantView *view = m_panel.progressView();
    if (event->type() == QEvent::Resize && view && watched == view->parentWidget())
        view->move(15, view->parentWidget()->height() - view->height());
    return QObject::eventFilter(watched, event);
}

void InstallationRun::showProgressRoot()
{
    if (currentProgress() == -1)
        describeRun();
    m_panel.showProgressArea();
}

void InstallationRun::showProgressSteps(qint64 steps)
{
    // Before the panel exists, and after a failure, every step is its own.
    while (steps > 0 && currentProgress() < 0) {
        if (currentProgress() + 1 >= totalProgress())
            return;
        showProgressRoot();
        --steps;
    }
    // The last step is the end's: contacts added since they were counted
    // must not show success before every row is written.
    const qint64 taken = std::min(steps, totalProgress() - 1 - currentProgress());
    if (taken <= 0)
        return;
    setCurrentProgress(currentProgress() + taken - 1);
    showProgressRoot();
}

void InstallationRun::initProgressbarAfterDelay()
{
    m_panel.initProgressbarAfterDelay();
}

CacheViewController *InstallationRun::cacheViewController() const
{
    return m_cacheViewController.data();
}

#include "mailing/PoolWindowController.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "kit/KitHostView.h"
#include "mailing/MailingFormats.h"
#include "mailing/TableMailingObj.h"
#include "ui/GeometryText.h"
#include "ui/WindowPlacement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <QToolBar>

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

void PoolWindowController::Import::run()
{
    work();
    // The end step runs after the worker has let go of the import.
    runOnMain([self = shared_from_this()] { self->end(); });
}

void PoolWindowController::Import::end()
{
    if (running)
        *running = false;
    if (enableButtons)
        enableButtons(true);
    if (window)
        window->importEnded(failures);
    else if (!failures.isEmpty() && toolBox)
        toolBox->alertTitleMessageWindow(localized("Error"),
                                         localized("compose-import-failed").arg(failures.join(QLatin1Char('\n'))), nullptr);
}

void PoolWindowController::Import::storeChoice(MailingStore::Column column, const QString &what,
                                               void (TableMailingObj::*setList)(const QString &))
{
    const QString list = MailingFormats::numbersString(choice.selected());
    if (window && window->m_tableMailingObj)
        (window->m_tableMailingObj->*setList)(list);
    PoolWindowController::storeChoice(toolBox, runNr, column, list, what, window ? window->m_window.data() : nullptr);
    if (determineText)
        determineText();
}

PoolWindowController::PoolWindowController(WindowGetter registered, WindowSetter registerWindow, QObject *parent)
    : QObject(parent)
    , m_registered(registered)
    , m_registerWindow(registerWindow)
{
}

PoolWindowController::~PoolWindowController()
{
    unregisterWindow();
    // The window's widgets go before it and must not reach this controller
    // on their way out.
    if (m_window) {
        m_window->removeEventFilter(this);
        if (QWidget *content = m_window->centralWidget())
            content->removeEventFilter(this);
    }
    delete m_window;
}

void PoolWindowController::unregisterWindow()
{
    if (m_toolBox && m_window && (m_toolBox->*m_registered)() == m_window)
        (m_toolBox->*m_registerWindow)(nullptr);
}

QMainWindow *PoolWindowController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

void PoolWindowController::makeWindow(const QString &title, const QString &addToolTip)
{
    m_window = new QMainWindow;
    m_window->setWindowTitle(title);
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
    if (m_toolBox) {
        (m_toolBox->*m_registerWindow)(m_window);
        // Each opening asks again before the first deletion.
        m_toolBox->setDeleteAlwaysOk(false);
    }

    auto *toolBar = new QToolBar(m_window);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->toggleViewAction()->setEnabled(false);
    auto *space = new QWidget(toolBar);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(space);
    m_buttonAdd = new QPushButton(QStringLiteral("+"), toolBar);
    m_buttonAdd->setToolTip(addToolTip);
    m_buttonAdd->setFixedSize(32, 32);
    toolBar->addWidget(m_buttonAdd);
    m_window->addToolBar(toolBar);
    connect(m_buttonAdd, &QPushButton::clicked, this, &PoolWindowController::openDialog);
}

void PoolWindowController::showWindow()
{
    window()->show();
    m_window->raise();
    m_window->activateWindow();
}

void PoolWindowController::windowSizeAndPos()
{
    QMainWindow *w = window();
    if (!m_toolBox)
        return;
    const Place where = place();
    const bool wasObserving = m_observing;
    m_observing = false;
    if (!m_toolBox->restoreWindowPlace(w, where.pointKey, where.sizeKey)) {
        const KitHostView *host = m_toolBox->kitView();
        WindowPlacement::placeAtOffset(w, host ? host->window() : nullptr, m_toolBox->leftWidth(), where.defaultOffset);
        // The designed place is stored as such: where the screen is too
        // small for it the window stands moved inside, which is no place
        // of the user's to keep.
        Defaults::setString(where.pointKey, GeometryText::stringFromPoint(where.defaultOffset));
    }
    windowPlaced();
    m_observing = wasObserving;
}

void PoolWindowController::resetWindowPos()
{
    if (!m_toolBox || !m_window)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window, place().pointKey))
        storePlace(false);
}

void PoolWindowController::storePlace(bool withSize)
{
    if (!m_toolBox || !m_window)
        return;
    const Place where = place();
    m_toolBox->storeWindowPlace(m_window, where.pointKey, withSize ? where.sizeKey : QString());
}

void PoolWindowController::close()
{
    if (m_window)
        m_window->close();
    unregisterWindow();
}

bool PoolWindowController::storeChoice(ToolBox *toolBox, qint64 runNr, MailingStore::Column column,
                                       const QString &value, const QString &what, QWidget *window)
{
    if (!toolBox)
        return false;
    if (MailingStore(*toolBox).updateColumn(runNr, column, value.isNull() ? QString(QLatin1String("")) : value))
        return true;
    toolBox->alertTitleMessageWindow(localized("Error"), localized("compose-store-failed").arg(what), window);
    return false;
}

void PoolWindowController::alert(const QString &title, const QString &message)
{
    if (m_toolBox)
        m_toolBox->alertTitleMessageWindow(title, message, m_window);
}

void PoolWindowController::alertImportRunning()
{
    alert(m_window ? m_window->windowTitle() : localized("Error"), localized("compose-import-running"));
}

bool PoolWindowController::startImport(std::atomic<bool> &running, const std::shared_ptr<Import> &import)
{
    if (import->paths.isEmpty())
        return false;
    if (running.exchange(true)) {
        alertImportRunning();
        return false;
    }
    import->window = this;
    import->toolBox = m_toolBox;
    import->running = &running;
    import->determineText = m_determineText;
    import->enableButtons = m_enableMailingButtons;
    setItemsEditable(false);
    if (m_buttonAdd)
        m_buttonAdd->setEnabled(false);
    if (import->enableButtons)
        import->enableButtons(false);
    QThread *thread = QThread::create([import] { import->run(); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}

void PoolWindowController::importEnded(const QStringList &failures)
{
    setItemsEditable(true);
    if (m_buttonAdd)
        m_buttonAdd->setEnabled(true);
    if (!failures.isEmpty())
        alert(localized("Error"), localized("compose-import-failed").arg(failures.join(QLatin1Char('\n'))));
}

bool PoolWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        bool accepted = drag->mimeData()->hasUrls();
        for (const QUrl &url : drag->mimeData()->urls())
            accepted = accepted && url.isLocalFile() && acceptsDroppedFile(url.toLocalFile());
        if (accepted)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList paths;
        for (const QUrl &url : drop->mimeData()->urls()) {
            if (url.isLocalFile() && acceptsDroppedFile(url.toLocalFile()))
                paths.append(url.toLocalFile());
        }
        drop->acceptProposedAction();
        importFiles(paths);
        return true;
    }
    case QEvent::Move:
        if (m_observing && m_window->isVisible())
            storePlace(false);
        break;
    case QEvent::Resize:
        if (m_observing && m_window->isVisible() && !place().sizeKey.isEmpty())
            storePlace(true);
        break;
    case QEvent::Close:
        unregisterWindow();
        Q_EMIT windowClosed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

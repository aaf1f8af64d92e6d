/*
 * Runs a window that lists the entries of a pool, lets the user choose, order, delete and import
 * them, and stores the chosen numbers in the mailing. User requests arrive as item signals, change
 * m_choice first, and from there go to the mailing's row and record and to the layout. An import
 * works on a thread of its own with copies of what it needs, and finishes on the main thread,
 * where it may outlast the window. Subclasses supply the column, the items, the file dialog's
 * settings and the import work.
 */
#include "mailing/PoolWindowController.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "kit/KitHostView.h"
#include "mailing/MailingFormats.h"
#include "mailing/PoolItemView.h"
#include "mailing/TableMailingObj.h"
#include "ui/AlertSheet.h"
#include "ui/GeometryText.h"
#include "ui/WindowPlacement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QToolBar>

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// A static inside the function is made on first use, so a maker can be set during static
// initialization of another source file as well.
PoolWindowController::Maker &photoWindowMaker()
{
    static PoolWindowController::Maker maker;
    return maker;
}

// Imports of every kind under way.
std::atomic<int> s_importsRunning{0};

} // namespace

void PoolWindowController::setPhotoWindowMaker(Maker maker)
{
    photoWindowMaker() = std::move(maker);
}

// Null when no maker has been set, so callers have to check the result.
PoolWindowController *PoolWindowController::makePhotoWindow(QObject *parent)
{
    return photoWindowMaker() ? photoWindowMaker()(parent) : nullptr;
}

bool PoolWindowController::anyImportRunning()
{
    return s_importsRunning > 0;
}

// Runs on the worker thread. shared_from_this keeps the import alive until the main thread has run
// end, so an Import must be owned by a shared_ptr.
void PoolWindowController::Import::run()
{
    work();
    // The end step runs after the worker has let go of the import.
    runOnMain([self = shared_from_this()] { self->end(); });
}

// Main thread only: it undoes what startImport did, clearing the flag, the count and the disabled
// buttons. Failures are reported by the controller if there still is one, otherwise through the
// toolbox without a parent window.
void PoolWindowController::Import::end()
{
    if (running)
        *running = false;
    --s_importsRunning;
    if (enableButtons)
        enableButtons(true);
    if (window)
        window->importEnded(failures);
    else if (!failures.isEmpty() && toolBox)
        toolBox->alertTitleMessageWindow(localized("Error"),
                                         localized("compose-import-failed").arg(failures.join(QLatin1Char('\n'))), nullptr);
}

// Uses the import's own choice, runNr and column, so the row can be written even after the window
// has gone; the record is reached only through a controller that still exists.
void PoolWindowController::Import::storeChoice()
{
    const QString list = MailingFormats::numbersString(choice.selected());
    if (window && window->m_tableMailingObj)
        (window->m_tableMailingObj->*column.set)(list);
    PoolWindowController::storeChoice(toolBox, runNr, column.column, list, column.what,
                                      window ? window->m_window.data() : nullptr);
    if (determineText)
        determineText();
}

// importRunning is kept by reference, and a running import keeps its address. The flag must
// therefore outlive both this controller and its imports.
PoolWindowController::PoolWindowController(WindowGetter registered, WindowSetter registerWindow,
                                           std::atomic<bool> &importRunning, QObject *parent)
    : QObject(parent)
    , m_registered(registered)
    , m_registerWindow(registerWindow)
    , m_importRunning(importRunning)
{
}

PoolWindowController::~PoolWindowController()
{
    // Must come while m_window is still set, since the registration is compared with it.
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

// Clears the registration only if it still names this window, so a window registered later keeps
// its place. Repeated calls do nothing, which lets the close event, close() and the destructor
// each call it.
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
    // The toolbox has to be set before the window is first asked for, because the window is
    // registered with it here.
    if (m_toolBox) {
        (m_toolBox->*m_registerWindow)(m_window);
        // Each opening asks again before the first deletion.
        m_toolBox->setDeleteAlwaysOk(false);
    }

    auto *toolBar = new QToolBar(m_window);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    // Otherwise the main window's context menu would let the user hide the toolbar and with it the
    // add button.
    toolBar->toggleViewAction()->setEnabled(false);
    // The expanding spacer pushes the add button to the far end of the toolbar.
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

QScrollArea *PoolWindowController::makeScrollView(QWidget *content)
{
    m_scrollView = new QScrollArea(content);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_viewMain = new QWidget;
    // The scroll area takes ownership of the view but by default does not resize it, so the code
    // that places the items also has to give the view its size.
    m_scrollView->setWidget(m_viewMain);
    return m_scrollView;
}

QString PoolWindowController::sizeCaption()
{
    return QStringLiteral("%1 (%2):").arg(localized("compose-size"), localized("compose-email"));
}

// Makes the items in the order of the choice: with pool 1, 2, 3, 4 and 4 and 2 chosen, the items
// are 2, 4, 1, 3. Later moves change only m_choice, so the current order must be read from there
// and not from m_items.
void PoolWindowController::loadChoice(const QList<qint64> &poolNumbers,
                                      const std::function<PoolItemView *(qint64, bool)> &makeItem)
{
    const Column where = column();
    const QList<qint64> chosen =
        m_tableMailingObj ? MailingFormats::numbersFromString((m_tableMailingObj->*where.get)()) : QList<qint64>();
    m_choice.load(poolNumbers, chosen);
    for (qint64 number : m_choice.selected())
        addItem(makeItem(number, true));
    for (qint64 number : m_choice.notSelected())
        addItem(makeItem(number, false));
}

void PoolWindowController::addItem(PoolItemView *item)
{
    connect(item, &PoolItemView::selectionChanged, this, &PoolWindowController::selectionChangedForItem);
    connect(item, &PoolItemView::moveRequested, this, &PoolWindowController::moveItem);
    connect(item, &PoolItemView::removeRequested, this, &PoolWindowController::buttonRemovePressed);
    m_items.append(item);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    item->show();
}

PoolItemView *PoolWindowController::item(qint64 number) const
{
    for (PoolItemView *item : m_items) {
        if (item->parmNumber() == number)
            return item;
    }
    return nullptr;
}

void PoolWindowController::setItemsEditable(bool editable)
{
    for (PoolItemView *item : m_items)
        item->setEditable(editable);
}

// The choice decides and the item follows: its new state is read back from m_choice, so the frame
// cannot differ from what is stored.
void PoolWindowController::selectionChangedForItem(PoolItemView *item)
{
    m_choice.toggle(item->parmNumber());
    item->setParmSelected(m_choice.isSelected(item->parmNumber()));
    storeMailingChoice();
    determinePositions();
}

void PoolWindowController::moveItem(PoolItemView *item, bool forward)
{
    m_choice.move(item->parmNumber(), forward);
    storeMailingChoice();
    determinePositions();
}

// Deletes at once when there is no toolbox or the user has answered "Always" since the window was
// made; otherwise the deletion waits for the answer to the sheet.
void PoolWindowController::buttonRemovePressed(PoolItemView *item)
{
    if (!m_toolBox || m_toolBox->deleteAlwaysOk()) {
        deleteItem(item);
        return;
    }
    const RemovalQuestion question = removalQuestion(item);
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = question.messageText;
    content.informativeText = question.informativeText;
    content.buttons = {localized("OK"), GlobalLoc::text(QStringLiteral("Cancel"))};
    if (question.offerAlways)
        content.buttons.append(localized("Always"));
    content.escapeButton = 1;
    // The answer comes later, when the item or the controller may be gone, hence the guarded
    // pointers. The button numbers follow the list above: 0 is OK, 1 Cancel and 2 Always, which
    // exists only if offered.
    QPointer<PoolItemView> target = item;
    QPointer<PoolWindowController> self = this;
    AlertSheet::beginSheetModalForWindow(m_window, content, [self, target](int button) {
        if (!self || !target || button == 1)
            return;
        if (button == 2 && self->m_toolBox)
            self->m_toolBox->setDeleteAlwaysOk(true);
        self->deleteItem(target);
    });
}

void PoolWindowController::deleteItem(PoolItemView *item)
{
    const qint64 number = item->parmNumber();
    deletePoolEntry(number);
    m_choice.remove(number);
    m_items.removeOne(item);
    item->hide();
    // The request may come from a signal of this very item, so it must not be destroyed before
    // that call has returned; hiding it makes it vanish at once.
    item->deleteLater();
    storeMailingChoice();
    determinePositions();
}

void PoolWindowController::storeMailingChoice()
{
    if (!m_tableMailingObj)
        return;
    const Column where = column();
    const QString list = MailingFormats::numbersString(m_choice.selected());
    // The record changes only after the row has been written, so after a failed write both keep
    // the earlier list.
    if (storeChoice(m_toolBox, m_tableMailingObj->runNr(), where.column, list, where.what, m_window))
        (m_tableMailingObj->*where.set)(list);
    if (m_determineText)
        m_determineText();
}

void PoolWindowController::openDialog()
{
    // Asked here to spare the user a useless dialog; startImport tests again, as an import may
    // have begun while the dialog was open.
    if (m_importRunning) {
        alertImportRunning();
        return;
    }
    const FileRequest request = fileRequest();
    const QString last = Defaults::string(request.lastPathKey);
    // With "/a/b/c.pdf" as the last path the dialog starts in "/a/b".
    const QString start = last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
    QStringList files;
    if (request.several) {
        files = QFileDialog::getOpenFileNames(m_window, request.title, start, request.filter);
    } else {
        const QString file = QFileDialog::getOpenFileName(m_window, request.title, start, request.filter);
        if (!file.isEmpty())
            files.append(file);
    }
    if (files.isEmpty())
        return;
    Defaults::setString(request.lastPathKey, files.first());
    Defaults::synchronize();
    importFiles(files);
}

bool PoolWindowController::importFiles(const QStringList &paths)
{
    // The import gets its own copy of the choice and the mailing's number, or -1 without a
    // mailing, so that it does not depend on this controller while it runs.
    const std::shared_ptr<Import> import = makeImport();
    import->paths = paths;
    import->runNr = m_tableMailingObj ? m_tableMailingObj->runNr() : -1;
    import->choice = m_choice;
    return startImport(import);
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
    // Placing the window causes move and resize events, which eventFilter would otherwise store as
    // if the user had made them. The earlier value is put back at the end, whichever it was.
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

// Only the position is concerned: no size key is passed, so neither branch touches the stored
// size.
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

// The close event already unregisters the window and emits windowClosed. As this method goes on
// using the controller afterwards, a receiver has to delete it with deleteLater and not directly.
void PoolWindowController::close()
{
    if (m_window)
        m_window->close();
    unregisterWindow();
}

// Static, so that an import can store its result without a controller. False means either that
// there is no toolbox, which is not reported, or that the write failed, which the user is told.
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

bool PoolWindowController::startImport(const std::shared_ptr<Import> &import)
{
    if (import->paths.isEmpty())
        return false;
    // Testing and setting in one step lets only one import through. From here on nothing may
    // return early, since the flag is cleared only by the import's end.
    if (m_importRunning.exchange(true)) {
        alertImportRunning();
        return false;
    }
    ++s_importsRunning;
    import->window = this;
    import->column = column();
    import->toolBox = m_toolBox;
    import->running = &m_importRunning;
    import->determineText = m_determineText;
    import->enableButtons = m_enableMailingButtons;
    // Entries stay locked until importEnded, because the import carries a copy of the choice that
    // later changes would not reach.
    setItemsEditable(false);
    if (m_buttonAdd)
        m_buttonAdd->setEnabled(false);
    if (import->enableButtons)
        import->enableButtons(false);
    // The thread has no parent, so deleting the controller does not destroy it while it runs; its
    // lambda holds a share of the import.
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
        // One file that is not local or not accepted refuses the whole drag.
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
        // Files are filtered once more, one by one; if none is left, startImport returns without a
        // message.
        drop->acceptProposedAction();
        importFiles(paths);
        return true;
    }
    case QEvent::Move:
        if (m_observing && m_window->isVisible())
            storePlace(false);
        break;
    case QEvent::Resize:
        // An empty size key marks a kind of window whose size is not stored.
        if (m_observing && m_window->isVisible() && !place().sizeKey.isEmpty())
            storePlace(true);
        break;
    case QEvent::Close:
        // The registration is cleared before the receivers of windowClosed run, so they no longer
        // find this window in the toolbox.
        unregisterWindow();
        Q_EMIT windowClosed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

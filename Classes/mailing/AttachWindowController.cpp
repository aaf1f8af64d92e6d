#include "mailing/AttachWindowController.h"

#include "core/FileTypes.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "kit/KitHostView.h"
#include "mailing/AttachPool.h"
#include "mailing/AttachViewController.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingStore.h"
#include "mailing/TableMailingObj.h"
#include "ui/AlertSheet.h"
#include "ui/WindowPlacement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <atomic>
#include <optional>

namespace {

const QPointF defaultOffset(480, 85);
constexpr int windowWidth = 376;
const QString lastPathKey = QStringLiteral("lastAttachFilePath");
std::atomic<bool> s_importRunning{false};

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Stores the mailing's choice; a failure is reported and told to the user.
bool storeAttach(ToolBox *toolBox, qint64 runNr, const QString &attach, QWidget *window)
{
    if (!toolBox)
        return false;
    // No choice is the empty text, never NULL.
    const QString value = attach.isNull() ? QString(QLatin1String("")) : attach;
    if (MailingStore(*toolBox).updateColumn(runNr, MailingStore::Column::Attach, value))
        return true;
    toolBox->alertTitleMessageWindow(localized("Error"), localized("compose-store-failed").arg(localized("compose-attachments")),
                                     window);
    return false;
}

} // namespace

// One import: the worker copies the files, every step that touches the
// pool, the rows or the database runs on the main thread while the worker
// waits. It owns the mailing's choice while it runs, so closing the window
// loses nothing.
struct AttachWindowController::ImportRun : std::enable_shared_from_this<ImportRun>
{
    QStringList paths;
    QPointer<AttachWindowController> window;
    ToolBox *toolBox = nullptr;
    qint64 runNr = -1;
    PoolChoice choice;
    std::function<void()> determineText;
    std::function<void(bool)> enableButtons;
    QStringList failures;

    void run()
    {
        runOnMainAndWait([this] {
            if (enableButtons)
                enableButtons(false);
        });
        for (const QString &path : paths) {
            const QString name = QFileInfo(path).fileName();
            qint64 number = 0;
            QString copy;
            runOnMainAndWait([&] {
                number = AttachPool::nextNumber();
                copy = AttachPool::copyPathForName(name);
            });
            const std::optional<QString> failure =
                copy.isEmpty() ? std::optional<QString>(QStringLiteral("no file name")) : AttachPool::copyFile(path, copy);
            runOnMainAndWait([&] { step(number, name, path, failure); });
        }
        runOnMainAndWait([this] { store(); });
        // The end step runs after the worker has let go of the run.
        runOnMain([self = shared_from_this()] { self->stop(); });
    }

    void step(qint64 counter, const QString &name, const QString &path, const std::optional<QString> &failure)
    {
        if (failure) {
            failures.append(QStringLiteral("%1: %2").arg(name.isEmpty() ? path : name, *failure));
            return;
        }
        // A file of an entry's name replaces that entry's copy: chosen
        // entries are looked at first.
        std::optional<qint64> existing;
        for (const QList<qint64> *list : {&choice.selected(), &choice.notSelected()}) {
            for (qint64 n : *list) {
                if (!existing && AttachPool::fileName(n) == name)
                    existing = n;
            }
        }
        const qint64 number = existing.value_or(counter);
        if (!existing)
            AttachPool::addEntry(number, name);
        choice.choose(number);
        AttachPool::setInfo(number, FileTypes::infoForFile(path));
        Defaults::synchronize();
        if (window)
            window->processAttachment(number, name, !existing);
    }

    void store()
    {
        const QString attach = MailingFormats::numbersString(choice.selected());
        if (window && window->m_tableMailingObj)
            window->m_tableMailingObj->setAttach(attach);
        storeAttach(toolBox, runNr, attach, window ? window->m_window.data() : nullptr);
        if (determineText)
            determineText();
    }

    void stop()
    {
        s_importRunning = false;
        if (enableButtons)
            enableButtons(true);
        if (window)
            window->progressStopAttach(failures);
        else if (!failures.isEmpty() && toolBox)
            toolBox->alertTitleMessageWindow(localized("Error"), localized("compose-import-failed").arg(failures.join(QLatin1Char('\n'))),
                                             nullptr);
    }
};

AttachWindowController::AttachWindowController(QObject *parent)
    : QObject(parent)
{
}

AttachWindowController::~AttachWindowController()
{
    if (m_toolBox && m_window && m_toolBox->attachWindow() == m_window)
        m_toolBox->setAttachWindow(nullptr);
    // The window's widgets go before it and must not reach this controller
    // on their way out.
    if (m_window) {
        m_window->removeEventFilter(this);
        if (QWidget *content = m_window->centralWidget())
            content->removeEventFilter(this);
    }
    delete m_window;
}

bool AttachWindowController::importRunning()
{
    return s_importRunning;
}

QMainWindow *AttachWindowController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

void AttachWindowController::loadWindow()
{
    m_window = new QMainWindow;
    m_window->setWindowTitle(localized("compose-attachments"));
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
    if (m_toolBox) {
        m_toolBox->setAttachWindow(m_window);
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
    m_buttonAdd->setToolTip(localized("toolbar-add"));
    m_buttonAdd->setFixedSize(32, 32);
    toolBar->addWidget(m_buttonAdd);
    m_window->addToolBar(toolBar);
    connect(m_buttonAdd, &QPushButton::clicked, this, &AttachWindowController::openDialog);

    auto *content = new QWidget(m_window);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 4);
    m_scrollView = new QScrollArea(content);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_viewMain = new QWidget;
    m_scrollView->setWidget(m_viewMain);
    m_labelImageSize = new QLabel(
        QStringLiteral("%1 (%2):").arg(localized("compose-size"), localized("compose-email")), content);
    m_labelImageSize->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(m_scrollView, 1);
    layout->addWidget(m_labelImageSize);
    m_window->setCentralWidget(content);
    m_window->resize(windowWidth, 420);

    const QList<qint64> chosen =
        m_tableMailingObj ? MailingFormats::numbersFromString(m_tableMailingObj->attach()) : QList<qint64>();
    m_choice.load(AttachPool::numbers(), chosen);
    for (qint64 number : m_choice.selected())
        addRow(number, true);
    for (qint64 number : m_choice.notSelected())
        addRow(number, false);
    determinePositionsAttach();
    QTimer::singleShot(0, this, [this] { m_observing = true; });
}

AttachViewController *AttachWindowController::addRow(qint64 number, bool selected)
{
    auto *row = new AttachViewController(number, selected, m_viewMain);
    row->displayAttach();
    row->show();
    connect(row, &AttachViewController::selectionChanged, this, &AttachWindowController::selectionChangedForAttach);
    connect(row, &AttachViewController::moveRequested, this, &AttachWindowController::moveAttach);
    connect(row, &AttachViewController::removeRequested, this, &AttachWindowController::buttonRemovePressed);
    m_rows.append(row);
    return row;
}

AttachViewController *AttachWindowController::row(qint64 number) const
{
    for (AttachViewController *row : m_rows) {
        if (row->parmNumber() == number)
            return row;
    }
    return nullptr;
}

void AttachWindowController::showWindow()
{
    window()->show();
    m_window->raise();
    m_window->activateWindow();
}

void AttachWindowController::windowSizeAndPos()
{
    QMainWindow *w = window();
    if (!m_toolBox)
        return;
    const QString point = ToolBox::placeKey(pointKey);
    const bool wasObserving = m_observing;
    m_observing = false;
    const bool stored = m_toolBox->restoreWindowPlace(w, point, ToolBox::placeKey(sizeKey));
    // Only the stored height counts: the rows have a fixed width.
    w->resize(windowWidth, w->height());
    if (!stored) {
        const KitHostView *host = m_toolBox->kitView();
        WindowPlacement::placeAtOffset(w, host ? host->window() : nullptr, m_toolBox->leftWidth(), defaultOffset);
        m_toolBox->storeWindowPlace(w, point);
    }
    m_observing = wasObserving;
}

void AttachWindowController::resetWindowPos()
{
    if (!m_toolBox || !m_window)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window, ToolBox::placeKey(pointKey)))
        saveWindowPosition();
}

void AttachWindowController::close()
{
    if (m_window)
        m_window->close();
    if (m_toolBox && m_window && m_toolBox->attachWindow() == m_window)
        m_toolBox->setAttachWindow(nullptr);
}

void AttachWindowController::openDialog()
{
    if (importRunning()) {
        importFiles({});
        return;
    }
    const QString last = Defaults::string(lastPathKey);
    const QString start = last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
    const QStringList files =
        QFileDialog::getOpenFileNames(m_window, localized("compose-attachments"), start, QString(), nullptr);
    if (files.isEmpty())
        return;
    Defaults::setString(lastPathKey, files.first());
    Defaults::synchronize();
    importFiles(files);
}

bool AttachWindowController::importFiles(const QStringList &paths)
{
    if (s_importRunning.exchange(true)) {
        if (m_toolBox)
            m_toolBox->alertTitleMessageWindow(localized("compose-attachments"), localized("compose-import-running"),
                                               m_window);
        return false;
    }
    if (paths.isEmpty()) {
        s_importRunning = false;
        return false;
    }
    auto run = std::make_shared<ImportRun>();
    run->paths = paths;
    run->window = this;
    run->toolBox = m_toolBox;
    run->runNr = m_tableMailingObj ? m_tableMailingObj->runNr() : -1;
    run->choice = m_choice;
    run->determineText = m_determineTextAttach;
    run->enableButtons = m_enableMailingButtons;
    setRowsEditable(false);
    if (m_buttonAdd)
        m_buttonAdd->setEnabled(false);
    QThread *thread = QThread::create([run] { run->run(); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}

void AttachWindowController::processAttachment(qint64 number, const QString &, bool isNew)
{
    if (isNew) {
        AttachViewController *row = addRow(number, true);
        row->setEditable(false);
    } else if (AttachViewController *existing = row(number)) {
        existing->setParmSelected(true);
        existing->updateFileInfo();
    }
    m_choice.choose(number);
    determinePositionsAttach();
}

void AttachWindowController::progressStopAttach(const QStringList &failures)
{
    setRowsEditable(true);
    if (m_buttonAdd)
        m_buttonAdd->setEnabled(true);
    if (!failures.isEmpty() && m_toolBox)
        m_toolBox->alertTitleMessageWindow(localized("Error"),
                                           localized("compose-import-failed").arg(failures.join(QLatin1Char('\n'))),
                                           m_window);
}

void AttachWindowController::setRowsEditable(bool editable)
{
    for (AttachViewController *row : m_rows)
        row->setEditable(editable);
}

void AttachWindowController::selectionChangedForAttach(AttachViewController *row)
{
    m_choice.toggle(row->parmNumber());
    row->setParmSelected(m_choice.isSelected(row->parmNumber()));
    updateMlAttach();
    determinePositionsAttach();
}

void AttachWindowController::moveAttach(AttachViewController *row, bool up)
{
    m_choice.move(row->parmNumber(), up);
    updateMlAttach();
    determinePositionsAttach();
}

void AttachWindowController::buttonRemovePressed(AttachViewController *row)
{
    if (!m_toolBox || m_toolBox->deleteAlwaysOk()) {
        deleteAttach(row);
        return;
    }
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized("Delete");
    content.informativeText = row->fileName();
    content.buttons = {localized("OK"), GlobalLoc::text(QStringLiteral("Cancel")), localized("Always")};
    content.escapeButton = 1;
    QPointer<AttachViewController> target = row;
    QPointer<AttachWindowController> self = this;
    AlertSheet::beginSheetModalForWindow(m_window, content, [self, target](int button) {
        if (!self || !target || button == 1)
            return;
        if (button == 2 && self->m_toolBox)
            self->m_toolBox->setDeleteAlwaysOk(true);
        self->deleteAttach(target);
    });
}

void AttachWindowController::deleteAttach(AttachViewController *row)
{
    const qint64 number = row->parmNumber();
    AttachPool::deleteEntry(number);
    m_choice.remove(number);
    m_rows.removeOne(row);
    row->deleteLater();
    row->hide();
    updateMlAttach();
    determinePositionsAttach();
}

void AttachWindowController::updateMlAttach()
{
    if (!m_tableMailingObj)
        return;
    const QString attach = MailingFormats::numbersString(m_choice.selected());
    const QString before = m_tableMailingObj->attach();
    if (storeAttach(m_toolBox, m_tableMailingObj->runNr(), attach, m_window))
        m_tableMailingObj->setAttach(attach);
    else
        m_tableMailingObj->setAttach(before);
    if (m_determineTextAttach)
        m_determineTextAttach();
}

void AttachWindowController::determinePositionsAttach()
{
    if (!m_viewMain)
        return;
    const QList<qint64> &selected = m_choice.selected();
    const QList<qint64> &others = m_choice.notSelected();
    int i = 0;
    for (qint64 number : selected) {
        if (AttachViewController *r = row(number)) {
            r->setGeometry(10, 10 + 50 * i, 340, 41);
            r->buttonUpDownHidden(selected.size() == 1);
        }
        ++i;
    }
    for (qint64 number : others) {
        if (AttachViewController *r = row(number))
            r->setGeometry(10, 26 + 50 * i, 340, 41);
        ++i;
    }
    const int n = int(selected.size() + others.size());
    m_viewMain->resize(352, 50 * n + (others.isEmpty() ? 20 : 30));
}

void AttachWindowController::saveWindowPosition()
{
    if (m_toolBox && m_window)
        m_toolBox->storeWindowPlace(m_window, ToolBox::placeKey(pointKey));
}

void AttachWindowController::saveWindowSize()
{
    if (m_toolBox && m_window)
        m_toolBox->storeWindowPlace(m_window, ToolBox::placeKey(pointKey), ToolBox::placeKey(sizeKey));
}

bool AttachWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto *drag = static_cast<QDragEnterEvent *>(event);
            if (drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList paths;
            for (const QUrl &url : drop->mimeData()->urls()) {
                if (url.isLocalFile())
                    paths.append(url.toLocalFile());
            }
            drop->acceptProposedAction();
            importFiles(paths);
            return true;
        }
        case QEvent::Move:
            if (m_observing && m_window->isVisible())
                saveWindowPosition();
            break;
        case QEvent::Resize:
            if (m_observing && m_window->isVisible())
                saveWindowSize();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

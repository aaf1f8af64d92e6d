/*
 * Supplies the attachment side of the pool window: its rows, their layout and the import of new
 * files. An import runs work() on a worker thread, which copies one file at a time and goes to the
 * main thread for the pool number and again to record the result. step() then adds the pool entry
 * and, while the window exists, a row for it. The lists of chosen and not-chosen numbers decide
 * the order of the rows, so determinePositions() has to follow a change to them.
 */
#include "mailing/AttachWindowController.h"

#include "core/FileTypes.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "mailing/AttachPool.h"
#include "mailing/AttachViewController.h"
#include "mailing/MailingFormats.h"
#include "mailing/TableMailingObj.h"

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int windowWidth = 376;
const QString lastPathKey = QStringLiteral("lastAttachFilePath");
// One flag for the whole class, handed to the base by reference, because a run can outlive its
// window and must still count when the next window opens.
std::atomic<bool> s_importRunning{false};

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

} // namespace

// The worker copies the files; pool numbers, entries, rows and the
// database are handled on the main thread while it waits.
struct AttachWindowController::ImportRun : PoolWindowController::Import
{
    // Each file is numbered, copied and recorded before the next one starts, so one that fails is
    // noted in failures and the rest still come in.
    void work() override
    {
        for (const QString &path : paths) {
            const QString name = QFileInfo(path).fileName();
            qint64 number = 0;
            QString copy;
            // The lambda fills number and copy by reference; that works only because the call
            // blocks until the main thread is done with it.
            runOnMainAndWait([&] {
                number = AttachPool::nextNumber();
                copy = AttachPool::copyPathFor(number, name);
            });
            // An empty optional means the copy succeeded. Without a copy path the copying is
            // skipped and a fixed text becomes the failure.
            const std::optional<QString> failure =
                copy.isEmpty() ? std::optional<QString>(QStringLiteral("no file name")) : AttachPool::copyFile(path, copy);
            runOnMainAndWait([&] { step(number, name, path, failure); });
        }
        runOnMainAndWait([this] {
            storeChoice();
        });
    }

    AttachWindowController *attachWindow() const { return static_cast<AttachWindowController *>(window.data()); }

    // The entry and its info go into the pool before processAttachment(), because the new row
    // reads its name, size and date from there.
    void step(qint64 counter, const QString &name, const QString &path, const std::optional<QString> &failure)
    {
        if (failure) {
            failures.append(QStringLiteral("%1: %2").arg(name.isEmpty() ? path : name, *failure));
            return;
        }
        // Every import is an entry of its own, also for a name the pool
        // knows: another mailing may send the earlier file of that name.
        AttachPool::addEntry(counter, name);
        // The run keeps a choice of its own beside the window's m_choice, so the mailing can still
        // be stored after the window has gone.
        choice.choose(counter);
        AttachPool::setInfo(counter, FileTypes::infoForFile(path));
        Defaults::synchronize();
        if (window)
            attachWindow()->processAttachment(counter);
    }
};

AttachWindowController::AttachWindowController(QObject *parent)
    : PoolWindowController(&ToolBox::attachWindow, &ToolBox::setAttachWindow, s_importRunning, parent)
{
}

AttachWindowController::~AttachWindowController() = default;

bool AttachWindowController::importRunning()
{
    return s_importRunning;
}

PoolWindowController::Place AttachWindowController::place() const
{
    return {ToolBox::placeKey(pointKey), ToolBox::placeKey(sizeKey), QPointF(480, 85)};
}

PoolWindowController::Column AttachWindowController::column() const
{
    return {MailingStore::Column::Attach, localized("compose-attachments"), &TableMailingObj::attach,
            &TableMailingObj::setAttach};
}

PoolWindowController::FileRequest AttachWindowController::fileRequest() const
{
    return {lastPathKey, localized("compose-attachments"), QString(), true};
}

void AttachWindowController::loadWindow()
{
    makeWindow(localized("compose-attachments"), localized("toolbar-add"));
    auto *content = new QWidget(m_window);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 4);
    makeScrollView(content);
    m_labelImageSize = new QLabel(sizeCaption(), content);
    m_labelImageSize->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(m_scrollView, 1);
    layout->addWidget(m_labelImageSize);
    m_window->setCentralWidget(content);
    m_window->resize(windowWidth, 420);

    loadChoice(AttachPool::numbers(), [this](qint64 number, bool selected) { return addRow(number, selected); });
    determinePositions();
    // Set only when the event loop runs again, so whatever this setup triggers directly still
    // finds m_observing off.
    QTimer::singleShot(0, this, [this] { m_observing = true; });
}

PoolItemView *AttachWindowController::addRow(qint64 number, bool selected)
{
    auto *row = new AttachViewController(number, selected, m_viewMain);
    row->displayAttach();
    return row;
}

AttachViewController *AttachWindowController::row(qint64 number) const
{
    return static_cast<AttachViewController *>(item(number));
}

void AttachWindowController::windowPlaced()
{
    // Only the stored height counts: the rows have a fixed width.
    m_window->resize(windowWidth, m_window->height());
}

std::shared_ptr<PoolWindowController::Import> AttachWindowController::makeImport() const
{
    return std::make_shared<ImportRun>();
}

// The number must be in m_choice before determinePositions(), which places only rows whose numbers
// are listed there.
void AttachWindowController::processAttachment(qint64 number)
{
    PoolItemView *row = addRow(number, true);
    addItem(row);
    row->setEditable(false);
    m_choice.choose(number);
    determinePositions();
}

PoolWindowController::RemovalQuestion AttachWindowController::removalQuestion(PoolItemView *item) const
{
    return {localized("Delete"), static_cast<AttachViewController *>(item)->fileName(), true};
}

void AttachWindowController::deletePoolEntry(qint64 number)
{
    AttachPool::deleteEntry(number);
}

// Rows are 41 high at a distance of 50, and the not-chosen ones sit 16 lower. Two chosen and one
// other get y = 10, 60 and 26 + 100 = 126, in a view 150 + 30 = 180 high.
void AttachWindowController::determinePositions()
{
    if (!m_viewMain)
        return;
    const QList<qint64> &selected = m_choice.selected();
    const QList<qint64> &others = m_choice.notSelected();
    int i = 0;
    for (qint64 number : selected) {
        if (PoolItemView *r = item(number)) {
            r->setGeometry(10, 10 + 50 * i, 340, 41);
            r->setMoveHidden(selected.size() == 1);
        }
        // Counts a number without a row too, which leaves a gap but keeps the positions in step
        // with the height computed from n.
        ++i;
    }
    for (qint64 number : others) {
        if (PoolItemView *r = item(number))
            r->setGeometry(10, 26 + 50 * i, 340, 41);
        ++i;
    }
    const int n = int(selected.size() + others.size());
    m_viewMain->resize(352, 50 * n + (others.isEmpty() ? 20 : 30));
}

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
#include "ui/AlertSheet.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int windowWidth = 376;
const QString lastPathKey = QStringLiteral("lastAttachFilePath");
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
    void work() override
    {
        for (const QString &path : paths) {
            const QString name = QFileInfo(path).fileName();
            qint64 number = 0;
            QString copy;
            runOnMainAndWait([&] {
                number = AttachPool::nextNumber();
                copy = AttachPool::copyPathFor(number, name);
            });
            const std::optional<QString> failure =
                copy.isEmpty() ? std::optional<QString>(QStringLiteral("no file name")) : AttachPool::copyFile(path, copy);
            runOnMainAndWait([&] { step(number, name, path, failure); });
        }
        runOnMainAndWait([this] {
            storeChoice(MailingStore::Column::Attach, localized("compose-attachments"), &TableMailingObj::setAttach);
        });
    }

    AttachWindowController *attachWindow() const { return static_cast<AttachWindowController *>(window.data()); }

    void step(qint64 counter, const QString &name, const QString &path, const std::optional<QString> &failure)
    {
        if (failure) {
            failures.append(QStringLiteral("%1: %2").arg(name.isEmpty() ? path : name, *failure));
            return;
        }
        // Every import is an entry of its own, also for a name the pool
        // knows: another mailing may send the earlier file of that name.
        AttachPool::addEntry(counter, name);
        choice.choose(counter);
        AttachPool::setInfo(counter, FileTypes::infoForFile(path));
        Defaults::synchronize();
        if (window)
            attachWindow()->processAttachment(counter, true);
    }
};

AttachWindowController::AttachWindowController(QObject *parent)
    : PoolWindowController(&ToolBox::attachWindow, &ToolBox::setAttachWindow, parent)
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

void AttachWindowController::loadWindow()
{
    makeWindow(localized("compose-attachments"), localized("toolbar-add"));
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

void AttachWindowController::windowPlaced()
{
    // Only the stored height counts: the rows have a fixed width.
    m_window->resize(windowWidth, m_window->height());
}

void AttachWindowController::openDialog()
{
    if (importRunning()) {
        alertImportRunning();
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
    auto run = std::make_shared<ImportRun>();
    run->paths = paths;
    run->runNr = m_tableMailingObj ? m_tableMailingObj->runNr() : -1;
    run->choice = m_choice;
    return startImport(s_importRunning, run);
}

void AttachWindowController::processAttachment(qint64 number, bool isNew)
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

void AttachWindowController::setItemsEditable(bool editable)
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
    if (storeChoice(m_toolBox, m_tableMailingObj->runNr(), MailingStore::Column::Attach, attach,
                    localized("compose-attachments"), m_window))
        m_tableMailingObj->setAttach(attach);
    else
        m_tableMailingObj->setAttach(before);
    if (m_determineText)
        m_determineText();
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

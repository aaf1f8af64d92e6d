/*
 * Shows the stored mailings in a two-column table and keeps table row i in step with entry i of
 * m_mailings. Adding and deleting go to the store first and touch the list only on success; the
 * table is then rebuilt from the list. While m_reloading is set, the handlers for changed items
 * and changed selection do nothing, so the code's own edits are not taken for the user's. m_isAdd
 * marks a new mailing whose name is not settled yet, which is what lets a cancel remove it again.
 * Selection changes end in selectionDidChange(), which stores the run number and calls the
 * window's callback.
 */
#include "mailing/TableNamesController.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "mailing/MailingChoices.h"
#include "mailing/MailingStore.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "ui/AlertSheet.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString selectedKey = QStringLiteral("selectedMailingRunNr");

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// The table with the two editing operations the controller needs.
class NamesTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

    // state() is protected in QAbstractItemView, so it takes a subclass to read it.
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    void cancelEditing()
    {
        // Open cell editors are direct children of the viewport. Calling the view's closeEditor()
        // does not emit the delegate's signal of that name, so the handler connected in the
        // constructor does not run for a cancel made here.
        const QList<QWidget *> editors = viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *editor : editors) {
            if (editor->isVisible())
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
    }
};

// The cast is unchecked and holds because the constructor creates m_table as a NamesTable. That
// class declares no Q_OBJECT, so qobject_cast is no alternative.
NamesTable *namesTable(QTableWidget *table)
{
    return static_cast<NamesTable *>(table);
}

} // namespace

TableNamesController::TableNamesController(ToolBox &toolBox, MailingStore &store, QWidget *parent)
    : QObject(parent)
    , m_toolBox(toolBox)
    , m_store(store)
{
    m_table = new NamesTable(0, 2, parent);
    m_table->setObjectName(QStringLiteral("tableNames"));
    m_table->setHorizontalHeaderLabels({localized("name"), localized("compose-recipients")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    m_add = new QPushButton(parent);
    m_add->setObjectName(QStringLiteral("buttonAdd"));
    m_add->setText(QStringLiteral("+"));
    m_add->setToolTip(localized("mailing-add"));
    m_remove = new QPushButton(parent);
    m_remove->setObjectName(QStringLiteral("buttonRemove"));
    m_remove->setText(QStringLiteral("−"));
    m_remove->setEnabled(false);

    connect(m_add, &QPushButton::clicked, this, [this] { addRow(Sender::User); });
    connect(m_remove, &QPushButton::clicked, this, [this] { deleteRow(true); });
    connect(m_table, &QTableWidget::itemChanged, this, &TableNamesController::renameRow);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &TableNamesController::selectionDidChange);
    // Escape in the name editor cancels like the window's Cancel.
    connect(m_table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // The abort waits for the event loop so that the view has finished closing its
                // editor before the row is deleted. Any other close that finds nothing selected,
                // as topRowSetEditing() leaves it, selects row 0.
                if (hint == QAbstractItemDelegate::RevertModelCache && m_isAdd)
                    QTimer::singleShot(0, this, [this] { abortTableNamesEditing(); });
                else if (m_table->selectedItems().isEmpty() && !m_mailings.isEmpty())
                    selectRow(0);
            });
}

TableNamesController::~TableNamesController() = default;

// Finds the last selection again by run number, not by row, because rows shift when a mailing is
// added on top. With no match, nothing is selected here.
void TableNamesController::loadFirst()
{
    loadFromDatabase();
    const qint64 selected = StoredFormats::getUserDefaultsInt(selectedKey);
    for (int row = 0; row < m_mailings.size(); ++row) {
        if (m_mailings.at(row).runNr() == selected) {
            selectRow(row);
            return;
        }
    }
}

// For an empty store, addRow() queues the start of the name editing and the abort is queued behind
// it. The abort finds a single mailing, so it keeps it, closes the editor and selects row 0.
void TableNamesController::loadFromDatabase()
{
    m_mailings = m_store.listMailings();
    reloadTable();
    if (m_mailings.isEmpty()) {
        // The user always finds at least one mailing.
        addRow(Sender::Self);
        QPointer<TableNamesController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->abortTableNamesEditing();
        });
    }
}

void TableNamesController::reloadTable()
{
    // setItem() emits itemChanged; without the flag renameRow() would write the names back to the
    // store while the table is being filled.
    m_reloading = true;
    m_table->clearContents();
    m_table->setRowCount(int(m_mailings.size()));
    // The table owns the items and deletes the old ones on each reload, so no item pointer may be
    // kept across this call.
    for (int row = 0; row < m_mailings.size(); ++row) {
        auto *name = new QTableWidgetItem(m_mailings.at(row).name());
        auto *stat = new QTableWidgetItem(m_mailings.at(row).stat());
        stat->setFlags(stat->flags() & ~Qt::ItemIsEditable);
        stat->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, 0, name);
        m_table->setItem(row, 1, stat);
    }
    m_reloading = false;
}

void TableNamesController::addRow(Sender sender)
{
    m_isAdd = true;
    TableMailingObj mailing;
    mailing.setName(sender == Sender::Self ? QStringLiteral("Vendaro") : localized("name"));
    ContactServices &services = m_toolBox.contactServices();
    const QString hidden = StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources"));
    if (services.containers().totalGroups() > 0)
        mailing.setGroups(MailingChoices::defaultGroups(services.containers().arrayContainersAndGroups(), hidden));
    // The label dictionary is read only if the services object does not hold one yet, and is then
    // kept there for later calls.
    if (!services.hasDictAllEmailLabels())
        services.setDictAllEmailLabels(AllLabels::readAllLabels(2, &services).value(1));
    mailing.setLabels(MailingChoices::defaultLabels(services.dictAllEmailLabels()));
    // On failure the list and the table are still untouched, so only m_isAdd has to be taken back.
    if (!m_store.insertMailing(mailing)) {
        m_isAdd = false;
        AlertSheet::beginSheetModalForWindow(m_window, {AlertSheet::Style::Warning, localized("mailing-add-failed"),
                                                        QString(), {GlobalLoc::text(QStringLiteral("OK"))}});
        return;
    }
    // The new mailing must be entry 0: topRowSetEditing() and editedRow() both count on it.
    m_mailings.prepend(mailing);
    m_toolBox.refreshTodayDate();
    reloadTable();
    QPointer<TableNamesController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->topRowSetEditing();
    });
}

void TableNamesController::topRowSetEditing()
{
    if (m_mailings.isEmpty())
        return;
    // Nothing is selected while a new mailing is being named. NoUpdate makes row 0 current without
    // selecting it, and editedRow() reads that current row.
    m_table->clearSelection();
    m_table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    m_table->editItem(m_table->item(0, 0));
}

bool TableNamesController::isEditing() const
{
    return namesTable(m_table)->editing();
}

// With an open editor this is the current row. Without one it is 0 while a new mailing is pending,
// as after Escape, when the editor has closed before the abort runs; otherwise -1.
int TableNamesController::editedRow() const
{
    return isEditing() ? m_table->currentRow() : (m_isAdd ? 0 : -1);
}

void TableNamesController::abortTableNamesEditing()
{
    const int row = editedRow();
    // The only mailing is never removed by a cancel. Removing a new one leaves no row selected,
    // unlike the path below, which selects row 0.
    if (m_isAdd && row >= 0 && m_mailings.size() > 1) {
        namesTable(m_table)->cancelEditing();
        executeDeleteRow(row);
        m_isAdd = false;
        return;
    }
    namesTable(m_table)->cancelEditing();
    m_isAdd = false;
    selectRow(0);
}

void TableNamesController::renameRow(QTableWidgetItem *item)
{
    if (m_reloading || !item || item->column() != 0)
        return;
    const int row = item->row();
    if (row < 0 || row >= m_mailings.size())
        return;
    QString name = item->text();
    // Only an entirely blank name is replaced by the default; spaces around other text are kept.
    if (name.trimmed().isEmpty())
        name = localized("name");
    TableMailingObj &mailing = m_mailings[row];
    mailing.setName(name);
    if (item->text() != name) {
        // setText() emits itemChanged again, and the flag stops that second call at the top of
        // this method.
        m_reloading = true;
        item->setText(name);
        m_reloading = false;
    }
    m_store.renameMailing(mailing.runNr(), name);
    // The name is settled, so a later cancel no longer deletes this mailing.
    m_isAdd = false;
    // A newly named mailing has no selection yet and sits in row 0. If a row is already selected,
    // the handler is called directly so that the window learns of the new name.
    if (m_table->selectedItems().isEmpty())
        selectRow(0);
    else
        selectionDidChange();
}

void TableNamesController::deleteRow(bool fromRemoveButton)
{
    const int row = fromRemoveButton ? m_table->currentRow() : editedRow();
    if (row < 0 || row >= m_mailings.size())
        return;
    if (fromRemoveButton && m_table->selectedItems().isEmpty())
        return;
    const TableMailingObj mailing = m_mailings.at(row);
    // The count is compared as text: "" and "0" delete at once, "25" asks first.
    if (mailing.stat().isEmpty() || mailing.stat() == QLatin1String("0")) {
        executeDeleteRow(row);
        return;
    }
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized("really delete");
    content.informativeText =
        QStringLiteral("%1\n%2: %3").arg(mailing.name(), localized("compose-recipients"), mailing.stat());
    content.buttons = {localized("Delete"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    QPointer<TableNamesController> self(this);
    const qint64 runNr = mailing.runNr();
    AlertSheet::beginSheetModalForWindow(m_window, content, [self, runNr](int button) {
        if (!self || button != 0)
            return;
        // The row is looked up again by run number, since the list may have changed while the
        // sheet was open.
        for (int i = 0; i < self->m_mailings.size(); ++i) {
            if (self->m_mailings.at(i).runNr() == runNr) {
                self->executeDeleteRow(i);
                break;
            }
        }
    });
}

void TableNamesController::executeDeleteRow(int row)
{
    if (row < 0 || row >= m_mailings.size())
        return;
    if (!m_store.deleteMailing(m_mailings.at(row).runNr())) {
        AlertSheet::beginSheetModalForWindow(m_window, {AlertSheet::Style::Warning, localized("mailing-delete-failed"),
                                                        QString(), {GlobalLoc::text(QStringLiteral("OK"))}});
        return;
    }
    m_mailings.removeAt(row);
    reloadTable();
    // clearSelection() signals only if something was selected. For a cancelled new mailing nothing
    // was, so the steps of selectionDidChange() are repeated below; otherwise the callback runs
    // twice.
    m_table->clearSelection();
    StoredFormats::writeUserDefaultsIntValue(selectedKey, -1);
    m_remove->setEnabled(false);
    if (m_selectionChanged)
        m_selectionChanged();
}

void TableNamesController::selectRow(int row)
{
    if (row < 0 || row >= m_mailings.size()) {
        m_table->clearSelection();
        return;
    }
    // Selecting a row that is already selected emits no signal, so the handler is called by hand.
    if (m_table->currentRow() == row && !m_table->selectedItems().isEmpty()) {
        selectionDidChange();
        return;
    }
    m_table->selectRow(row);
}

void TableNamesController::selectionDidChange()
{
    // A reload that drops the selection must not overwrite the stored run number with -1.
    if (m_reloading)
        return;
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    const int row = selected.isEmpty() ? -1 : selected.first()->row();
    const bool inside = row >= 0 && row < m_mailings.size();
    StoredFormats::writeUserDefaultsIntValue(selectedKey, inside ? m_mailings.at(row).runNr() : -1);
    m_remove->setEnabled(inside);
    if (m_selectionChanged)
        m_selectionChanged();
}

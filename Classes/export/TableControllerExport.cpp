/*
 * Keeps three things in step: the stored profiles, m_arrayTable and the rows of the list widget,
 * where a row number is also the index into the array. Adding, renaming and deleting write to the
 * database first and touch the array and list only if that succeeded. Selection changes store the
 * selected profile's number under the mode's key and notify the window. The tool box must be set
 * before profiles are loaded or changed, since those methods use it unchecked.
 */
#include "export/TableControllerExport.h"

#include "core/GlobalLoc.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "export/ExportFieldCatalogue.h"
#include "export/ExportProfileTable.h"
#include "export/ProfileListWidget.h"
#include "foundation/Defaults.h"
#include "ui/AlertSheet.h"

#include <QAbstractButton>
#include <QTimer>

TableControllerExport::TableControllerExport(ProfileListWidget *tableViewFileName, QAbstractButton *buttonAdd,
                                             QAbstractButton *buttonRemove, QObject *parent)
    : QObject(parent), m_table(tableViewFileName), m_buttonAdd(buttonAdd), m_buttonRemove(buttonRemove)
{
    // Selection changes raised while reloadTable() refills the list are ignored, so they cannot
    // overwrite the stored number.
    connect(m_table, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_reloading)
            tableViewSelectionDidChange();
    });
    connect(m_table, &ProfileListWidget::nameEdited, this, &TableControllerExport::renameRow);
    connect(m_table, &ProfileListWidget::editingEnded, this, &TableControllerExport::editingEnded);
    connect(m_buttonAdd, &QAbstractButton::clicked, this, [this] { addRow(m_buttonAdd); });
    connect(m_buttonRemove, &QAbstractButton::clicked, this, [this] { deleteRow(m_buttonRemove); });
}

QString TableControllerExport::selectionKey(qint64 mode)
{
    return QStringLiteral("selectedExportRunNr-mt=%1").arg(mode);
}

qint64 TableControllerExport::mode() const
{
    return m_toolBox ? m_toolBox->modeOpenWindow() : 0;
}

void TableControllerExport::tell(const QString &message) const
{
    if (m_didChangeSelectionExport)
        m_didChangeSelectionExport(message);
}

int TableControllerExport::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_table->selectedItems();
    return selected.isEmpty() ? -1 : m_table->row(selected.first());
}

// The stored number is looked up only after the list is filled, because selectRow() needs the
// rows. If no profile has that number, nothing gets selected here.
void TableControllerExport::loadFirst()
{
    m_buttonRemove->setEnabled(false);
    m_arrayTable.clear();
    loadFromDatabase();
    reloadTable();
    const qint64 stored = Defaults::integer(selectionKey(mode()));
    for (int row = 0; row < m_arrayTable.size(); ++row) {
        if (m_arrayTable.at(row).nrExport() == stored) {
            selectRow(row);
            break;
        }
    }
}

void TableControllerExport::loadFromDatabase()
{
    m_arrayTable.clear();
    ExportProfileTable table(*m_toolBox);
    const std::optional<QList<ExportObj>> profiles = table.loadProfiles(mode());
    // A failed load leaves the array empty and creates nothing; only a successful load without
    // profiles leads to the automatic one.
    if (!profiles)
        return;
    m_arrayTable = *profiles;
    if (!m_arrayTable.isEmpty())
        return;
    addRow(this);
    // The automatic profile ends up selected with no name editing open.
    QPointer<TableControllerExport> self(this);
    // Queued behind the call from addRow(), so the editing opened there is closed again and row 0
    // selected. If the insert failed, the list is empty and selectRow(0) merely clears the
    // selection.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->abortTableExportEditing();
    });
}

void TableControllerExport::reloadTable()
{
    m_reloading = true;
    m_table->clear();
    for (const ExportObj &profile : std::as_const(m_arrayTable)) {
        // Passing the list as parent appends the item and gives the list its ownership.
        auto *item = new QListWidgetItem(profile.fileName(), m_table);
        // List widget items are not editable by default, and no editor would open without this
        // flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_reloading = false;
}

void TableControllerExport::addRow(QObject *sender)
{
    ExportFieldCatalogue &catalogue = m_toolBox->exportFieldCatalogue();
    ExportObj profile;
    profile.setToolBox(m_toolBox);
    // One above the highest number in use: 7 gives 8.
    profile.setNrExport(catalogue.getMaxExportRunNr() + 1);
    const bool automatic = sender == this;
    if (automatic)
        profile.setFileName(GlobalLoc::localized(mode() != 0 ? QStringLiteral("mailing-title")
                                                             : QStringLiteral("export-contacts")));
    else
        profile.setFileName(GlobalLoc::localized(QStringLiteral("name")));
    profile.setFields(catalogue.allExportFields(false));

    m_toolBox->refreshTodayDate();
    ExportProfileTable table(*m_toolBox);
    if (!table.insertProfile(profile, mode(), m_toolBox->stringCurrentDate()))
        return;
    // New profiles go to the top; topRowSetEditing() relies on finding the new one at row 0.
    m_arrayTable.insert(0, profile);
    reloadTable();
    QPointer<TableControllerExport> self(this);
    // Editing waits for the event loop because loadFirst() refills the list once more after an
    // automatic add, which would remove the row being edited.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->topRowSetEditing();
    });
}

void TableControllerExport::deleteRow(QObject *sender)
{
    const int row = selectedRow();
    if (sender != m_buttonRemove || row < 0 || row >= m_arrayTable.size())
        return;
    // A copy, since the list may change while the sheet is open; the profile is later deleted by
    // its number, not by its row.
    const ExportObj profile = m_arrayTable.at(row);
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = GlobalLoc::localized(QStringLiteral("really delete"));
    content.informativeText = profile.fileName();
    content.buttons = {GlobalLoc::localized(QStringLiteral("Delete")), GlobalLoc::text(QStringLiteral("Cancel"))};
    // Index into the buttons above: 0 deletes, 1 cancels and is also what Escape chooses.
    content.escapeButton = 1;
    QPointer<TableControllerExport> self(this);
    AlertSheet::beginSheetModalForWindow(m_sheetWindow ? m_sheetWindow.data() : m_table->window(), content,
                                         [self, profile](int button) {
                                             if (!self || button != 0)
                                                 return;
                                             self->deleteProfile(profile.nrExport());
                                         });
}

void TableControllerExport::deleteProfile(qint64 nrExport)
{
    ExportProfileTable table(*m_toolBox);
    if (!table.deleteProfile(nrExport))
        return;
    for (int row = 0; row < m_arrayTable.size(); ++row) {
        if (m_arrayTable.at(row).nrExport() == nrExport) {
            m_arrayTable.removeAt(row);
            break;
        }
    }
    reloadTable();
    // Called directly because reloadTable() suppresses the selection signal. With no row selected,
    // it stores -1, disables the remove button and sends "2".
    tableViewSelectionDidChange();
    Defaults::setInteger(selectionKey(mode()), -1);
    Defaults::synchronize();
    m_table->clearSelection();
}

void TableControllerExport::selectRow(qint64 row)
{
    // A row outside the list, such as -1 or row 0 of an empty list, clears the selection instead.
    if (row < 0 || row >= m_table->count()) {
        m_table->clearSelection();
        return;
    }
    m_table->setCurrentRow(int(row), QItemSelectionModel::ClearAndSelect);
}

void TableControllerExport::topRowSetEditing()
{
    // The row is edited unselected; renameRow() and editingEnded() select row 0 when they find no
    // selection.
    m_table->clearSelection();
    m_table->beginEditing(0);
}

void TableControllerExport::abortTableExportEditing()
{
    m_table->abortEditing();
    selectRow(0);
}

bool TableControllerExport::isEditing() const
{
    return m_table->editedRow() >= 0;
}

void TableControllerExport::buttonsEnabled(bool enabled)
{
    m_table->setEnabled(enabled);
    m_buttonAdd->setEnabled(enabled);
    // Enabling the controls does not enable removal unless a row is selected.
    m_buttonRemove->setEnabled(enabled && selectedRow() >= 0);
}

void TableControllerExport::tableViewSelectionDidChange()
{
    const int row = selectedRow();
    // Without a selected profile, -1 is stored.
    const qint64 number = row >= 0 && row < m_arrayTable.size() ? m_arrayTable.at(row).nrExport() : -1;
    Defaults::setInteger(selectionKey(mode()), number);
    Defaults::synchronize();
    m_buttonRemove->setEnabled(row >= 0);
    tell(QStringLiteral("2"));
}

// Takes the text committed by the list. An empty name, after truncation, is replaced by a fixed
// one. If storing fails, array and list keep the old name.
void TableControllerExport::renameRow(int row, const QString &text)
{
    if (row < 0 || row >= m_arrayTable.size()) {
        tell(QStringLiteral("0"));
        return;
    }
    QString name = TextUtils::truncate(text);
    if (name.isEmpty())
        name = QStringLiteral("Vendaro");
    ExportProfileTable table(*m_toolBox);
    if (!table.renameProfile(m_arrayTable.at(row).nrExport(), name, ExportProfileTable::renameTimestamp()))
        return;
    m_arrayTable[row].setFileName(name);
    // The delegate writes nothing to the model, so the new name has to be set on the item here.
    if (QListWidgetItem *item = m_table->item(row))
        item->setText(name);
    if (selectedRow() < 0)
        selectRow(0);
    // Sent explicitly, because a row that was already selected causes no selection change.
    tell(QStringLiteral("2"));
}

// Runs after a commit as well as after an abort, so a successful rename sends "2" first and then
// "0".
void TableControllerExport::editingEnded()
{
    if (selectedRow() < 0)
        selectRow(0);
    tell(QStringLiteral("0"));
}

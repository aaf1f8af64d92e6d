/*
 * Runs the account list with its add and remove buttons, and tells the content controller which
 * account to show. m_accounts and the table rows run in parallel, so a row number indexes both,
 * and reloadTableView must follow each change to the list. Selection changes end in
 * changeSelectedAccount, which stores the chosen id and hands the account over as a shared
 * pointer. m_reloading mutes the table's selection signal while rows are rebuilt.
 */
#include "mailing/TableControllerAccount.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "mailing/AccountPreferencesViewController.h"
#include "mailing/AccountStore.h"
#include "ui/AlertSheet.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString selectedKey = QStringLiteral("selectedAccountId");

} // namespace

TableControllerAccount::TableControllerAccount(AccountStore &store, AccountPreferencesViewController &content,
                                               QWidget *parent)
    : QObject(parent)
    , m_store(store)
    , m_content(content)
{
    m_table = new QTableWidget(0, 1, parent);
    m_table->setObjectName(QStringLiteral("tableAccounts"));
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_add = new QPushButton(QStringLiteral("+"), parent);
    m_add->setObjectName(QStringLiteral("buttonAddAccount"));
    m_remove = new QPushButton(QStringLiteral("−"), parent);
    m_remove->setObjectName(QStringLiteral("buttonRemoveAccount"));
    m_remove->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, &TableControllerAccount::addRow);
    connect(m_remove, &QPushButton::clicked, this, &TableControllerAccount::deleteRow);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_reloading)
            changeSelectedAccount();
    });
}

// Loads the accounts and selects the one remembered by id. If none matches, changeSelectedAccount
// runs without a selection, which empties the stored id and passes null to the content.
void TableControllerAccount::loadFirst()
{
    // The layout: the list from y 20, the buttons right below it.
    m_table->setGeometry(20, 20, 160, 200);
    m_add->setGeometry(20, 218, 24, 22);
    m_remove->setGeometry(42, 218, 24, 22);
    m_accounts.clear();
    loadFromDatabase();
    reloadTableView();
    const QString selected = StoredFormats::getUserDefaultsString(selectedKey);
    for (int row = 0; row < m_accounts.size(); ++row) {
        if (!selected.isEmpty() && m_accounts.at(row)->accountId() == selected) {
            selectRow(row);
            return;
        }
    }
    changeSelectedAccount();
}

void TableControllerAccount::loadFromDatabase()
{
    m_accounts.clear();
    for (const AccountObj &account : m_store.loadAccounts())
        m_accounts.append(std::make_shared<AccountObj>(account));
    // An empty store still gives one blank, unsaved row to fill in.
    if (m_accounts.isEmpty()) {
        addRow();
        QPointer<TableControllerAccount> self(this);
        // The zero timer fires once control is back in the event loop, after loadFirst has
        // finished without a selection, so row 0 ends up selected.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->selectRow(0);
        });
    }
}

void TableControllerAccount::reloadTableView()
{
    m_reloading = true;
    // Keeps the row number, not the account. After addRow, an account selected at row 2 has moved
    // to row 3 while row 2 stays selected; the queued selectRow(0) then moves on to the new
    // account.
    const int selected = selectedRow();
    m_table->setRowCount(int(m_accounts.size()));
    for (int row = 0; row < m_accounts.size(); ++row)
        m_table->setItem(row, 0, new QTableWidgetItem(m_accounts.at(row)->description()));
    if (selected >= 0 && selected < m_accounts.size())
        m_table->selectRow(selected);
    m_reloading = false;
}

void TableControllerAccount::addRow()
{
    m_accounts.prepend(std::make_shared<AccountObj>());
    reloadTableView();
    QPointer<TableControllerAccount> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->selectRow(0);
    });
}

void TableControllerAccount::deleteRow()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_accounts.size())
        return;
    const AccountObj &account = *m_accounts.at(row);
    // An entry with neither user name nor host name is deleted without asking.
    if (account.username().isEmpty() && account.hostname().isEmpty()) {
        deleteAccount();
        return;
    }
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = GlobalLoc::localized(QStringLiteral("really delete"));
    content.informativeText = account.description();
    content.buttons = {GlobalLoc::localized(QStringLiteral("Delete")), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    QPointer<TableControllerAccount> self(this);
    // Button 0 is Delete and 1 is Cancel, also on Escape. The controller may be gone when the
    // answer comes, hence the QPointer.
    AlertSheet::beginSheetModalForWindow(m_table->window(), content, [self](int button) {
        if (self && button == 0)
            self->deleteAccount();
    });
}

// Reads the selection afresh, since it may run only after the sheet is answered. An account with
// an empty id was not stored and is only taken off the list.
void TableControllerAccount::deleteAccount()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_accounts.size())
        return;
    // A stored account that cannot be deleted stays listed.
    if (!m_accounts.at(row)->accountId().isEmpty() && !m_store.deleteAccount(*m_accounts.at(row)))
        return;
    m_content.didChangeSelectionAccount(nullptr);
    m_accounts.removeAt(row);
    m_reloading = true;
    // Without this, reloadTableView would select the same row number again: after deleting row 1
    // of 3, the former row 2.
    m_table->clearSelection();
    m_reloading = false;
    reloadTableView();
    StoredFormats::writeUserDefaultsStringValue(selectedKey, QString());
    changeSelectedAccount();
}

void TableControllerAccount::selectRow(int row)
{
    if (row < 0 || row >= m_accounts.size()) {
        m_table->clearSelection();
        return;
    }
    // Selecting the row that is already selected emits no signal, so the content has to be told
    // directly.
    if (selectedRow() == row) {
        changeSelectedAccount();
        return;
    }
    m_table->selectRow(row);
}

void TableControllerAccount::buttonsEnabled(bool enabled)
{
    m_table->setEnabled(enabled);
    m_add->setEnabled(enabled);
    // Removing also needs a selected row, so enabling the controls alone is not enough.
    m_remove->setEnabled(enabled && selectedRow() >= 0);
}

int TableControllerAccount::selectedRow() const
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

std::shared_ptr<AccountObj> TableControllerAccount::selectedAccount() const
{
    const int row = selectedRow();
    return row >= 0 && row < m_accounts.size() ? m_accounts.at(row) : nullptr;
}

// The content is told before and after the switch, in this order. With nothing selected, the
// stored id is emptied, the remove button is disabled and the content gets null.
void TableControllerAccount::changeSelectedAccount()
{
    m_content.willChangeSelectionAccount();
    const std::shared_ptr<AccountObj> account = selectedAccount();
    StoredFormats::writeUserDefaultsStringValue(selectedKey, account ? account->accountId() : QString());
    m_remove->setEnabled(account != nullptr);
    m_content.didChangeSelectionAccount(account);
}

#pragma once

#include "mailing/AccountObj.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class AccountPreferencesViewController;
class AccountStore;
class QPushButton;
class QTableWidget;
class QWidget;

// The list of SMTP accounts on the left of the Accounts pane, with its Add
// and Remove buttons. It keeps the account records the pane edits.
class TableControllerAccount : public QObject
{
    Q_OBJECT
public:
    TableControllerAccount(AccountStore &store, AccountPreferencesViewController &content, QWidget *parent);

    QTableWidget *tableView() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    // Shared with the pane, which edits the selected one in place.
    const QList<std::shared_ptr<AccountObj>> &accounts() const { return m_accounts; }

    void loadFirst();
    void loadFromDatabase();
    void reloadTableView();
    // A blank account (port 465) on top, selected for editing.
    void addRow();
    // From the Remove button: a blank account goes at once, any other after
    // the user confirmed.
    void deleteRow();
    void deleteAccount();
    void selectRow(int row);
    void buttonsEnabled(bool enabled);
    // The selected account, none when no row is selected.
    std::shared_ptr<AccountObj> selectedAccount() const;
    int selectedRow() const;

private:
    void changeSelectedAccount();

    AccountStore &m_store;
    AccountPreferencesViewController &m_content;
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QList<std::shared_ptr<AccountObj>> m_accounts;
    bool m_reloading = false;
};

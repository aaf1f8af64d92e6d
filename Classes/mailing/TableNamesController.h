#pragma once

#include "mailing/TableMailingObj.h"

#include <QList>
#include <QObject>
#include <QPointer>

class MailingStore;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class ToolBox;

// The table of stored mailings on the first tab of the mailing window: the
// user picks the mailing to work on, adds one, renames one in place or
// deletes one. The selected run number is kept in "selectedMailingRunNr";
// every change of the selection is told to the window.
class TableNamesController : public QObject
{
    Q_OBJECT
public:
    enum class Sender { Self, User };

    // Builds the table and its buttons into the parent.
    TableNamesController(ToolBox &toolBox, MailingStore &store, QWidget *parent);
    ~TableNamesController() override;

    void setWindow(QWidget *window) { m_window = window; }
    // Called on every selection change.
    void setSelectionChanged(std::function<void()> selectionChanged) { m_selectionChanged = std::move(selectionChanged); }

    QTableWidget *tableView() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    const QList<TableMailingObj> &mailings() const { return m_mailings; }

    void loadFirst();
    void loadFromDatabase();
    // Adds a mailing on top and starts editing its name. Made by the
    // controller itself (an empty list) it is named after the product, by
    // the user the localised "name".
    void addRow(Sender sender = Sender::User);
    // Deletes the selected row (from the Remove button) or the row being
    // named (any other sender), asking first when it has recipients.
    void deleteRow(bool fromRemoveButton);
    void executeDeleteRow(int row);
    void selectRow(int row);
    void topRowSetEditing();
    // Cancel while a name is edited: a brand-new mailing goes again (when it
    // is not the only one); otherwise the editing ends and row 0 is selected.
    void abortTableNamesEditing();
    bool isEditing() const;

private:
    void reloadTable();
    void renameRow(QTableWidgetItem *item);
    void selectionDidChange();
    int editedRow() const;

    ToolBox &m_toolBox;
    MailingStore &m_store;
    QPointer<QWidget> m_window;
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QList<TableMailingObj> m_mailings;
    bool m_isAdd = false;
    bool m_reloading = false;
    std::function<void()> m_selectionChanged;
};

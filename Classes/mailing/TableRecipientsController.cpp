/*
 * Shows a list of strings in a read-only, one-column table and keeps the same list in m_entries,
 * from which the clipboard text is made.
 */
#include "mailing/TableRecipientsController.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTableWidget>

TableRecipientsController::TableRecipientsController(QWidget *parent)
    : QObject(parent)
{
    m_table = new QTableWidget(0, 1, parent);
    m_table->setObjectName(QStringLiteral("tableRecipients"));
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
}

void TableRecipientsController::setEntries(const QStringList &entries)
{
    m_entries = entries;
    // Each call replaces the whole page. Shrinking the row count deletes the surplus items, and
    // setItem() takes ownership and deletes the item it replaces.
    m_table->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row)
        m_table->setItem(row, 0, new QTableWidgetItem(entries.at(row)));
}

void TableRecipientsController::copyRecipients() const
{
    QApplication::clipboard()->setText(m_entries.join(QStringLiteral(", ")));
}

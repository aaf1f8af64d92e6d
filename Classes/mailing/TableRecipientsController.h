#pragma once

#include <QObject>
#include <QStringList>

class QTableWidget;
class QWidget;

// The recipient table of the recipients tab: one page of addresses, and
// their copy to the clipboard.
class TableRecipientsController : public QObject
{
    Q_OBJECT
public:
    explicit TableRecipientsController(QWidget *parent);

    QTableWidget *tableView() const { return m_table; }
    void setEntries(const QStringList &entries);
    const QStringList &entries() const { return m_entries; }
    // The shown addresses, joined by ", ", onto the clipboard.
    void copyRecipients() const;

private:
    QTableWidget *m_table = nullptr;
    QStringList m_entries;
};

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class MailingObj;
class ToolBox;

// Reads and writes the recipients of a mailing (tableMailDet) and the
// counts of its review (tableMailing). Writes run on the main thread; a
// worker's call is handed to it. Every value is bound.
//
// A write changes each recipient as its mark says (insert, update,
// delete) inside one transaction. Only when the transaction is committed
// do the marks go back to "stored" (and deleted recipients leave the list);
// a failed statement or commit is logged and leaves every mark as it was,
// so the next store tries again and nothing is lost or dropped unwritten.
class RecipientStore
{
public:
    using Recipients = QList<std::shared_ptr<MailingObj>>;

    explicit RecipientStore(ToolBox &toolBox);

    // The stored recipients of a mailing, marked as stored.
    Recipients readRecipients(qint64 runNr) const;

    // Writes the marked recipients; true when all were written.
    bool updateMailingDetails(qint64 runNr, Recipients &recipients);
    // Writes the marked recipients and then the mailing's time stamp and
    // its ok and error counts (the shared counters); true when all was
    // written.
    bool updateMailingDb(qint64 runNr, Recipients &recipients);

private:
    bool writeDetails(qint64 runNr, Recipients &recipients, const QString &timestamp);
    bool writeCounters(qint64 runNr, const QString &timestamp);

    ToolBox &m_toolBox;
};

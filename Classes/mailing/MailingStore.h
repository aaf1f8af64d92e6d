#pragma once

#include "mailing/TableMailingObj.h"

#include <QList>
#include <QString>

#include <optional>

class ToolBox;

// The stored mailings (tableMailing) as the mailing window reads and
// writes them. Every value is bound; a failed statement is reported and
// answered with false (or nothing), and the program goes on.
class MailingStore
{
public:
    explicit MailingStore(ToolBox &toolBox);

    // The list of stored mailings, newest first by the parsed time stamp
    // (not by its text, whose zone offsets differ): name, run number and the
    // usable count as text.
    QList<TableMailingObj> listMailings() const;

    // One mailing as the window works on it; nothing when there is no row.
    // The type is always e-mail (2); split, all-as-Bcc and HTML are read as
    // the record's formats say.
    std::optional<TableMailingObj> loadMailing(qint64 runNr) const;

    // Inserts a new mailing with its name, groups and labels; the record
    // gets the next free run number. False when the insert failed.
    bool insertMailing(TableMailingObj &mailing);
    // Renames a mailing and moves it to the top (its time stamp is now).
    bool renameMailing(qint64 runNr, const QString &name);
    // Deletes a mailing together with its recipients.
    bool deleteMailing(qint64 runNr);

    // Columns the mailing windows change one at a time.
    enum class Column { Groups, Labels, Split, AllAsBcc, Subject, IsHtml, Message, AccountType, AccountId, Attach,
                        Photos, PhotoSize };
    bool updateColumn(qint64 runNr, Column column, const QVariant &value);

    // The name of one of the program's own groups; nothing when there is no
    // such group or the query fails (failed tells which).
    std::optional<QString> ownGroupName(const QString &groupId, bool *failed = nullptr) const;

    // The current moment in the stored form, in UTC ("... +0000").
    static QString utcTimestamp();

private:
    ToolBox &m_toolBox;
};

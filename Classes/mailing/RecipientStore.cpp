/*
 * Reads a mailing's recipient rows from tableMailDet and writes back the changed ones, along with
 * the mailing's ok and error counts. The mark on each record selects the insert, update or delete.
 * writeDetails runs the statements in list order, inside a transaction of its own unless the
 * caller has one open, and resets marks only after the commit. Both public write methods run on
 * the main thread and wait for the result, so the list and the tool box are used there.
 */
#include "mailing/RecipientStore.h"

#include "core/Database.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "foundation/MainThread.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingObj.h"

#include <sqlite3.h>

namespace {

// The six names every insert and update binds, in the statements' order.
void bindNames(SqlStatement &statement, int first, const MailingObj &recipient)
{
    // Uses six positions in a row: the insert starts at 4 and fills 4 to 9, the update starts at 2
    // and fills 2 to 7. A new name column would shift every bind after them.
    statement.bind(first, recipient.displayName());
    statement.bind(first + 1, recipient.firstName());
    statement.bind(first + 2, recipient.lastName());
    statement.bind(first + 3, recipient.nickname());
    statement.bind(first + 4, recipient.company());
    statement.bind(first + 5, recipient.department());
}

// A statement that could not be prepared counts as failed. An update or delete that matches no row
// still ends with SQLITE_DONE and counts as done.
bool run(SqlStatement &statement)
{
    return statement.isPrepared() && statement.step() == SQLITE_DONE;
}

bool insertRecipient(sqlite3 *db, qint64 runNr, const QString &timestamp, const MailingObj &recipient)
{
    SqlStatement statement(db, QStringLiteral(
        "insert into tableMailDet (nrrun,txtimestamp,uidPerson,displayName,firstName,lastName,nickName,company,"
        "department,determAoN,aon,determPerson,statePerson) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    statement.bind(1, runNr);
    statement.bind(2, timestamp);
    statement.bind(3, recipient.personId());
    bindNames(statement, 4, recipient);
    statement.bind(10, recipient.determAoN());
    statement.bind(11, MailingFormats::aonString(recipient.arrayAoN()));
    statement.bind(12, recipient.determPerson());
    statement.bind(13, recipient.statePerson());
    return run(statement);
}

bool updateRecipient(sqlite3 *db, qint64 runNr, const QString &timestamp, const MailingObj &recipient)
{
    SqlStatement statement(db, QStringLiteral(
        "update tableMailDet set txtimestamp=?, displayName=?, firstName=?, lastName=?, nickName=?, company=?, "
        "department=?, aon=?, determAoN=?, determPerson=?, statePerson=?, uidPerson=? "
        "where nrrun=? and uidPerson=?"));
    statement.bind(1, timestamp);
    bindNames(statement, 2, recipient);
    // The address text comes before determAoN here, the other way round than in the insert,
    // following the column order of each statement.
    statement.bind(8, MailingFormats::aonString(recipient.arrayAoN()));
    statement.bind(9, recipient.determAoN());
    statement.bind(10, recipient.determPerson());
    statement.bind(11, recipient.statePerson());
    // Sets the new identifier, while the last parameter finds the row by the old one, so a single
    // update moves the row to the other contact.
    statement.bind(12, recipient.personId());
    statement.bind(13, runNr);
    // A recipient that moved to another contact is still stored under its
    // old identifier.
    statement.bind(14, recipient.oldPersonId().value_or(recipient.personId()));
    return run(statement);
}

// A database that takes no writes at all (another program holds its lock,
// it is read-only, full or unreadable) refuses every further row too; trying
// each would only wait out the lock again for every one of them.
bool refusesEveryWrite(sqlite3 *db)
{
    // The mask reduces an extended result code to its primary one: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, which is SQLITE_BUSY.
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    // Other errors, such as a violated constraint, concern the single row, so the loop goes on
    // with the next one.
    default:
        return false;
    }
}

// A recipient the review moved onto a contact that already has a row in
// the mailing: the key (run, contact) allows one row, so the two merge
// into the stored one.
bool movesOntoStoredRow(sqlite3 *db, qint64 runNr, const MailingObj &recipient)
{
    // Without a move to another identifier, the row found would be the recipient's own, and a
    // plain update is right.
    if (!recipient.oldPersonId() || *recipient.oldPersonId() == recipient.personId())
        return false;
    SqlStatement statement(db, QStringLiteral("select 1 from tableMailDet where nrrun=? and uidPerson=?"));
    statement.bind(1, runNr);
    statement.bind(2, recipient.personId());
    return statement.step() == SQLITE_ROW;
}

bool deleteRecipient(sqlite3 *db, qint64 runNr, const MailingObj &recipient)
{
    SqlStatement statement(db, QStringLiteral("delete from tableMailDet where nrrun=? and uidPerson=?"));
    statement.bind(1, runNr);
    // When two rows merge, this removes the one under the old identifier; the row already stored
    // for the new contact stays with its own data.
    statement.bind(2, recipient.oldPersonId().value_or(recipient.personId()));
    return run(statement);
}

} // namespace

RecipientStore::RecipientStore(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

RecipientStore::Recipients RecipientStore::readRecipients(qint64 runNr) const
{
    Recipients recipients;
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("select uidPerson,displayName,firstName,lastName,nickName,company,"
                                          "department,determAoN,aon,determPerson,statePerson from tableMailDet "
                                          "where nrrun=?"));
    // After a failed prepare the caller gets an empty list, which looks the same as a mailing
    // without recipients; only the report tells them apart.
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table mailDet failed: %s"), m_toolBox.database());
        return recipients;
    }
    statement.bind(1, runNr);
    while (statement.step() == SQLITE_ROW) {
        auto recipient = std::make_shared<MailingObj>();
        recipient->setPersonId(statement.text(0));
        recipient->setDisplayName(statement.text(1));
        recipient->setFirstName(statement.text(2));
        recipient->setLastName(statement.text(3));
        recipient->setNickname(statement.text(4));
        recipient->setCompany(statement.text(5));
        recipient->setDepartment(statement.text(6));
        recipient->setDetermAoN(statement.integer(7));
        recipient->setArrayAoN(MailingFormats::aonFromString(statement.text(8)));
        recipient->setDetermPerson(statement.integer(9));
        recipient->setStatePerson(statement.integer(10));
        recipients.append(recipient);
    }
    return recipients;
}

bool RecipientStore::updateMailingDetails(qint64 runNr, Recipients &recipients)
{
    bool written = false;
    // The lambda refers to local variables, which works only because the call does not return
    // before it has run.
    runOnMainAndWait([&]() {
        m_toolBox.refreshTodayDate();
        written = writeDetails(runNr, recipients, m_toolBox.stringCurrentDate());
    });
    return written;
}

bool RecipientStore::updateMailingDb(qint64 runNr, Recipients &recipients)
{
    bool written = false;
    runOnMainAndWait([&]() {
        m_toolBox.refreshTodayDate();
        // Taken once, so the rows and the mailing's own row carry the same timestamp.
        const QString timestamp = m_toolBox.stringCurrentDate();
        const bool details = writeDetails(runNr, recipients, timestamp);
        // writeCounters stands on the left of && so that it runs even when some recipients could
        // not be written; the result is true only when both succeeded.
        written = writeCounters(runNr, timestamp) && details;
    });
    return written;
}

bool RecipientStore::writeDetails(qint64 runNr, Recipients &recipients, const QString &timestamp)
{
    sqlite3 *db = m_toolBox.database();
    const bool anyMarked = std::any_of(recipients.cbegin(), recipients.cend(), [](const auto &recipient) {
        return recipient->modi() != MailingObj::Stored;
    });
    // With nothing marked, no transaction is opened and the call succeeds.
    if (!anyMarked)
        return true;

    // Inside a transaction the marks may only change once it is committed:
    // a failed commit undoes every row written before it.
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    // SQLite does not nest BEGIN. When the caller has a transaction open, autocommit is off, and
    // both BEGIN and COMMIT are left to the caller.
    if (ownTransaction && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Database::reportFailure(QStringLiteral("begin transaction failed: %s"), db);
        return false;
    }
    QList<std::shared_ptr<MailingObj>> written;
    QList<std::shared_ptr<MailingObj>> merged;
    bool all = true;
    for (const std::shared_ptr<MailingObj> &recipient : recipients) {
        bool ok = true;
        switch (recipient->modi()) {
        case MailingObj::Stored:
            // Continues the loop over the recipients, so an unchanged record never reaches the
            // list of written ones.
            continue;
        case MailingObj::Insert:
            ok = insertRecipient(db, runNr, timestamp, *recipient);
            break;
        case MailingObj::Update:
            if (movesOntoStoredRow(db, runNr, *recipient)) {
                ok = deleteRecipient(db, runNr, *recipient);
                if (ok)
                    merged.append(recipient);
            } else {
                ok = updateRecipient(db, runNr, timestamp, *recipient);
            }
            break;
        case MailingObj::Delete:
            ok = deleteRecipient(db, runNr, *recipient);
            break;
        default:
            continue;
        }
        if (ok) {
            written.append(recipient);
        } else {
            all = false;
            Database::reportFailure(QStringLiteral("update table mailDet failed: %s"), db);
            // The rest keep their marks for the next store.
            if (refusesEveryWrite(db))
                break;
        }
    }
    // Committed even when single rows failed. If the second of three rows violates a constraint,
    // the first and third are kept, the second retains its mark, and the result is false.
    if (ownTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Database::reportFailure(QStringLiteral("commit of table mailDet failed: %s"), db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Returns before any mark is touched, so the next store tries all of these rows again.
        return false;
    }
    // Goes through the separate list of written records, because entries are removed from
    // recipients on the way.
    for (const std::shared_ptr<MailingObj> &recipient : written) {
        // A merged recipient leaves the list like a deleted one, since its own row is gone and the
        // remaining row belongs to the record already stored for that contact.
        if (recipient->modi() == MailingObj::Delete || merged.contains(recipient)) {
            recipients.removeOne(recipient);
        } else {
            // The row is now stored under the current identifier, so later updates and deletes
            // have to look for that one.
            recipient->setOldPersonId(std::nullopt);
        }
        // Also set on removed records, because a person or placeholder may still hold the shared
        // pointer.
        recipient->setModi(MailingObj::Stored);
    }
    return all;
}

// Runs after writeDetails has finished its own transaction, so a rollback of the rows does not
// undo the counts. Inside a caller's transaction they share its outcome.
bool RecipientStore::writeCounters(qint64 runNr, const QString &timestamp)
{
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("update tableMailing set txtimestamp=?, nrok=?, nrerror=? where nrrun=?"));
    statement.bind(1, timestamp);
    statement.bind(2, m_toolBox.mailingCounterOk());
    statement.bind(3, m_toolBox.mailingCounterError());
    statement.bind(4, runNr);
    if (run(statement))
        return true;
    Database::reportFailure(QStringLiteral("update table mailing failed: %s"), m_toolBox.database());
    return false;
}

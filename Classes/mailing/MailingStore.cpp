/*
 * Reads and writes the mailing table through prepared statements on the tool box's database. A
 * mailing starts with insertMailing(), which stores defaults for what the caller doesn't give;
 * after that updateColumn() changes one column at a time and loadMailing() turns the row back into
 * an object. The run number ties a mailing to its recipient rows, so deleteMailing() removes both
 * inside one savepoint. The class keeps no copy of the rows; it holds a reference to the tool box,
 * which must outlive it.
 */
#include "mailing/MailingStore.h"

#include "core/Database.h"
#include "core/DateUtils.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "mailing/MailingBox.h"
#include "mailing/MailingFormats.h"

#include <QDateTime>

#include <sqlite3.h>

namespace {

// An update or delete that matches no row ends in SQLITE_DONE too, so true means that the
// statement ran, not that a mailing with that number exists.
bool runDone(SqlStatement &statement)
{
    return statement.isPrepared() && statement.step() == SQLITE_DONE;
}

// The whole statement for each column: no part of the SQL text is put
// together at run time, and every value is bound.
const char *updateStatement(MailingStore::Column column)
{
    // A new Column value needs its own case here; without one updateColumn() returns false and
    // reports nothing.
    switch (column) {
    case MailingStore::Column::Groups:
        return "update tableMailing set txgroup=? where nrrun=?";
    case MailingStore::Column::Labels:
        return "update tableMailing set txlabel=? where nrrun=?";
    case MailingStore::Column::Split:
        return "update tableMailing set split=? where nrrun=?";
    case MailingStore::Column::AllAsBcc:
        return "update tableMailing set allAsBcc=? where nrrun=?";
    case MailingStore::Column::Subject:
        return "update tableMailing set subject=? where nrrun=?";
    case MailingStore::Column::IsHtml:
        return "update tableMailing set isHtml=? where nrrun=?";
    case MailingStore::Column::Message:
        return "update tableMailing set message=? where nrrun=?";
    case MailingStore::Column::AccountType:
        return "update tableMailing set accountType=? where nrrun=?";
    case MailingStore::Column::AccountId:
        return "update tableMailing set accountId=? where nrrun=?";
    case MailingStore::Column::Attach:
        return "update tableMailing set attach=? where nrrun=?";
    case MailingStore::Column::Photos:
        return "update tableMailing set photos=? where nrrun=?";
    case MailingStore::Column::PhotoSize:
        return "update tableMailing set photosize=? where nrrun=?";
    }
    return nullptr;
}

} // namespace

MailingStore::MailingStore(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

QString MailingStore::utcTimestamp()
{
    // The format string writes no zone, so the offset is appended as text; it is right only
    // because the time is taken in UTC.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QList<TableMailingObj> MailingStore::listMailings() const
{
    struct Row
    {
        TableMailingObj mailing;
        QDateTime time;
    };
    QList<Row> rows;
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("select nrrun, txname, nrok, nrerror, txtimestamp from tableMailing"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table mailing failed: %s"), m_toolBox.database());
        return {};
    }
    while (statement.step() == SQLITE_ROW) {
        Row row;
        row.mailing.setRunNr(statement.integer(0));
        row.mailing.setName(statement.text(1));
        row.mailing.setStat(QString::number(statement.integer(2)));
        row.mailing.setCounterOk(statement.integer(2));
        row.mailing.setCounterError(statement.integer(3));
        row.time = DateUtils::dateFromString(statement.text(4));
        rows.append(row);
    }
    // Newest first; unreadable times last, newer run numbers before older.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // Deciding validity first keeps unreadable times from being compared with real ones. Among
        // readable ones the moment counts, not the text: 10:00 +0200 is 08:00 UTC and is listed
        // after 09:00 +0000 of the same day.
        if (a.time.isValid() != b.time.isValid())
            return a.time.isValid();
        if (a.time != b.time)
            return a.time > b.time;
        return a.mailing.runNr() > b.mailing.runNr();
    });
    QList<TableMailingObj> out;
    for (const Row &row : rows)
        out.append(row.mailing);
    return out;
}

std::optional<TableMailingObj> MailingStore::loadMailing(qint64 runNr) const
{
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("select txname,txgroup,txlabel,subject,message,split,nrok,nrerror,photos,"
                                          "photosize,attach,allAsBcc,isHtml,accountType,accountId from tableMailing "
                                          "where nrrun=?"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table mailing failed: %s"), m_toolBox.database());
        return std::nullopt;
    }
    // Parameters are numbered from 1, result columns from 0. The indexes below follow the order of
    // the select list, so a column inserted in the middle shifts those after it.
    statement.bind(1, runNr);
    if (statement.step() != SQLITE_ROW)
        return std::nullopt;
    TableMailingObj mailing;
    mailing.setRunNr(runNr);
    mailing.setType(2);
    mailing.setName(statement.text(0));
    mailing.setGroups(statement.text(1));
    mailing.setLabels(statement.text(2));
    mailing.setSubject(statement.text(3));
    mailing.setMessage(statement.text(4));
    const MailingFormats::Split split = MailingFormats::splitFromString(statement.text(5));
    mailing.setSplitOn(split.on);
    mailing.setMaxNumber(split.maxNumber);
    mailing.setCounterOk(statement.integer(6));
    mailing.setCounterError(statement.integer(7));
    mailing.setStat(QString::number(statement.integer(6)));
    mailing.setPhotos(statement.text(8));
    mailing.setSizePhoto(statement.integer(9));
    mailing.setAttach(statement.text(10));
    // Only a stored 1 counts as on, here and for HTML; any other number reads as off.
    mailing.setAllAsBcc(statement.integer(11) == 1);
    mailing.setIsHtml(statement.integer(12) == 1);
    mailing.setAccountType(statement.integer(13));
    mailing.setAccountId(statement.text(14));
    return mailing;
}

bool MailingStore::insertMailing(TableMailingObj &mailing)
{
    const qint64 runNr = m_toolBox.mailingBox().getMaxMailingRunNr() + 1;
    m_toolBox.refreshTodayDate();
    // SQLite ignores case in column names, so photoSize here is the photosize of the other
    // statements. The six placeholders fill the columns up to txlabel; the rest start empty or 0,
    // except the photo size of 100.
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("insert into tableMailing (nrrun,txtimestamp,nrtype,txname,txgroup,txlabel,"
                                          "txvalue,nrok,nrerror,split,subject,message,photos,photoSize,attach,"
                                          "allAsBcc,isHtml) values(?,?,?,?,?,?,'',0,0,'','','','',100,'',0,0)"));
    statement.bindAll({runNr, m_toolBox.stringCurrentDate(), qint64(2), mailing.name(), mailing.groups(),
                       mailing.labels()});
    if (!runDone(statement)) {
        Database::reportFailure(QStringLiteral("insert table mailing failed: %s"), m_toolBox.database());
        return false;
    }
    // The record is changed only after the insert succeeded, so on failure the caller's object is
    // as it was. Type 2, photo size 100 and status 0 repeat the values just written to the row.
    mailing.setRunNr(runNr);
    mailing.setType(2);
    mailing.setSizePhoto(100);
    mailing.setStat(QStringLiteral("0"));
    return true;
}

bool MailingStore::renameMailing(qint64 runNr, const QString &name)
{
    SqlStatement statement(m_toolBox.database(),
                           QStringLiteral("update tableMailing set txname=?, txtimestamp=? where nrrun=?"));
    // Name and time stamp change in one statement, so neither is stored without the other.
    statement.bindAll({name, utcTimestamp(), runNr});
    if (runDone(statement))
        return true;
    Database::reportFailure(QStringLiteral("update table mailing failed: %s"), m_toolBox.database());
    return false;
}

bool MailingStore::deleteMailing(qint64 runNr)
{
    // Both tables or neither: recipients left behind would belong to the
    // next mailing that gets this run number.
    sqlite3 *db = m_toolBox.database();
    // A savepoint also works inside a transaction that is already open, where BEGIN would fail.
    if (sqlite3_exec(db, "SAVEPOINT deleteMailing", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Database::reportFailure(QStringLiteral("delete table mailing failed: %s"), db);
        return false;
    }
    const auto undo = [db]() {
        // ROLLBACK TO takes back the changes but leaves the savepoint open; the RELEASE after it
        // closes it.
        sqlite3_exec(db, "ROLLBACK TO deleteMailing", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE deleteMailing", nullptr, nullptr, nullptr);
    };
    for (const auto &[statementText, failure] :
         {std::pair{"delete from tableMailDet where nrrun=?", "delete table mailDet failed: %s"},
          std::pair{"delete from tableMailing where nrrun=?", "delete table mailing failed: %s"}}) {
        SqlStatement statement(db, QString::fromLatin1(statementText));
        statement.bind(1, runNr);
        if (!runDone(statement)) {
            // Reported before undo(), whose own statements would replace the connection's last
            // error.
            Database::reportFailure(QString::fromLatin1(failure), db);
            undo();
            return false;
        }
    }
    // When no outer transaction is open, this RELEASE is the commit and can fail, for example on a
    // locked database; the deletions are then taken back.
    if (sqlite3_exec(db, "RELEASE deleteMailing", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Database::reportFailure(QStringLiteral("delete table mailing failed: %s"), db);
        undo();
        return false;
    }
    return true;
}

bool MailingStore::updateColumn(qint64 runNr, Column column, const QVariant &value)
{
    const char *text = updateStatement(column);
    if (!text)
        return false;
    SqlStatement statement(m_toolBox.database(), QString::fromLatin1(text));
    // The value has to be in the column's stored form already, for example the text 1/25 from
    // MailingFormats::splitString() for Column::Split.
    statement.bindAll({value, runNr});
    if (runDone(statement))
        return true;
    Database::reportFailure(QStringLiteral("update table mailing failed: %s"), m_toolBox.database());
    return false;
}

std::optional<QString> MailingStore::ownGroupName(const QString &groupId, bool *failed) const
{
    // Written at once so that the caller doesn't see a value left from an earlier call; a group
    // that isn't there leaves it false.
    if (failed)
        *failed = false;
    SqlStatement statement(m_toolBox.database(), QStringLiteral("select txName from tableVdGroup where groupId=?"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table group failed: %s"), m_toolBox.database());
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    statement.bind(1, groupId);
    if (statement.step() != SQLITE_ROW)
        return std::nullopt;
    return statement.text(0);
}

/*
 * Reads and writes one text column of a mailing row, chosen by the Column value, through prepared
 * statements on a borrowed connection. Both methods first refuse a null connection, then prepare,
 * bind and step, and return false with the database's message if that fails.
 */
#include "groups/FilterMailingStore.h"

#include "core/Database.h"
#include "core/SqlStatement.h"

#include <sqlite3.h>

namespace {

// SQLite keeps only the message of the latest call on the connection, so it has to be fetched
// before further database work.
QString errorText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
}

} // namespace

FilterMailingStore::FilterMailingStore(sqlite3 *database)
    : m_database(database)
{
}

bool FilterMailingStore::read(Column column, qint64 runNr, QString *text, QString *error) const
{
    text->clear();
    // A column name cannot be bound as a parameter, hence one complete statement for each column.
    const QString sql = column == Column::Groups ? QStringLiteral("select txgroup from tableMailing where nrrun=?")
                                                 : QStringLiteral("select txlabel from tableMailing where nrrun=?");
    if (!m_database) {
        if (error)
            *error = errorText(m_database);
        return false;
    }
    SqlStatement select(m_database, sql);
    if (!select.isPrepared()) {
        Database::reportFailure(column == Column::Groups ? QStringLiteral("select from table mailOne failed: %s")
                                                         : QStringLiteral("select from table mailing failed: %s"),
                                m_database);
        if (error)
            *error = errorText(m_database);
        return false;
    }
    select.bind(1, runNr);
    int rc = SQLITE_ROW;
    // Stepping on to the end lets a failure after the first row show up. Without a row the text
    // stays empty, and with several the last one wins.
    while ((rc = select.step()) == SQLITE_ROW)
        *text = select.text(0);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = errorText(m_database);
        return false;
    }
    return true;
}

bool FilterMailingStore::write(Column column, qint64 runNr, const QString &text, QString *error) const
{
    const QString sql = column == Column::Groups ? QStringLiteral("update tableMailing set txgroup=? where nrrun=?")
                                                 : QStringLiteral("update tableMailing set txlabel=? where nrrun=?");
    if (!m_database) {
        if (error)
            *error = errorText(m_database);
        return false;
    }
    SqlStatement update(m_database, sql);
    update.bind(1, text);
    update.bind(2, runNr);
    // An update that matches no row also ends with SQLITE_DONE, so true means that the statement
    // ran, not that a row changed.
    if (!update.isPrepared() || update.step() != SQLITE_DONE) {
        Database::reportFailure(QStringLiteral("update table mailing failed: %s"), m_database);
        if (error)
            *error = errorText(m_database);
        return false;
    }
    return true;
}

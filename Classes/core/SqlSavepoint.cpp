/*
 * Runs the SQL of one savepoint scope, with m_open telling the destructor whether anything is left
 * to undo.
 */
#include "core/SqlSavepoint.h"

#include <sqlite3.h>

SqlSavepoint::SqlSavepoint(sqlite3 *db, const char *name)
    : m_db(db)
    , m_name(name)
{
    m_open = m_db && run("SAVEPOINT ");
}

SqlSavepoint::~SqlSavepoint()
{
    if (m_open) {
        // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack, so RELEASE
        // must follow.
        run("ROLLBACK TO ");
        run("RELEASE ");
    }
}

bool SqlSavepoint::commit()
{
    if (!m_open || !run("RELEASE "))
        return false;
    m_open = false;
    return true;
}

bool SqlSavepoint::run(const char *verb) const
{
    const QByteArray sql = QByteArray(verb) + m_name;
    return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

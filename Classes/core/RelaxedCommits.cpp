/*
 * Lowers a SQLite connection's synchronous level for a while and puts the earlier level back;
 * m_levelBefore links the two calls.
 */
#include "core/RelaxedCommits.h"

#include "core/SqlStatement.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace {

constexpr int synchronousNormal = 1;

// "PRAGMA synchronous"; -1 when it cannot be read.
int synchronousLevel(sqlite3 *db)
{
    SqlStatement pragma(db, QStringLiteral("PRAGMA synchronous"));
    return pragma.isPrepared() && pragma.step() == SQLITE_ROW ? int(pragma.integer(0)) : -1;
}

bool setSynchronousLevel(sqlite3 *db, int level)
{
    const QByteArray sql = QByteArrayLiteral("PRAGMA synchronous=") + QByteArray::number(level);
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

void RelaxedCommits::relax(sqlite3 *db)
{
    if (!db || m_levelBefore >= 0)
        return;
    const int level = synchronousLevel(db);
    // Also catches -1 for an unreadable level and 0, which is lower already; a level of 2 goes on
    // and is remembered.
    if (level <= synchronousNormal)
        return;
    if (setSynchronousLevel(db, synchronousNormal))
        m_levelBefore = level;
}

bool RelaxedCommits::restore(sqlite3 *db)
{
    if (!db || m_levelBefore < 0 || !setSynchronousLevel(db, m_levelBefore))
        return false;
    // Reset only after success, so a failed restore can be repeated.
    m_levelBefore = -1;
    return true;
}

#pragma once

#include <QByteArray>

struct sqlite3;

// Several statements that hold together: all of them, or none. Opens a named
// savepoint on the shared connection; unless commit() succeeds, leaving the
// scope rolls every statement since back, so an early return cannot leave half
// a change behind. Savepoints nest inside an outer transaction.
class SqlSavepoint
{
public:
    // The name is a fixed word of the caller, never data.
    SqlSavepoint(sqlite3 *db, const char *name);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint &) = delete;
    SqlSavepoint &operator=(const SqlSavepoint &) = delete;

    bool isOpen() const { return m_open; }
    // Keeps the statements; false when the savepoint was not open or the
    // release failed (the destructor then still rolls back).
    bool commit();

private:
    bool run(const char *verb) const;

    sqlite3 *m_db;
    QByteArray m_name;
    bool m_open = false;
};

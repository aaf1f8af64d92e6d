#pragma once

#include "SqlRows.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// Reads a database file through a connection of its own, as another program
// would, so a test sees only what the program has really committed. Each row
// comes back as its columns joined by "|", NULL as "NULL".
inline QStringList rowsThroughSecondConnection(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    const QStringList out = vendaro::test::stepRows(statement);
    sqlite3_close(db);
    return out;
}

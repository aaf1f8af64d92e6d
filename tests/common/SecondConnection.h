#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// Reads a database file through a connection of its own, as another program
// would, so a test sees only what the program has really committed. Each row
// comes back as its columns joined by "|", NULL as "NULL".
inline QStringList rowsThroughSecondConnection(const QString &path, const QString &sql)
{
    QStringList out;
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                columns.append(text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            out.append(columns.join(QLatin1Char('|')));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

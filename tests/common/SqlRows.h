#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace vendaro::test {

// The rows a prepared statement yields, each as its columns joined by "|";
// a NULL column reads as nullText. The statement is finalized.
inline QStringList stepRows(sqlite3_stmt *statement, const QString &nullText = QStringLiteral("NULL"))
{
    QStringList out;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            columns.append(text ? QString::fromUtf8(text) : nullText);
        }
        out.append(columns.join(QLatin1Char('|')));
    }
    sqlite3_finalize(statement);
    return out;
}

// The rows of a query on a test's connection; a query that does not
// prepare fails the test.
inline QStringList sqlRows(sqlite3 *db, const QString &sql, const QString &nullText = QStringLiteral("NULL"))
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, utf8.constData(), -1, &statement, nullptr), SQLITE_OK) << sql.toStdString();
    return stepRows(statement, nullText);
}

// Runs SQL on a test's connection; a failure fails the test with SQLite's
// message.
inline void sqlExec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}

} // namespace vendaro::test

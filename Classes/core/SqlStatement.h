#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement on the shared connection, finalised when it goes out
// of scope so no early return can leak it. Values always reach SQLite through
// bind(); statement texts are never built from data.
class SqlStatement
{
public:
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // False when the statement could not be prepared; the connection's
    // message then says why.
    bool isPrepared() const { return m_statement != nullptr; }

    // Parameters are counted from 1, as in SQLite. A null QString binds NULL;
    // integers bind as 64-bit integers, everything else as text.
    void bind(int index, const QString &value);
    void bind(int index, qint64 value);
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);
    // Binds UTF-8 bytes without copying them: they must stay as they are
    // until the statement's next reset. A view without data binds NULL.
    void bindUnowned(int index, QByteArrayView utf8);

    // SQLITE_ROW, SQLITE_DONE or an error code (SQLITE_MISUSE when not prepared).
    int step();

    // Makes the statement ready to run again with new values.
    void reset();

    // Column readers for the current row; NULL reads as "" and 0.
    QString text(int column) const;
    qint64 integer(int column) const;
    // The column's UTF-8 bytes as SQLite holds them, valid until the next
    // step or reset; a null view for NULL.
    QByteArrayView utf8(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
};

/*
 * Carries one SQLite statement through prepare, bind, step, read and reset, all on the shared
 * handle m_statement. A failed prepare leaves that handle null; binding then does nothing, step()
 * reports misuse and the column readers return empty values. Callers bind first, read columns
 * while step() gives SQLITE_ROW, and call reset() before running the statement again.
 */
#include "core/SqlStatement.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3 *db, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

void SqlStatement::bind(int index, const QString &value)
{
    if (!m_statement)
        return;
    if (value.isNull()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because utf8
    // is destroyed when this method returns.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bindUnowned(int index, QByteArrayView utf8)
{
    if (!m_statement)
        return;
    if (!utf8.data()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    sqlite3_bind_text(m_statement, index, utf8.data(), int(utf8.size()), SQLITE_STATIC);
}

void SqlStatement::bind(int index, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index, value);
}

void SqlStatement::bind(int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        bind(index, value.toLongLong());
        break;
    default:
        // An invalid variant turns into a null QString and so binds NULL. A double goes in as
        // text, 1.5 as "1.5".
        bind(index, value.isValid() ? value.toString() : QString());
        break;
    }
}

void SqlStatement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

int SqlStatement::step()
{
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

void SqlStatement::reset()
{
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    // sqlite3_reset() keeps the bound values. Without this call a parameter not bound again would
    // reuse its old value, or a pointer from bindUnowned() whose bytes may be gone.
    sqlite3_clear_bindings(m_statement);
}

QString SqlStatement::text(int column) const
{
    if (!m_statement)
        return QString();
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QStringLiteral("");
    // The length is asked for after sqlite3_column_text(), because that call may convert the value
    // and the count must describe the converted UTF-8.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView SqlStatement::utf8(int column) const
{
    if (!m_statement)
        return QByteArrayView();
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

qint64 SqlStatement::integer(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

#pragma once

#include <QString>

struct sqlite3;

// The two columns of a stored mailing that the selection list reads and
// writes: the chosen groups (txgroup, "id£§:n" entries) and the preferred
// e-mail labels (txlabel, ">>label<<" entries) of one tableMailing row.
// Every value is bound. Main thread, on the program's one connection.
class FilterMailingStore
{
public:
    enum class Column { Groups, Labels };

    explicit FilterMailingStore(sqlite3 *database);

    // The column's text of the mailing; the empty text when there is no such
    // row. False (with the database's message) when the read failed.
    bool read(Column column, qint64 runNr, QString *text, QString *error = nullptr) const;
    // Stores the text in the mailing's row. False, with the database's
    // message, when the update failed; the row is then as it was.
    bool write(Column column, qint64 runNr, const QString &text, QString *error = nullptr) const;

private:
    sqlite3 *m_database;
};

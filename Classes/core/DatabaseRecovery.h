#pragma once

#include <QString>

// A database file that SQLite cannot read as a database (garbage, or pages
// that make no sense) left the program empty until the user deleted it by
// hand. At launch such a file is kept beside it under a dated name, with its
// log and journal, so that a new database takes its place and its cache is
// built again from the address books.
class DatabaseRecovery
{
public:
    // Where the damaged file at `path` was kept; empty when the file is
    // sound, missing, or could not be moved.
    static QString setAsideIfDamaged(const QString &path);
};

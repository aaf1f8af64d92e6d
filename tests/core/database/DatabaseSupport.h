#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

struct sqlite3;

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Every test gets its own data folder and settings file, and sees what the
// database code reported while it ran.
class DatabaseTestBase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a fixture script (below tests/) on the data folder's database file,
    // creating it; the connection is closed again before the test goes on.
    void buildFromScript(const QString &fixture);

    // Reports of the database code since SetUp (or the last clear).
    QStringList reports() const;
    void clearReports();

    // Query helpers on a connection of the test's own.
    static QStringList columns(sqlite3 *db, const QString &table);
    // Each row as its columns joined by "|", NULL as "NULL".
    static QStringList rows(sqlite3 *db, const QString &sql);

    QString folder;
};

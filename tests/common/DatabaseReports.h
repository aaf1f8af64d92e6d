#pragma once

#include <QStringList>

namespace vendaro::test {

// What the database code reports (its "vendaro.database" log category)
// while a test runs; every other message goes on to the handler that was
// installed before. Reports may come from worker threads.
void startDatabaseReports();
void stopDatabaseReports();
QStringList databaseReports();
void clearDatabaseReports();

} // namespace vendaro::test

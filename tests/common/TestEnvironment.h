#pragma once

#include <QString>

namespace vendaro::test {

// Points XDG_CONFIG_HOME, XDG_DATA_HOME and VENDARO_CONTACTS at a fresh
// temporary folder for the whole test process, so no test touches the
// developer's own settings, database or address books.
void isolateUserFolders();

// The temporary root chosen by isolateUserFolders().
QString testRoot();

// A fresh, empty folder below testRoot() for one test.
QString freshFolder(const QString &name);

// Path of a fixture file below tests/.
QString fixturePath(const QString &relative);

} // namespace vendaro::test

#pragma once

#include <QString>

// A file the program cannot read any more (its database, its settings) is
// kept beside its place for the user, never deleted.
class DamagedFile
{
public:
    // A name beside the file, with the day it was set aside, that is not
    // taken: "<path>.damaged-YYYY-MM-DD", then "-2", "-3", ...
    static QString setAsideName(const QString &path);
};

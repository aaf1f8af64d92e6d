#pragma once

#include <QFile>

namespace vendaro::test {

// Whether a library whose file name holds the text is mapped into this
// process.
inline bool libraryMapped(const char *text)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(text);
}

} // namespace vendaro::test

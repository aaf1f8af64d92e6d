#pragma once

#include <QtGlobal>

#include <algorithm>

// The largest numbers of values met in one record of a run, so that the
// separated layouts reserve enough columns: overflow entries per kind and
// recipient addresses of the mailing. Each only ever grows.
struct ExportRunCounters
{
    qint64 maxPhoneExtended = 0;
    qint64 maxMailExtended = 0;
    qint64 maxUrlExtended = 0;
    qint64 maxImExtended = 0;
    qint64 maxAddressExtended = 0;
    qint64 maxDateExtended = 0;
    qint64 maxMailing = 0;

    static void raise(qint64 &counter, qint64 value) { counter = std::max(counter, value); }
};

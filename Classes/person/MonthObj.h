#pragma once

#include <QString>

// One month of the calculator's month table: a calendar month of this or
// the next year and the slot its dates get.
struct MonthObj
{
    qint64 birthdayPos = 0;
    qint64 year = 0;
    qint64 month = 0;
    // "2025-03".
    QString yearMonth;
    // On February entries: whether that year has a 29 February.
    bool feb29exists = false;
};

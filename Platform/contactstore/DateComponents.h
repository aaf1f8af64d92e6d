#pragma once

#include <QString>

// A yearly date as contacts store it: a birthday may lack its year (year 0).
// The calendar is empty for the Gregorian calendar and names another one
// (for example "chinese") for a non-Gregorian birthday.
struct DateComponents
{
    int year = 0;
    int month = 0;
    int day = 0;
    QString calendar;

    DateComponents() = default;
    DateComponents(int y, int m, int d, const QString &cal = QString())
        : year(y), month(m), day(d), calendar(cal)
    {
    }

    bool isValid() const { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }
    bool hasYear() const { return year > 0; }
    bool operator==(const DateComponents &) const = default;
};

#pragma once

#include "foundation/DateFormatter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The date operations every part of the program shares: the stored text forms
// of dates, numeric dates (year * 10000 + month * 100 + day), placeholder
// years of dates without a year, localized month and weekday names, and the
// numbered display formats.
//
// Stored date texts are "yyyy-MM-dd HH:mm:ss ZZZ" in the fixed locale en_US;
// a ten-character text "yyyy-MM-dd" is a date without time; the years 1604,
// 8888 and 9999 mark a date without a year. All calendar work is Gregorian in
// the system time zone. Every operation may be called from any thread.
class DateUtils
{
public:
    // Year, month and day as read from a date text; all 0 when empty.
    struct DateComp
    {
        qint64 year = 0;
        qint64 month = 0;
        qint64 day = 0;
        bool isEmpty() const { return year == 0 && month == 0 && day == 0; }
        bool operator==(const DateComp &) const = default;
    };

    // The zone offset that completes a ten-character date text ("+0200").
    // Until set it is the offset of the current moment; the shared object sets
    // it again when the program returns to the foreground.
    static QString timeZone();
    static void setTimeZone(const QString &offsetText);

    // The formatters of the shared object.
    static DateFormatter dateFormatterFull();   // "yyyy-MM-dd HH:mm:ss ZZZ", en_US
    static DateFormatter dateFormatterFull5();  // the same, for date000000FromString()
    static DateFormatter dateFormatterMedium(); // medium date style, current locale
    static DateFormatter dateFormatterLong();   // long date style, current locale
    static DateFormatter dateFormatterMilli();  // "yyyy-MM-dd HH:mm:ss.SSS", en_US

    static QStringList months();
    static qint64 weekdayFromDate(const QDateTime &date);
    static qint64 firstWeekday();
    static QStringList shortWeekdays();
    static QStringList veryShortWeekdays();

    static QDateTime onlyDate(const QDateTime &date);

    static QDateTime dateGmtFromString(const QString &text);
    static QDateTime dateFromString(const QString &text);
    static QDateTime date000000FromString(const QString &text);
    static DateComp dateCompFromString10(const QString &text);

    static qint64 numericDate(const QDateTime &date);
    static qint64 numericDateFromString(const QString &text);
    static qint64 numericDateFromYear(qint64 year, qint64 month, qint64 day);
    static QDateTime date000000FromNumericDate(qint64 numericDate);
    static QDateTime dateFromNumericDate(qint64 numericDate);
    static QString string10fromNumericDate(qint64 numericDate);
    static QString stringFromDateComp(const DateComp &comp, const QString &separator = QString());

    static QString stringFromDate(const QDateTime &date, qint64 format);
    static QString dateExtern(const QString &text);

    static QDateTime addDaysToDate(qint64 days, const QDateTime &date);
    static QDateTime addMinutes(qint64 minutes, const QDateTime &date);
    static qint64 addDaysToNumericDate(qint64 days, qint64 numericDate);

    static qint64 secondsBetweenDate(const QDateTime &first, const QDateTime &second);
    static qint64 daysBetweenDate(const QDateTime &first, const QDateTime &second);
    static qint64 yearsBetweenDate(const QDateTime &first, const QDateTime &second);

    static bool isDateStringWithoutYear(const QString &text);

private:
    static QString descriptionOfDate(const QDateTime &date);
    static QString withTimeAppended(const QString &text, const QDateTime &date);
    static QDateTime readAtMidnight(const QString &text, const DateFormatter &formatter);
};

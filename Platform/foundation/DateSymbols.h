#pragma once

#include <QString>
#include <QStringList>

// Month and weekday names and the first day of the week of a locale, from
// ICU. The format context gives the forms used inside a date ("января" in
// Russian), the standalone context the forms used alone ("январь").
class DateSymbols
{
public:
    enum Context { Format, Standalone };
    enum Width { Wide, Abbreviated, Narrow, Short };

    // An empty locale name means the current locale (DateFormatter::currentLocaleName()).
    // Twelve names, January first.
    static QStringList monthNames(Context context, Width width, const QString &localeName = QString());
    // Seven names, Sunday first.
    static QStringList weekdayNames(Context context, Width width, const QString &localeName = QString());
    // 1 Sunday, 2 Monday, ... as the locale's Gregorian calendar says.
    static int firstWeekday(const QString &localeName = QString());
};

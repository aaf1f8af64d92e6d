#pragma once

#include <QDate>
#include <QString>

class BirthdayBox;
class DateObj;
class PersonObj;

// The dates of the person card: their texts in both modes, reading and
// writing the ten-character date texts, and the without-year switch with
// its memory of the year. A date without year carries 1604, 8888 or 9999;
// the card writes 8888.
class PersonCardDates
{
public:
    static inline const QString withoutYearMark = QStringLiteral("8888");

    // The age a date row shows behind its editor: "(45)" for the age
    // reached at the next occurrence; nothing for a date without year or an
    // age below 0 (a date that still lies ahead in its own year).
    static QString textAgeOnly(const DateObj &date);
    // A row of the dates section in browse mode: the date (day and month
    // only without year), the completed years since it when they are above
    // 0, and for a day of death the age at death.
    static QString browseText(const DateObj &date, const QString &shownLabel, const PersonObj &person,
                              const BirthdayBox *birthdayBox, const QDate &today);

    // The day of a date text; an impossible 29 February reads as the
    // 1 March after it; an invalid date for text that is no date.
    static QDate dateOfText(const QString &dateString10);
    // "yyyy-MM-dd" with a four-digit year.
    static QString textOfDate(const QDate &date);
    static qint64 completedYears(const QDate &from, const QDate &to);

    // What a date proposed by the date editor becomes: a year 8881 to 8899
    // other than 8888 (a date without year stepped by one) goes back to 8888.
    static QDate snappedProposedDate(const QDate &proposed);
    // Takes a new date text: a date still without label becomes the
    // birthday, the calculator completes it, a year is remembered.
    static void setNewDate(DateObj &date, const QString &dateString10, BirthdayBox *birthdayBox,
                           const PersonObj &person);
    // The without-year switch. On: a plausible year (1801 to the current
    // year) is remembered and the year becomes 8888. Off: the remembered
    // year (the current one when none) comes back; a 29 February that the
    // year does not have becomes the 1 March.
    static void handleSwitchWithoutYear(DateObj &date, bool withoutYear, qint64 currentYear);
};

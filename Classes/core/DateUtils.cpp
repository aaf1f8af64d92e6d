/*
 * Converts between QDateTime, the stored text form, a ten-character day such as "2024-03-09" and
 * an integer day such as 20240309, and writes dates for display. Stored text goes through
 * formatters with a fixed pattern and locale, while display text goes through a per-thread cache
 * that follows the current locale. A day without an offset is completed with the shared zone text,
 * and midnight readings are then corrected to the offset that day really has. Days are counted in
 * local time, and the numeric and text helpers rely on fixed column positions.
 */
#include "core/DateUtils.h"

#include "foundation/DateSymbols.h"
#include "core/GlobalLoc.h"

#include <QHash>

#include <functional>
#include <mutex>

namespace {

// The columns matter as much as the fields: the day fills 0 to 9, the time 11 to 18, and the
// offset starts at 20. timeZone() and readAtMidnight() cut the text at these positions, so a
// changed pattern would break them.
const QString storedPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss ZZZ");
const QString milliPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS");
// A fixed locale keeps stored text readable after the user changes language or region.
const QString storedLocale = QStringLiteral("en_US");

// Guards zoneText, which threads share; an empty text means that the zone has not been worked out
// yet.
std::mutex zoneMutex;
QString zoneText;

// Formatters in the current locale are costly to build (ICU works out the
// pattern of a style or template); each thread keeps those it has built,
// keyed by locale and kind, so a new formatter is made only when the locale
// changes.
DateFormatter localFormatter(const QString &kind, const std::function<DateFormatter()> &make)
{
    // Being local to the thread, the cache needs no lock. Entries of an earlier locale stay, so
    // switching back finds them again.
    thread_local QHash<QString, DateFormatter> cache;
    const QString key = DateFormatter::currentLocaleName() + QLatin1Char('|') + kind;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();
    const DateFormatter made = make();
    cache.insert(key, made);
    return made;
}

DateFormatter styles(DateFormatter::Style date, DateFormatter::Style time)
{
    // The "s" keeps style keys apart from the "t" keys of localTemplate(), which share the same
    // cache.
    return localFormatter(QStringLiteral("s%1%2").arg(int(date)).arg(int(time)),
                          [&] { return DateFormatter::withStyles(date, time); });
}

DateFormatter localTemplate(const QString &skeleton)
{
    return localFormatter(QStringLiteral("t") + skeleton, [&] { return DateFormatter::withTemplate(skeleton); });
}

QString runningLanguage()
{
    return GlobalLoc::text(QStringLiteral("lang"));
}

// The language code must match exactly; these two languages put " de " between the parts of a
// written date.
bool dropsDe(const QString &language)
{
    return language == QLatin1String("es") || language == QLatin1String("pt");
}

// The spaces are part of the match, so a "de" inside a word stays: "5 de mayo de 2024" becomes "5
// mayo 2024".
QString withoutDe(QString text)
{
    return text.replace(QStringLiteral(" de "), QStringLiteral(" "));
}

// Pads to at least two digits and never shortens: 7 gives "07", 123 stays "123".
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Reading stops at the first character that is no digit, and a field that is missing or has no
// digits gives 0. From "2024-03-09", position 5 and count 2 give 3. There is no overflow check;
// the callers here ask for four characters at most.
qint64 digitsAt(const QString &text, qsizetype from, qsizetype count)
{
    // The integer of leading digits, as a stored text's fields are read.
    const QString part = text.mid(from, count);
    qint64 value = 0;
    qsizetype i = 0;
    while (i < part.size() && part.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < part.size() && (part.at(i) == QLatin1Char('-') || part.at(i) == QLatin1Char('+'))) {
        negative = part.at(i) == QLatin1Char('-');
        ++i;
    }
    for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i)
        value = value * 10 + (part.at(i).unicode() - '0');
    return negative ? -value : value;
}

} // namespace

// The first call writes the current time in the stored form and keeps what follows column 20, for
// example "+0200". That text is then reused until setTimeZone() replaces it. The lock is not held
// while formatting.
QString DateUtils::timeZone()
{
    {
        std::lock_guard lock(zoneMutex);
        if (!zoneText.isEmpty())
            return zoneText;
    }
    const QString now = dateFormatterFull().stringFromDate(QDateTime::currentDateTime()).mid(20);
    std::lock_guard lock(zoneMutex);
    // Another thread may have set the zone between the two locks; its text wins over the one
    // worked out here.
    if (zoneText.isEmpty())
        zoneText = now;
    return zoneText;
}

// The text is appended as it is to a day and time, so it must have the form of the stored offset,
// such as "+0200". An empty text makes the next timeZone() work it out again.
void DateUtils::setTimeZone(const QString &offsetText)
{
    std::lock_guard lock(zoneMutex);
    zoneText = offsetText;
}

DateFormatter DateUtils::dateFormatterFull()
{
    // Built once, on first use; with pattern and locale fixed, it needs no entry in the per-locale
    // cache.
    static const DateFormatter formatter = DateFormatter::withPattern(storedPattern, storedLocale);
    return formatter;
}

DateFormatter DateUtils::dateFormatterFull5()
{
    static const DateFormatter formatter = DateFormatter::withPattern(storedPattern, storedLocale);
    return formatter;
}

DateFormatter DateUtils::dateFormatterMedium()
{
    return styles(DateFormatter::MediumStyle, DateFormatter::NoStyle);
}

DateFormatter DateUtils::dateFormatterLong()
{
    return styles(DateFormatter::LongStyle, DateFormatter::NoStyle);
}

DateFormatter DateUtils::dateFormatterMilli()
{
    static const DateFormatter formatter = DateFormatter::withPattern(milliPattern, storedLocale);
    return formatter;
}

QStringList DateUtils::months()
{
    QStringList names = DateSymbols::monthNames(DateSymbols::Format, DateSymbols::Wide);
    if (runningLanguage() != QLatin1String("ru"))
        return names;
    // Russian dates name the month in the genitive; a list of months wants
    // the nominative.
    static const QHash<QString, QString> nominative = {
        {QStringLiteral("января"), QStringLiteral("январь")},
        {QStringLiteral("февраля"), QStringLiteral("февраль")},
        {QStringLiteral("марта"), QStringLiteral("март")},
        {QStringLiteral("апреля"), QStringLiteral("апрель")},
        {QStringLiteral("мая"), QStringLiteral("май")},
        {QStringLiteral("июня"), QStringLiteral("июнь")},
        {QStringLiteral("июля"), QStringLiteral("июль")},
        {QStringLiteral("августа"), QStringLiteral("август")},
        {QStringLiteral("сентября"), QStringLiteral("сентябрь")},
        {QStringLiteral("октября"), QStringLiteral("октябрь")},
        {QStringLiteral("ноября"), QStringLiteral("ноябрь")},
        {QStringLiteral("декабря"), QStringLiteral("декабрь")},
    };
    // A name that is not in the table stays as it is.
    for (QString &name : names)
        name = nominative.value(name, name);
    return names;
}

// Gives the day's position in the displayed week, counted from 1, or 0 for an invalid date. A
// Sunday is 7 when the week starts on Monday (first weekday 2); otherwise it is 7 % 7 + 1 = 1.
qint64 DateUtils::weekdayFromDate(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const int isoDay = date.toLocalTime().date().dayOfWeek(); // 1 Monday .. 7 Sunday
    if (firstWeekday() == 2)
        return isoDay;
    return isoDay % 7 + 1; // 1 Sunday .. 7 Saturday
}

qint64 DateUtils::firstWeekday()
{
    return DateSymbols::firstWeekday();
}

QStringList DateUtils::shortWeekdays()
{
    QStringList names = DateSymbols::weekdayNames(DateSymbols::Format, DateSymbols::Abbreviated);
    // Moving the first name to the end matches the Monday-first numbering of weekdayFromDate().
    // The empty check is needed because takeFirst() must not be called on an empty list.
    if (firstWeekday() == 2 && !names.isEmpty())
        names.append(names.takeFirst());
    return names;
}

QStringList DateUtils::veryShortWeekdays()
{
    QStringList names = DateSymbols::weekdayNames(DateSymbols::Format, DateSymbols::Narrow);
    if (firstWeekday() == 2 && !names.isEmpty())
        names.append(names.takeFirst());
    return names;
}

QDateTime DateUtils::onlyDate(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // startOfDay() gives the first moment that exists on that day, which is later than 00:00 where
    // a clock change skips midnight.
    return date.toLocalTime().date().startOfDay();
}

// A bare day means midnight UTC here, unlike in dateFromString(), where it means local midnight.
// Longer text is read with the offset it carries.
QDateTime DateUtils::dateGmtFromString(const QString &text)
{
    const QString full = text.size() == 10 ? text + QStringLiteral(" 00:00:00 +0000") : text;
    return dateFormatterFull().dateFromString(full);
}

QDateTime DateUtils::dateFromString(const QString &text)
{
    if (text.size() == 10) {
        // A bare day means that day's midnight here. Completed with the zone
        // of today alone, a winter day read in summer would land on 23:00 of
        // the day before and be counted as that day.
        return readAtMidnight(text + QStringLiteral(" 00:00:00 ") + timeZone(), dateFormatterFull());
    }
    return dateFormatterFull().dateFromString(text);
}

// Unlike dateFromString(), this also sends a full text through readAtMidnight(), so a time of day
// in it is dropped in favour of midnight.
QDateTime DateUtils::date000000FromString(const QString &text)
{
    const QString full = text.size() == 10 ? text + QStringLiteral(" 00:00:00 ") + timeZone() : text;
    return readAtMidnight(full, dateFormatterFull5());
}

// Takes the day from the text and the offset from the date as written back. Where January has
// +0100, "2024-01-15 00:00:00 +0200" is written back as "2024-01-14 23:00:00 +0100"; the second
// reading uses "2024-01-15 00:00:00 +0100". The text must begin with a ten-character day.
QDateTime DateUtils::readAtMidnight(const QString &text, const DateFormatter &formatter)
{
    const QDateTime date = formatter.dateFromString(text);
    if (!date.isValid())
        return QDateTime();
    const QString written = formatter.stringFromDate(date);
    if (written.mid(11, 8) == QLatin1String("00:00:00"))
        return date;
    // The zone offset of that day differs from the one the text was given
    // (summer and winter time, or a historical local mean time): read the day
    // again with the offset the day really has, so it stays at midnight.
    const QDateTime again = formatter.dateFromString(text.left(10) + QStringLiteral(" 00:00:00 ") + written.mid(20));
    // If the second reading fails, the first one is still a usable date.
    return again.isValid() ? again : date;
}

DateUtils::DateComp DateUtils::dateCompFromString10(const QString &text)
{
    if (text.size() < 10)
        return DateComp();
    DateComp comp;
    // All the year marks that isDateStringWithoutYear() knows become 1604, a leap year, so 29
    // February remains a real day.
    comp.year = isDateStringWithoutYear(text) ? 1604 : digitsAt(text, 0, 4);
    comp.month = digitsAt(text, 5, 2);
    comp.day = digitsAt(text, 8, 2);
    return comp;
}

qint64 DateUtils::numericDate(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const QDate day = date.toLocalTime().date();
    return numericDateFromYear(day.year(), day.month(), day.day());
}

qint64 DateUtils::numericDateFromString(const QString &text)
{
    return numericDateFromYear(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
}

// Puts the parts into decimal places: 2024, 3 and 9 give 20240309. Such numbers sort in calendar
// order, but their difference is no count of days. The parts are not checked.
qint64 DateUtils::numericDateFromYear(qint64 year, qint64 month, qint64 day)
{
    return year * 10000 + month * 100 + day;
}

QDateTime DateUtils::date000000FromNumericDate(qint64 numericDate)
{
    // 20240309 splits into 2024, then 202403 % 100 = 3, then 9. The year needs four digits,
    // because the text built from it is read by column.
    const qint64 year = numericDate / 10000;
    const qint64 month = numericDate / 100 % 100;
    const qint64 day = numericDate % 100;
    return date000000FromString(QStringLiteral("%1-%2-%3 00:00:00 %4")
                                    .arg(year).arg(twoDigits(month), twoDigits(day), timeZone()));
}

QDateTime DateUtils::dateFromNumericDate(qint64 numericDate)
{
    return dateFromString(string10fromNumericDate(numericDate));
}

// Needs an eight-digit number, since the digits are cut by position: 20240309 gives "2024-03-09".
QString DateUtils::string10fromNumericDate(qint64 numericDate)
{
    const QString digits = QString::number(numericDate);
    return digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6);
}

QString DateUtils::stringFromDateComp(const DateComp &comp, const QString &separator)
{
    // A year outside 1 to 2050 is written as 1604, which isDateStringWithoutYear() recognises when
    // the text is read again.
    const qint64 year = (comp.year < 1 || comp.year > 2050) ? 1604 : comp.year;
    return QStringLiteral("%1%2%3%4%5")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(comp.month, 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(comp.day, 2, 10, QLatin1Char('0'));
}

// The format numbers are a fixed code shared with the callers; an unknown number gives an empty
// text, as does an invalid date.
QString DateUtils::stringFromDate(const QDateTime &date, qint64 format)
{
    if (!date.isValid())
        return QString();
    switch (format) {
    case 0:
        return dateFormatterFull().stringFromDate(date);
    case 1:
        return styles(DateFormatter::MediumStyle, DateFormatter::NoStyle).stringFromDate(date);
    case 2:
        return dateFormatterLong().stringFromDate(date);
    case 3:
        // The template only names the wanted fields, day and full month; the locale decides their
        // order and punctuation.
        return localTemplate(QStringLiteral("d-MMMM")).stringFromDate(date);
    case 4:
        return localTemplate(QStringLiteral("d-MMM")).stringFromDate(date);
    case 5:
        // Spanish and Portuguese get the long form without " de " here, other languages the medium
        // one. Format 6 makes the same choice for day and month.
        if (dropsDe(runningLanguage()))
            return withoutDe(dateFormatterLong().stringFromDate(date));
        return dateFormatterMedium().stringFromDate(date);
    case 6:
        if (dropsDe(runningLanguage()))
            return withoutDe(localTemplate(QStringLiteral("d-MMMM")).stringFromDate(date));
        return localTemplate(QStringLiteral("d-MMM")).stringFromDate(date);
    case 10:
        return descriptionOfDate(date);
    case 11:
        return withTimeAppended(stringFromDate(date, 1), date);
    case 13:
        return styles(DateFormatter::MediumStyle, DateFormatter::MediumStyle).stringFromDate(date);
    case 22:
        return withTimeAppended(stringFromDate(date, 2), date);
    case 30: {
        const QString description = descriptionOfDate(date);
        const qint64 seconds = digitsAt(description, 21, 2) * 3600 + digitsAt(description, 23, 2) * 60;
        const bool west = description.mid(20, 1) == QLatin1String("-");
        return descriptionOfDate(date.addSecs(west ? seconds : -seconds));
    }
    case 51:
        return styles(DateFormatter::ShortStyle, DateFormatter::ShortStyle).stringFromDate(date);
    case 52:
        return styles(DateFormatter::ShortStyle, DateFormatter::MediumStyle).stringFromDate(date);
    case 55: {
        const QTime time = date.toLocalTime().time();
        return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
    }
    case 99:
        return dateFormatterMilli().stringFromDate(date);
    default:
        return QString();
    }
}

QString DateUtils::dateExtern(const QString &text)
{
    // Noon leaves room for a difference between the cached offset and the one of that day: 12:00
    // at +0200 is 11:00 at +0100, still the same day. Any time in the text is ignored.
    const QDateTime noon = dateFromString(text.left(10) + QStringLiteral(" 12:00:00 ") + timeZone());
    return stringFromDate(noon, isDateStringWithoutYear(text) ? 3 : 2);
}

QDateTime DateUtils::addDaysToDate(qint64 days, const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // Calendar days keep the wall-clock time across a change of summer time.
    return date.toLocalTime().addDays(days);
}

QDateTime DateUtils::addMinutes(qint64 minutes, const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // Adds elapsed time, not wall-clock time: an hour after 01:30 is 03:30 when the clock jumps
    // from 02:00 to 03:00.
    return date.toLocalTime().addSecs(minutes * 60);
}

// Goes through a real date so that month ends and leap years come out right: 20240228 plus 2 days
// gives 20240301.
qint64 DateUtils::addDaysToNumericDate(qint64 days, qint64 numericDate)
{
    return DateUtils::numericDate(addDaysToDate(days, date000000FromNumericDate(numericDate)));
}

// Negative when the second date is earlier; part seconds are cut off. An invalid date gives 0, the
// same as two equal dates.
qint64 DateUtils::secondsBetweenDate(const QDateTime &first, const QDateTime &second)
{
    if (!first.isValid() || !second.isValid())
        return 0;
    return (second.toMSecsSinceEpoch() - first.toMSecsSinceEpoch()) / 1000;
}

// Counts full spans of 86400 seconds, not changes of date: 23:00 to 01:00 the next day gives 0.
qint64 DateUtils::daysBetweenDate(const QDateTime &first, const QDateTime &second)
{
    return secondsBetweenDate(first, second) / 86400;
}

qint64 DateUtils::yearsBetweenDate(const QDateTime &first, const QDateTime &second)
{
    if (!first.isValid() || !second.isValid())
        return 0;
    const QDate from = first.toLocalTime().date();
    const QDate to = second.toLocalTime().date();
    qint64 years = to.year() - from.year();
    // The last year counts only once its month and day are reached: 2000-05-10 to 2024-05-09 gives
    // 24 - 1 = 23.
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

bool DateUtils::isDateStringWithoutYear(const QString &text)
{
    if (text.size() < 10)
        return false;
    return text.startsWith(QLatin1String("1604")) || text.startsWith(QLatin1String("8888"))
           || text.startsWith(QLatin1String("9999"));
}

QString DateUtils::descriptionOfDate(const QDateTime &date)
{
    // The date's own text form: UTC with a "+0000" offset.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

// Appends the local time as 24-hour "HH:mm", whatever the locale's own time style is.
QString DateUtils::withTimeAppended(const QString &text, const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    return text + QLatin1Char(' ') + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

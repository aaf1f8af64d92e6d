/*
 * Reads month names, weekday names and the first day of the week from ICU for one locale per call.
 * Each call builds its own ICU object and drops it on return, so calls share no state. Small
 * helpers turn the locale name, context and width into ICU's terms, and toList copies ICU's array
 * into a list. When ICU reports a failure, the name lists come back empty and the first weekday is
 * 1.
 */
#include "foundation/DateSymbols.h"

#include "foundation/DateFormatter.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>

#include <memory>

namespace {

icu::Locale icuLocale(const QString &name)
{
    const QString resolved = name.isEmpty() ? DateFormatter::currentLocaleName() : name;
    return icu::Locale(resolved.toLatin1().constData());
}

icu::DateFormatSymbols::DtContextType icuContext(DateSymbols::Context context)
{
    return context == DateSymbols::Standalone ? icu::DateFormatSymbols::STANDALONE
                                              : icu::DateFormatSymbols::FORMAT;
}

icu::DateFormatSymbols::DtWidthType icuWidth(DateSymbols::Width width)
{
    switch (width) {
    case DateSymbols::Abbreviated: return icu::DateFormatSymbols::ABBREVIATED;
    case DateSymbols::Narrow: return icu::DateFormatSymbols::NARROW;
    case DateSymbols::Short: return icu::DateFormatSymbols::SHORT;
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case DateSymbols::Wide: break;
    }
    return icu::DateFormatSymbols::WIDE;
}

// count is the end index in the array, not the number of names to take. The texts are copied
// because the array belongs to the symbols object, which dies when the caller returns.
QStringList toList(const icu::UnicodeString *names, int32_t first, int32_t count)
{
    QStringList out;
    for (int32_t i = first; i < count; ++i)
        out.append(QString(reinterpret_cast<const QChar *>(names[i].getBuffer()), names[i].length()));
    return out;
}

} // namespace

QStringList DateSymbols::monthNames(Context context, Width width, const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icuLocale(localeName), status);
    if (U_FAILURE(status))
        return QStringList();
    int32_t count = 0;
    // ICU has no short month width; the abbreviated names stand in for it.
    const auto w = width == Short ? icu::DateFormatSymbols::ABBREVIATED : icuWidth(width);
    const icu::UnicodeString *names = symbols.getMonths(count, icuContext(context), w);
    // Calendars with a thirteenth month can give a longer array, so the list is cut at twelve.
    return toList(names, 0, qMin(count, int32_t(12)));
}

QStringList DateSymbols::weekdayNames(Context context, Width width, const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icuLocale(localeName), status);
    if (U_FAILURE(status))
        return QStringList();
    int32_t count = 0;
    // ICU's weekday array is indexed by UCAL_SUNDAY (1) to UCAL_SATURDAY (7).
    const icu::UnicodeString *names = symbols.getWeekdays(count, icuContext(context), icuWidth(width));
    // Starts past the unused entry 0: a count of 8 gives entries 1 to 7, Sunday first.
    return toList(names, 1, qMin(count, int32_t(8)));
}

int DateSymbols::firstWeekday(const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale(localeName), status));
    // The status comes before any use of the calendar, which need not exist after a failure.
    if (U_FAILURE(status))
        return 1;
    const int first = calendar->getFirstDayOfWeek(status);
    return U_FAILURE(status) ? 1 : first;
}

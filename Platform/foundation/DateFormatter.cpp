/*
 * Formats and parses dates through ICU. A DateFormatter holds only a pattern, a locale and a key
 * made of both; the ICU object behind it comes from a cache of the calling thread when a date is
 * formatted or parsed. resetSystemTimeZone() raises a shared counter, and each thread empties its
 * cache at its next lookup after that. Failures come back as empty text or an invalid date.
 */
#include "foundation/DateFormatter.h"

#include <QHash>
#include <QLocale>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

// Bumped whenever the system time zone is reset; per-thread formatters built
// under an older zone are then dropped.
std::atomic<int> zoneGeneration{0};

// constData, not utf16(): utf16() may write into a shared text (to end it
// with a null), which races with other threads copying the same formatter.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.constData()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    // The ICU buffer need not end with a null, so the length goes along.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString &name)
{
    return icu::Locale(name.toLatin1().constData());
}

// Settled when the formatter is made: a later change of the default locale does not reach
// formatters that exist already.
QString resolvedLocale(const QString &name)
{
    return name.isEmpty() ? DateFormatter::currentLocaleName() : name;
}

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::ShortStyle: return icu::DateFormat::kShort;
    case DateFormatter::MediumStyle: return icu::DateFormat::kMedium;
    case DateFormatter::LongStyle: return icu::DateFormat::kLong;
    case DateFormatter::FullStyle: return icu::DateFormat::kFull;
    case DateFormatter::NoStyle: break;
    }
    return icu::DateFormat::kNone;
}

// ICU formatters are not safe to share between threads, and building one is
// costly; every thread keeps its own, keyed by locale and pattern.
struct ThreadFormatters
{
    // Below the counter's first value of 0, so a thread's first lookup takes over the current
    // number.
    int generation = -1;
    QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> byKey;
};

std::shared_ptr<icu::SimpleDateFormat> icuFormatter(const QString &key, const QString &pattern, const QString &locale)
{
    thread_local ThreadFormatters cache;
    const int generation = zoneGeneration.load();
    // A formatter keeps the default zone it was built with, so entries from before a reset would
    // go on showing the old time. Each thread clears only its own cache, which needs no lock.
    if (cache.generation != generation) {
        cache.byKey.clear();
        cache.generation = generation;
    }
    auto found = cache.byKey.constFind(key);
    if (found != cache.byKey.constEnd())
        return found.value();

    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), icuLocale(locale), status);
    if (U_FAILURE(status))
        return nullptr;
    // Stored texts are read exactly (no stray blanks, no partial numbers), but
    // the calendar rolls an impossible day over into the next month.
    format->setLenient(false);
    // Must follow setLenient(false), which makes the calendar strict as well. With yyyy-MM-dd,
    // "2023-02-30" then reads as 2 March 2023.
    format->setCalendarLenient(true);
    cache.byKey.insert(key, format);
    return format;
}

} // namespace

DateFormatter::DateFormatter(const QString &pattern, const QString &localeName)
    : m_pattern(pattern)
    , m_locale(localeName)
    , m_key(localeName + QChar(u'\x1f') + pattern)
{
}

DateFormatter DateFormatter::withPattern(const QString &pattern, const QString &localeName)
{
    return DateFormatter(pattern, resolvedLocale(localeName));
}

DateFormatter DateFormatter::withStyles(Style dateStyle, Style timeStyle, const QString &localeName)
{
    const QString locale = resolvedLocale(localeName);
    // This ICU object only serves to read its pattern and is then dropped. Styles thus become
    // plain patterns and share the cache with the other factories; if it is no SimpleDateFormat,
    // the pattern stays empty.
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icuLocale(locale)));
    icu::UnicodeString pattern;
    if (auto *simple = dynamic_cast<icu::SimpleDateFormat *>(format.get()))
        simple->toPattern(pattern);
    return DateFormatter(fromIcu(pattern), locale);
}

DateFormatter DateFormatter::withTemplate(const QString &skeleton, const QString &localeName)
{
    const QString locale = resolvedLocale(localeName);
    return DateFormatter(dateFormatFromTemplate(skeleton, locale), locale);
}

QString DateFormatter::dateFormatFromTemplate(const QString &skeleton, const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(resolvedLocale(localeName)), status));
    if (U_FAILURE(status))
        return QString();
    // Puts the fields asked for into the locale's own order and punctuation: yMMMd gives "MMM d,
    // y" for en_US and "d. MMM y" for de.
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    return U_FAILURE(status) ? QString() : fromIcu(pattern);
}

QString DateFormatter::currentLocaleName()
{
    const QLocale locale;
    // Qt names this locale "C", so the ICU name for the same plain conventions is given instead.
    if (locale.language() == QLocale::C)
        return QStringLiteral("en_US_POSIX");
    return locale.name();
}

void DateFormatter::resetSystemTimeZone()
{
    static std::mutex zoneMutex;
    std::lock_guard lock(zoneMutex);
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    // Raised last: if it came before the new default zone, a thread could build a formatter with
    // the old zone and keep it under the new number.
    zoneGeneration.fetch_add(1);
}

QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QString();
    auto format = icuFormatter(m_key, m_pattern, m_locale);
    if (!format)
        return QString();
    icu::UnicodeString out;
    // Both sides count milliseconds since the epoch in UTC, so the date's own time zone plays no
    // part; the text shows ICU's default zone.
    format->format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QDateTime DateFormatter::dateFromString(const QString &text) const
{
    if (text.isEmpty())
        return QDateTime();
    auto format = icuFormatter(m_key, m_pattern, m_locale);
    if (!format)
        return QDateTime();
    const icu::UnicodeString in = toIcu(text);
    icu::ParsePosition position(0);
    const UDate parsed = format->parse(in, position);
    // The parser stops at the first character it cannot use and still returns a date, so the whole
    // text must be consumed: with yyyy-MM-dd, "2024-01-05x" stops at index 10 of 11 and is
    // refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != in.length())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(parsed));
}

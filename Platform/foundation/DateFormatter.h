#pragma once

#include <QDateTime>
#include <QString>

// A date formatter on ICU: fixed patterns, date and time styles, and the
// localized pattern of a skeleton template such as "d-MMMM", which Qt's own
// formatting lacks, together with the "+0200" offset form ("ZZZ").
//
// A formatter is a small value (pattern and locale); the ICU objects behind it
// are kept per thread, so any thread may use any formatter at the same time.
// Dates are formatted and read in the system time zone.
class DateFormatter
{
public:
    enum Style { NoStyle, ShortStyle, MediumStyle, LongStyle, FullStyle };

    // An empty locale name means the current locale (QLocale()).
    static DateFormatter withPattern(const QString &pattern, const QString &localeName = QString());
    static DateFormatter withStyles(Style dateStyle, Style timeStyle, const QString &localeName = QString());
    static DateFormatter withTemplate(const QString &skeleton, const QString &localeName = QString());

    // The localized pattern that best shows the fields of the template in the
    // locale ("d-MMMM" gives "MMMM d" in en_US, "d. MMMM" in de_DE).
    static QString dateFormatFromTemplate(const QString &skeleton, const QString &localeName = QString());

    // The ICU locale identifier of the current locale ("de_DE"; "en_US_POSIX"
    // for the C locale).
    static QString currentLocaleName();

    // Forgets the cached system time zone, so a zone changed while the program
    // runs is used by every formatter from now on.
    static void resetSystemTimeZone();

    QString pattern() const { return m_pattern; }
    QString localeName() const { return m_locale; }

    // The empty text for an invalid date.
    QString stringFromDate(const QDateTime &date) const;

    // The whole text must match the pattern; an invalid date otherwise. A day
    // beyond the month's end rolls over into the next month, so an impossible
    // 29 February reads as 1 March.
    QDateTime dateFromString(const QString &text) const;

private:
    DateFormatter(const QString &pattern, const QString &localeName);

    QString m_pattern;
    QString m_locale;
    QString m_key; // locale and pattern: the per-thread cache key
};

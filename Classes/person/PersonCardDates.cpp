/*
 * Reads, shows and rewrites the card's date texts, which hold year, month and day at positions 0,
 * 5 and 8. Parsing yields a QDate for calendar arithmetic, and the text form goes back into the
 * DateObj. Browse rows join the parsed day with the years completed since it. The edit functions
 * change the DateObj in place and share its last known year, which lets a year survive while the
 * text carries the without-year mark. No state is kept between calls; today's date or year comes
 * from the caller.
 */
#include "person/PersonCardDates.h"

#include "contacts/DateObj.h"
#include "contacts/PersonObj.h"
#include "core/DateUtils.h"
#include "core/GlobalLoc.h"
#include "person/BirthdayBox.h"
#include "person/PersonCardLabels.h"

#include <QDateTime>

namespace {

constexpr qint64 firstPlausibleYear = 1801;
constexpr int longDateFormat = 2;
constexpr int dayAndMonthFormat = 3;
// A death date this close to the birthday gives no age at death.
constexpr qint64 leastAgeAtDeath = 2;

// Noon keeps the value clear of midnight, an hour that some time zones skip on the day their
// clocks go forward.
QString dateAtNoonText(const QDate &date, int format)
{
    return DateUtils::stringFromDate(QDateTime(date, QTime(12, 0)), format);
}

QString ageAtDeathText(qint64 years, bool deathAsCross)
{
    if (deathAsCross)
        return QStringLiteral("  \u271D%1").arg(years);
    const QString key = QStringLiteral("person-at-age");
    const QString format = GlobalLoc::localized(key);
    // A result equal to the key counts as a missing translation, so the number follows a candle
    // sign instead of filling a sentence.
    if (format == key)
        return QStringLiteral("   \U0001F56F\uFE0F%1").arg(years);
    return QStringLiteral("  ") + format.arg(years);
}

} // namespace

QDate PersonCardDates::dateOfText(const QString &text)
{
    // Only a minimum length is required: text after the tenth character and the separators
    // themselves are not looked at.
    if (text.size() < 10)
        return {};
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = text.left(4).toInt(&yearOk);
    const int month = text.mid(5, 2).toInt(&monthOk);
    const int day = text.mid(8, 2).toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk)
        return {};
    const QDate date(year, month, day);
    // "2023-02-29" becomes 2023-03-01, while "2023-02-30" stays an invalid date.
    if (!date.isValid() && month == 2 && day == 29)
        return QDate(year, 3, 1);
    return date;
}

QString PersonCardDates::textOfDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

qint64 PersonCardDates::completedYears(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    qint64 years = to.year() - from.year();
    // The year difference counts one too many until the anniversary is reached: 2000-06-15 to
    // 2024-06-14 gives 24, then 23. A `to` before `from` can give a negative result, which callers
    // must expect.
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

QString PersonCardDates::textAgeOnly(const DateObj &date)
{
    if (DateUtils::isDateStringWithoutYear(date.dateString10()) || date.eventAge() < 0)
        return {};
    return QStringLiteral("(%1)").arg(date.eventAge());
}

QString PersonCardDates::browseText(const DateObj &date, const QString &shownLabel, const PersonObj &person,
                                    const BirthdayBox *birthdayBox, const QDate &today)
{
    const QString text = date.dateString10().left(10);
    const QDate day = dateOfText(text);
    if (!day.isValid())
        return text;
    // This must come before the years are counted, because a placeholder year such as 1604 would
    // show an age of centuries.
    if (DateUtils::isDateStringWithoutYear(text))
        return dateAtNoonText(day, dayAndMonthFormat);

    const qint64 years = completedYears(day, today);
    QString shown = dateAtNoonText(day, longDateFormat);
    // A date ahead of today gives no years at all rather than a negative
    // count.
    if (years > 0)
        shown = QStringLiteral("%1 (%2)").arg(shown).arg(years);

    const std::optional<DateObj> &birthday = person.birthday();
    if (birthdayBox && birthdayBox->isLabelDeath(shownLabel) && birthday && birthday->dateString10().size() >= 10
        && !DateUtils::isDateStringWithoutYear(birthday->dateString10())) {
        const QString born = birthday->dateString10().left(10);
        // Plain text comparison orders the dates correctly because year, month and day have fixed
        // widths. Born 1950-05-20 and died 2020-05-19 gives 69; an age below the minimum adds
        // nothing.
        if (text > born) {
            const qint64 age = completedYears(dateOfText(born), day);
            if (age >= leastAgeAtDeath)
                shown += ageAtDeathText(age, birthdayBox->deathAsCross());
        } else {
            shown += QStringLiteral("   ??");
        }
    }
    return shown;
}

QDate PersonCardDates::snappedProposedDate(const QDate &proposed)
{
    const int year = proposed.year();
    if (year >= 8881 && year <= 8899 && year != 8888) {
        // 8889-03-05 becomes 8888-03-05. As 8888 is a leap year, a 29 February survives the step.
        const QDate snapped = dateOfText(QStringLiteral("8888-%1").arg(textOfDate(proposed).mid(5)));
        return snapped.isValid() ? snapped : proposed;
    }
    return proposed;
}

void PersonCardDates::setNewDate(DateObj &date, const QString &dateString10, BirthdayBox *birthdayBox,
                                 const PersonObj &person)
{
    date.setDateString10(dateString10);
    if (date.label() == PersonCardLabels::noLabel)
        date.setLabel(PersonCardLabels::birthdayLabel);
    // Read after the default label is set, so that a row that had no label gets the birthday label
    // back below.
    const QString label = date.label();
    const QString lastKnownYear = date.lastKnownYear();
    if (birthdayBox)
        birthdayBox->completeDateObj(date, person);
    // A text the calculator could not read resets the record; the label and
    // the remembered year belong to the row, not to the text.
    date.setLabel(label);
    date.setLastKnownYear(lastKnownYear);
    // Runs after the old year is restored, so a full date replaces it and a date without year
    // leaves it alone.
    if (date.dateString10().size() >= 10 && !DateUtils::isDateStringWithoutYear(date.dateString10()))
        date.setLastKnownYear(date.dateString10().left(4));
}

void PersonCardDates::handleSwitchWithoutYear(DateObj &date, bool withoutYear, qint64 currentYear)
{
    const QString text = date.dateString10();
    if (text.size() < 10)
        return;
    if (withoutYear) {
        bool ok = false;
        const qint64 year = text.left(4).toLongLong(&ok);
        // The range also keeps placeholder years from being remembered: 1604 lies below it, 8888
        // and 9999 above. An older remembered year then stays.
        if (ok && year >= firstPlausibleYear && year <= currentYear && !DateUtils::isDateStringWithoutYear(text))
            date.setLastKnownYear(text.left(4));
        date.setDateString10(withoutYearMark + text.mid(4));
        return;
    }
    // The fallback is stored in the record too, so switching off and on again later finds the same
    // year.
    if (date.lastKnownYear().isEmpty())
        date.setLastKnownYear(QString::number(currentYear));
    const QString withYear = date.lastKnownYear() + text.mid(4);
    // The text must stay a real date: 29 February of a year without one
    // reads, and is kept, as the 1 March.
    const QDate day = dateOfText(withYear);
    // With 2023 remembered, "8888-02-29" is first joined to "2023-02-29" and then written as
    // "2023-03-01". Text that cannot be read as a date keeps its joined form.
    date.setDateString10(day.isValid() ? textOfDate(day) : withYear);
}

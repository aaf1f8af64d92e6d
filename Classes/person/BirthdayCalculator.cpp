/*
 * Works out for a ten-character date its slot in the list, the days to its occurrence and the age.
 * completeDateObj() takes the slot for the date's month from a table built around today, and
 * textDateForList() computes days and age for that slot. Dates already past are then moved to the
 * last slot or marked with a negative position. The table depends on the current month, so
 * currentToday() has to run before either step.
 */
#include "person/BirthdayCalculator.h"

#include "contacts/DateObj.h"
#include "core/DateUtils.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"

#include <QDateTime>

#include <cstdlib>

namespace {

// The table has entries 0 to 13: entry 1 is the current month and entry 13 the same month a year
// later.
constexpr qint64 lastSlot = 13;
// An occurrence this many days or more ahead may be one that just passed.
constexpr qint64 aheadOfPrevious = 358;

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString yearMonthText(qint64 year, qint64 month)
{
    return QStringLiteral("%1-%2").arg(year).arg(twoDigits(month));
}

} // namespace

BirthdayCalculator::Settings BirthdayCalculator::Settings::fromUserDefaults()
{
    Settings settings;
    settings.daysSinceBirthday = StoredFormats::getUserDefaultsInt(QStringLiteral("daysSinceBirthday"));
    settings.pastDaysAtBottom = StoredFormats::getUserDefaultsInt(QStringLiteral("pastDaysAtBottom")) == 1;
    settings.feb29mode = StoredFormats::getUserDefaultsInt(QStringLiteral("feb29mode"));
    settings.deathAsCross = StoredFormats::getUserDefaultsInt(QStringLiteral("deathAsCross")) == 1;
    return settings;
}

BirthdayCalculator::BirthdayCalculator(const Settings &settings, Today today)
    : m_settings(settings)
    , m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    buildYearMonthArrays(m_today());
}

void BirthdayCalculator::registerAsBirthdayBox()
{
    // The settings are read when a calculator is made, not when the factory is registered.
    BirthdayBox::setFactory([](ToolBox *) -> std::unique_ptr<BirthdayBox> {
        return std::make_unique<BirthdayCalculator>(Settings::fromUserDefaults());
    });
}

bool BirthdayCalculator::isFeb29ValidInYear(const QString &year)
{
    bool ok = false;
    const int y = year.toInt(&ok);
    return ok && QDate::isLeapYear(y);
}

void BirthdayCalculator::buildYearMonthArrays(const QDate &today)
{
    m_tableToday = today;
    const qint64 year = today.year();
    const qint64 month = today.month();
    m_arrayBirthdayMonth.clear();

    MonthObj current;
    current.year = year;
    current.month = month;
    current.yearMonth = yearMonthText(year, month);
    m_arrayBirthdayMonth.append(current);

    for (qint64 k = 0; k <= 12; ++k) {
        MonthObj entry;
        entry.month = month + k <= 12 ? month + k : month + k - 12;
        entry.year = month + k <= 12 ? year : year + 1;
        entry.yearMonth = yearMonthText(entry.year, entry.month);
        if (entry.month == 2)
            entry.feb29exists = isFeb29ValidInYear(QString::number(entry.year));
        // birthdayPos belongs to the calendar month equal to the entry's index, not to the entry's
        // own month. In November, entry 1 gets 0 - 11 + 14 = 3, and slot 3 is January of the next
        // year.
        entry.birthdayPos = month - k < 2 ? k - month + 2 : k - month + 14;
        m_arrayBirthdayMonth.append(entry);
    }
    m_feb29existsThisYear = isFeb29ValidInYear(QString::number(year));
}

QDate BirthdayCalculator::currentToday()
{
    const QDate today = m_today();
    // Within a month only the day moves on; the slots stay valid until month or year changes.
    if (today.year() != m_tableToday.year() || today.month() != m_tableToday.month())
        buildYearMonthArrays(today);
    m_tableToday = today;
    return today;
}

qint64 BirthdayCalculator::daysFromToday(const QString &dateString10) const
{
    // Midnight UTC is used because no clock change shifts it.
    const QDateTime todayGmt(m_tableToday, QTime(0, 0), Qt::UTC);
    // The shared date reading turns an impossible 29 February into 1 March.
    return DateUtils::daysBetweenDate(todayGmt, DateUtils::dateGmtFromString(dateString10));
}

bool BirthdayCalculator::completeDateObj(DateObj &dateObj, const PersonObj &forPerson)
{
    QString text = dateObj.dateString10();
    if (text.size() <= 9) {
        dateObj = DateObj();
        return true;
    }
    if (text.size() >= 11) {
        text = text.left(10);
        dateObj.setDateString10(text);
    }
    // Text that is no number reads as 0 and is rejected below like any other bad month.
    const qint64 month = text.mid(5, 2).toLongLong();
    if (month < 1 || month > 12) {
        dateObj = DateObj();
        return false;
    }
    currentToday();
    dateObj.setPosBirthday(m_arrayBirthdayMonth.at(month).birthdayPos);
    textDateForList(forPerson, dateObj);

    const qint64 difference = dateObj.difference();
    if (difference < 0) {
        // On 20 June, 10 June gives -10. If daysSinceBirthday is 3, 10 exceeds 4 and the date
        // moves to slot 13, next year's June. If it is 14, the date stays past and gets -1; -2
        // marks one that came from a slot other than 1.
        if (m_settings.pastDaysAtBottom || std::llabs(difference) > m_settings.daysSinceBirthday + 1) {
            dateObj.setPosBirthday(lastSlot);
            textDateForList(forPerson, dateObj);
        } else {
            dateObj.setPosBirthday(dateObj.posBirthday() == 1 ? -1 : -2);
        }
    }
    return true;
}

void BirthdayCalculator::textDateForList(const PersonObj &, DateObj &dateObj)
{
    const QString text = dateObj.dateString10();
    if (text.isEmpty())
        return;
    const qint64 slot = dateObj.posBirthday();
    if (slot < 1 || slot > lastSlot)
        return;
    const MonthObj &entry = m_arrayBirthdayMonth.at(slot);
    const QString day = text.mid(8, 2);
    QString next = QStringLiteral("%1-%2").arg(entry.yearMonth, day);

    const bool feb29 = next.mid(5, 5) == QLatin1String("02-29");
    if (feb29 && !entry.feb29exists) {
        if (m_settings.feb29mode == -1)
            next = entry.yearMonth + QStringLiteral("-28");
        else if (m_settings.feb29mode == 1)
            next = QStringLiteral("%1-03-01").arg(entry.year);
        // Any other mode keeps the 29 February, counted as the 1 March.
    }
    qint64 days = daysFromToday(next);

    // On 1 July, 29 June falls in slot 12, 363 days ahead. The occurrence two days ago is tried
    // instead and taken if it lies within daysSinceBirthday + 1 days.
    if ((feb29 || !m_settings.pastDaysAtBottom) && days >= aheadOfPrevious) {
        QString previous;
        if (feb29) {
            const QString year = QString::number(m_tableToday.year());
            if (m_feb29existsThisYear)
                previous = year + QStringLiteral("-02-29");
            else if (m_settings.feb29mode == 1)
                previous = year + QStringLiteral("-03-01");
            else
                previous = year + QStringLiteral("-02-28");
        } else {
            previous = QStringLiteral("%1-%2-%3").arg(entry.year - 1).arg(twoDigits(entry.month), next.mid(8, 2));
        }
        const qint64 back = daysFromToday(previous);
        if (std::llabs(back) <= m_settings.daysSinceBirthday + 1) {
            days = back;
            // The age below is counted to the year of next, so it has to change together with
            // days.
            next = previous;
            if (feb29)
                dateObj.setPosBirthday(1);
        }
    }

    qint64 age = 0;
    if (!DateUtils::isDateStringWithoutYear(text)) {
        const qint64 years = next.left(4).toLongLong() - text.left(4).toLongLong();
        // An occurrence still ahead counts the age before it: 44 years apart gives 43 while it is
        // 10 days off, and 44 on the day or after. A date without a year keeps 0.
        age = days > 0 ? years - 1 : years;
        if (feb29 && days == 0 && m_settings.feb29mode == 1)
            age = years - 1;
    }
    dateObj.setDifference(days);
    dateObj.setEventAge(age);
}

bool BirthdayCalculator::isLabelDeath(const QString &label) const
{
    const QString lower = label.toLower();
    for (const char *key : {"death-label", "death-label2"}) {
        const QString text = GlobalLoc::localized(QString::fromLatin1(key)).toLower();
        // An empty translation is skipped because every label contains the empty string.
        if (!text.isEmpty() && lower.contains(text))
            return true;
    }
    return false;
}

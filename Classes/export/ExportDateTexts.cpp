/*
 * Produces the text of a day from a copy formatted in a reference year, with the wanted year
 * swapped in. The copies sit in one cache for the whole process, guarded by a mutex and emptied
 * when a call finds another locale. Dates that do not allow the swap take the slower path through
 * formatFully.
 */
#include "export/ExportDateTexts.h"

#include "core/DateUtils.h"
#include "foundation/DateFormatter.h"

#include <QDate>
#include <QHash>
#include <QMutex>

namespace {

// A leap year, so 29 February has a text too.
constexpr int referenceYear = 2000;

QString formatFully(int year, int month, int day, bool withoutYear)
{
    const QDateTime noon(QDate(year, month, day), QTime(12, 0));
    return DateUtils::stringFromDate(noon, withoutYear ? 3 : 2);
}

struct DayTexts
{
    QMutex mutex;
    QString localeName;
    // month * 100 + day, and a flag for the form without year.
    QHash<int, QString> texts;
};

DayTexts &dayTexts()
{
    static DayTexts cache;
    return cache;
}

} // namespace

QString ExportDateTexts::formatted(int year, int month, int day, bool withoutYear)
{
    if (!QDate::isValid(referenceYear, month, day))
        return QString();
    // 29 February gives 229 * 2 = 458 with the year and 459 without, so the two forms never share
    // a key.
    const int key = (month * 100 + day) * 2 + (withoutYear ? 1 : 0);
    DayTexts &cache = dayTexts();
    QString text;
    {
        QMutexLocker lock(&cache.mutex);
        const QString locale = DateFormatter::currentLocaleName();
        if (cache.localeName != locale) {
            cache.texts.clear();
            cache.localeName = locale;
        }
        text = cache.texts.value(key);
    }
    if (text.isNull()) {
        text = formatFully(referenceYear, month, day, withoutYear);
        QMutexLocker lock(&cache.mutex);
        cache.texts.insert(key, text);
    }
    if (withoutYear)
        return text;
    const QString reference = QString::number(referenceYear);
    const qsizetype at = text.indexOf(reference);
    // The swap needs the reference year to stand in the text exactly once. A 29 February in a
    // common year also leaves here, since the leap-year text would show a day that does not exist.
    if (at < 0 || text.indexOf(reference, at + 1) >= 0 || !QDate::isValid(year, month, day))
        return formatFully(year, month, day, false);
    return text.left(at) + QString::number(year) + text.mid(at + reference.size());
}

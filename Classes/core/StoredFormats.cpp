/*
 * Converts between program values and the compact texts they are stored as: window place keys,
 * version numbers and separator-joined lists. It also forwards settings access to Defaults and
 * searches sorted lists. Joining, splitting and entry tests belong together: joinEntries() strips
 * separators from the values, and splitEntries() and entryExistsInList() rely on that to find the
 * entry borders. Nothing is kept here between calls.
 */
#include "core/StoredFormats.h"

#include "foundation/Defaults.h"

#include <algorithm>
#include <climits>

namespace {

// The value of a text's leading digits; 0 when there are none.
int leadingInteger(QStringView text)
{
    // Capped so that the version integer made from it cannot overflow.
    constexpr int cap = INT_MAX / 1000;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Clamping after each digit keeps value at 2147483 or less, so the next value * 10 + 9
        // fits in an int however long the digit run is.
        value = std::min(value * 10 + (c.unicode() - u'0'), cap);
    }
    return value;
}

bool isVersionCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

QString StoredFormats::windowPlaceKey(const QString &fixedKey, const QString &screenFrameText)
{
    return fixedKey + QLatin1Char('-') + screenFrameText;
}

QString StoredFormats::windowPlaceKeyWithMode(const QString &fixedKey,
                                              const QString &screenFrameText, qint64 mode)
{
    return windowPlaceKey(fixedKey, screenFrameText) + QLatin1Char(' ') + QString::number(mode);
}

int StoredFormats::versionInteger3FromString(const QString &versionText)
{
    qsizetype begin = 0;
    qsizetype end = versionText.size();
    // Drops whatever surrounds the number, so "v2.5.1b" is read as "2.5.1". A text without digits
    // or dots leaves an empty range, which ends as 0.
    while (begin < end && !isVersionCharacter(versionText.at(begin)))
        ++begin;
    while (end > begin && !isVersionCharacter(versionText.at(end - 1)))
        --end;
    const QList<QStringView> parts = QStringView(versionText).mid(begin, end - begin).split(u'.');

    // "2.13.4" gives 200 + 90 + 4 = 294, the 13 being capped at 9 so that it cannot spill into the
    // major number. "10.2" gives 1020.
    int result = leadingInteger(parts.value(0)) * 100;
    if (parts.size() >= 2)
        result += std::min(leadingInteger(parts.at(1)), 9) * 10;
    if (parts.size() >= 3)
        result += std::min(leadingInteger(parts.at(2)), 9);
    return result;
}

QString StoredFormats::versionStringFromInteger(int versionInteger)
{
    const QString text = QString::number(versionInteger);
    // Only three and four digits divide into parts: 250 becomes "2.5", 1234 becomes "12.3.4", and
    // 45 stays "45". The sign test is needed because "-12" also has three characters.
    if (versionInteger < 0 || (text.size() != 3 && text.size() != 4))
        return text;
    QString result = text.left(text.size() - 2) + QLatin1Char('.') + text.at(text.size() - 2);
    if (text.back() != u'0')
        result += QLatin1Char('.') + text.back();
    return result;
}

qsizetype StoredFormats::binarySearchAlpha(QStringList &sortedList, int mode, const QString &text)
{
    // Exact code-unit order: QString's operator< compares UTF-16 code units
    // without folding, which is the order the list was sorted in.
    if (mode == 1) {
        // The lower bound puts a duplicate before its equals: adding "b" to a, b, c returns 1 and
        // leaves two of them. The index is taken before insert(), which invalidates the iterator.
        const auto at = std::lower_bound(sortedList.begin(), sortedList.end(), text);
        const qsizetype index = at - sortedList.begin();
        sortedList.insert(index, text);
        return index;
    }
    const auto at = std::lower_bound(sortedList.cbegin(), sortedList.cend(), text);
    // The lower bound is merely the first entry not less than the text, so equality has to be
    // tested separately.
    if (at == sortedList.cend() || *at != text)
        return notFound;
    const qsizetype index = at - sortedList.cbegin();
    if (mode == -1)
        sortedList.removeAt(index);
    return index;
}

qint64 StoredFormats::getUserDefaultsInt(const QString &key)
{
    return Defaults::integer(key);
}

void StoredFormats::writeUserDefaultsIntValue(const QString &key, qint64 value)
{
    Defaults::setInteger(key, value);
}

QString StoredFormats::getUserDefaultsString(const QString &key)
{
    return Defaults::string(key);
}

void StoredFormats::writeUserDefaultsStringValue(const QString &key, const QString &value)
{
    Defaults::setString(key, value); // stores a null text as ""
}

QVariant StoredFormats::getUserDefaultsObject(const QString &key)
{
    return Defaults::object(key);
}

void StoredFormats::writeUserDefaultsObject(const QString &key, const QVariant &object)
{
    Defaults::setObject(key, object);
}

QDateTime StoredFormats::getUserDefaultsDate(const QString &key)
{
    return Defaults::date(key);
}

void StoredFormats::writeUserDefaultsDate(const QString &key, const QDateTime &date)
{
    Defaults::setDate(key, date);
}

qint64 StoredFormats::increaseCounter(const QString &key)
{
    // A missing key reads as 0, so the first call stores and returns 1.
    const qint64 value = Defaults::integer(key) + 1;
    Defaults::setInteger(key, value);
    Defaults::synchronize();
    return value;
}

QString StoredFormats::withoutSeparators(const QString &value)
{
    if (!value.contains(separatorMark))
        return value;
    QString clean = value;
    clean.remove(separatorMark);
    return clean;
}

QString StoredFormats::joinEntries(const QStringList &values, const QString &separator)
{
    // Joining "a£§-b" and "c" with "£§-" gives "a-b£§-c". Empty values keep their place in the
    // result, but a list of one empty value joins to "", which splitEntries() reads back as no
    // entries.
    QStringList clean;
    clean.reserve(values.size());
    for (const QString &value : values) {
        // The separator itself too: the sort-key separator has no "£§".
        QString entry = withoutSeparators(value);
        entry.remove(separator);
        clean.append(entry);
    }
    return clean.join(separator);
}

QStringList StoredFormats::splitEntries(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator);
}

bool StoredFormats::entryExistsInList(const QString &entry, const QString &text,
                                      const QString &separator)
{
    // No entry of a joined list can hold the separator.
    if (entry.isEmpty() || separator.isEmpty() || entry.contains(separator))
        return false;
    const qsizetype n = entry.size();
    // Each hit must touch a separator or the text's edge on both sides. Looking for "12" in
    // "123£§-12", the hit at 0 is followed by "3" and fails; the search goes on and the hit at 6
    // passes.
    for (qsizetype at = text.indexOf(entry); at >= 0; at = text.indexOf(entry, at + 1)) {
        const bool startsEntry = at == 0 || QStringView(text).left(at).endsWith(separator);
        const bool endsEntry = at + n == text.size()
                               || QStringView(text).mid(at + n).startsWith(separator);
        if (startsEntry && endsEntry)
            return true;
    }
    return false;
}

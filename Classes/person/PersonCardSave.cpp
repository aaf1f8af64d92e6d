#include "person/PersonCardSave.h"

#include "contacts/PersonObj.h"
#include "contactstore/StoreContact.h"
#include "core/DateUtils.h"
#include "person/PersonCardEdits.h"
#include "person/PersonCardLabels.h"

#include <algorithm>
#include <limits>

namespace {

QString birthdayText(const PersonObj &person)
{
    return person.birthday() ? person.birthday()->dateString10() : QString();
}

bool sameDates(const QList<DateObj> &a, const QList<DateObj> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).dateString10() != b.at(i).dateString10() || a.at(i).label() != b.at(i).label())
            return false;
    }
    return true;
}

bool sameValues(const QList<LVObj> &a, const QList<LVObj> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).label() != b.at(i).label() || a.at(i).value() != b.at(i).value())
            return false;
    }
    return true;
}

QList<LabeledValue<QString>> entries(const QList<LVObj> &values)
{
    QList<LabeledValue<QString>> out;
    for (const LVObj &value : values) {
        if (!value.value().isEmpty())
            out.append(LabeledValue<QString>(value.label(), value.value()));
    }
    return out;
}

QList<LabeledValue<DateComponents>> entries(const QList<DateObj> &dates)
{
    QList<LabeledValue<DateComponents>> out;
    for (const DateObj &date : dates) {
        const QString label = date.label() == PersonCardLabels::noLabel ? QString() : date.label();
        out.append(LabeledValue<DateComponents>(label, PersonCardSave::dateComponents(date.dateString10())));
    }
    return out;
}

// What became of each baseline entry in the card: the index of the entry
// it turned into, or -1 when the user removed it. The card edits entries
// in place, removes any and adds at the end, so the cheapest alignment of
// the two lists tells it: an entry kept costs nothing, one whose label
// changed 1, one whose value changed 2, a removal or an addition 2 (an
// entry changed in both label and value counts as removed and added).
template <typename T>
QList<qsizetype> alignEdits(const QList<LabeledValue<T>> &base, const QList<LabeledValue<T>> &mine)
{
    const qsizetype n = base.size();
    const qsizetype m = mine.size();
    constexpr int none = std::numeric_limits<int>::max() / 2;
    const auto change = [&](qsizetype i, qsizetype j) {
        if (base.at(i) == mine.at(j))
            return 0;
        if (base.at(i).value == mine.at(j).value)
            return 1;
        if (base.at(i).label == mine.at(j).label)
            return 2;
        return none;
    };
    QList<QList<int>> cost(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = 0; i <= n; ++i) {
        for (qsizetype j = 0; j <= m; ++j) {
            if (i == 0 || j == 0) {
                cost[i][j] = 2 * int(i + j);
                continue;
            }
            cost[i][j] = std::min({cost[i - 1][j] + 2, cost[i][j - 1] + 2, cost[i - 1][j - 1] + change(i - 1, j - 1)});
        }
    }
    QList<qsizetype> became(n, -1);
    for (qsizetype i = n, j = m; i > 0 && j >= 0;) {
        if (j > 0 && cost[i][j] == cost[i - 1][j - 1] + change(i - 1, j - 1)) {
            became[i - 1] = j - 1;
            --i;
            --j;
        } else if (j > 0 && cost[i][j] == cost[i][j - 1] + 2) {
            --j;
        } else {
            --i;
        }
    }
    return became;
}

// Finds the stored entry each baseline entry is now: the same entry, else
// one with the same value (its label changed), else the one in its place
// (its value changed). -1 when it is gone.
template <typename T>
QList<qsizetype> matchStored(const QList<LabeledValue<T>> &base, const QList<LabeledValue<T>> &stored)
{
    QList<qsizetype> match(base.size(), -1);
    QList<bool> taken(stored.size(), false);
    const auto claim = [&](qsizetype b, qsizetype s) {
        match[b] = s;
        taken[s] = true;
    };
    for (qsizetype b = 0; b < base.size(); ++b) {
        if (b < stored.size() && !taken.at(b) && stored.at(b) == base.at(b)) {
            claim(b, b);
            continue;
        }
        for (qsizetype s = 0; s < stored.size(); ++s) {
            if (!taken.at(s) && stored.at(s) == base.at(b)) {
                claim(b, s);
                break;
            }
        }
    }
    for (qsizetype b = 0; b < base.size(); ++b) {
        for (qsizetype s = 0; s < stored.size() && match.at(b) < 0; ++s) {
            if (!taken.at(s) && stored.at(s).value == base.at(b).value)
                claim(b, s);
        }
    }
    for (qsizetype b = 0; b < base.size(); ++b) {
        if (match.at(b) < 0 && b < stored.size() && !taken.at(b))
            claim(b, b);
    }
    return match;
}

// The stored list with the user's edits (mine against base) applied: an
// entry the user left alone stays as stored, a changed label or value
// replaces only that part, a removed entry leaves, an added one joins at
// the end. An entry the user changed that is gone from the store comes
// back, as the user's edit wins.
template <typename T>
QList<LabeledValue<T>> mergeList(const QList<LabeledValue<T>> &base, const QList<LabeledValue<T>> &mine,
                                 QList<LabeledValue<T>> stored)
{
    const QList<qsizetype> became = alignEdits(base, mine);
    const QList<qsizetype> match = matchStored(base, stored);
    QList<bool> removed(stored.size(), false);
    QList<bool> fromBase(mine.size(), false);
    QList<LabeledValue<T>> added;
    for (qsizetype b = 0; b < base.size(); ++b) {
        const qsizetype s = match.at(b);
        if (became.at(b) < 0) {
            if (s >= 0)
                removed[s] = true;
            continue;
        }
        const LabeledValue<T> &before = base.at(b);
        const LabeledValue<T> &edited = mine.at(became.at(b));
        fromBase[became.at(b)] = true;
        if (edited == before)
            continue;
        if (s < 0) {
            added.append(edited);
            continue;
        }
        if (edited.label != before.label)
            stored[s].label = edited.label;
        if (!(edited.value == before.value))
            stored[s].value = edited.value;
    }
    QList<LabeledValue<T>> out;
    for (qsizetype s = 0; s < stored.size(); ++s) {
        if (!removed.at(s))
            out.append(stored.at(s));
    }
    for (qsizetype j = 0; j < mine.size(); ++j) {
        if (!fromBase.at(j))
            added.append(mine.at(j));
    }
    for (const LabeledValue<T> &value : std::as_const(added)) {
        if (!out.contains(value))
            out.append(value);
    }
    return out;
}

struct CardNamePart
{
    QString (NameObj::*get)() const;
    void (StoreContact::*set)(const QString &);
};

const CardNamePart namePartsOfCard[] = {
    {&NameObj::lastName, &StoreContact::setFamilyName},
    {&NameObj::firstName, &StoreContact::setGivenName},
    {&NameObj::nickname, &StoreContact::setNickname},
    {&NameObj::company, &StoreContact::setOrganizationName},
    {&NameObj::prefix, &StoreContact::setNamePrefix},
    {&NameObj::middle, &StoreContact::setMiddleName},
    {&NameObj::suffix, &StoreContact::setNameSuffix},
    {&NameObj::jobTitle, &StoreContact::setJobTitle},
    {&NameObj::department, &StoreContact::setDepartmentName},
};

} // namespace

DateComponents PersonCardSave::dateComponents(const QString &dateString10)
{
    const DateUtils::DateComp comp = DateUtils::dateCompFromString10(dateString10);
    const int year = DateUtils::isDateStringWithoutYear(dateString10) ? 0 : static_cast<int>(comp.year);
    return DateComponents(year, static_cast<int>(comp.month), static_cast<int>(comp.day));
}

PersonCardSave::Changes PersonCardSave::changesToWrite(const PersonObj &person, const PersonObj &baseline,
                                                       bool hasPhotoChanged)
{
    Changes changes;
    changes.names = PersonCardEdits::fingerprint(person.names()) != PersonCardEdits::fingerprint(baseline.names());
    changes.birthday = birthdayText(person) != birthdayText(baseline);
    changes.dates = !sameDates(person.arrayDates(), baseline.arrayDates());
    changes.phones = !sameValues(person.arrayPhone(), baseline.arrayPhone());
    changes.emails = !sameValues(person.arrayEmail(), baseline.arrayEmail());
    changes.urls = !sameValues(person.arrayUrl(), baseline.arrayUrl());
    changes.photo = hasPhotoChanged || person.profilePhoto() != baseline.profilePhoto();
    changes.note = person.notes() != baseline.notes();
    return changes;
}

void PersonCardSave::applyChanges(StoreContact &current, const PersonObj &person, const PersonObj &baseline,
                                  const Changes &changes)
{
    if (changes.names) {
        for (const CardNamePart &part : namePartsOfCard) {
            const QString now = (person.names().*part.get)();
            if (now != (baseline.names().*part.get)())
                (current.*part.set)(now);
        }
    }
    if (changes.birthday) {
        const QString text = birthdayText(person);
        current.setBirthday(text.isEmpty() ? DateComponents() : dateComponents(text));
    }
    if (changes.dates) {
        // The store lists only dates with a day; those without one keep their
        // lines, as every line the list does not hold.
        current.setDates(mergeList(entries(baseline.arrayDates()), entries(person.arrayDates()), current.dates()));
    }
    if (changes.phones)
        current.setPhoneNumbers(mergeList(entries(baseline.arrayPhone()), entries(person.arrayPhone()), current.phoneNumbers()));
    if (changes.emails)
        current.setEmailAddresses(
            mergeList(entries(baseline.arrayEmail()), entries(person.arrayEmail()), current.emailAddresses()));
    if (changes.urls)
        current.setUrlAddresses(mergeList(entries(baseline.arrayUrl()), entries(person.arrayUrl()), current.urlAddresses()));
    if (changes.photo)
        current.setImageData(person.profilePhoto() == 1 ? person.nsImageData() : QByteArray());
    if (changes.note)
        current.setNote(person.notes());
}

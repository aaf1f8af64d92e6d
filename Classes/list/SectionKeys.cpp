#include "list/SectionKeys.h"

#include "contacts/ParallelLoop.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

char32_t foldedCapital(char32_t capital)
{
    switch (capital) {
    case U'Ä':
    case U'Á':
        return U'A';
    case U'Ö':
        return U'O';
    case U'Ü':
        return U'U';
    case U'Ð':
        return U'D';
    case U'É':
    case U'È':
        return U'E';
    case U'Č':
    case U'Ć':
    case U'Ç':
        return U'C';
    case U'Ğ':
        return U'G';
    case U'Ş':
    case U'Š':
        return U'S';
    case U'Ž':
        return U'Z';
    default:
        return capital;
    }
}

} // namespace

QString SectionKeys::currentKeyFromSortName(const QString &sortName)
{
    static const QString unknown = QStringLiteral("?");
    if (sortName.isEmpty())
        return unknown;
    char32_t first = sortName.at(0).unicode();
    if (sortName.at(0).isHighSurrogate() && sortName.size() > 1 && sortName.at(1).isLowSurrogate())
        first = QChar::surrogateToUcs4(sortName.at(0), sortName.at(1));
    if (QChar::isSpace(first))
        return unknown;
    // A single code point upper-cased: "ß" has no one-letter capital and
    // stays as it is rather than becoming "SS".
    const char32_t key = foldedCapital(QChar::toUpper(first));
    return QString::fromUcs4(&key, 1);
}

QCollator SectionKeys::listCollator()
{
    QCollator collator{QLocale()};
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);
    return collator;
}

QList<qint32> SectionKeys::sortedPositions(const QList<Entry> &entries, const QCollator &collator,
                                           const std::atomic<bool> *cancel)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    // Keys are computed in parallel; each range works with its own collator,
    // since one collator object is not meant for several threads at once.
    std::vector<std::optional<QCollatorSortKey>> keys(std::size_t(entries.size()));
    const QLocale locale = collator.locale();
    const bool ignorePunctuation = collator.ignorePunctuation();
    const Qt::CaseSensitivity caseSensitivity = collator.caseSensitivity();
    const bool numericMode = collator.numericMode();
    ParallelLoop::run(keys.size(), [&](std::size_t from, std::size_t to) {
        QCollator own{locale};
        own.setIgnorePunctuation(ignorePunctuation);
        own.setNumericMode(numericMode);
        own.setCaseSensitivity(caseSensitivity);
        for (std::size_t i = from; i < to && !cancelled(); ++i)
            keys[i].emplace(own.sortKey(entries.at(qsizetype(i)).sortName));
    });
    if (cancelled())
        return {};

    std::vector<qint32> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qint32(i);
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
        const int byName = keys[std::size_t(a)]->compare(*keys[std::size_t(b)]);
        if (byName != 0)
            return byName < 0;
        const Entry &left = entries.at(a);
        const Entry &right = entries.at(b);
        const int byId = QString::compare(left.personId, right.personId);
        if (byId != 0)
            return byId < 0;
        return left.position < right.position;
    });

    QList<qint32> positions;
    positions.reserve(qsizetype(order.size()));
    for (qint32 index : order)
        positions.append(entries.at(index).position);
    return positions;
}

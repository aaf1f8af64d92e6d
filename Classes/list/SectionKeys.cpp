/*
 * Finds the section letter of a sort name and puts list entries into collation order. The first
 * sortedPositions computes one sort key per name in parallel and passes them to the second, which
 * sorts index ranges in parallel and merges the sorted runs pairwise until one is left. Both look
 * at the cancel flag between their stages, since a cancelled parallel stage leaves its results
 * incomplete.
 */
#include "list/SectionKeys.h"

#include "contacts/ParallelLoop.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Expects a capital: a lower-case "é" would reach the default and stay its own key.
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

char32_t SectionKeys::keyOfSortName(const QString &sortName)
{
    if (sortName.isEmpty())
        return U'?';
    char32_t first = sortName.at(0).unicode();
    // A character beyond the 16-bit range takes two QChars, which must be joined or half a
    // character would become the key.
    if (sortName.at(0).isHighSurrogate() && sortName.size() > 1 && sortName.at(1).isLowSurrogate())
        first = QChar::surrogateToUcs4(sortName.at(0), sortName.at(1));
    // Only the first character counts, so " Anna" falls under "?" and not under "A".
    if (QChar::isSpace(first))
        return U'?';
    // A single code point upper-cased: "ß" has no one-letter capital and
    // stays as it is rather than becoming "SS".
    return foldedCapital(QChar::toUpper(first));
}

QString SectionKeys::currentKeyFromSortName(const QString &sortName)
{
    const char32_t key = keyOfSortName(sortName);
    return QString::fromUcs4(&key, 1);
}

QCollator SectionKeys::listCollator()
{
    QCollator collator{QLocale()};
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);
    return collator;
}

QCollator SectionKeys::collatorLike(const QCollator &collator)
{
    // Built from the locale rather than copied, because copies of a QCollator share their data. An
    // option added to listCollator must be carried over here too, or the keys would follow other
    // rules.
    QCollator own{collator.locale()};
    own.setIgnorePunctuation(collator.ignorePunctuation());
    own.setNumericMode(collator.numericMode());
    own.setCaseSensitivity(collator.caseSensitivity());
    return own;
}

QList<qint32> SectionKeys::sortedPositions(const QList<Entry> &entries, const QCollator &collator,
                                           const std::atomic<bool> *cancel)
{
    // QCollatorSortKey has no default constructor, so each place stays empty until its range fills
    // it.
    std::vector<std::optional<QCollatorSortKey>> keys(std::size_t(entries.size()));
    // Each range computes its keys with a collator of its own: one collator
    // object is not meant for several threads at once.
    ParallelLoop::run(keys.size(), [&](std::size_t from, std::size_t to) {
        const QCollator own = collatorLike(collator);
        for (std::size_t i = from; i < to; ++i) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
            keys[i].emplace(own.sortKey(entries.at(qsizetype(i)).sortName));
        }
    });
    if (cancel && cancel->load(std::memory_order_relaxed))
        return {};
    return sortedPositions(entries, keys, cancel);
}

QList<qint32> SectionKeys::sortedPositions(const QList<Entry> &entries,
                                           const std::vector<std::optional<QCollatorSortKey>> &keys,
                                           const std::atomic<bool> *cancel)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const std::size_t count = std::size_t(entries.size());
    // The comparison below dereferences the keys unchecked and relies on this test.
    if (keys.size() != count || std::any_of(keys.begin(), keys.end(), [](const auto &key) { return !key; }))
        return {};
    // Ending on the position makes the order independent of how the ranges were cut, as long as
    // positions differ; std::sort alone keeps no order among equals.
    const auto less = [&](qint32 a, qint32 b) {
        const int byName = keys[std::size_t(a)]->compare(*keys[std::size_t(b)]);
        if (byName != 0)
            return byName < 0;
        const Entry &left = entries.at(a);
        const Entry &right = entries.at(b);
        const int byId = QString::compare(left.personId, right.personId);
        if (byId != 0)
            return byId < 0;
        return left.position < right.position;
    };

    // Each range sorts itself; the sorted ranges are merged afterwards.
    std::vector<qint32> order(count);
    // The sort moves indices into entries, not their position values, which may differ; the last
    // loop translates them.
    for (std::size_t i = 0; i < count; ++i)
        order[i] = qint32(i);
    std::mutex runsMutex;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    ParallelLoop::run(count, [&](std::size_t from, std::size_t to) {
        if (cancelled())
            return;
        std::sort(order.begin() + std::ptrdiff_t(from), order.begin() + std::ptrdiff_t(to), less);
        // Ranges finish on several threads in no fixed order, so the list of runs needs the lock.
        std::lock_guard lock(runsMutex);
        runs.emplace_back(from, to);
    });
    if (cancelled())
        return {};
    // Ordered by their start, neighbours in this list also touch in the order vector, as
    // inplace_merge requires.
    std::sort(runs.begin(), runs.end());
    // Pairs of neighbouring runs merge at once, each pair but the last on a
    // thread of its own.
    while (runs.size() > 1) {
        // Five runs become three, then two, then one: in the first round a helper merges runs 0
        // and 1, this thread merges 2 and 3, and run 4 is carried over.
        std::vector<std::pair<std::size_t, std::size_t>> merged;
        std::vector<std::thread> helpers;
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            const auto begin = order.begin();
            // The two runs are captured by value, and the pairs cover separate parts of the order,
            // so the merges need no lock.
            const auto merge = [begin, first = runs[r], second = runs[r + 1], &less] {
                std::inplace_merge(begin + std::ptrdiff_t(first.first), begin + std::ptrdiff_t(first.second),
                                   begin + std::ptrdiff_t(second.second), less);
            };
            if (r + 3 < runs.size())
                helpers.emplace_back(merge);
            else
                merge();
            merged.emplace_back(runs[r].first, runs[r + 1].second);
        }
        // The next round merges across these same parts, so every helper must have finished first.
        for (std::thread &helper : helpers)
            helper.join();
        if (runs.size() % 2 == 1)
            merged.push_back(runs.back());
        runs = std::move(merged);
    }

    QList<qint32> positions;
    positions.reserve(qsizetype(count));
    for (qint32 index : order)
        positions.append(entries.at(index).position);
    return positions;
}

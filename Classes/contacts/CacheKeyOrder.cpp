#include "contacts/CacheKeyOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Moves the surrogates above every other UTF-16 unit, so that comparing the
// units gives the order of the code points they encode.
inline char16_t codePointRank(char16_t unit)
{
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

} // namespace

int CacheKeyOrder::compareTexts(const QString &a, const QString &b)
{
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    const qsizetype common = std::min(a.size(), b.size());
    // The kept table and the listing share their identifiers' texts: most
    // keys of a refresh's walk are one text on both sides.
    if (pa == pb)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    // Identifiers often share a long start (a prefix, a date): the equal
    // part is skipped four units at a time, which is most of a refresh's
    // comparisons of tens of thousands of keys.
    qsizetype i = 0;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < common; ++i) {
        if (pa[i] == pb[i])
            continue;
        return codePointRank(pa[i].unicode()) < codePointRank(pb[i].unicode()) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CacheKeyOrder::compareKeys(const QString &contactA, const QString &containerA, const QString &contactB,
                               const QString &containerB)
{
    const int byContact = compareTexts(contactA, contactB);
    return byContact != 0 ? byContact : compareTexts(containerA, containerB);
}

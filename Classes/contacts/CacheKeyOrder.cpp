#include "contacts/CacheKeyOrder.h"

#include <algorithm>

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
    for (qsizetype i = 0; i < common; ++i) {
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

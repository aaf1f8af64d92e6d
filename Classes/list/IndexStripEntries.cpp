#include "list/IndexStripEntries.h"

#include <algorithm>
#include <cmath>

QList<IndexStripEntries::Entry> IndexStripEntries::entries(const QStringList &keys, qint64 capacity)
{
    const qint64 count = keys.size();
    QList<Entry> out;
    if (capacity < 0 || count <= capacity || count <= 3) {
        for (qint64 i = 0; i < count; ++i)
            out.append({keys.at(i), i});
        return out;
    }
    // An odd number of places, at least three, so that the strip begins and
    // ends with a key and keys and bullets take turns.
    qint64 places = std::max<qint64>(capacity, 3);
    if (places % 2 == 0)
        --places;
    const qint64 shownKeys = (places + 1) / 2;
    qint64 previous = -1;
    for (qint64 j = 0; j < shownKeys; ++j) {
        const qint64 index = qint64(std::llround(double(j) * double(count - 1) / double(shownKeys - 1)));
        if (previous >= 0 && index - previous > 1)
            out.append({bullet, (previous + index) / 2});
        out.append({keys.at(index), index});
        previous = index;
    }
    return out;
}

/*
 * Shortens a text that is too long, counting in UTF-16 code units.
 */
#include "foundation/ShownText.h"

#include <algorithm>

QString ShownText::cut(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum)
        return text;
    // One unit is left for the ellipsis: a maximum of 5 keeps at most 4.
    qsizetype end = std::max<qsizetype>(maximum - 1, 0);
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

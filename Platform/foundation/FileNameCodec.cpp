/*
 * Turns file-name bytes into text and back, giving each byte that cannot be decoded plainly one
 * code unit of a reserved block. decode walks the bytes sequence by sequence, and both validity
 * and isEscape decide whether a sequence is kept as a character. encode recognises the same block
 * and writes those units back as single bytes. printable goes one way only, for display.
 */
#include "foundation/FileNameCodec.h"

#include <algorithm>

namespace {

// Bytes 0x00 to 0xFF map to U+EF80 to U+F07F. Each is a single UTF-16 unit, so encode can test one
// QChar at a time. Names already stored in decoded form depend on this value.
constexpr char16_t escapeBase = 0xEF80;

bool isEscape(char32_t codePoint)
{
    return codePoint >= escapeBase && codePoint <= escapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when
// the bytes there are no valid sequence (overlong forms, surrogates and
// values beyond U+10FFFF included).
int validSequence(const QByteArray &bytes, qsizetype at, char32_t *codePoint)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the following bytes are read, so a sequence cut off by the end of the name is
    // invalid and nothing past the end is touched.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 AF yields 0x2F, which is below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

QString FileNameCodec::decode(const QByteArray &bytes)
{
    // Most names are ASCII, which decodes byte for byte.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, &codePoint);
        if (length > 0 && !isEscape(codePoint)) {
            if (codePoint < 0x10000) {
                out.append(QChar(char16_t(codePoint)));
            } else {
                out.append(QChar(QChar::highSurrogate(codePoint)));
                out.append(QChar(QChar::lowSurrogate(codePoint)));
            }
            at += length;
            continue;
        }
        // An escape-block character is escaped byte by byte, like a byte
        // that is no UTF-8: only then does encoding give the same bytes back.
        const qsizetype span = length > 0 ? length : 1;
        // U+EF80 itself arrives as EE BE 80 and becomes U+F06E, U+F03E, U+F000, which encode turns
        // back into the same three bytes.
        for (qsizetype i = 0; i < span; ++i)
            out.append(QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes.at(at + i)))));
        at += span;
    }
    return out;
}

QByteArray FileNameCodec::encode(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    QString run;
    // Plain characters are gathered and converted together, because the two halves of a surrogate
    // pair converted separately would not give valid UTF-8.
    const auto flushRun = [&out, &run] {
        out.append(run.toUtf8());
        run.clear();
    };
    for (const QChar c : name) {
        if (isEscape(c.unicode())) {
            // Text gathered so far must go out before the raw byte to keep the order.
            flushRun();
            out.append(char(c.unicode() - escapeBase));
        } else {
            run.append(c);
        }
    }
    flushRun();
    return out;
}

// A backslash already in the name stays single, so the result cannot be turned back into the name.
QString FileNameCodec::printable(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (isEscape(u))
            out += QStringLiteral("\\x%1").arg(unsigned(u - escapeBase), 2, 16, QLatin1Char('0'));
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

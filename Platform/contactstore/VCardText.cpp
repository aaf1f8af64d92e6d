/*
 * Converts vCard values between their written form and plain text, in separate steps whose order
 * matters. On reading, quoted-printable is undone on bytes, decode turns the bytes into a string,
 * and a structured value is split while still escaped, then unescaped part by part. Writing runs
 * the opposite way, from escape to encodeQuotedPrintable. No state is kept between calls.
 * Malformed escapes and stray "=" signs are carried through as text, whereas a date that cannot be
 * read is refused. The fingerprints stand apart and work on plain bytes.
 */
#include "contactstore/VCardText.h"

#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One byte gives one character, so the output size is known beforehand. 0x80 becomes U+20AC
// through entry 0 of the table, while 0x81, which has no character of its own, maps to U+0081, so
// no byte is lost.
QString decodeCp1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
    }
    return out;
}

// Decodes as Latin-1 and then corrects the eight positions where Latin-9 differs, such as 0xA4 for
// the euro sign.
QString decodeLatin9(QByteArrayView bytes)
{
    QString out = QString::fromLatin1(bytes.data(), bytes.size());
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0xA4: c = QChar(0x20AC); break;
        case 0xA6: c = QChar(0x0160); break;
        case 0xA8: c = QChar(0x0161); break;
        case 0xB4: c = QChar(0x017D); break;
        case 0xB8: c = QChar(0x017E); break;
        case 0xBC: c = QChar(0x0152); break;
        case 0xBD: c = QChar(0x0153); break;
        case 0xBE: c = QChar(0x0178); break;
        default: break;
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads exactly count digits. pos and value change only on success, so a failed call leaves both
// as they were.
bool readDigits(QStringView text, qsizetype &pos, int count, int *value)
{
    if (pos + count > text.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        // isDigit also accepts digits of other scripts; the second test limits them to 0 to 9, for
        // which the subtraction below is valid.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    pos += count;
    *value = v;
    return true;
}

void skipDash(QStringView text, qsizetype &pos)
{
    if (pos < text.size() && text[pos] == QLatin1Char('-'))
        ++pos;
}

} // namespace

QString VCardText::unescape(QStringView raw)
{
    if (!raw.contains(QLatin1Char('\\')))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A backslash in last place has nothing to escape and falls into this branch as an
        // ordinary character.
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            out.append(c);
            continue;
        }
        // Consumes both characters of the pair, so an escaped backslash followed by "n" gives a
        // backslash and an "n", not a line break.
        const QChar next = raw[++i];
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out.append(QLatin1Char('\n'));
        else
            out.append(next);
    }
    return out;
}

QString VCardText::escape(const QString &text, bool version21)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\\':
            out.append(version21 ? QStringLiteral("\\") : QStringLiteral("\\\\"));
            break;
        case ';':
            out.append(QStringLiteral("\\;"));
            break;
        case ',':
            out.append(version21 ? QStringLiteral(",") : QStringLiteral("\\,"));
            break;
        case '\r':
            // The CR of a CRLF pair writes nothing; the LF that follows writes the break, so the
            // pair counts once.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                break;
            out.append(version21 ? QStringLiteral("\r\n") : QStringLiteral("\\n"));
            break;
        case '\n':
            out.append(version21 ? QStringLiteral("\r\n") : QStringLiteral("\\n"));
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

// The parts are views into raw, which must outlive them. "a\;b;c" gives "a\;b" and "c". There is
// always one part more than there are separators found, so empty input gives one empty part and
// empty components keep their position.
QList<QStringView> VCardText::splitUnescaped(QStringView raw, QChar separator)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\\')) {
            // Steps over the escaped character, whatever it is; after a trailing backslash this
            // just ends the loop.
            ++i;
            continue;
        }
        if (c == separator) {
            parts.append(raw.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(raw.mid(start));
    return parts;
}

// Yields bytes, not characters: "=C3=A9" becomes the two bytes C3 A9, which only decode can join
// into one letter. The output is never longer than the input.
QByteArray VCardText::decodeQuotedPrintable(QByteArrayView encoded)
{
    QByteArray out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '=') {
            out.append(c);
            continue;
        }
        // A soft line break that survived unfolding.
        if (i + 1 < encoded.size() && (encoded[i + 1] == '\r' || encoded[i + 1] == '\n')) {
            ++i;
            if (encoded[i] == '\r' && i + 1 < encoded.size() && encoded[i + 1] == '\n')
                ++i;
            continue;
        }
        // Both hex digits must lie inside the input; "=4" at the very end is kept as text.
        if (i + 2 < encoded.size()) {
            const int hi = hexValue(encoded[i + 1]);
            const int lo = hexValue(encoded[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // A stray "=" is kept as it is rather than dropping data.
        out.append(c);
    }
    return out;
}

// Adds no soft breaks, so the result is one unbroken run. Line breaks in the text become "=0D" and
// "=0A", and "=" itself becomes "=3D".
QByteArray VCardText::encodeQuotedPrintable(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ') {
            out.append(ch);
        } else {
            out.append('=');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    return out;
}

// Strict, because the fallback to Windows-1252 rests on the answer. The lead byte tells how many
// bytes follow, and each adds six bits: E2 82 AC starts with 2, goes to 0x82 and ends as 0x20AC. A
// lone E9, an accented letter in Windows-1252, lacks its two followers and is refused.
bool VCardText::isValidUtf8(QByteArrayView bytes)
{
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses code points written longer than needed (C0 80 for 0), those beyond the Unicode
        // range, and surrogates.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)
            || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

QString decodeAs(QByteArrayView bytes, QStringView charset)
{
    const QString cs = charset.toString().trimmed().toLower();
    if (cs.isEmpty() || cs == QLatin1String("utf-8") || cs == QLatin1String("utf8")) {
        // The bytes are checked even when the card names UTF-8, since the label may not match
        // them.
        if (VCardText::isValidUtf8(bytes))
            return QString::fromUtf8(bytes.data(), bytes.size());
        return decodeCp1252(bytes);
    }
    if (cs == QLatin1String("iso-8859-1") || cs == QLatin1String("latin1") || cs == QLatin1String("us-ascii")
        || cs == QLatin1String("ascii"))
        return QString::fromLatin1(bytes.data(), bytes.size());
    if (cs == QLatin1String("windows-1252") || cs == QLatin1String("cp1252"))
        return decodeCp1252(bytes);
    if (cs == QLatin1String("iso-8859-15") || cs == QLatin1String("latin9"))
        return decodeLatin9(bytes);
    if (cs.startsWith(QLatin1String("utf-16"))) {
        // The two exact names fix the byte order; other names starting with utf-16 leave it to a
        // mark at the front of the bytes.
        QStringDecoder decoder(cs == QLatin1String("utf-16le") ? QStringConverter::Utf16LE
                               : cs == QLatin1String("utf-16be") ? QStringConverter::Utf16BE
                                                                 : QStringConverter::Utf16);
        return decoder.decode(bytes);
    }
    // An unknown charset: valid UTF-8 is taken as such, anything else keeps
    // its bytes readable as Windows-1252.
    if (VCardText::isValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), bytes.size());
    return decodeCp1252(bytes);
}

} // namespace

QString VCardText::decode(QByteArrayView bytes, QStringView charset)
{
    // A NUL inside a value (a writer's stray terminator) is dropped: kept,
    // it would cut the value short wherever text meets C strings.
    QString text = decodeAs(bytes, charset);
    // Works on the decoded text, not on the bytes: in UTF-16 an ASCII letter includes a zero byte
    // that must stay until decoding.
    if (text.contains(QChar(u'\0')))
        text.remove(QChar(u'\0'));
    return text;
}

// The results are written only on success. For "--0517" reading starts at 2, takes month 05, finds
// no dash and takes day 17, with year 0. "1980-05" fails for want of a day, and text after the day
// is ignored.
bool VCardText::parseDate(QStringView text, int *year, int *month, int *day)
{
    QStringView t = text.trimmed();
    const qsizetype timeAt = t.indexOf(QLatin1Char('T'));
    if (timeAt >= 0)
        t = t.left(timeAt);
    qsizetype pos = 0;
    int y = 0;
    int m = 0;
    int d = 0;
    if (t.startsWith(QLatin1String("--"))) {
        pos = 2;
        if (!readDigits(t, pos, 2, &m))
            return false;
        skipDash(t, pos);
        if (!readDigits(t, pos, 2, &d))
            return false;
    } else {
        if (!readDigits(t, pos, 4, &y))
            return false;
        skipDash(t, pos);
        if (!readDigits(t, pos, 2, &m))
            return false;
        skipDash(t, pos);
        if (!readDigits(t, pos, 2, &d))
            return false;
    }
    // Month and day are checked separately, without month lengths, so 1980-02-31 passes.
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    *year = y;
    *month = m;
    *day = d;
    return true;
}

// Pads with zeros, so 1980, 5, 7 gives "1980-05-07", which parseDate reads back to the same
// numbers.
QString VCardText::formatDate(int year, int month, int day)
{
    if (year <= 0)
        return QStringLiteral("--%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// The size goes into the starting value, then 20 bytes, for example, take two eight-byte steps and
// four single ones. Changing a constant or a step changes the results, so digests taken earlier
// would no longer match.
quint64 VCardText::fingerprint(QByteArrayView bytes)
{
    // Eight bytes per step (read as little-endian, so the value is the same
    // on every machine), the tail byte by byte.
    quint64 h = 0xcbf29ce484222325ULL ^ static_cast<quint64>(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype n = bytes.size();
    while (n >= 8) {
        // Built from p[7] down to p[0], which puts the first byte lowest whatever the machine's
        // byte order.
        quint64 w = 0;
        for (int i = 7; i >= 0; --i)
            w = (w << 8) | p[i];
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        // Multiplication carries changes only towards higher bits; this brings the upper half back
        // into the lower one.
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    while (n-- > 0) {
        h ^= *p++;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Empty data gives 0 as a mark for no image. A digest taken directly from base64 text agrees with
// this one only if that text has the form toBase64 writes: padded and without breaks.
quint64 VCardText::imageFingerprint(const QByteArray &data)
{
    return data.isEmpty() ? 0 : fingerprint(data.toBase64());
}

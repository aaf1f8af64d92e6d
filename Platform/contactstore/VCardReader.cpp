/*
 * Cuts a byte buffer into physical lines, joins those that belong together into logical lines and
 * parses each into a VCardLine, up to the END that closes the first card. Input that starts as
 * UTF-16 is converted to UTF-8 first, and the offsets, prefix, suffix and originals all refer to
 * that converted buffer. read drives the work: nextPhysical moves a position through the buffer,
 * valueColon separates head from value, and parseLine takes the joined line apart. The version
 * found so far decides how later lines are joined, so lines are handled strictly in file order.
 */
#include "contactstore/VCardReader.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <cstring>

namespace {

struct PhysicalLine
{
    qsizetype start;   // first byte of the line
    qsizetype end;     // one past the last content byte
    qsizetype next;    // first byte after the line break
};

// Finds the line at pos without copying it; false once pos has reached the end. For "A\r\nB" from
// 0 the LF is at 2 and the CR at 1, so end is 1 and next is 3. A last line without a break has
// both end and next at the buffer size.
bool nextPhysical(const QByteArray &data, qsizetype pos, PhysicalLine *line)
{
    if (pos >= data.size())
        return false;
    const char *d = data.constData();
    const qsizetype n = data.size();
    // The next LF, unless a CR (of CRLF, or alone) comes first.
    const auto *lf = static_cast<const char *>(memchr(d + pos, '\n', static_cast<size_t>(n - pos)));
    const qsizetype lfAt = lf ? lf - d : n;
    const auto *cr = static_cast<const char *>(memchr(d + pos, '\r', static_cast<size_t>(lfAt - pos)));
    qsizetype i = cr ? cr - d : lfAt;
    line->start = pos;
    line->end = i;
    if (i < n && d[i] == '\r')
        ++i;
    // Here i is still at the line end for a bare LF, or one past it after a CR, so CRLF counts as
    // one break.
    if (i < n && d[i] == '\n' && (i == line->end || d[i - 1] == '\r'))
        ++i;
    line->next = i;
    return true;
}

// Folds the bytes but not the prefix, which must therefore be given in upper case.
bool startsWithNoCase(QByteArrayView bytes, QByteArrayView prefix)
{
    if (bytes.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        char a = bytes[i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 32);
        if (a != prefix[i])
            return false;
    }
    return true;
}

bool containsNoCase(QByteArrayView bytes, QByteArrayView needle)
{
    for (qsizetype i = 0; i + needle.size() <= bytes.size(); ++i) {
        if (startsWithNoCase(bytes.sliced(i), needle))
            return true;
    }
    return false;
}

// The part of a logical line before its value: everything up to the first
// colon outside quotes.
qsizetype valueColon(QByteArrayView logical)
{
    // In ADR;LABEL="a:b":x the colon at 12 lies inside quotes and the one at 15 is returned. A
    // quote left open hides the colons after it, which gives -1.
    bool quoted = false;
    for (qsizetype i = 0; i < logical.size(); ++i) {
        const char c = logical[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

// Empty input answers false, so a blank line ends a run of base64 lines in read.
bool isBase64Text(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    for (const char c : bytes) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                        || c == '/' || c == '=' || c == ' ' || c == '\t';
        if (!ok)
            return false;
    }
    return true;
}

// Judges by the first LF alone; data without any break gets CRLF.
QByteArray detectLineBreak(const QByteArray &data)
{
    const qsizetype lf = data.indexOf('\n');
    if (lf < 0)
        return data.contains('\r') ? QByteArray("\r") : QByteArray("\r\n");
    return (lf > 0 && data[lf - 1] == '\r') ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray toUtf8IfUtf16(const QByteArray &bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            // The Utf16 decoder takes the byte order from the mark at the front.
            QStringDecoder decoder(QStringConverter::Utf16);
            return QString(decoder.decode(bytes)).toUtf8();
        }
    }
    return bytes;
}

// The major number decides; an empty or unfamiliar value is treated as 3.0.
int versionFromValue(QByteArrayView value)
{
    const QByteArray v = value.trimmed().toByteArray();
    if (v.startsWith("2."))
        return 21;
    if (v.startsWith("4."))
        return 40;
    return 30;
}

} // namespace

std::optional<VCard> VCardReader::read(const QByteArray &bytes, QString *error)
{
    return read(bytes, Options(), error);
}

std::optional<VCard> VCardReader::read(const QByteArray &input, const Options &options, QString *error)
{
    QByteArray data = toUtf8IfUtf16(input);
    qsizetype pos = 0;
    // The mark is stepped over, not removed, so it stays in the prefix handed to setSurroundings.
    if (data.startsWith("\xEF\xBB\xBF"))
        pos = 3;

    // Find the first BEGIN:VCARD; anything before it is kept as prefix.
    PhysicalLine pl{};
    qsizetype beginAt = -1;
    while (nextPhysical(data, pos, &pl)) {
        const QByteArrayView content(data.constData() + pl.start, pl.end - pl.start);
        if (startsWithNoCase(content.trimmed(), "BEGIN:VCARD")) {
            beginAt = pl.start;
            break;
        }
        pos = pl.next;
    }
    if (beginAt < 0) {
        if (error)
            *error = QCoreApplication::translate("ContactStore", "The file holds no vCard.");
        return std::nullopt;
    }

    VCard card;
    QList<VCardLine> lines;
    lines.reserve(32);
    // Counts open BEGIN lines: a card nested in this one must neither stop the reading with its
    // END nor replace the version with its own.
    int depth = 0;
    int version = 30;
    bool ended = false;
    pos = beginAt;
    qsizetype cardEnd = data.size();

    while (!ended && nextPhysical(data, pos, &pl)) {
        const qsizetype logicalStart = pl.start;
        QByteArray logical(data.constData() + pl.start, pl.end - pl.start);
        pos = pl.next;

        if (logical.trimmed().isEmpty()) {
            if (options.keepOriginals)
                lines.append(VCardLine::opaque(data.mid(logicalStart, pos - logicalStart)));
            continue;
        }

        const qsizetype colon = valueColon(logical);
        const QByteArrayView head = colon >= 0 ? QByteArrayView(logical).first(colon) : QByteArrayView(logical);
        const bool quotedPrintable = containsNoCase(head, "QUOTED-PRINTABLE");
        // Depends on a VERSION line already read; until then version is 30 and this stays false.
        const bool base64v21 = version == 21 && (containsNoCase(head, "BASE64") || containsNoCase(head, "ENCODING=B"));

        // Continuations: folded lines, quoted-printable soft breaks and the
        // unindented base64 lines of 2.1.
        PhysicalLine more{};
        while (nextPhysical(data, pos, &more)) {
            const QByteArrayView next(data.constData() + more.start, more.end - more.start);
            // A soft break comes first: the next line continues the value as
            // it stands, a leading blank included (that blank is text, not
            // the mark of a folded line).
            if (quotedPrintable && logical.endsWith('=')) {
                // The "=" goes and nothing takes its place: "ab=" followed by "cd" gives "abcd".
                logical.chop(1);
                logical.append(next);
            } else if (!next.isEmpty() && (next[0] == ' ' || next[0] == '\t')) {
                // One blank is the fold mark, further ones are content: "ab" followed by two
                // blanks and "cd" gives "ab cd".
                logical.append(next.sliced(1));
            } else if (base64v21 && isBase64Text(next) && valueColon(next) < 0) {
                // A line such as END:VCARD holds a colon, which is no base64 character, and so
                // stops the block.
                logical.append(next);
            } else {
                break;
            }
            pos = more.next;
        }
        // The empty line that closes a 2.1 base64 value belongs to it.
        if (base64v21 && nextPhysical(data, pos, &more) && more.end == more.start)
            pos = more.next;

        VCardLine line = colon >= 0 ? parseLine(logical) : VCardLine::opaque(logical);
        if (line.isProperty()) {
            if (line.is(QLatin1String("BEGIN"))) {
                ++depth;
            } else if (line.is(QLatin1String("END"))) {
                --depth;
                if (depth <= 0)
                    ended = true;
            } else if (depth == 1 && line.is(QLatin1String("VERSION"))) {
                version = versionFromValue(line.rawValue());
            }
        }
        // The original spans all physical lines joined above, with their breaks and folds, so it
        // can be written back with its layout intact.
        if (options.keepOriginals)
            line.setOriginal(data.mid(logicalStart, pos - logicalStart));
        else
            line.setOriginal({});
        // With its original cleared, a line that is no property has nothing left worth keeping.
        if (!line.isProperty() && !options.keepOriginals)
            continue;
        lines.append(std::move(line));
    }
    // For a closed card this is the first byte after the END line and its break; for one cut short
    // it is the end of the buffer, which leaves the suffix empty.
    cardEnd = pos;

    if (!ended) {
        // A card cut short is read as far as it goes and closed.
        VCardLine end(QString(), QStringLiteral("END"));
        end.setRawValue("VCARD");
        lines.append(end);
    }

    card.setVersion(version);
    card.setLines(std::move(lines));
    card.setSurroundings(data.left(beginAt), data.mid(cardEnd), detectLineBreak(data));
    return card;
}

// Needs a colon outside quotes, which read has checked; without one, first(-1) would be out of
// range. item1.TEL;HOME;TYPE="voice,cell":123 gives group item1, name TEL, a nameless parameter
// HOME, a TYPE of voice,cell and the raw value 123.
VCardLine VCardReader::parseLine(const QByteArray &logical)
{
    const qsizetype colon = valueColon(logical);
    const QByteArrayView head = QByteArrayView(logical).first(colon);

    // Name part up to the first ";", with an optional group before a ".".
    qsizetype semi = head.indexOf(';');
    const QByteArrayView namePart = (semi < 0 ? head : head.first(semi)).trimmed();
    QString group;
    QString name;
    const qsizetype dot = namePart.indexOf('.');
    // A dot in first place marks no group and stays part of the name.
    if (dot > 0) {
        group = QString::fromUtf8(namePart.first(dot).trimmed());
        name = QString::fromUtf8(namePart.sliced(dot + 1).trimmed());
    } else {
        name = QString::fromUtf8(namePart);
    }
    // Reached by ":value" as well as by "item1.:value", where nothing follows the dot.
    if (name.isEmpty())
        return VCardLine::opaque(logical);

    VCardLine line(group, name);
    QList<VCardLine::Parameter> params;
    if (semi >= 0) {
        qsizetype i = semi + 1;
        // i may equal the size: after a trailing ";" the slice is empty and skipped, and j + 1
        // then ends the loop.
        while (i <= head.size()) {
            // One parameter up to the next ";" outside quotes.
            qsizetype j = i;
            bool quoted = false;
            while (j < head.size() && (head[j] != ';' || quoted)) {
                if (head[j] == '"')
                    quoted = !quoted;
                ++j;
            }
            const QByteArrayView param = head.sliced(i, j - i).trimmed();
            if (!param.isEmpty()) {
                // The first "=" splits, so the value itself may contain more of them.
                const qsizetype eq = param.indexOf('=');
                VCardLine::Parameter p;
                if (eq < 0) {
                    p.value = QString::fromUtf8(param);
                } else {
                    p.name = QString::fromUtf8(param.first(eq).trimmed());
                    QString value = QString::fromUtf8(param.sliced(eq + 1).trimmed());
                    // "a","b" lists and plain quotes both lose their quotes.
                    value.remove(QLatin1Char('"'));
                    p.value = value;
                }
                params.append(p);
            }
            i = j + 1;
        }
    }
    line.setParameters(params);
    line.setRawValue(logical.mid(colon + 1));
    return line;
}

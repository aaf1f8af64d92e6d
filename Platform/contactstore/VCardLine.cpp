/*
 * Holds one line of a card as group, name, parameters and raw value, and converts the raw value to
 * and from text, components and image data. Reading undoes quoted-printable, then the charset,
 * then the escaping; text is written through one shared step that also replaces the encoding
 * parameters. The card version given to the writers decides the encoding and the form of type
 * words. Setters call touch() after a change, and format() joins the fields into one unfolded
 * line.
 */
#include "contactstore/VCardLine.h"

#include "contactstore/VCardText.h"

#include <cstring>

namespace {

bool isEncodingWord(const QString &word, QLatin1StringView encoding)
{
    return word.compare(encoding, Qt::CaseInsensitive) == 0;
}

bool needsQuotes(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char(','))
            return true;
    }
    return false;
}

// Tab passes, but other control characters and 127 do not, so in 2.1 a line feed alone is enough
// to make setEncodedText choose quoted-printable.
bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return false;
    }
    return true;
}

} // namespace

VCardLine::VCardLine(const QString &group, const QString &name)
    : m_group(group)
    , m_name(name)
{
}

// Group, name and parameters stay empty and touch() is not called. The raw value is filled as well
// because format() returns it for a line that is no property.
VCardLine VCardLine::opaque(const QByteArray &original)
{
    VCardLine line;
    line.m_original = original;
    line.m_rawValue = original;
    return line;
}

void VCardLine::setGroup(const QString &group)
{
    m_group = group;
    touch();
}

void VCardLine::setName(const QString &name)
{
    m_name = name;
    touch();
}

bool VCardLine::isInGroup(const QString &group) const
{
    // An empty group matches nothing, or all lines without a group would count as belonging
    // together.
    return !group.isEmpty() && m_group.compare(group, Qt::CaseInsensitive) == 0;
}

void VCardLine::setParameters(const QList<Parameter> &parameters)
{
    m_parameters = parameters;
    touch();
}

QString VCardLine::parameter(QLatin1StringView name) const
{
    for (const Parameter &p : m_parameters) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return {};
}

void VCardLine::setParameter(QLatin1StringView name, const QString &value)
{
    removeParameter(name);
    m_parameters.append({QString(name), value});
    touch();
}

void VCardLine::removeParameter(QLatin1StringView name)
{
    const auto before = m_parameters.size();
    m_parameters.removeIf([name](const Parameter &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (m_parameters.size() != before)
        touch();
}

// Merges bare words, as 2.1 writes them, with TYPE lists: ";HOME;TYPE=work,voice" gives HOME,
// WORK, VOICE. Every bare parameter is taken, so a bare QUOTED-PRINTABLE shows up here as well.
QStringList VCardLine::types() const
{
    QStringList out;
    for (const Parameter &p : m_parameters) {
        if (p.name.isEmpty()) {
            out.append(p.value.trimmed().toUpper());
        } else if (p.name.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0) {
            const auto words = p.value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &w : words)
                out.append(w.trimmed().toUpper());
        }
    }
    return out;
}

bool VCardLine::hasType(QLatin1StringView type) const
{
    const QStringList all = types();
    for (const QString &t : all) {
        if (t.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The line's words are raised to upper case before the lookup, so typesToRemove must be in upper
// case. Removing PREF from "TYPE=home,pref" leaves "TYPE=home"; words that stay keep their
// spelling.
void VCardLine::removeTypes(const QStringList &typesToRemove)
{
    bool changed = false;
    QList<Parameter> kept;
    for (const Parameter &p : std::as_const(m_parameters)) {
        if (p.name.isEmpty()) {
            if (typesToRemove.contains(p.value.trimmed().toUpper())) {
                changed = true;
                continue;
            }
            kept.append(p);
        } else if (p.name.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0) {
            QStringList words;
            const auto parts = p.value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &w : parts) {
                if (typesToRemove.contains(w.trimmed().toUpper()))
                    changed = true;
                else
                    words.append(w);
            }
            // A TYPE parameter left without words is dropped, even if it was empty from the start.
            if (!words.isEmpty())
                kept.append({p.name, words.join(QLatin1Char(','))});
            else
                changed = true;
        } else {
            kept.append(p);
        }
    }
    if (changed) {
        m_parameters = kept;
        touch();
    }
}

void VCardLine::addTypes(const QStringList &newTypes, int version)
{
    if (newTypes.isEmpty())
        return;
    // 2.1 gets one bare parameter per word; later versions get a new TYPE parameter beside any
    // existing one, and types() reads them together.
    if (version == 21) {
        for (const QString &t : newTypes)
            m_parameters.append({QString(), t});
    } else {
        // 4.0 writes type words in lower case; 3.0 readers accept either.
        QStringList words;
        for (const QString &t : newTypes)
            words.append(version >= 40 ? t.toLower() : t);
        m_parameters.append({QStringLiteral("TYPE"), words.join(QLatin1Char(','))});
    }
    touch();
}

void VCardLine::setRawValue(const QByteArray &raw)
{
    m_rawValue = raw;
    touch();
}

bool VCardLine::isQuotedPrintable() const
{
    for (const Parameter &p : m_parameters) {
        if ((p.name.isEmpty() || p.name.compare(QLatin1String("ENCODING"), Qt::CaseInsensitive) == 0)
            && isEncodingWord(p.value, QLatin1String("QUOTED-PRINTABLE")))
            return true;
    }
    return false;
}

QByteArray VCardLine::decodedBytes() const
{
    if (isQuotedPrintable())
        return VCardText::decodeQuotedPrintable(m_rawValue);
    return m_rawValue;
}

QString VCardLine::decodedString() const
{
    QString text = VCardText::decode(decodedBytes(), parameter(QLatin1String("CHARSET")));
    // Quoted-printable values carry their line breaks as CRLF.
    if (text.contains(QLatin1Char('\r'))) {
        // CRLF must go first, or each pair would become two line feeds.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

QString VCardLine::text(int version) const
{
    Q_UNUSED(version);
    return VCardText::unescape(decodedString());
}

QStringList VCardLine::components(int version) const
{
    Q_UNUSED(version);
    const QString decoded = decodedString();
    // Splitting comes before unescaping so that an escaped semicolon stays inside its component:
    // "A\;B;C" gives "A;B" and "C".
    const auto parts = VCardText::splitUnescaped(decoded, QLatin1Char(';'));
    QStringList out;
    out.reserve(parts.size());
    for (const QStringView part : parts)
        out.append(VCardText::unescape(part));
    return out;
}

// Base64 is recognised by an encoding word, named or bare, or by a data: URI such as setBinary
// writes for 4.0.
bool VCardLine::hasInlineBinary() const
{
    for (const Parameter &p : m_parameters) {
        if ((p.name.isEmpty() || p.name.compare(QLatin1String("ENCODING"), Qt::CaseInsensitive) == 0)
            && (isEncodingWord(p.value, QLatin1String("B")) || isEncodingWord(p.value, QLatin1String("BASE64"))))
            return true;
    }
    return m_rawValue.size() > 5 && m_rawValue.left(5).toLower() == "data:" && m_rawValue.contains(";base64,");
}

namespace {

// The base64 text of an inline value: after the comma of a data: URI.
QByteArrayView base64Text(const QByteArray &raw)
{
    // The result is a view into raw, so raw must outlive it. A data: value without a comma yields
    // an empty view.
    QByteArrayView data = raw;
    if (data.size() > 5 && QByteArray(data.data(), 5).toLower() == "data:") {
        const qsizetype comma = data.indexOf(',');
        return comma < 0 ? QByteArrayView() : data.sliced(comma + 1);
    }
    return data;
}

} // namespace

// Hashes the base64 text, not the decoded bytes. Blanks and line breaks are left out, so "QUJD
// RA==" and "QUJDRA==" get the same fingerprint. Without inline data the result is 0.
quint64 VCardLine::binaryFingerprint() const
{
    if (!hasInlineBinary())
        return 0;
    const QByteArrayView text = base64Text(m_rawValue);
    if (text.trimmed().isEmpty())
        return 0;
    const auto has = [&text](char c) { return memchr(text.data(), c, static_cast<size_t>(text.size())) != nullptr; };
    if (!has(' ') && !has('\t') && !has('\r') && !has('\n'))
        return VCardText::fingerprint(text);
    QByteArray compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact.append(c);
    }
    return VCardText::fingerprint(compact);
}

QByteArray VCardLine::binary() const
{
    if (!hasInlineBinary())
        return {};
    const QByteArrayView data = base64Text(m_rawValue);
    if (data.isEmpty())
        return {};
    // The decoder skips what is not base64, line breaks and blanks included.
    return QByteArray::fromBase64(QByteArray::fromRawData(data.data(), data.size()));
}

void VCardLine::setEncodedText(const QString &escaped, int version)
{
    // Old encoding marks must go, or a reader would apply them to the new value. Bare type words
    // such as HOME stay.
    removeParameter(QLatin1String("ENCODING"));
    removeParameter(QLatin1String("CHARSET"));
    m_parameters.removeIf([](const Parameter &p) {
        return p.name.isEmpty()
               && (isEncodingWord(p.value, QLatin1String("QUOTED-PRINTABLE"))
                   || isEncodingWord(p.value, QLatin1String("BASE64")));
    });
    // In 2.1 "Zoë" becomes "Zo=C3=AB" with CHARSET and ENCODING added, while "Zoe" stays plain.
    // Other versions take the UTF-8 bytes without either parameter.
    if (version == 21 && !isAscii(escaped)) {
        m_parameters.append({QStringLiteral("CHARSET"), QStringLiteral("UTF-8")});
        m_parameters.append({QStringLiteral("ENCODING"), QStringLiteral("QUOTED-PRINTABLE")});
        m_rawValue = VCardText::encodeQuotedPrintable(escaped.toUtf8());
    } else {
        m_rawValue = escaped.toUtf8();
    }
    touch();
}

void VCardLine::setText(const QString &text, int version)
{
    setEncodedText(VCardText::escape(text, version == 21), version);
}

void VCardLine::setComponents(const QStringList &components, int version)
{
    QStringList escaped;
    escaped.reserve(components.size());
    // Escaping each component before the join keeps the separators apart from semicolons in the
    // text. Empty components hold their place: an empty one followed by "Ann" gives ";Ann".
    for (const QString &c : components)
        escaped.append(VCardText::escape(c, version == 21));
    setEncodedText(escaped.join(QLatin1Char(';')), version);
}

void VCardLine::setUri(const QString &uri, int version)
{
    // A URI is not escaped, so its commas and semicolons stay as they are; line breaks are taken
    // out because they would end the line early.
    QString clean = uri;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    setEncodedText(clean, version);
}

void VCardLine::setBinary(const QByteArray &data, const QString &imageType, int version)
{
    removeParameter(QLatin1String("ENCODING"));
    removeParameter(QLatin1String("VALUE"));
    removeParameter(QLatin1String("TYPE"));
    removeParameter(QLatin1String("MEDIATYPE"));
    removeParameter(QLatin1String("CHARSET"));
    m_parameters.removeIf([](const Parameter &p) { return p.name.isEmpty(); });
    const QByteArray base64 = data.toBase64();
    // For JPEG, 4.0 puts everything into the value as "data:image/jpeg;base64,"; 3.0 adds
    // ENCODING=b and TYPE=JPEG, and 2.1 adds ENCODING=BASE64 and TYPE=JPEG.
    if (version >= 40) {
        m_rawValue = "data:image/" + imageType.toLower().toLatin1() + ";base64," + base64;
    } else {
        m_parameters.append({QStringLiteral("ENCODING"), version == 21 ? QStringLiteral("BASE64") : QStringLiteral("b")});
        m_parameters.append({QStringLiteral("TYPE"), imageType.toUpper()});
        m_rawValue = base64;
    }
    touch();
}

// The result has no folds and, for a property, no line end; VCard::formatLine adds them.
QByteArray VCardLine::format() const
{
    if (!isProperty())
        return m_rawValue;
    QByteArray out;
    out.reserve(m_rawValue.size() + 32);
    if (!m_group.isEmpty()) {
        out.append(m_group.toUtf8());
        out.append('.');
    }
    out.append(m_name.toUtf8());
    for (const Parameter &p : m_parameters) {
        out.append(';');
        QString value = p.value;
        // Quotes are dropped because the value may be put in quotes below, and a line break would
        // split the line: "a", CRLF, "b" becomes "a b".
        value.remove(QLatin1Char('"'));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        value.remove(QLatin1Char('\r'));
        if (p.name.isEmpty()) {
            out.append(value.toUtf8());
            continue;
        }
        out.append(p.name.toUtf8());
        out.append('=');
        const bool isTypeList = p.name.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0;
        // TYPE lists stay unquoted, as quotes would turn "home,work" into a single value.
        if (!isTypeList && needsQuotes(value)) {
            out.append('"');
            out.append(value.toUtf8());
            out.append('"');
        } else {
            out.append(value.toUtf8());
        }
    }
    out.append(':');
    out.append(m_rawValue);
    return out;
}

/*
 * Edits a card as a list of lines and writes it back, reusing the original bytes of lines that did
 * not change. Edits either insert and remove lines or go straight into a line, so the card keeps
 * its own flag for the first kind and asks the lines about the second. The position of the closing
 * END is cached and dropped when lines come or go. Changed lines are formatted, then folded by the
 * helper that suits their encoding.
 */
#include "contactstore/VCard.h"

namespace {

// Folds at 75 octets without splitting a UTF-8 sequence.
QByteArray foldLine(const QByteArray &logical, const QByteArray &lineBreak)
{
    constexpr qsizetype limit = 75;
    if (logical.size() <= limit)
        return logical + lineBreak;
    QByteArray out;
    out.reserve(logical.size() + logical.size() / 70 * 3 + 4);
    qsizetype pos = 0;
    bool first = true;
    while (pos < logical.size()) {
        // Later pieces hold 74 octets because the leading space counts too: 200 ASCII octets are
        // cut into 75, 74 and 51.
        const qsizetype room = first ? limit : limit - 1;
        qsizetype end = std::min(pos + room, logical.size());
        // The byte at end would open the next piece, so a continuation byte there moves the cut
        // back to the start of its sequence. Stopping at pos + 1 keeps each piece non-empty and
        // the loop finite.
        while (end < logical.size() && end > pos + 1 && (static_cast<unsigned char>(logical[end]) & 0xC0) == 0x80)
            --end;
        if (!first)
            out.append(' ');
        out.append(logical.constData() + pos, end - pos);
        out.append(lineBreak);
        pos = end;
        first = false;
    }
    return out;
}

// Quoted-printable values break with soft line breaks, never inside "=XX".
QByteArray foldQuotedPrintable(const QByteArray &logical, const QByteArray &lineBreak)
{
    constexpr qsizetype limit = 74;
    // One octet more than the limit fits, as the last piece needs no trailing "=".
    if (logical.size() <= limit + 1)
        return logical + lineBreak;
    QByteArray out;
    qsizetype pos = 0;
    while (logical.size() - pos > limit + 1) {
        qsizetype end = pos + limit;
        // When "=C3" straddles the cut, the piece would end in "=" or "=C"; moving back one or two
        // octets passes the escape on whole.
        if (logical[end - 1] == '=')
            end -= 1;
        else if (end >= 2 && logical[end - 2] == '=')
            end -= 2;
        out.append(logical.constData() + pos, end - pos);
        out.append('=');
        out.append(lineBreak);
        pos = end;
    }
    out.append(logical.constData() + pos, logical.size() - pos);
    out.append(lineBreak);
    return out;
}

} // namespace

VCard VCard::create(int version)
{
    VCard card;
    card.m_version = version;
    card.m_modified = true;
    VCardLine begin(QString(), QStringLiteral("BEGIN"));
    begin.setRawValue("VCARD");
    VCardLine ver(QString(), QStringLiteral("VERSION"));
    ver.setRawValue(version >= 40 ? "4.0" : version == 21 ? "2.1" : "3.0");
    VCardLine end(QString(), QStringLiteral("END"));
    end.setRawValue("VCARD");
    card.m_lines = {begin, ver, end};
    return card;
}

qsizetype VCard::indexOf(QLatin1StringView name, qsizetype from) const
{
    const qsizetype end = endIndex();
    for (qsizetype i = from; i < end; ++i) {
        if (m_lines.at(i).is(name))
            return i;
    }
    return -1;
}

qsizetype VCard::endIndex() const
{
    if (m_endIndex >= 0)
        return m_endIndex;
    // Nested cards raise the depth: BEGIN, BEGIN, END, END counts 1, 2, 1, 0 and gives index 3.
    // Without a matching END the result is the line count, so insertLine appends.
    int depth = 0;
    m_endIndex = m_lines.size();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const VCardLine &l = m_lines.at(i);
        if (l.is(QLatin1String("BEGIN"))) {
            ++depth;
        } else if (l.is(QLatin1String("END"))) {
            if (--depth == 0) {
                m_endIndex = i;
                break;
            }
        }
    }
    return m_endIndex;
}

qsizetype VCard::insertLine(qsizetype index, const VCardLine &line)
{
    if (index < 0 || index > endIndex())
        index = endIndex();
    m_lines.insert(index, line);
    m_modified = true;
    m_endIndex = -1;
    return index;
}

void VCard::removeLine(qsizetype index)
{
    m_lines.removeAt(index);
    // The remaining lines still count as unchanged, so only this flag tells that the card differs
    // from its file.
    m_modified = true;
    m_endIndex = -1;
}

void VCard::removeGroup(const QString &group)
{
    if (group.isEmpty())
        return;
    const auto removed = m_lines.removeIf([&group](const VCardLine &l) { return l.isInGroup(group); });
    if (removed > 0) {
        m_modified = true;
        m_endIndex = -1;
    }
}

qsizetype VCard::indexInGroup(const QString &group, QLatin1StringView name) const
{
    if (group.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const VCardLine &l = m_lines.at(i);
        if (l.isInGroup(group) && l.is(name))
            return i;
    }
    return -1;
}

qsizetype VCard::indexOfTag(quint32 tag) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).tag() == tag)
            return i;
    }
    return -1;
}

QString VCard::nextItemGroup() const
{
    // Counting goes on from the highest number and leaves gaps alone: item1 and item4 give item5.
    // A name like itemX is no number and is passed over.
    int highest = 0;
    for (const VCardLine &l : m_lines) {
        if (l.group().size() > 4 && l.group().startsWith(QLatin1String("item"), Qt::CaseInsensitive)) {
            bool ok = false;
            const int n = l.group().mid(4).toInt(&ok);
            if (ok)
                highest = std::max(highest, n);
        }
    }
    return QStringLiteral("item%1").arg(highest + 1);
}

bool VCard::isModified() const
{
    if (m_modified)
        return true;
    for (const VCardLine &l : m_lines) {
        if (l.isModified())
            return true;
    }
    return false;
}

void VCard::setSurroundings(const QByteArray &prefix, const QByteArray &suffix, const QByteArray &lineBreak)
{
    m_prefix = prefix;
    m_suffix = suffix;
    m_lineBreak = lineBreak;
}

QByteArray VCard::formatLine(const VCardLine &line) const
{
    const QByteArray logical = line.format();
    if (line.isProperty() && line.isQuotedPrintable())
        return foldQuotedPrintable(logical, m_lineBreak);
    QByteArray out = foldLine(logical, m_lineBreak);
    // 2.1 ends an inline base64 value with an empty line.
    if (m_version == 21 && line.isProperty() && line.hasInlineBinary())
        out.append(m_lineBreak);
    return out;
}

QByteArray VCard::toBytes() const
{
    QByteArray out = m_prefix;
    for (const VCardLine &line : m_lines) {
        // Nothing is added after an original line, so its bytes must carry their own line end;
        // only formatted lines get m_lineBreak.
        if (!line.isModified())
            out.append(line.original());
        else
            out.append(formatLine(line));
    }
    out.append(m_suffix);
    return out;
}

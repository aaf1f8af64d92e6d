#include "contacts/AonObj.h"

#include "core/StoredFormats.h"

#include <cstring>

// The block: a flags byte, a spare byte, the null texts as bits (16 bits),
// the length of each text (16 bits each, or 32 when one is longer), then the
// characters of the texts in field order, one byte each when every one of
// them is below U+0100, else two. The display last name is left out when it
// is the display first name, and the separators around the search texts are
// left out when a text has both.
namespace {

enum Flag : quint8 {
    Wide = 1,
    SameDisplay = 2,
    PhoneWrapped = 4,
    MailWrapped = 8,
    LongLengths = 16,
};

constexpr int nullsAt = 2;
constexpr int lengthsAt = 4;

const QString &separator()
{
    return StoredFormats::searchSeparator;
}

Flag wrappedFlag(AonObj::Field field)
{
    return field == AonObj::SearchPhone ? PhoneWrapped : MailWrapped;
}

bool wrapped(QStringView text)
{
    const qsizetype n = separator().size();
    return text.size() >= 2 * n && text.startsWith(separator()) && text.endsWith(separator());
}

// Reads a block made by pack().
class Reader
{
public:
    explicit Reader(const QByteArray &packed)
        : m_data(packed.constData())
    {
    }

    quint8 flags() const { return quint8(m_data[0]); }
    bool isNull(AonObj::Field field) const
    {
        quint16 nulls;
        std::memcpy(&nulls, m_data + nullsAt, sizeof nulls);
        return nulls & (1u << field);
    }
    qsizetype length(int field) const
    {
        if (flags() & LongLengths) {
            quint32 n;
            std::memcpy(&n, m_data + lengthsAt + field * 4, sizeof n);
            return n;
        }
        quint16 n;
        std::memcpy(&n, m_data + lengthsAt + field * 2, sizeof n);
        return n;
    }
    // The characters of the field as stored, at `*size` characters.
    const char *stored(AonObj::Field field, qsizetype *size) const
    {
        qsizetype offset = 0;
        for (int i = 0; i < field; ++i)
            offset += length(i);
        *size = length(field);
        const int lengthBytes = (flags() & LongLengths) ? 4 : 2;
        const int charBytes = (flags() & Wide) ? 2 : 1;
        return m_data + lengthsAt + AonObj::FieldCount * lengthBytes + offset * charBytes;
    }

private:
    const char *m_data;
};

void appendStored(QString &into, const Reader &reader, const char *chars, qsizetype size)
{
    if (reader.flags() & Wide) {
        const qsizetype at = into.size();
        into.resize(at + size);
        std::memcpy(into.data() + at, chars, std::size_t(size) * 2);
    } else {
        into.append(QLatin1StringView(chars, size));
    }
}

QByteArray pack(const AonObj::Texts &texts)
{
    quint8 flags = 0;
    quint16 nulls = 0;
    bool allEmpty = true;
    std::array<QStringView, AonObj::FieldCount> stored;
    for (int i = 0; i < AonObj::FieldCount; ++i) {
        if (texts[i].isNull())
            nulls |= quint16(1u << i);
        allEmpty = allEmpty && texts[i].isEmpty() && !texts[i].isNull();
        stored[i] = texts[i];
    }
    if (allEmpty)
        return {};
    if (texts[AonObj::DisplayLastName] == texts[AonObj::DisplayFirstName]) {
        flags |= SameDisplay;
        stored[AonObj::DisplayLastName] = {};
    }
    for (const AonObj::Field field : {AonObj::SearchPhone, AonObj::SearchMail}) {
        if (wrapped(stored[field])) {
            flags |= wrappedFlag(field);
            const qsizetype n = separator().size();
            stored[field] = stored[field].sliced(n, stored[field].size() - 2 * n);
        }
    }
    qsizetype chars = 0;
    for (const QStringView text : stored) {
        chars += text.size();
        if (text.size() > 0xffff)
            flags |= LongLengths;
        for (const QChar c : text) {
            if (c.unicode() > 0xff)
                flags |= Wide;
        }
    }
    const int lengthBytes = (flags & LongLengths) ? 4 : 2;
    const int charBytes = (flags & Wide) ? 2 : 1;
    const qsizetype textsAt = lengthsAt + AonObj::FieldCount * lengthBytes;
    QByteArray packed(textsAt + chars * charBytes, Qt::Uninitialized);
    char *data = packed.data();
    data[0] = char(flags);
    data[1] = 0;
    std::memcpy(data + nullsAt, &nulls, sizeof nulls);
    char *out = data + textsAt;
    for (int i = 0; i < AonObj::FieldCount; ++i) {
        const QStringView text = stored[i];
        if (lengthBytes == 4) {
            const quint32 n = quint32(text.size());
            std::memcpy(data + lengthsAt + i * 4, &n, sizeof n);
        } else {
            const quint16 n = quint16(text.size());
            std::memcpy(data + lengthsAt + i * 2, &n, sizeof n);
        }
        if (charBytes == 2) {
            // An empty text may have no characters at all to copy from.
            if (!text.isEmpty())
                std::memcpy(out, text.utf16(), std::size_t(text.size()) * 2);
        } else {
            for (qsizetype c = 0; c < text.size(); ++c)
                out[c] = char(text[c].unicode());
        }
        out += text.size() * charBytes;
    }
    return packed;
}

} // namespace

AonObj::AonObj(const Texts &texts, const QString &containerId)
    : m_containerId(containerId),
      m_packed(pack(texts))
{
}

AonObj AonObj::withOwnBlock() const
{
    AonObj copy(*this);
    // A null block stands for every text empty and stays null.
    if (!m_packed.isNull())
        copy.m_packed = QByteArray(m_packed.constData(), m_packed.size());
    return copy;
}

QString AonObj::text(Field field) const
{
    if (m_packed.isNull())
        return QStringLiteral("");
    const Reader reader(m_packed);
    if (reader.isNull(field))
        return QString();
    const Field source = field == DisplayLastName && (reader.flags() & SameDisplay) ? DisplayFirstName : field;
    qsizetype size = 0;
    const char *chars = reader.stored(source, &size);
    const bool isWrapped = (field == SearchPhone || field == SearchMail) && (reader.flags() & wrappedFlag(field));
    QString result;
    if (size == 0 && !isWrapped)
        return QStringLiteral("");
    result.reserve(size + (isWrapped ? 2 * separator().size() : 0));
    if (isWrapped)
        result.append(separator());
    appendStored(result, reader, chars, size);
    if (isWrapped)
        result.append(separator());
    return result;
}

AonObj::Texts AonObj::texts() const
{
    Texts all;
    for (int i = 0; i < FieldCount; ++i)
        all[i] = text(Field(i));
    return all;
}

void AonObj::setText(Field field, const QString &value)
{
    Texts all = texts();
    all[field] = value;
    m_packed = pack(all);
}

bool AonObj::personIdEquals(QStringView personId) const
{
    if (m_packed.isNull())
        return personId.isEmpty();
    const Reader reader(m_packed);
    qsizetype size = 0;
    const char *chars = reader.stored(PersonId, &size);
    if (size != personId.size())
        return false;
    if (reader.flags() & Wide)
        return std::memcmp(chars, personId.utf16(), std::size_t(size) * 2) == 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (personId[i].unicode() != uchar(chars[i]))
            return false;
    }
    return true;
}

void AonObj::personIdInto(QString &into) const
{
    into.resize(0);
    if (m_packed.isNull())
        return;
    const Reader reader(m_packed);
    qsizetype size = 0;
    const char *chars = reader.stored(PersonId, &size);
    appendStored(into, reader, chars, size);
}

bool AonObj::operator==(const AonObj &other) const
{
    if (m_containerId != other.m_containerId)
        return false;
    // The same block holds the same texts; blocks that differ may still hold
    // texts that compare equal (a null and an empty text).
    if (m_packed == other.m_packed && m_packed.isNull() == other.m_packed.isNull())
        return true;
    return texts() == other.texts();
}

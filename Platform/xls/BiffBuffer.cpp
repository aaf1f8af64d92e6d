/*
 * Builds workbook bytes by appending to one growing array, low byte first whatever the machine's
 * own order. Records are assembled in a separate buffer and then copied in behind their type and
 * length. Text is stored with one or two bytes per code unit, a choice the caller has to announce
 * in a flags byte.
 */
#include "xls/BiffBuffer.h"

#include <cstring>

void BiffBuffer::u16(quint16 value)
{
    const char bytes[2] = {char(value & 0xff), char(value >> 8)};
    m_bytes.append(bytes, 2);
}

void BiffBuffer::u32(quint32 value)
{
    const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
                           char(value >> 24)};
    m_bytes.append(bytes, 4);
}

void BiffBuffer::f64(double value)
{
    quint64 bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    u32(quint32(bits & 0xffffffffu));
    u32(quint32(bits >> 32));
}

// The four bytes must already have been written; this never extends the buffer.
void BiffBuffer::patchU32(qsizetype position, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes[position + i] = char((value >> (8 * i)) & 0xff);
}

// Data above the limit has to be split by the caller beforehand, as nothing is split here.
void BiffBuffer::record(quint16 type, const QByteArray &data)
{
    Q_ASSERT(data.size() <= maxRecordData);
    u16(type);
    u16(quint16(data.size()));
    m_bytes.append(data);
}

bool BiffBuffer::fitsCompressed(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

QByteArray BiffBuffer::characters(const QString &text, bool compressed)
{
    QByteArray out;
    if (compressed) {
        out.reserve(text.size());
        for (const QChar c : text)
            out.append(char(c.unicode()));
        return out;
    }
    // Low byte first: U+20AC becomes AC 20.
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

void BiffBuffer::shortText(const QString &text)
{
    // The count is a single byte, so 300 code units are cut to 255. The form is chosen after the
    // cut, so a wide character in the dropped part does not double the size.
    const QString cut = text.left(255);
    const bool compressed = fitsCompressed(cut);
    u8(quint8(cut.size()));
    u8(compressed ? 0x00 : 0x01);
    raw(characters(cut, compressed));
}

void BiffBuffer::beginSubstream(quint16 type)
{
    BiffBuffer b;
    b.u16(0x0600); // BIFF8
    b.u16(type);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0);      // file history
    b.u32(0x06);   // lowest version that can read it
    record(0x0809, b.bytes());
}

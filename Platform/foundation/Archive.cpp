/*
 * Appends each field to one growing byte array as key, type tag and value. Nothing is sorted, so
 * the same fields in another order give other bytes. Texts, byte arrays and nested archives carry
 * a 32-bit length, while the tag alone fixes the width of numbers, dates and booleans.
 */
#include "foundation/Archive.h"

#include <QtEndian>

#include <cstring>

void Archive::putUInt32(quint32 n)
{
    char buf[4];
    qToBigEndian(n, buf);
    m_data.append(buf, 4);
}

void Archive::putBytes(const QByteArray &bytes)
{
    // The length counts bytes, not characters: "é" becomes 00 00 00 02 C3 A9.
    putUInt32(static_cast<quint32>(bytes.size()));
    m_data.append(bytes);
}

void Archive::putTag(const QString &key, char type)
{
    putBytes(key.toUtf8());
    m_data.append(type);
}

Archive &Archive::add(const QString &key, const QString &value)
{
    putTag(key, 's');
    putBytes(value.toUtf8());
    return *this;
}

Archive &Archive::add(const QString &key, qint64 value)
{
    // Key "n" with value 5 takes 14 bytes: 4 for the key length, 1 for the key, 1 for the tag, 8
    // for the value.
    putTag(key, 'i');
    char buf[8];
    qToBigEndian(value, buf);
    m_data.append(buf, 8);
    return *this;
}

Archive &Archive::add(const QString &key, bool value)
{
    putTag(key, 'b');
    m_data.append(value ? '\1' : '\0');
    return *this;
}

Archive &Archive::add(const QString &key, double value)
{
    putTag(key, 'd');
    quint64 bits;
    static_assert(sizeof bits == sizeof value);
    // The bits go in unchanged, so 0.0 and -0.0 differ here although they compare equal.
    std::memcpy(&bits, &value, sizeof bits);
    char buf[8];
    qToBigEndian(bits, buf);
    m_data.append(buf, 8);
    return *this;
}

Archive &Archive::add(const QString &key, const QByteArray &value)
{
    putTag(key, 'x');
    putBytes(value);
    return *this;
}

Archive &Archive::add(const QString &key, const QStringList &value)
{
    putTag(key, 'l');
    // The count and the item lengths keep ["ab"] apart from ["a", "b"].
    putUInt32(static_cast<quint32>(value.size()));
    for (const QString &s : value)
        putBytes(s.toUtf8());
    return *this;
}

Archive &Archive::add(const QString &key, const QDateTime &value)
{
    if (!value.isValid())
        return addNull(key);
    putTag(key, 't');
    char buf[8];
    qToBigEndian(static_cast<qint64>(value.toMSecsSinceEpoch()), buf);
    m_data.append(buf, 8);
    return *this;
}

Archive &Archive::add(const QString &key, const Archive &nested)
{
    putTag(key, 'a');
    putBytes(nested.data());
    return *this;
}

Archive &Archive::addNull(const QString &key)
{
    putTag(key, 'n');
    return *this;
}

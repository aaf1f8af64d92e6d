/*
 * Turns archives into upper-case SHA-1 text and converts that text to and from its 20 bytes. Both
 * hash methods share one helper, so their texts have the same form, which Digest::fromText accepts
 * and Digest::text reproduces exactly.
 */
#include "contacts/ContentHash.h"

#include "foundation/Archive.h"
#include "crypto/Digest.h"
#include "contactstore/StoreContact.h"

namespace {

// The hash of every contact is taken on each refresh: upper-casing the
// ASCII digits as bytes spares a Unicode case mapping per contact.
QString upperHexSha1(const QByteArray &data)
{
    return QString::fromLatin1(Digest::sha1(data).toHex().toUpper());
}

} // namespace

QString ContentHash::contentHashOfContact(const StoreContact &contact)
{
    return upperHexSha1(contact.archivedData());
}

QString ContentHash::contentHashOfArchive(const Archive &archive)
{
    return upperHexSha1(archive.data());
}

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

ContentHash::Digest ContentHash::Digest::fromText(QStringView text)
{
    Digest digest;
    // The length check keeps both index reads in the loop within the text.
    if (text.size() != qsizetype(2 * digest.bytes.size()))
        return digest;
    for (std::size_t i = 0; i < digest.bytes.size(); ++i) {
        const int high = hexValue(text[qsizetype(2 * i)].unicode());
        const int low = hexValue(text[qsizetype(2 * i + 1)].unicode());
        // A fresh Digest drops the bytes already filled in, so invalid digests all compare equal
        // whatever text they came from.
        if (high < 0 || low < 0)
            return Digest();
        // The first digit is the upper half of the byte: "A5" gives 10 << 4 | 5 = 165.
        digest.bytes[i] = quint8(high << 4 | low);
    }
    digest.valid = true;
    return digest;
}

QString ContentHash::Digest::text() const
{
    if (!valid)
        return QString();
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // The buffer starts uninitialized; the loop fills it completely, two digits for each byte.
    QString hex(qsizetype(2 * bytes.size()), Qt::Uninitialized);
    QChar *out = hex.data();
    for (const quint8 byte : bytes) {
        *out++ = QChar(digits[byte >> 4]);
        *out++ = QChar(digits[byte & 0xf]);
    }
    return hex;
}

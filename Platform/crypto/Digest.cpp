#include "crypto/Digest.h"

#include <openssl/evp.h>

namespace {

QByteArray evpDigest(const EVP_MD *md, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), out, &len, md, nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), static_cast<int>(len));
}

QString hexText(const QByteArray &digest, bool upperCase)
{
    const QString hex = QString::fromLatin1(digest.toHex());
    return upperCase ? hex.toUpper() : hex;
}

} // namespace

QByteArray Digest::sha1(const QByteArray &data) { return evpDigest(EVP_sha1(), data); }
QByteArray Digest::sha256(const QByteArray &data) { return evpDigest(EVP_sha256(), data); }

QString Digest::sha1Hex(const QByteArray &data, bool upperCase)
{
    return hexText(sha1(data), upperCase);
}

QString Digest::sha256Hex(const QByteArray &data, bool upperCase)
{
    return hexText(sha256(data), upperCase);
}

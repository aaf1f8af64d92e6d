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

// Fetched once for the whole run: a digest named by EVP_sha1() is looked up
// again in the provider tables at every use, under locks that the threads
// hashing tens of thousands of contacts at once queued for.
const EVP_MD *fetched(const char *name, const EVP_MD *fallback)
{
    const EVP_MD *md = EVP_MD_fetch(nullptr, name, nullptr);
    return md ? md : fallback;
}

} // namespace

QByteArray Digest::sha1(const QByteArray &data)
{
    static const EVP_MD *const md = fetched("SHA1", EVP_sha1());
    return evpDigest(md, data);
}

QByteArray Digest::sha256(const QByteArray &data)
{
    static const EVP_MD *const md = fetched("SHA256", EVP_sha256());
    return evpDigest(md, data);
}

QString Digest::sha1Hex(const QByteArray &data, bool upperCase)
{
    return hexText(sha1(data), upperCase);
}

QString Digest::sha256Hex(const QByteArray &data, bool upperCase)
{
    return hexText(sha256(data), upperCase);
}

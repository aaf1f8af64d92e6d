/*
 * Encrypts and decrypts whole buffers with AES-256 in CBC mode through OpenSSL. Both directions
 * share run, which differs only in the flag passed to OpenSSL, and a failure at any step gives
 * nullopt instead of partial output.
 */
#include "crypto/Aes256Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace {

// Lets the unique_ptr free the context on each early return in run.
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::optional<QByteArray> run(bool encrypting, const QByteArray &key, const QByteArray &iv,
                              const QByteArray &input)
{
    // OpenSSL takes lengths as int, so the input plus one block must still fit.
    if (key.size() != Aes256Cbc::keySize || iv.size() != Aes256Cbc::blockSize
        || input.size() > INT_MAX - Aes256Cbc::blockSize)
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypting ? 1 : 0) != 1)
        return std::nullopt;

    // Padding can add up to one block. Five plain bytes get room for 21, and encrypting them
    // yields 16.
    QByteArray out(input.size() + Aes256Cbc::blockSize, Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &written,
                         reinterpret_cast<const unsigned char *>(input.constData()),
                         static_cast<int>(input.size()))
        != 1)
        return std::nullopt;
    int tail = 0;
    // On decryption this fails when the padding or the length does not fit.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1)
        return std::nullopt;
    out.truncate(written + tail);
    return out;
}

} // namespace

// The result does not contain the iv; decrypt needs the same one again.
std::optional<QByteArray> Aes256Cbc::encrypt(const QByteArray &key, const QByteArray &iv,
                                             const QByteArray &plain)
{
    return run(true, key, iv, plain);
}

std::optional<QByteArray> Aes256Cbc::decrypt(const QByteArray &key, const QByteArray &iv,
                                             const QByteArray &cipher)
{
    return run(false, key, iv, cipher);
}

#pragma once

#include <QByteArray>

#include <optional>

// AES-256 in CBC mode with PKCS#7 padding (OpenSSL EVP).
class Aes256Cbc
{
public:
    static constexpr int keySize = 32;
    static constexpr int blockSize = 16;

    // Nothing comes back when the key is not 32 bytes or the IV not 16.
    static std::optional<QByteArray> encrypt(const QByteArray &key, const QByteArray &iv,
                                             const QByteArray &plain);
    // Nothing comes back as well when the ciphertext is not whole blocks or
    // its padding is wrong, which is how a wrong key usually shows.
    static std::optional<QByteArray> decrypt(const QByteArray &key, const QByteArray &iv,
                                             const QByteArray &cipher);
};

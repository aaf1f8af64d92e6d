#pragma once

#include <QString>

#include <optional>

// The stored form of secret texts (account passwords): the UTF-8 bytes of the
// text encrypted with AES-256-CBC and PKCS#7 padding under an all-zero IV,
// with the key being the SHA-256 digest of the UTF-8 pass phrase, written as
// one line of standard Base64. Rows already stored in this form must keep
// decrypting, so none of these choices may change.
//
// The key is derived on every call and never kept.
class TextCipher
{
public:
    static std::optional<QString> encryptText(const QString &plain, const QString &passPhrase);

    // Nothing comes back when the stored text is not Base64, not a whole
    // ciphertext, was made with another pass phrase (bad padding) or does not
    // decrypt to UTF-8. An empty stored text is not a ciphertext either;
    // callers that store "no secret" as empty text test for it first.
    static std::optional<QString> decryptText(const QString &stored, const QString &passPhrase);
};

/*
 * Chains text, UTF-8, AES and Base64 in one direction and undoes the same steps in reverse order
 * in the other. Both directions take key and IV from the same two helpers.
 */
#include "crypto/TextCipher.h"

#include "crypto/Aes256Cbc.h"
#include "crypto/Base64.h"
#include "crypto/Digest.h"

#include <QStringDecoder>

namespace {

QByteArray keyFor(const QString &passPhrase)
{
    // A digest that fails is empty, and the cipher's key length check then turns it into no
    // result.
    return Digest::sha256(passPhrase.toUtf8());
}

QByteArray zeroIv()
{
    return QByteArray(Aes256Cbc::blockSize, '\0');
}

} // namespace

std::optional<QString> TextCipher::encryptText(const QString &plain, const QString &passPhrase)
{
    const auto cipher = Aes256Cbc::encrypt(keyFor(passPhrase), zeroIv(), plain.toUtf8());
    if (!cipher)
        return std::nullopt;
    return Base64::encode(*cipher);
}

std::optional<QString> TextCipher::decryptText(const QString &stored, const QString &passPhrase)
{
    const auto cipher = Base64::decode(stored);
    if (!cipher || cipher->isEmpty())
        return std::nullopt;
    const auto plain = Aes256Cbc::decrypt(keyFor(passPhrase), zeroIv(), *cipher);
    if (!plain)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*plain);
    // Padding can come out valid by chance under a wrong key; bytes that are not UTF-8 still give
    // it away.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

#include "crypto/Base64.h"

namespace {

bool inAlphabet(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
           || c == u'+' || c == u'/';
}

} // namespace

QString Base64::encode(const QByteArray &data)
{
    return QString::fromLatin1(data.toBase64());
}

std::optional<QByteArray> Base64::decode(const QString &text)
{
    QByteArray digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        // Padding ends the data; whatever follows it is not part of it.
        if (c == u'=')
            break;
        if (inAlphabet(c.unicode()))
            digits.append(static_cast<char>(c.unicode()));
    }
    // Four digits carry three bytes; a single digit left over carries none
    // and means the text was cut or is not Base64 at all.
    if (digits.size() % 4 == 1)
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(digits, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

#pragma once

#include <QByteArray>
#include <QString>

// Message digests over OpenSSL EVP.
class Digest
{
public:
    static QByteArray sha1(const QByteArray &data);
    static QByteArray sha256(const QByteArray &data);
    // Hexadecimal text of the digest; upper case is the stored form of
    // content hashes.
    static QString sha1Hex(const QByteArray &data, bool upperCase = true);
    static QString sha256Hex(const QByteArray &data, bool upperCase = true);
};

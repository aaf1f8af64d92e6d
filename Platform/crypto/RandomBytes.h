#pragma once

#include <QByteArray>
#include <QtGlobal>

// Cryptographically strong random numbers (OpenSSL's generator, the system
// generator when OpenSSL cannot deliver). Identifiers made from them must not
// be guessable, so no ordinary pseudo-random source is used.
class RandomBytes
{
public:
    static QByteArray bytes(qsizetype count);
    static quint32 uint32();
};

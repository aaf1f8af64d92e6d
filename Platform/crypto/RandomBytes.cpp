#include "crypto/RandomBytes.h"

#include <QRandomGenerator>

#include <openssl/rand.h>

#include <climits>

QByteArray RandomBytes::bytes(qsizetype count)
{
    if (count <= 0)
        return {};
    QByteArray out(count, Qt::Uninitialized);
    auto *data = reinterpret_cast<unsigned char *>(out.data());
    if (count > INT_MAX || RAND_bytes(data, static_cast<int>(count)) != 1) {
        // The system generator is just as unpredictable; OpenSSL only fails
        // when it cannot seed itself.
        for (qsizetype i = 0; i < count; ++i)
            data[i] = static_cast<unsigned char>(QRandomGenerator::system()->generate());
    }
    return out;
}

quint32 RandomBytes::uint32()
{
    const QByteArray b = bytes(4);
    quint32 value = 0;
    for (char c : b)
        value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A deterministic keyed archive: the bytes depend only on the fields added,
// in the order they were added, never on time zone, locale, run or machine.
// Content hashes are taken over these bytes, so the encoding is a stored
// format: every field is its key, a one-byte type tag and a length-prefixed
// big-endian value.
class Archive
{
public:
    Archive &add(const QString &key, const QString &value);
    Archive &add(const QString &key, const char *value) { return add(key, QString::fromUtf8(value)); }
    Archive &add(const QString &key, qint64 value);
    Archive &add(const QString &key, int value) { return add(key, static_cast<qint64>(value)); }
    Archive &add(const QString &key, bool value);
    Archive &add(const QString &key, double value);
    Archive &add(const QString &key, const QByteArray &value);
    Archive &add(const QString &key, const QStringList &value);
    // Dates are archived as UTC milliseconds since the epoch; an invalid date
    // as a distinct null marker.
    Archive &add(const QString &key, const QDateTime &value);
    Archive &add(const QString &key, const Archive &nested);
    Archive &addNull(const QString &key);

    const QByteArray &data() const { return m_data; }

private:
    void putTag(const QString &key, char type);
    void putUInt32(quint32 n);
    void putBytes(const QByteArray &bytes);

    QByteArray m_data;
};

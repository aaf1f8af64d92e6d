#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <optional>

// The settings as this run holds them, apart from their file: every read and
// change is answered here under a lock of its own, so no thread waits while
// the file is written (5-50 ms, far more while other programs fill the
// disk's queue). The changes the file has not taken yet are kept until a
// save takes them.
class SettingsMemory
{
public:
    // By stored key: the stored value, or none for a key removed.
    using Changes = QMap<QString, std::optional<QVariant>>;

    // What the file holds, with nothing left to save.
    void reset(QMap<QString, QVariant> values);
    bool isLoaded() const;

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    // Both return true for the first change since the changes were last
    // taken: the caller then asks for a save.
    bool set(const QString &key, const QVariant &value);
    bool remove(const QString &key);

    // The changes since they were last taken; the next change asks for a
    // save again.
    Changes takeChanges();

private:
    bool noteChange(const QString &key, std::optional<QVariant> value);

    mutable std::mutex m_mutex;
    bool m_loaded = false;
    QMap<QString, QVariant> m_values;
    Changes m_changes;
    bool m_saveAsked = false;
};

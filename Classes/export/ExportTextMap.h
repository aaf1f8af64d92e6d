#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Values of one record by field key. A record holds a handful of keys, so a
// short list searched in order costs less than a hash table (whose first
// insertion alone allocates room for a hundred entries), and an export builds
// tens of thousands of records.
template<typename T>
class ExportKeyMap
{
public:
    void insert(const QString &key, const T &value)
    {
        if (T *found = find(key)) {
            *found = value;
            return;
        }
        m_entries.append({key, value});
    }
    // The value under the key, added empty when there was none.
    T &operator[](const QString &key)
    {
        if (T *found = find(key))
            return *found;
        m_entries.append({key, T()});
        return m_entries.last().second;
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }
    T value(const QString &key) const
    {
        const T *found = find(key);
        return found ? *found : T();
    }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    const T *find(const QString &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    T *find(const QString &key)
    {
        for (auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }

    QList<QPair<QString, T>> m_entries;
};

using ExportTextMap = ExportKeyMap<QString>;

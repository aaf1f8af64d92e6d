#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The texts of one record by field key. A record holds a handful of keys, so
// a short list searched in order costs less than a hash table, and an export
// builds tens of thousands of records.
class ExportTextMap
{
public:
    void insert(const QString &key, const QString &value)
    {
        for (auto &entry : m_entries) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        m_entries.append({key, value});
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }
    QString value(const QString &key) const
    {
        const QString *found = find(key);
        return found ? *found : QString();
    }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    const QString *find(const QString &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }

    QList<QPair<QString, QString>> m_entries;
};

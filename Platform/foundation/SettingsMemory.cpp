/*
 * Answers reads and changes from one map and notes each change in a second one until a save
 * collects it, all under one mutex. When set() or remove() returns true the caller arranges a
 * save, which then calls takeChanges().
 */
#include "foundation/SettingsMemory.h"

#include <utility>

void SettingsMemory::reset(QMap<QString, QVariant> values)
{
    std::lock_guard lock(m_mutex);
    m_values = std::move(values);
    m_changes.clear();
    m_saveAsked = false;
    m_loaded = true;
}

bool SettingsMemory::isLoaded() const
{
    std::lock_guard lock(m_mutex);
    return m_loaded;
}

QVariant SettingsMemory::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

bool SettingsMemory::contains(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QStringList SettingsMemory::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_values.keys();
}

bool SettingsMemory::set(const QString &key, const QVariant &value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    return noteChange(key, value);
}

bool SettingsMemory::remove(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_values.remove(key);
    // The empty optional marks a removal, and it is noted even when the key was not there.
    return noteChange(key, std::nullopt);
}

SettingsMemory::Changes SettingsMemory::takeChanges()
{
    std::lock_guard lock(m_mutex);
    m_saveAsked = false;
    return std::exchange(m_changes, {});
}

// Callers hold the lock.
bool SettingsMemory::noteChange(const QString &key, std::optional<QVariant> value)
{
    m_changes.insert(key, std::move(value));
    // True only when no save was asked for yet: set, set, takeChanges(), set gives true, false,
    // then true.
    return !std::exchange(m_saveAsked, true);
}

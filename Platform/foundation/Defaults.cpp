#include "foundation/Defaults.h"

#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <mutex>

namespace {

std::mutex &settingsMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<QSettings> &settingsSlot()
{
    static std::unique_ptr<QSettings> s;
    return s;
}

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Vendaro/Vendaro.ini");
}

// Callers hold settingsMutex(). QSettings is reentrant, not thread-safe, so the
// one instance is only touched under the lock.
QSettings &settings()
{
    auto &slot = settingsSlot();
    if (!slot)
        slot = std::make_unique<QSettings>(defaultPath(), QSettings::IniFormat);
    return *slot;
}

// QSettings reads "/" and "\" as group separators; our keys (window place keys
// carry screen rectangles) are flat, so those characters are escaped.
QString storedKey(const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('%'), QStringLiteral("%25"));
    k.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    k.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return k;
}

QString plainKey(const QString &stored)
{
    QString k = stored;
    k.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    k.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    k.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return k;
}

} // namespace

QVariant Defaults::object(const QString &key)
{
    std::lock_guard lock(settingsMutex());
    return settings().value(storedKey(key));
}

void Defaults::setObject(const QString &key, const QVariant &value)
{
    std::lock_guard lock(settingsMutex());
    settings().setValue(storedKey(key), value);
}

qint64 Defaults::integer(const QString &key)
{
    const QVariant v = object(key);
    if (!v.isValid())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // A number stored as "3.0" or similar still counts by its integer part.
    const double d = v.toDouble(&ok);
    return ok ? static_cast<qint64>(d) : 0;
}

void Defaults::setInteger(const QString &key, qint64 value)
{
    setObject(key, QVariant::fromValue(value));
}

bool Defaults::flag(const QString &key)
{
    return integer(key) == 1;
}

QString Defaults::string(const QString &key)
{
    const QVariant v = object(key);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("");
    return v.toString();
}

void Defaults::setString(const QString &key, const QString &value)
{
    setObject(key, value.isNull() ? QStringLiteral("") : value);
}

QDateTime Defaults::date(const QString &key)
{
    const QVariant v = object(key);
    return v.isValid() ? v.toDateTime() : QDateTime();
}

void Defaults::setDate(const QString &key, const QDateTime &value)
{
    setObject(key, value);
}

bool Defaults::contains(const QString &key)
{
    std::lock_guard lock(settingsMutex());
    return settings().contains(storedKey(key));
}

void Defaults::remove(const QString &key)
{
    std::lock_guard lock(settingsMutex());
    settings().remove(storedKey(key));
}

QStringList Defaults::allKeys()
{
    std::lock_guard lock(settingsMutex());
    QStringList keys;
    for (const QString &k : settings().allKeys())
        keys << plainKey(k);
    return keys;
}

void Defaults::synchronize()
{
    std::lock_guard lock(settingsMutex());
    settings().sync();
}

QString Defaults::filePath()
{
    std::lock_guard lock(settingsMutex());
    return settings().fileName();
}

void Defaults::useFile(const QString &path)
{
    std::lock_guard lock(settingsMutex());
    auto &slot = settingsSlot();
    if (slot)
        slot->sync();
    slot = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

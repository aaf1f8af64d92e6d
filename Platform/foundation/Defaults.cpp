#include "foundation/Defaults.h"

#include "foundation/BackgroundSavedSettings.h"
#include "foundation/SettingsFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcDefaults, "vendaro.settings")

namespace {

// The INI format keeps a list of one text as that text and an empty list as
// nothing, and joins texts with commas; lists go in as JSON inside a byte
// array, which the format keeps as it is, behind this mark.
const QByteArray listMark = QByteArrayLiteral("vendaro-list:");

bool isList(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QStringList || type == QMetaType::QVariantList;
}

QVariant storedForm(const QVariant &value)
{
    if (!isList(value))
        return value;
    const QJsonArray array = QJsonArray::fromVariantList(value.toList());
    return QVariant(listMark + QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QVariant readForm(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QByteArray)
        return stored;
    const QByteArray bytes = stored.toByteArray();
    if (!bytes.startsWith(listMark))
        return stored;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.mid(listMark.size()));
    return document.isArray() ? QVariant(document.array().toVariantList()) : QVariant(QVariantList());
}

std::mutex &settingsMutex()
{
    static std::mutex m;
    return m;
}

// Writes what changed in memory to the file, as QSettings does a moment
// after a change; silent, as that save is.
void savePendingChanges();

std::unique_ptr<QSettings> &settingsSlot()
{
    static std::unique_ptr<QSettings> s;
    return s;
}

std::unique_ptr<QSettings> openSettings(const QString &path)
{
    SettingsFile::prepare(path);
    return std::make_unique<BackgroundSavedSettings>(path, savePendingChanges);
}

bool roomToSave(const QSettings &settings)
{
    if (SettingsFile::hasRoomToSave(settings.fileName()))
        return true;
    qCWarning(lcDefaults).noquote() << "the settings cannot be saved to" << settings.fileName() << "(the disk is full)";
    return false;
}

// Callers hold settingsMutex(). QSettings is reentrant, not thread-safe, so the
// one instance is only touched under the lock.
QSettings &settings()
{
    auto &slot = settingsSlot();
    if (!slot)
        slot = openSettings(SettingsFile::defaultPath());
    return *slot;
}

void savePendingChanges()
{
    std::lock_guard lock(settingsMutex());
    // Without room the changes stay pending for a later save.
    if (roomToSave(settings()))
        settings().sync();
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
    return readForm(settings().value(storedKey(key)));
}

void Defaults::setObject(const QString &key, const QVariant &value)
{
    std::lock_guard lock(settingsMutex());
    settings().setValue(storedKey(key), storedForm(value));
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

bool Defaults::synchronize()
{
    std::lock_guard lock(settingsMutex());
    QSettings &s = settings();
    if (!roomToSave(s))
        return false;
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    qCWarning(lcDefaults).noquote() << "the settings cannot be saved to" << s.fileName();
    return false;
}

qint64 Defaults::storedInteger(const QString &key)
{
    std::lock_guard lock(settingsMutex());
    // Every QSettings of one file in a process shares what the run holds,
    // so the file is read through a copy of its own.
    QFile file(settings().fileName());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QTemporaryDir scratch;
    QFile copy(scratch.filePath(QStringLiteral("stored.ini")));
    if (!scratch.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(file.readAll()) < 0)
        return 0;
    copy.close();
    const QSettings onDisk(copy.fileName(), QSettings::IniFormat);
    bool ok = false;
    const qint64 value = onDisk.value(storedKey(key)).toLongLong(&ok);
    return ok ? value : 0;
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
    if (slot && roomToSave(*slot))
        slot->sync();
    // Gone before the file is opened again: a settings object still open on
    // it would keep the new one from reading the file afresh.
    slot.reset();
    slot = openSettings(path);
}

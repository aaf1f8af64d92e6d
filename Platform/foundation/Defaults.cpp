#include "foundation/Defaults.h"

#include "foundation/Chores.h"
#include "foundation/OwnerSavedSettings.h"
#include "foundation/SettingsFile.h"
#include "foundation/SettingsMemory.h"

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

// The settings file and what this run holds of it. The file is only
// touched under its lock, which a save holds while it writes; reads and
// changes go to the memory, which the saves hand their changes from.
struct SettingsState
{
    std::mutex fileMutex;
    std::unique_ptr<QSettings> file;
    SettingsMemory memory;

    // At exit the changes no save took yet go to the file, whose settings
    // object saves them as it goes.
    ~SettingsState()
    {
        if (file)
            handOver(memory.takeChanges(), *file);
    }

    static void handOver(const SettingsMemory::Changes &changes, QSettings &to)
    {
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            if (change.value())
                to.setValue(change.key(), *change.value());
            else
                to.remove(change.key());
        }
    }
};

SettingsState &state()
{
    static SettingsState s;
    return s;
}

std::unique_ptr<QSettings> openSettings(const QString &path)
{
    SettingsFile::prepare(path);
    return std::make_unique<OwnerSavedSettings>(path);
}

bool roomToSave(const QSettings &settings)
{
    if (SettingsFile::hasRoomToSave(settings.fileName()))
        return true;
    qCWarning(lcDefaults).noquote() << "the settings cannot be saved to" << settings.fileName() << "(the disk is full)";
    return false;
}

// Callers hold the file's lock. QSettings is reentrant, not thread-safe, so
// the one instance is only touched under the lock.
QSettings &settingsFile()
{
    SettingsState &s = state();
    if (!s.file)
        s.file = openSettings(SettingsFile::defaultPath());
    return *s.file;
}

// Callers hold the file's lock.
void readFileIntoMemory()
{
    QSettings &file = settingsFile();
    QMap<QString, QVariant> values;
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    state().memory.reset(std::move(values));
}

SettingsMemory &memory()
{
    SettingsState &s = state();
    if (!s.memory.isLoaded()) {
        std::lock_guard lock(s.fileMutex);
        if (!s.memory.isLoaded())
            readFileIntoMemory();
    }
    return s.memory;
}

// Callers hold the file's lock. Without room the changes stay pending in the
// settings object for a later save.
bool saveChanges()
{
    QSettings &file = settingsFile();
    SettingsState::handOver(state().memory.takeChanges(), file);
    if (!roomToSave(file))
        return false;
    file.sync();
    return true;
}

// The save after a change, as QSettings makes it a moment later, but on a
// thread that no window waits for.
void askForSave(bool firstChange)
{
    if (!firstChange)
        return;
    Chores::start([] {
        std::lock_guard lock(state().fileMutex);
        saveChanges();
    });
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
    return readForm(memory().value(storedKey(key)));
}

void Defaults::setObject(const QString &key, const QVariant &value)
{
    askForSave(memory().set(storedKey(key), storedForm(value)));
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
    return memory().contains(storedKey(key));
}

void Defaults::remove(const QString &key)
{
    askForSave(memory().remove(storedKey(key)));
}

QStringList Defaults::allKeys()
{
    QStringList keys;
    for (const QString &k : memory().keys())
        keys << plainKey(k);
    return keys;
}

bool Defaults::synchronize()
{
    std::lock_guard lock(state().fileMutex);
    if (!saveChanges())
        return false;
    const QSettings &file = settingsFile();
    if (file.status() == QSettings::NoError)
        return true;
    qCWarning(lcDefaults).noquote() << "the settings cannot be saved to" << file.fileName();
    return false;
}

qint64 Defaults::storedInteger(const QString &key)
{
    std::lock_guard lock(state().fileMutex);
    // Every QSettings of one file in a process shares what the run holds,
    // so the file is read through a copy of its own.
    QFile file(settingsFile().fileName());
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
    std::lock_guard lock(state().fileMutex);
    return settingsFile().fileName();
}

void Defaults::useFile(const QString &path)
{
    SettingsState &s = state();
    std::lock_guard lock(s.fileMutex);
    if (s.file)
        saveChanges();
    // Gone before the file is opened again: a settings object still open on
    // it would keep the new one from reading the file afresh.
    s.file.reset();
    s.file = openSettings(path);
    readFileIntoMemory();
}

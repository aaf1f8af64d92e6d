#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The user defaults of the program: one INI file in $XDG_CONFIG_HOME/Vendaro.
// Reads follow the stored-settings rules of the program: a missing integer
// reads 0, a missing text reads "", a flag is true only when it is exactly 1.
// Lists (of texts, numbers or nested values) read back as the same list
// whatever their length or content. Safe to call from any thread.
class Defaults
{
public:
    static QVariant object(const QString &key);
    static void setObject(const QString &key, const QVariant &value);

    static qint64 integer(const QString &key);
    static void setInteger(const QString &key, qint64 value);

    static bool flag(const QString &key);

    static QString string(const QString &key);
    static void setString(const QString &key, const QString &value);

    static QDateTime date(const QString &key);
    static void setDate(const QString &key, const QDateTime &value);

    static bool contains(const QString &key);
    static void remove(const QString &key);
    static QStringList allKeys();

    // Writes pending changes to disk now. False when they could not be
    // saved (the folder or file cannot be written, the disk is full); the
    // failure is logged with the file's path.
    static bool synchronize();
    // The integer as the settings file on disk holds it, not as this run
    // remembers it: tells whether a value written earlier was really saved.
    static qint64 storedInteger(const QString &key);

    // Location of the settings file; tests point it at a temporary file.
    static QString filePath();
    static void useFile(const QString &path);
};

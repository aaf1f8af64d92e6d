#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The user defaults of the program: one INI file in $XDG_CONFIG_HOME/Vendaro.
// Reads follow the stored-settings rules of the program: a missing integer
// reads 0, a missing text reads "", a flag is true only when it is exactly 1.
// Safe to call from any thread.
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

    // Writes pending changes to disk now.
    static void synchronize();

    // Location of the settings file; tests point it at a temporary file.
    static QString filePath();
    static void useFile(const QString &path);
};

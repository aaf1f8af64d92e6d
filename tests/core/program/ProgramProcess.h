#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A home of the test's own for the real program: data, settings, runtime
// and contact folders under one folder, owned by the user the program runs
// as (an unprivileged one when the test runs as root).
class ProgramHome
{
public:
    ProgramHome();
    QString base() const { return m_base; }
    QString dataFolder() const { return m_base + QStringLiteral("/data/Vendaro"); }
    QString configFolder() const { return m_base + QStringLiteral("/config/Vendaro"); }
    QString contacts() const { return m_base + QStringLiteral("/contacts"); }
    QString database() const { return dataFolder() + QStringLiteral("/meinedb.sqlite3"); }
    QString runtime() const { return m_base + QStringLiteral("/runtime"); }

    // Gives everything below the base to the program's user.
    void handOver() const;
    // Whether the program runs as another, unprivileged user.
    static bool dropsPrivileges();

private:
    QString m_base;
};

// One run of the program, its messages collected as it prints them.
class ProgramProcess
{
public:
    explicit ProgramProcess(const ProgramHome &home);
    ~ProgramProcess();

    void start();
    // Serves events until the messages hold the text; false after the bound.
    bool waitForMessage(const QString &text, int boundMs = 120000);
    // Ends a program that keeps running; the exit code of one that ended.
    bool waitForExit(int boundMs = 120000);
    int exitCode() const { return m_process->exitCode(); }
    void stop();
    QString messages() const { return m_messages; }

private:
    const ProgramHome &m_home;
    std::unique_ptr<QProcess> m_process;
    QString m_messages;
};

// Rows of the program's database, read without taking any lock the
// program would have to wait for.
QStringList databaseRows(const QString &path, const QString &sql);

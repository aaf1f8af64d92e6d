#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One program per data folder: two processes writing the same database and
// settings would undo each other's changes. The first start holds a lock
// in the runtime folder and listens on a local socket beside it; a second
// start finds the lock, asks the first (through the socket) to bring its
// main window to the front, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one of the data folder; false when
    // another one runs (it has been asked to come to the front when it
    // could be reached).
    bool claim();

    // The lock and socket names of a data folder, in the runtime folder.
    static QString lockPath(const QString &dataFolder);
    static QString serverName(const QString &dataFolder);

    static constexpr int answerTimeoutMs = 3000;

Q_SIGNALS:
    // Another start asked for the main window.
    void raiseRequested();

private:
    static QString basePath(const QString &dataFolder);
    bool listen();
    bool askRunningToRaise() const;
    void serveConnection();

    QString m_dataFolder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcInstance, "vendaro.launch")

namespace {

const QByteArray raiseRequest = QByteArrayLiteral("raise\n");
const QByteArray raiseAnswer = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::basePath(const QString &dataFolder)
{
    // The runtime folder is the user's own (mode 0700): nobody else can
    // take the name or listen in its place.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return runtime + QStringLiteral("/vendaro-") + QString::fromLatin1(key);
}

QString SingleInstance::lockPath(const QString &dataFolder)
{
    return basePath(dataFolder) + QStringLiteral(".lock");
}

QString SingleInstance::serverName(const QString &dataFolder)
{
    return basePath(dataFolder) + QStringLiteral(".socket");
}

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(lockPath(m_dataFolder));
    // A lock left by a process that is gone is taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        if (!listen())
            qCWarning(lcInstance).noquote() << "a second start cannot reach this one:" << m_server->errorString();
        return true;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // The runtime folder cannot hold a lock: nothing can be told apart,
        // so the start goes on rather than never running at all.
        qCWarning(lcInstance).noquote() << "no lock in" << QFileInfo(lockPath(m_dataFolder)).path()
                                        << "- another start could not be told apart";
        return true;
    }
    if (!askRunningToRaise())
        qCWarning(lcInstance).noquote() << "Vendaro already runs for" << QDir::toNativeSeparators(m_dataFolder)
                                        << "but does not answer";
    else
        qCInfo(lcInstance).noquote() << "Vendaro already runs for" << QDir::toNativeSeparators(m_dataFolder)
                                     << "- its window comes to the front";
    return false;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(m_dataFolder);
    // Only the holder of the lock gets here: a socket file left by a
    // process that died belongs to nobody.
    QLocalServer::removeServer(name);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serveConnection);
    return m_server->listen(name);
}

void SingleInstance::serveConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(64);
            if (request == raiseRequest) {
                qCInfo(lcInstance) << "another start asked for the main window";
                Q_EMIT raiseRequested();
                socket->write(raiseAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::askRunningToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_dataFolder));
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return false;
    }
    return socket.readLine(64) == raiseAnswer;
}

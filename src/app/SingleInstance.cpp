#include "app/SingleInstance.h"

#include "app/InstanceRequest.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Connections served at once; more are closed as they come, so that clients holding connections
// open can never use up the program's descriptors.
constexpr int kMostConnections = 8;
// How long a connection may take to send its request.
constexpr int kRequestMilliseconds = 2000;

QString instanceName()
{
    // The configuration folder lies in the user's home, so it tells users apart too.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return u"vellumark-"_s + QString::fromLatin1(hash);
}

#ifdef Q_OS_UNIX
// A real folder (not a link to one), owned by this user, that no one else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The folder for the socket, or an empty string: the runtime folder, else a folder of our own in
// the temporary folder (or in /tmp when the temporary folder's path leaves no room for the
// socket's name), made when missing. Nothing found there that fails the check is used or changed.
QString privateFolder(qsizetype nameLength)
{
    const auto fits = [nameLength](const QString &folder) {
        return QFile::encodeName(folder).size() + 1 + nameLength < qsizetype(sizeof(sockaddr_un::sun_path));
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && fits(runtime) && isPrivateFolder(runtime))
        return runtime;
    const QString own = u"/vellumark-"_s + QString::number(::geteuid());
    for (const QString &temporary : {QDir::tempPath(), u"/tmp"_s}) {
        const QString folder = temporary + own;
        if (!fits(folder))
            continue;
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        if (isPrivateFolder(folder))
            return folder;
    }
    return {};
}
#endif

} // namespace

SingleInstance::SingleInstance()
{
#ifdef Q_OS_UNIX
    const QString name = instanceName();
    const QString folder = privateFolder(name.size());
    if (folder.isEmpty())
        qWarning("Vellumark: no private folder for its socket, so later starts open windows of their own.");
    else
        m_socketPath = folder + u'/' + name;
    m_lockPath = m_socketPath + u".lock"_s;
#else
    // A named pipe of the user's session.
    m_socketPath = instanceName();
    m_lockPath = QDir::tempPath() + u'/' + m_socketPath + u".lock"_s;
#endif
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::forwardOrListen()
{
    if (m_socketPath.isEmpty())
        return false;
    // Another start at the same moment waits here until this one has connected or listens.
    QLockFile lock(m_lockPath);
    lock.tryLock(5000);
    switch (forward()) {
    case Forwarded::Shown:
        return true;
    case Forwarded::NoneRunning:
        listen();
        return false;
    case Forwarded::NoAnswer:
        qWarning("Vellumark: the program already running does not answer; this one runs on its own.");
        return false;
    }
    return false;
}

SingleInstance::Forwarded SingleInstance::forward()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(1000)) {
        return socket.error() == QLocalSocket::SocketTimeoutError ? Forwarded::NoAnswer : Forwarded::NoneRunning;
    }
    socket.write(kShowRequest);
    QByteArray answer;
    const QDeadlineTimer deadline(3000);
    while (answer.size() < qsizetype(sizeof kShownAnswer - 1) && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.read(qint64(sizeof kShownAnswer - 1) - answer.size());
    return answer == kShownAnswer ? Forwarded::Shown : Forwarded::NoAnswer;
}

void SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    // No program answered on the name (the lock keeps other starts out meanwhile): what is there
    // was left by a program that ended abruptly, in a folder only this user can write to.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        qWarning("Vellumark cannot listen for later starts: %s", qUtf8Printable(m_server->errorString()));
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMostConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        socket->setReadBufferSize(64);
        // The reader lives as long as the connection's handler, which the socket owns.
        auto reader = std::make_shared<InstanceRequestReader>();
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            const InstanceRequestReader::State state = reader->append(socket->read(64));
            if (state == InstanceRequestReader::State::Show) {
                emit showRequested();
                socket->write(kShownAnswer);
                socket->disconnectFromServer();
            } else if (state == InstanceRequestReader::State::Invalid) {
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestMilliseconds, socket, [socket] { socket->abort(); });
    }
    // Qt closes a server whose accept fails (no descriptors left, say): take the name again, unless
    // a start in the meantime has taken it.
    if (!m_server->isListening()) {
        QLockFile lock(m_lockPath);
        lock.tryLock(5000);
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (!probe.waitForConnected(1000))
            listen();
        probe.abort();
    }
}

#pragma once
// One running program per user: a later start asks the running one to show its window and ends.
//
// The running program listens on a local socket in a folder that only this user can reach: the
// session's runtime folder (XDG_RUNTIME_DIR) when it is the user's own and private, otherwise a
// folder of the program's own in the temporary folder, made with user-only permissions and
// checked to be a real folder of this user's before anything in it is trusted. When no such folder
// can be had the program runs on its own, without hand-over, rather than not at all. A lock file
// beside the socket makes the look for a running program and the start of listening one step, so
// that two starts at the same moment still give one window.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The name is per user and per configuration folder, so a test with a folder of its own runs
    // beside the user's program.
    SingleInstance();

    // Asks a running program of this user to show its window and returns true once it has (this
    // start should then end); otherwise starts listening for later starts and returns false. A
    // program that takes the connection but does not answer keeps its name: this one then runs
    // without listening.
    bool forwardOrListen();

    // Whether this process listens for later starts; the socket's path (empty when there is no
    // private folder for it).
    bool isListening() const;
    QString socketPath() const { return m_socketPath; }

signals:
    void showRequested();

private:
    enum class Forwarded { Shown, NoneRunning, NoAnswer };
    Forwarded forward();
    void listen();
    void acceptConnections();
    void read(QLocalSocket *socket);

    QString m_socketPath;
    QString m_lockPath;
    QLocalServer *m_server = nullptr;
    int m_connections = 0;
};

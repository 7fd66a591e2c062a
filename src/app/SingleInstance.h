#pragma once
// One running program per user: a later start asks the running one to show its window and ends.

#include <QObject>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The name is per user and per configuration folder, so a test with a folder of its own
    // runs beside the user's program.
    SingleInstance();

    // True when a program of this user already runs; it has then been asked to show its window.
    bool forwardToRunningInstance();
    // Takes the name for this process. A name left behind by a program that was killed is
    // taken over.
    void listen();

signals:
    void showRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as "关闭" does: the window closes, the tray icon
// goes, the clipboard is handed over, and the exit code is 0. A signal handler may do next to
// nothing, so it only writes a byte into a socket pair; the event loop reads it and quits.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers (on Unix; elsewhere nothing happens).
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

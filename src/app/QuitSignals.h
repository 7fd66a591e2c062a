#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as "关闭" does: the window closes, the tray icon
// goes, the clipboard is handed over, and the exit code is 0. A signal handler may do next to
// nothing, so it only writes a byte into a non-blocking socket pair; the event loop drains it and
// asks once to quit. However many signals come, and however late (while the program is already
// ending), the handler never blocks and the exit code stays 0.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers (on Unix; elsewhere nothing happens).
    explicit QuitSignals(QObject *parent = nullptr);
    // From here on a quit signal is ignored: the program is ending anyway.
    ~QuitSignals() override;

signals:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

#pragma once
// Reads a file descriptor (standard input) on a thread of its own, so that the event loop never
// waits on it, and hands what comes to the object's thread. The same on every system: pipes,
// terminals and files alike.

#include <QByteArray>
#include <QObject>

#include <memory>

class InputReader : public QObject {
    Q_OBJECT

public:
    explicit InputReader(int fd, QObject *parent = nullptr);
    // The thread may still wait in a read; it is left to end with the process and hands nothing
    // more over.
    ~InputReader() override;

    void start();

signals:
    void received(const QByteArray &bytes);
    void ended(); // the end of the input, or a read that failed

private:
    struct Link;
    int m_fd;
    std::shared_ptr<Link> m_link;
};

#include "lsp/InputReader.h"

#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <thread>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kChunk = 64 * 1024;

// Bytes read, 0 at the end, below 0 on a failure.
qint64 readSome(int fd, char *data, int size)
{
#ifdef Q_OS_WIN
    return _read(fd, data, unsigned(size));
#else
    return ::read(fd, data, size_t(size));
#endif
}

} // namespace

// What the thread shares with the reader: the reader for as long as it lives.
struct InputReader::Link {
    QMutex mutex;
    InputReader *reader = nullptr;
};

InputReader::InputReader(int fd, QObject *parent) : QObject(parent), m_fd(fd), m_link(std::make_shared<Link>())
{
    m_link->reader = this;
}

InputReader::~InputReader()
{
    const QMutexLocker lock(&m_link->mutex);
    m_link->reader = nullptr;
}

void InputReader::start()
{
    std::thread([link = m_link, fd = m_fd] {
        // Queued to the reader's thread; an event for a reader deleted meanwhile is dropped.
        const auto hand = [&link](auto call) {
            const QMutexLocker lock(&link->mutex);
            if (InputReader *reader = link->reader)
                QMetaObject::invokeMethod(reader, [reader, call] { call(reader); }, Qt::QueuedConnection);
        };
        QByteArray chunk(kChunk, Qt::Uninitialized);
        for (;;) {
            const qint64 got = readSome(fd, chunk.data(), kChunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            const QByteArray bytes = chunk.first(got);
            hand([bytes](InputReader *reader) { emit reader->received(bytes); });
        }
        hand([](InputReader *reader) { emit reader->ended(); });
    }).detach();
}

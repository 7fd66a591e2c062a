#include "app/QuitSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

// The socket pair lives as long as the process: a handler running on another thread while the
// listener goes away must never write into a descriptor that has been closed and reused.
int signalSockets[2] = {-1, -1};
// Whether a listener reads the pair; without one, a signal is ignored.
std::atomic<bool> listening = false;

extern "C" void onQuitSignal(int)
{
    if (!listening.load(std::memory_order_relaxed))
        return;
    const int savedErrno = errno;
    // Non-blocking: when bytes are already waiting, a quit is pending and this one adds nothing.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

bool makeSocketPair()
{
    if (signalSockets[0] >= 0)
        return true;
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return false;
    signalSockets[0] = sockets[0];
    signalSockets[1] = sockets[1];
    return true;
}

} // namespace
#endif

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (!makeSocketPair())
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Everything that has come since the last turn is one request.
        char bytes[256];
        while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
        }
        emit quitRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    listening = true;
#endif
}

QuitSignals::~QuitSignals()
{
#ifdef Q_OS_UNIX
    // The handlers stay installed: a signal that comes while the program ends must not end it with
    // the signal's code instead of 0.
    listening = false;
#endif
}

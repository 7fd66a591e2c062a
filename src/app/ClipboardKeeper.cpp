#include "app/ClipboardKeeper.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The framing: this line, the text's length in bytes and a line feed, then the text.
constexpr char kFrameStart[] = "vellumark-clipboard ";
// The frame line's longest form: the start, the digits of the longest length, the line feed.
constexpr qsizetype kLongestFrameLine = sizeof kFrameStart - 1 + 12;
// How long the keeper waits for its whole text.
constexpr int kReceiveMilliseconds = 5000;

// Runs the loop until the clipboard belongs to another program, or the time is up.
void waitUntilClipboardIsTaken(int milliseconds)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        return;
    QEventLoop loop;
    QObject::connect(clipboard, &QClipboard::changed, &loop, [&loop, clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            loop.quit();
    });
    if (milliseconds > 0)
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

#ifdef Q_OS_UNIX
// Reads up to `size` bytes of standard input into `into`, waiting no later than the deadline: the
// number read, 0 at the end of the input, -1 on an error or when the time is up.
qsizetype readBefore(const QDeadlineTimer &deadline, char *into, qsizetype size)
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&input, 1, int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
        if (ready > 0)
            break;
        if (ready == 0 || errno != EINTR)
            return -1;
    }
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, into, size_t(size));
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

// The length the frame line announces, or nothing when the line is not the program's framing.
std::optional<qsizetype> announcedLength(QByteArrayView line)
{
    const QByteArrayView start(kFrameStart);
    if (!line.startsWith(start))
        return std::nullopt;
    const QByteArrayView digits = line.sliced(start.size());
    if (digits.isEmpty() || digits.size() > 10 || digits.front() == '0')
        return std::nullopt;
    qsizetype length = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        length = length * 10 + (digit - '0');
    }
    if (length > kLongestKeptText)
        return std::nullopt;
    return length;
}
#endif

} // namespace

void HandOverClipboard(const QString &programPath)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != u"xcb" || !clipboard->ownsClipboard())
        return;
    const QByteArray text = clipboard->text().toUtf8();
    if (text.isEmpty())
        return;
    if (text.size() > kLongestKeptText) {
        qWarning("Vellumark: the copied text is too long to keep on the clipboard after the program ends.");
        return;
    }
    // Left running when this program ends, so never deleted: Qt would end the process with it.
    auto *keeper = new QProcess;
    keeper->setProgram(programPath);
    keeper->setArguments({QString::fromLatin1(kKeepClipboardArgument)});
    // Nothing of the program's terminal or pipes stays open in the keeper.
    keeper->setStandardOutputFile(QProcess::nullDevice());
    keeper->setStandardErrorFile(QProcess::nullDevice());
    keeper->setWorkingDirectory(QDir::rootPath());
#ifdef Q_OS_UNIX
    keeper->setChildProcessModifier([] { ::setsid(); });
#endif
    keeper->start(QIODevice::WriteOnly);
    if (!keeper->waitForStarted(3000)) {
        delete keeper;
        return;
    }
    keeper->write(kFrameStart + QByteArray::number(text.size()) + '\n');
    keeper->write(text);
    keeper->closeWriteChannel();
    waitUntilClipboardIsTaken(3000);
}

std::optional<QByteArray> ReceiveHandedOverText()
{
#ifdef Q_OS_UNIX
    struct stat input = {};
    if (::fstat(STDIN_FILENO, &input) != 0 || !(S_ISFIFO(input.st_mode) || S_ISSOCK(input.st_mode)))
        return std::nullopt;
    const QDeadlineTimer deadline(kReceiveMilliseconds);
    // The frame line, a byte at a time so that nothing of the text is read with it.
    QByteArray line;
    char byte = 0;
    while (readBefore(deadline, &byte, 1) == 1 && byte != '\n' && line.size() < kLongestFrameLine)
        line.append(byte);
    if (byte != '\n')
        return std::nullopt;
    const std::optional<qsizetype> length = announcedLength(line);
    if (!length)
        return std::nullopt;
    QByteArray text(*length, Qt::Uninitialized);
    for (qsizetype received = 0; received < text.size();) {
        const qsizetype count = readBefore(deadline, text.data() + received, text.size() - received);
        if (count <= 0)
            return std::nullopt;
        received += count;
    }
    return text;
#else
    return std::nullopt;
#endif
}

int KeepClipboard(const QByteArray &utf8Text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8Text));
    waitUntilClipboardIsTaken(0);
    return 0;
}

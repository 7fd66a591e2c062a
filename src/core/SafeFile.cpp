#include "core/SafeFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio> // renameat2 and its flags (glibc)
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#endif

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <string>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

SafeFileTestHooks g_hooks;

// Bytes read at a time, at most.
constexpr qint64 kChunk = 1024 * 1024;

struct Outcome {
    ReadFileForRewrite::Problem kind = ReadFileForRewrite::Problem::None;
    QString text;
};

// A name for a new file beside the one named: hidden, and telling whose it is when a crash
// leaves it behind.
QByteArray temporaryName(const QByteArray &name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(8, '0');
    for (char &letter : suffix)
        letter = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return '.' + name + ".vellumark-" + suffix;
}

} // namespace

struct ReadFileForRewrite::State {
    QString path; // as given, for the test hooks
    Problem kind = Problem::None;
    QString problem;
    Problem replaceKind = Problem::None;
    bool existed = false;
    QByteArray bytes;
    FileStamp stamp;
    unsigned newFileMode = 0666;
#ifdef Q_OS_UNIX
    int folder = -1;   // the folder, opened once
    int file = -1;     // the file read, kept open for its extended attributes
    QByteArray name;   // the file's name in the folder
    struct stat status = {}; // the file's, when read
#endif
#ifdef Q_OS_WIN
    std::wstring target; // the whole path, in the system's form
    HANDLE file = INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION info = {};
#endif

    State() = default;
    State(const State &) = delete;
    State &operator=(const State &) = delete;
    ~State()
    {
#ifdef Q_OS_UNIX
        if (file >= 0)
            ::close(file);
        if (folder >= 0)
            ::close(folder);
#endif
#ifdef Q_OS_WIN
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
#endif
    }

    void fail(Problem problemKind, const QString &text)
    {
        kind = problemKind;
        problem = text;
        bytes.clear();
        existed = false;
    }
};

namespace {

using Problem = ReadFileForRewrite::Problem;

// The moments around the exchange, for tests: the hooks set in-process, then the environment's
// pair of FIFOs (see SafeFile.h).
void pauseForTests(bool before, const QString &path)
{
    if (const auto hook = before ? g_hooks.beforeExchange : g_hooks.afterExchange)
        hook(path);
#ifdef Q_OS_UNIX
    const QByteArray folder = qgetenv("VELLUMARK_TEST_EXCHANGE_PAUSE");
    if (folder.isEmpty())
        return;
    const QByteArray line = (before ? "before "_ba : "after "_ba) + QFile::encodeName(path) + '\n';
    if (const int ask = ::open((folder + "/ask").constData(), O_WRONLY | O_CLOEXEC); ask >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(ask, line.constData(), size_t(line.size()));
        ::close(ask);
    }
    if (const int answer = ::open((folder + "/answer").constData(), O_RDONLY | O_CLOEXEC); answer >= 0) {
        char byte = 0;
        while (::read(answer, &byte, 1) == 1 && byte != '\n') {
        }
        ::close(answer);
    }
#endif
}

#ifdef Q_OS_UNIX

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString octal(unsigned mode)
{
    return u"%1"_s.arg(mode, 4, 8, QChar(u'0'));
}

// What a failed write, sync or close of the new file says.
Outcome writeFailure(int error)
{
    switch (error) {
    case ENOSPC:
        return {Problem::NoSpace, u"no space left on device; not written"_s};
#ifdef EDQUOT
    case EDQUOT:
        return {Problem::NoSpace, u"disk quota exceeded; not written"_s};
#endif
    case EROFS:
        return {Problem::CannotWrite, u"is on a read-only file system; not written"_s};
    default:
        return {Problem::CannotWrite, u"cannot be written ("_s + systemError(error) + u')'};
    }
}

// Why a file of this kind is not read, or nothing for a regular file.
QString refusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    const QString kind = S_ISDIR(mode) ? u"a directory"_s
        : S_ISLNK(mode)                ? u"a symbolic link"_s
        : S_ISFIFO(mode)               ? u"a FIFO"_s
        : S_ISCHR(mode)                ? u"a character device"_s
        : S_ISBLK(mode)                ? u"a block device"_s
        : S_ISSOCK(mode)               ? u"a socket"_s
                                       : u"not a file"_s;
    return u"is "_s + kind + u", not a regular file; not read"_s;
}

FileStamp stampOf(const struct stat &status)
{
    return {.device = quint64(status.st_dev),
            .inode = quint64(status.st_ino),
            .size = qint64(status.st_size),
#ifdef Q_OS_DARWIN
            .modifiedNs = qint64(status.st_mtimespec.tv_sec) * 1000000000 + qint64(status.st_mtimespec.tv_nsec)};
#else
            .modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec)};
#endif
}

// Exchanges two names in the folder in one step, or (RENAME_NOREPLACE) gives the first the
// second name unless it is taken. -1 with errno ENOSYS where the system has no such call.
int renameInFolder(int folder, const QByteArray &from, const QByteArray &to, unsigned flags)
{
#ifdef Q_OS_LINUX
    return ::renameat2(folder, from.constData(), folder, to.constData(), flags);
#else
    Q_UNUSED(folder);
    Q_UNUSED(from);
    Q_UNUSED(to);
    Q_UNUSED(flags);
    errno = ENOSYS;
    return -1;
#endif
}

#ifdef Q_OS_LINUX
constexpr unsigned kExchange = RENAME_EXCHANGE;
constexpr unsigned kNoReplace = RENAME_NOREPLACE;
#else
constexpr unsigned kExchange = 2;
constexpr unsigned kNoReplace = 1;
#endif

// The new file in the folder until it has its name: removed on every way out but success.
class TemporaryFile {
public:
    TemporaryFile(int folder, QByteArray name, int fd) : m_folder(folder), m_name(std::move(name)), m_fd(fd) {}
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    int fd() const { return m_fd; }
    const QByteArray &name() const { return m_name; }
    // The file is no longer ours to remove (it has its name, or it is the user's file).
    void keep() { m_kept = true; }
    // Closes the descriptor, for close()'s answer; 0 or an errno.
    int close()
    {
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_folder;
    QByteArray m_name;
    int m_fd;
    bool m_kept = false;
};

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(std::min<qsizetype>(bytes.size() - done, kChunk)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

#ifdef Q_OS_LINUX
// The value of one extended attribute; none when it has none (or cannot be read, with errno).
std::optional<QByteArray> attribute(int fd, const char *name)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(fd, name, value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// Gives the new file the old one's extended attributes, its POSIX ACL among them
// (system.posix_acl_access). One the new file already has with the same value (a security
// label the system gave it) is left.
Outcome copyAttributes(int from, int to)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP)
                return {};
            return {Problem::Metadata, u"its extended attributes cannot be read ("_s + systemError(errno) + u"); not written"_s};
        }
        names.resize(size);
        const ssize_t got = ::flistxattr(from, names.data(), size_t(size));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return {Problem::Metadata, u"its extended attributes cannot be read ("_s + systemError(errno) + u"); not written"_s};
    }
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> value = attribute(from, name.constData());
        if (!value) {
            if (errno == ENODATA)
                continue; // removed meanwhile
            return {Problem::Metadata, u"its extended attribute %1 cannot be read (%2); not written"_s.arg(
                                           QString::fromUtf8(name), systemError(errno))};
        }
        if (attribute(to, name.constData()) == value)
            continue;
        if (::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return {Problem::Metadata, u"its extended attribute %1 cannot be kept (%2); not written"_s.arg(
                                           QString::fromUtf8(name), systemError(errno))};
    }
    return {};
}
#endif

// Gives the new file (fd) the old one's (from, as it was read) owner, group, extended attributes
// (ACLs) and mode bits, in that order: a change of owner clears the setuid and setgid bits, and an
// ACL sets the group's. Each must come out as it was: the system may quietly leave a bit out.
Outcome copyMetadata(int from, const struct stat &old, int fd)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return writeFailure(errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int error = errno;
        if (now.st_uid != old.st_uid)
            return {Problem::Owner, u"its owner (uid %1) cannot be kept (%2); not written"_s.arg(old.st_uid).arg(systemError(error))};
        return {Problem::Owner, u"its group (gid %1) cannot be kept (%2); not written"_s.arg(old.st_gid).arg(systemError(error))};
    }
#ifdef Q_OS_LINUX
    if (Outcome copied = copyAttributes(from, fd); copied.kind != Problem::None)
        return copied;
#else
    Q_UNUSED(from);
#endif
    const mode_t bits = old.st_mode & 07777;
    if (::fchmod(fd, bits) != 0)
        return {Problem::Metadata, u"its mode %1 cannot be kept (%2); not written"_s.arg(octal(bits), systemError(errno))};
    if (::fstat(fd, &now) != 0)
        return writeFailure(errno);
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        return {Problem::Owner, u"its owner and group (%1:%2) cannot be kept; not written"_s.arg(old.st_uid).arg(old.st_gid)};
    if ((now.st_mode & 07777) != bits)
        return {Problem::Metadata, u"its mode %1 cannot be kept (the system gives %2); not written"_s.arg(
                                       octal(bits), octal(now.st_mode & 07777))};
    return {};
}

void readUnix(ReadFileForRewrite::State &state, const QByteArray &path, qint64 largest, bool missingIsEmpty,
              qsizetype trusted);
Outcome replaceUnix(ReadFileForRewrite::State &state, const QByteArray &bytes);

#endif // Q_OS_UNIX

#ifdef Q_OS_WIN
void readWindows(ReadFileForRewrite::State &state, qint64 largest, bool missingIsEmpty);
Outcome replaceWindows(ReadFileForRewrite::State &state, const QByteArray &bytes);
#endif

} // namespace

ReadFileForRewrite::ReadFileForRewrite(std::unique_ptr<State> state) : m_state(std::move(state)) {}
ReadFileForRewrite::ReadFileForRewrite(ReadFileForRewrite &&) noexcept = default;
ReadFileForRewrite &ReadFileForRewrite::operator=(ReadFileForRewrite &&) noexcept = default;
ReadFileForRewrite::~ReadFileForRewrite() = default;

ReadFileForRewrite ReadFileForRewrite::read(const QString &path, qint64 largest, bool missingIsEmpty)
{
#ifdef Q_OS_WIN
    return readNativePath(path.toUtf8(), largest, missingIsEmpty);
#else
    return readNativePath(QFile::encodeName(path), largest, missingIsEmpty);
#endif
}

ReadFileForRewrite ReadFileForRewrite::readNativePath(const QByteArray &path, qint64 largest, bool missingIsEmpty,
                                                      qsizetype trusted)
{
    auto state = std::make_unique<State>();
#ifdef Q_OS_WIN
    Q_UNUSED(trusted);
    state->path = QString::fromUtf8(path);
    state->target = QDir::toNativeSeparators(QFileInfo(state->path).absoluteFilePath()).toStdWString();
    readWindows(*state, largest, missingIsEmpty);
#else
    state->path = QFile::decodeName(path);
    readUnix(*state, path, largest, missingIsEmpty, trusted);
#endif
    return ReadFileForRewrite(std::move(state));
}

bool ReadFileForRewrite::ok() const { return m_state->kind == Problem::None; }
QString ReadFileForRewrite::problem() const { return m_state->problem; }
ReadFileForRewrite::Problem ReadFileForRewrite::problemKind() const
{
    return ok() ? m_state->replaceKind : m_state->kind;
}
bool ReadFileForRewrite::existed() const { return m_state->existed; }
const QByteArray &ReadFileForRewrite::bytes() const { return m_state->bytes; }
FileStamp ReadFileForRewrite::stamp() const { return m_state->stamp; }
void ReadFileForRewrite::setNewFileMode(unsigned mode) { m_state->newFileMode = mode & 07777; }

// The one way a file is written back; each system's steps below.
QString ReadFileForRewrite::replace(const QByteArray &bytes)
{
    if (!ok())
        return m_state->problem;
#ifdef Q_OS_WIN
    const Outcome outcome = replaceWindows(*m_state, bytes);
#else
    const Outcome outcome = replaceUnix(*m_state, bytes);
#endif
    m_state->replaceKind = outcome.kind;
    return outcome.text;
}

void SetSafeFileTestHooks(const SafeFileTestHooks &hooks)
{
    g_hooks = hooks;
}

namespace {

#ifdef Q_OS_UNIX

// The folder, opened to be named from, not read: a folder that may be passed through but not
// listed serves as well. Below the first `trusted` bytes, each folder is entered without
// following a link. -1 with errno, or with errno ELOOP for a link below the trusted part.
int openFolder(const QByteArray &folder, qsizetype trusted)
{
#ifdef O_PATH
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    if (trusted < 0 || trusted >= folder.size())
        return ::open(folder.constData(), kFlags);
    const QByteArray start = trusted == 0 ? (folder.startsWith('/') ? "/"_ba : "."_ba) : folder.first(trusted);
    int fd = ::open(start.constData(), kFlags);
    for (const QByteArray &part : folder.sliced(trusted).split('/')) {
        if (fd < 0)
            break;
        if (part.isEmpty() || part == ".")
            continue;
        const int next = part == ".." ? -1 : ::openat(fd, part.constData(), kFlags | O_NOFOLLOW);
        const int error = part == ".." || (next < 0 && errno == ENOTDIR) ? ELOOP : errno;
        struct stat status = {};
        const bool folderThere = next >= 0 && ::fstat(next, &status) == 0 && S_ISDIR(status.st_mode);
        ::close(fd);
        fd = next;
        if (!folderThere) {
            if (fd >= 0)
                ::close(fd);
            errno = next >= 0 ? ELOOP : error;
            return -1;
        }
    }
    return fd;
}

void readUnix(ReadFileForRewrite::State &state, const QByteArray &path, qint64 largest, bool missingIsEmpty,
              qsizetype trusted)
{
    if (path.isEmpty())
        return state.fail(Problem::Missing, u"has no name"_s);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? "."_ba : slash == 0 ? "/"_ba : path.first(slash);
    state.name = path.mid(slash + 1);
    if (state.name.isEmpty() || state.name == "." || state.name == "..")
        return state.fail(Problem::NotRegular, u"is a directory, not a regular file; not read"_s);
    state.folder = openFolder(folder, trusted);
    if (state.folder < 0 && errno == ELOOP && trusted >= 0)
        return state.fail(Problem::SymbolicLink, u"is reached through a symbolic link to a folder; not read"_s);
    if (state.folder < 0)
        return state.fail(errno == ENOENT ? Problem::Missing : Problem::CannotRead,
                          u"cannot be read ("_s + systemError(errno) + u')');
    // Looked at first, so that what is not a regular file is refused unopened; then opened
    // without following a link and without waiting (a FIFO swapped in meanwhile would wait for a
    // writer), and looked at again through what was opened.
    struct stat named = {};
    if (::fstatat(state.folder, state.name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT && missingIsEmpty)
            return;
        return state.fail(errno == ENOENT ? Problem::Missing : Problem::CannotRead,
                          u"cannot be read ("_s + systemError(errno) + u')');
    }
    if (S_ISLNK(named.st_mode))
        return state.fail(Problem::SymbolicLink, u"is a symbolic link; not read"_s);
    if (const QString refused = refusal(named.st_mode); !refused.isEmpty())
        return state.fail(Problem::NotRegular, refused);
    state.file = ::openat(state.folder, state.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (state.file < 0) {
        if (errno == ELOOP)
            return state.fail(Problem::SymbolicLink, u"is a symbolic link; not read"_s);
        if (errno == ENOENT)
            return state.fail(Problem::Changed, u"changed while it was read; not read"_s);
        return state.fail(Problem::CannotRead, u"cannot be read ("_s + systemError(errno) + u')');
    }
    struct stat before = {};
    if (::fstat(state.file, &before) != 0)
        return state.fail(Problem::CannotRead, u"cannot be read ("_s + systemError(errno) + u')');
    if (const QString refused = refusal(before.st_mode); !refused.isEmpty())
        return state.fail(Problem::NotRegular, refused);
    const QString tooLarge = u"is larger than %1 bytes; not read"_s.arg(largest);
    if (before.st_size > largest)
        return state.fail(Problem::TooLarge, tooLarge);
    QByteArray bytes;
    bytes.reserve(qsizetype(before.st_size) + 1); // the extra byte is where the end is found
    for (;;) {
        const qsizetype have = bytes.size();
        const qint64 room = bytes.capacity() > have ? bytes.capacity() - have : kChunk;
        const qint64 wanted = std::min<qint64>(room, largest + 1 - have);
        bytes.resize(have + wanted);
        const ssize_t got = ::read(state.file, bytes.data() + have, size_t(wanted));
        if (got < 0) {
            bytes.resize(have);
            if (errno == EINTR)
                continue;
            return state.fail(Problem::CannotRead, u"cannot be read ("_s + systemError(errno) + u')');
        }
        bytes.resize(have + got);
        if (bytes.size() > largest)
            return state.fail(Problem::TooLarge, tooLarge);
        if (got == 0)
            break;
    }
    struct stat after = {};
    if (::fstat(state.file, &after) != 0)
        return state.fail(Problem::CannotRead, u"cannot be read ("_s + systemError(errno) + u')');
    if (stampOf(after) != stampOf(before) || after.st_size != bytes.size()
        || after.st_dev != named.st_dev || after.st_ino != named.st_ino)
        return state.fail(Problem::Changed, u"changed while it was read; not read"_s);
    state.status = after;
    state.stamp = stampOf(after);
    state.bytes = std::move(bytes);
    state.existed = true;
}

Outcome replaceUnix(ReadFileForRewrite::State &state, const QByteArray &bytes)
{
    const struct stat &old = state.status;
    if (state.existed) {
        if (old.st_nlink > 1)
            return {Problem::HardLinks, u"has %1 names (hard links); not written"_s.arg(qulonglong(old.st_nlink))};
        if (!(old.st_mode & S_IWUSR))
            return {Problem::ReadOnly, u"is read-only (mode %1); not written"_s.arg(octal(old.st_mode & 07777))};
        if (const uid_t user = ::geteuid(); user != 0 && old.st_uid != user)
            return {Problem::Owner, u"belongs to another user (uid %1), and a file written now would belong to this one; "
                                    u"not written"_s.arg(old.st_uid)};
    }
    int fd = -1;
    QByteArray name;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = temporaryName(state.name);
        fd = ::openat(state.folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      state.existed ? mode_t(0600) : mode_t(state.newFileMode));
        if (fd < 0 && errno != EEXIST)
            return writeFailure(errno);
    }
    if (fd < 0)
        return writeFailure(EEXIST);
    TemporaryFile temporary(state.folder, name, fd);
    if (!writeAll(fd, bytes))
        return writeFailure(errno);
    if (state.existed) {
        if (Outcome copied = copyMetadata(state.file, old, fd); copied.kind != Problem::None)
            return copied;
    }
    if (::fsync(fd) != 0)
        return writeFailure(errno);
    // Kept open to stand for the new file once it has the name; the first descriptor is closed
    // for what close() has to say.
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return writeFailure(errno);
    if (const int error = temporary.close(); error != 0) {
        ::close(kept);
        return writeFailure(error);
    }
    const auto fail = [&](Outcome outcome) {
        ::close(kept);
        return outcome;
    };

    pauseForTests(true, state.path);
    if (state.existed) {
        if (renameInFolder(state.folder, name, state.name, kExchange) != 0) {
            const int error = errno;
            if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
                return fail({Problem::Unsupported, u"cannot be replaced safely: the file system cannot exchange two files in "
                                                   u"one step (%1); not written"_s.arg(systemError(error))});
            if (error == ENOENT)
                return fail({Problem::Changed, u"changed since it was read; not written"_s});
            return fail(writeFailure(error));
        }
        pauseForTests(false, state.path);
        // The temporary name now holds what was under the file's name: it must be the file read,
        // as it was read. The exchange changed its ctime, nothing else.
        struct stat swapped = {};
        const bool same = ::fstatat(state.folder, name.constData(), &swapped, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(swapped.st_mode) && stampOf(swapped) == state.stamp && swapped.st_nlink == 1;
        if (!same) {
            if (renameInFolder(state.folder, name, state.name, kExchange) != 0) {
                const int error = errno;
                temporary.keep(); // it is the other program's file now: not ours to remove
                return fail({Problem::Changed, u"changed since it was read, and what is now there could not be given back "
                                               u"its name (%1): it is named %2; not written"_s.arg(
                                                   systemError(error), QFile::decodeName(name))});
            }
            return fail({Problem::Changed, u"changed since it was read; not written"_s});
        }
        // The old file goes; the new one has its name.
        ::unlinkat(state.folder, name.constData(), 0);
        temporary.keep();
    } else {
        if (renameInFolder(state.folder, name, state.name, kNoReplace) != 0) {
            int error = errno;
            // Without the call, a second hard link is as sure not to replace a file.
            if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
                error = ::linkat(state.folder, name.constData(), state.folder, state.name.constData(), 0) == 0 ? 0 : errno;
            if (error == EEXIST)
                return fail({Problem::Changed, u"was made by another program since it was read; not written"_s});
            if (error != 0)
                return fail(writeFailure(error));
            // Linked: the temporary name is removed with the temporary file.
        } else {
            temporary.keep();
        }
        pauseForTests(false, state.path);
    }
    // The folder's new entries to the disk too, where the folder can be opened for that.
    if (const int folder = ::openat(state.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    if (state.file >= 0)
        ::close(state.file);
    state.file = kept;
    ::fstat(kept, &state.status);
    state.stamp = stampOf(state.status);
    state.bytes = bytes;
    state.existed = true;
    return {};
}

#endif // Q_OS_UNIX

#ifdef Q_OS_WIN

QString windowsError(DWORD error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString message = text ? QString::fromWCharArray(text).trimmed() : u"error %1"_s.arg(error);
    LocalFree(text);
    return message;
}

Outcome windowsWriteFailure(DWORD error)
{
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return {Problem::NoSpace, u"no space left on device; not written"_s};
    return {Problem::CannotWrite, u"cannot be written ("_s + windowsError(error) + u')'};
}

FileStamp windowsStamp(const BY_HANDLE_FILE_INFORMATION &info)
{
    const qint64 written = (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return {.device = info.dwVolumeSerialNumber,
            .inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            .size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
            .modifiedNs = (written - 116444736000000000LL) * 100};
}

void readWindows(ReadFileForRewrite::State &state, qint64 largest, bool missingIsEmpty)
{
    const DWORD attributes = GetFileAttributesW(state.target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND && missingIsEmpty)
            return;
        return state.fail(error == ERROR_FILE_NOT_FOUND ? Problem::Missing : Problem::CannotRead,
                          u"cannot be read ("_s + windowsError(error) + u')');
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return state.fail(Problem::SymbolicLink, u"is a symbolic link; not read"_s);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return state.fail(Problem::NotRegular, u"is a directory, not a regular file; not read"_s);
    state.file = CreateFileW(state.target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (state.file == INVALID_HANDLE_VALUE)
        return state.fail(Problem::CannotRead, u"cannot be read ("_s + windowsError(GetLastError()) + u')');
    if (GetFileType(state.file) != FILE_TYPE_DISK)
        return state.fail(Problem::NotRegular, u"is not a regular file; not read"_s);
    BY_HANDLE_FILE_INFORMATION before = {};
    if (!GetFileInformationByHandle(state.file, &before))
        return state.fail(Problem::CannotRead, u"cannot be read ("_s + windowsError(GetLastError()) + u')');
    const QString tooLarge = u"is larger than %1 bytes; not read"_s.arg(largest);
    if (windowsStamp(before).size > largest)
        return state.fail(Problem::TooLarge, tooLarge);
    QByteArray bytes;
    for (;;) {
        const qsizetype have = bytes.size();
        const qint64 wanted = std::min<qint64>(kChunk, largest + 1 - have);
        bytes.resize(have + wanted);
        DWORD got = 0;
        if (!ReadFile(state.file, bytes.data() + have, DWORD(wanted), &got, nullptr))
            return state.fail(Problem::CannotRead, u"cannot be read ("_s + windowsError(GetLastError()) + u')');
        bytes.resize(have + qsizetype(got));
        if (bytes.size() > largest)
            return state.fail(Problem::TooLarge, tooLarge);
        if (got == 0)
            break;
    }
    if (!GetFileInformationByHandle(state.file, &state.info) || windowsStamp(state.info) != windowsStamp(before)
        || windowsStamp(state.info).size != bytes.size())
        return state.fail(Problem::Changed, u"changed while it was read; not read"_s);
    state.stamp = windowsStamp(state.info);
    state.bytes = std::move(bytes);
    state.existed = true;
}

// ReplaceFileW, again while another program holds the file a moment.
bool replaceFileRetrying(const std::wstring &replaced, const std::wstring &replacement, const wchar_t *backup, DWORD &error)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (ReplaceFileW(replaced.c_str(), replacement.c_str(), backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return true;
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED
            && error != ERROR_ACCESS_DENIED)
            return false;
        Sleep(DWORD(25 * (attempt + 1)));
    }
    return false;
}

Outcome replaceWindows(ReadFileForRewrite::State &state, const QByteArray &bytes)
{
    if (state.existed) {
        if (state.info.nNumberOfLinks > 1)
            return {Problem::HardLinks, u"has %1 names (hard links); not written"_s.arg(state.info.nNumberOfLinks)};
        if (state.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            return {Problem::ReadOnly, u"is read-only; not written"_s};
    }
    const QByteArray suffix = temporaryName(QByteArray()).sliced(1);
    const std::wstring temporary = state.target + QString::fromLatin1(suffix).toStdWString();
    const std::wstring backup = temporary + L"-old";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return windowsWriteFailure(GetLastError());
    qsizetype done = 0;
    bool good = true;
    while (good && done < bytes.size()) {
        DWORD written = 0;
        good = WriteFile(file, bytes.constData() + done, DWORD(std::min<qsizetype>(bytes.size() - done, kChunk)), &written,
                         nullptr);
        done += written;
    }
    good = good && FlushFileBuffers(file);
    const DWORD writeError = good ? 0 : GetLastError();
    CloseHandle(file);
    if (!good) {
        DeleteFileW(temporary.c_str());
        return windowsWriteFailure(writeError);
    }
    pauseForTests(true, state.path);
    DWORD error = 0;
    if (!state.existed) {
        if (!MoveFileExW(temporary.c_str(), state.target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = GetLastError();
            DeleteFileW(temporary.c_str());
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                return {Problem::Changed, u"was made by another program since it was read; not written"_s};
            return windowsWriteFailure(error);
        }
        pauseForTests(false, state.path);
    } else {
        // The old file keeps its security, attributes and streams through ReplaceFileW; it stays
        // under the backup name until it is known to be the file read.
        CloseHandle(std::exchange(state.file, INVALID_HANDLE_VALUE));
        if (!replaceFileRetrying(state.target, temporary, backup.c_str(), error)) {
            DeleteFileW(temporary.c_str());
            return windowsWriteFailure(error);
        }
        pauseForTests(false, state.path);
        HANDLE swapped = CreateFileW(backup.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        BY_HANDLE_FILE_INFORMATION info = {};
        const bool same = swapped != INVALID_HANDLE_VALUE && GetFileInformationByHandle(swapped, &info)
            && windowsStamp(info) == state.stamp && info.nNumberOfLinks == 1;
        if (swapped != INVALID_HANDLE_VALUE)
            CloseHandle(swapped);
        if (!same) {
            if (!replaceFileRetrying(state.target, backup, nullptr, error))
                return {Problem::Changed, u"changed since it was read, and what is now there could not be given back its "
                                          u"name (%1); not written"_s.arg(windowsError(error))};
            return {Problem::Changed, u"changed since it was read; not written"_s};
        }
        DeleteFileW(backup.c_str());
    }
    state.file = CreateFileW(state.target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (state.file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(state.file, &state.info))
        state.stamp = windowsStamp(state.info);
    state.bytes = bytes;
    state.existed = true;
    return {};
}

#endif // Q_OS_WIN

} // namespace

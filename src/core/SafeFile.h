#pragma once
// Reading a file that may be written back, and writing it back without losing a byte of the
// user's: every file the program rewrites (a template fixed by "check --fix" or the language
// server, the window's preferences, the user's own tags) goes through here.
//
// A file is read through its folder, opened once: the name is never followed as a link, and
// what was read is remembered by its identity (device and inode) and its size and modification
// time. Replacing it writes the new bytes to a new file in the same folder, gives that file the
// old one's owner, group, mode bits, ACLs and extended attributes, and exchanges the two names
// in one step; the file swapped out is then compared with what was read, and on any difference
// the exchange is undone and the write refused, the file left as it was. Files with more than one
// name (hard links) are refused, as replacing one name would split them.
//
// On Windows the same steps are ReplaceFileW and GetFileInformationByHandle, with retries while
// another program holds the file.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// What identifies a file read and what its content was stamped with when read.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // modification time in nanoseconds since the epoch
    bool operator==(const FileStamp &) const = default;
};

// A file read for rewriting: its bytes, its stamp, and the folder it was read through.
class ReadFileForRewrite {
public:
    ReadFileForRewrite(ReadFileForRewrite &&) noexcept;
    ReadFileForRewrite &operator=(ReadFileForRewrite &&) noexcept;
    ~ReadFileForRewrite();

    // Reads the file at the path (as given: relative to the current folder or absolute) through
    // its folder, not following a link in its last component, refusing what is not a plain file
    // (a FIFO, a device, a folder) and anything larger than `largest` bytes. `missingIsEmpty`:
    // a file that does not exist reads as empty, and a later replace creates it (and refuses if
    // another program has made one meanwhile).
    static ReadFileForRewrite read(const QString &path, qint64 largest, bool missingIsEmpty = false);

    bool ok() const;             // read; otherwise problem() says why
    QString problem() const;     // in English, e.g. "is a symbolic link", "cannot be read (Permission denied)"
    bool existed() const;        // there was a file (false when missing and missingIsEmpty)
    const QByteArray &bytes() const;
    FileStamp stamp() const;

    // Replaces the file read by `bytes`, as described at the top. Empty when done, otherwise
    // what went wrong, the file left as it was read: "changed since it was read; not written",
    // "has 2 names (hard links); not written", "no space left on device", …
    QString replace(const QByteArray &bytes);

private:
    struct State;
    explicit ReadFileForRewrite(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// For tests: called inside replace() just before the names are exchanged and just after,
// to change the file from outside at those moments. Not used by the program.
struct SafeFileTestHooks {
    void (*beforeExchange)(const QString &path) = nullptr;
    void (*afterExchange)(const QString &path) = nullptr;
};
void SetSafeFileTestHooks(const SafeFileTestHooks &hooks);

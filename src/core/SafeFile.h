#pragma once
// Reading a file that may be written back, and writing it back without losing a byte of the
// user's: every file the program rewrites (a template fixed by "check --fix", the window's
// preferences, the user's own tags) goes through here. (The language server writes no file: its fixes
// are edits the editor makes.)
//
// A file is read through its folder, opened once: the name is never followed as a link, and
// what was read is remembered by its identity (device and inode) and its size and modification
// time. Replacing it writes the new bytes to a new file in the same folder, gives that file the
// old one's owner, group, mode bits, ACLs and extended attributes, and exchanges the two names
// in one step; the file swapped out is then compared with what was read, and on any difference
// the exchange is undone and the write refused, the file left as it was. Files with more than one
// name (hard links) are refused, as replacing one name would split them.
//
// A program that still holds the old file open and writes to it after the exchange (and after
// the check that follows it) writes into the file no longer named: that cannot be seen from here.
//
// A file is refused for writing when its mode gives its owner no write permission (read-only,
// whoever runs the program, root too), and when its owner or group cannot be kept (a file of
// another user, unless the program runs as root). A file made by replace() where there was none
// gets the mode setNewFileMode() names (0666 unless set), less the umask (or as the folder's
// default ACL says), and the program's user and group (or the folder's group, in a setgid folder).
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
    // The folder must exist: it is opened once, here, and everything after is done in it.
    static ReadFileForRewrite read(const QString &path, qint64 largest, bool missingIsEmpty = false);
    // The same for a path as the system's bytes (on Windows UTF-8), such as a file name given on
    // the command line that need not be valid text. `trusted`, when not negative, is how many of
    // the path's leading bytes name the folder the user named (links in it are followed): each
    // folder below it is entered without following a link, so that a folder swapped for a link
    // after a walk listed the file cannot lead the write elsewhere (Unix).
    static ReadFileForRewrite readNativePath(const QByteArray &path, qint64 largest, bool missingIsEmpty = false,
                                             qsizetype trusted = -1);

    // What kind of problem problem() is, for a caller that words some itself.
    enum class Problem {
        None,
        Missing,       // no such file (and not missingIsEmpty), or no such folder
        SymbolicLink,  // the name is a symbolic link, or a folder below the trusted part is
        NotRegular,    // a FIFO, a device, a socket, a folder
        TooLarge,      // more than `largest` bytes
        CannotRead,    // the system refused to open or read it
        Changed,       // changed while read, or between read and replace
        HardLinks,     // more than one name
        ReadOnly,      // its mode gives its owner no write permission
        Owner,         // its owner or group cannot be kept
        Metadata,      // its mode bits, ACLs or extended attributes cannot be kept
        NoSpace,       // no space left on the device, or the disk quota is used up
        Unsupported,   // the file system cannot exchange two files in one step
        CannotWrite,   // any other failure to write
    };
    Problem problemKind() const;

    // The mode a file made where there was none gets, before the umask: 0666 unless set.
    void setNewFileMode(unsigned mode);

    bool ok() const;             // read; otherwise problem() says why
    QString problem() const;     // in English, e.g. "is a symbolic link", "cannot be read (Permission denied)"
    bool existed() const;        // there was a file (false when missing and missingIsEmpty)
    const QByteArray &bytes() const;
    FileStamp stamp() const;

    // Replaces the file read by `bytes`, as described at the top. Empty when done, otherwise
    // what went wrong, the file left as it was read: "changed since it was read; not written",
    // "has 2 names (hard links); not written", "no space left on device; not written", …
    // Once replaced, the object stands for the new file: bytes() and stamp() are the new ones,
    // and replace() may be called again.
    QString replace(const QByteArray &bytes);

    struct State; // what the system's steps share; in SafeFile.cpp

private:
    explicit ReadFileForRewrite(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// For tests: called inside replace() just before the names are exchanged (or the new file is
// given its name) and just after, before what was swapped out is compared with what was read, to
// change the file from outside at those moments. Not used by the program. The program's own
// tests reach the same moments from outside through the environment variable
// VELLUMARK_TEST_EXCHANGE_PAUSE, a folder holding two FIFOs, "ask" and "answer": at each moment
// replace() writes "before PATH" or "after PATH" and a newline to "ask", then waits for a line
// on "answer". Unset (always, outside the tests), nothing of the kind happens.
struct SafeFileTestHooks {
    void (*beforeExchange)(const QString &path) = nullptr;
    void (*afterExchange)(const QString &path) = nullptr;
};
void SetSafeFileTestHooks(const SafeFileTestHooks &hooks);

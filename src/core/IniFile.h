#pragma once
// The INI files the program reads and writes (a site's .vellumark.ini, the user's my-tags.ini,
// the window's preferences), in the format Qt's QSettings reads and writes, so that the files
// written by earlier versions read as they did and the files written now read in them:
//
//   [General]                  keys outside any section ("[%General]" is a section "general")
//   [site]
//   charset=gbk                ; a comment; the key "site/charset"
//   tags\1\name=新闻            the key "tags/1/name"; "\" in a key stands for "/"
//   %U4E2D=x                    keys escape other characters as %XX or %UXXXX
//   text="a, b; c"             quoted: commas, semicolons and spaces at the ends kept
//   words=a, b                 unquoted commas: a list ("a", "b")
//   line=one\ntwo\t\"\\\x4e2d   escapes as in C; \xHHHH is a UTF-16 unit
//   position=@Point(10 20)     a value QSettings gave a type; "@@x" is the text "@x"
//
// Unlike QSettings nothing is decoded beyond these escapes: a value such as "@Variant(…)" or
// "@ByteArray(…)" stays the text it is, whatever it holds. Reading is bounded (the file's size,
// a line's length, the number of keys) and never recursive; a file that is not valid UTF-8 is
// read as GBK, and a UTF-8 byte order mark is skipped. Written files are UTF-8, sections and
// keys in the order QSettings writes a new file in (sorted), each value escaped as it escapes it.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How large a file may be read, and so written: a file, a line or a count of keys beyond these
// is not read at all.
struct IniLimits {
    qint64 largestFile = 1024 * 1024;      // bytes
    qsizetype longestLine = 1024 * 1024;   // characters of a line read, bytes of a line written
    qsizetype mostKeys = 100'000;
};

class IniFile {
public:
    // A key and its value as the file holds it, escapes undone: one text, or a list.
    struct Entry {
        QString key;           // "section/key", or "key" outside any section
        QString raw;           // QSettings' text of the value ("@@x" for the text "@x")
        QStringList rawList;   // the items of a list
        bool isList = false;
    };

    IniFile() = default;

    // Reads the bytes of a file. When a limit is passed nothing is read and problem() says so;
    // lines that are no key are skipped and named in lineProblems().
    static IniFile parse(QByteArrayView bytes, const IniLimits &limits);

    bool ok() const { return m_problem.isEmpty(); }
    // In English, to follow the file's name: "is larger than 1048576 bytes", "line 3 is longer
    // than 1048576 characters", "has more than 100000 keys".
    const QString &problem() const { return m_problem; }
    // "line 7 is neither a key (no \"=\") nor a section", "line 2: the section has no \"]\"".
    const QStringList &lineProblems() const { return m_lineProblems; }
    // Whether the bytes were read as GBK, not being UTF-8.
    bool readAsGbk() const { return m_gbk; }

    const QList<Entry> &entries() const { return m_entries; }
    bool contains(const QString &key) const { return m_index.contains(key); }
    const Entry *entry(const QString &key) const;

    // The value as text: the text a string was written from ("@@x" gives "@x"); a value of
    // another type as written ("@Point(1 2)", "@Variant(…)"); a list's items joined by ", ".
    std::optional<QString> string(const QString &key) const;
    // A list's items as text, or the value as a list of one.
    QStringList stringList(const QString &key) const;
    // "@Point(x y)", as QSettings writes a QPoint.
    std::optional<QPoint> point(const QString &key) const;
    // QVariant's idea of a boolean: false for a missing key, "", "0" and "false".
    bool boolean(const QString &key) const;
    // The keys just below the group ("tags/1/inputs"), in the file's order.
    QStringList childKeys(const QString &group) const;

    // Sets a key to a text, in place of what it held; a new key goes last.
    void setString(const QString &key, const QString &text);
    void setPoint(const QString &key, QPoint point);
    void setBoolean(const QString &key, bool value);
    void remove(const QString &key);
    // Removes every key in the group and below it.
    void removeGroup(const QString &group);
    void clear();

    // The file's bytes; empty, with the problem set, when reading them back would pass a limit.
    QByteArray serialize(const IniLimits &limits, QString *problem) const;

private:
    Entry &put(const QString &key);

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // key → position in m_entries
    QString m_problem;
    QStringList m_lineProblems;
    bool m_gbk = false;
};

// The text of one value as QSettings escapes it (quoted where needed), and the reverse.
QByteArray IniEscapedValue(const QString &raw);
QByteArray IniEscapedKey(const QString &key);

// A file of the user's (preferences, tags) that holds what could not be read: renamed, in its
// folder, to "<name>.broken", or "<name>.broken.1" and on when that is taken, never over another
// file. The new path, or empty with the problem set.
QString SetFileAside(const QString &path, QString *problem);

// What happened when an INI file was rewritten.
struct IniUpdate {
    QString problem;  // empty when written, in English otherwise, to follow the file's name
    QString setAside; // the path a file that could not be read was moved to, or empty
};

// What a rewrite does with a file it cannot read (too large, too long a line, a link, a named
// pipe, no permission).
enum class UnreadableFile {
    SetAside, // set aside as it is (SetFileAside), and the change made to an empty file
    Keep,     // left as it is, and nothing written
};

// Rewrites the INI file at the path: under its lock file ("<path>.lock", waited on for a few
// seconds), reads it through the safe replace path, hands it to `change` (which may answer a
// problem, and nothing is written), and replaces the file with the result, unless the file was
// changed meanwhile or the result would pass the limits.
IniUpdate UpdateIniFile(const QString &path, const IniLimits &limits, UnreadableFile unreadable,
                        const std::function<QString(IniFile &)> &change);

// Reads the INI file at the path, bounded by the limits. A missing file reads as empty; a file
// that cannot be read gives the problem.
IniFile ReadIniFile(const QString &path, const IniLimits &limits, QString *problem);

#include "cli/CheckCommand.h"

#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "core/ReportedFindings.h"
#include "cli/RulesCommand.h"
#include "cli/TemplateRewrite.h"
#include "cli/TemplateWalk.h"
#include "cli/Terminal.h"
#include "core/CheckSettings.h"
#include "core/SafeFile.h"
#include "core/TemplateChecker.h"
#include "core/TemplateEncoding.h"
#include "core/TemplateFixes.h"
#include "core/site/Site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

struct Options {
    bool json = false;
    bool fix = false;
    bool diff = false; // --diff: the fixes shown as a unified diff, nothing written
    QString encoding;
    QString charset; // the site's: what header lengths and titlelen are measured in
    QString site;  // --site: the site's folder, named outright
    QString db;    // --db: the site's database, named outright
    std::optional<QString> explain; // the rule to explain instead of checking
    QByteArrayList files; // as given: on Unix the bytes of the name
};

bool isHelp(const QByteArray &argument)
{
    return argument == "--help" || argument == "-h";
}

// The arguments before "--", where options are.
QByteArrayList optionPart(const QByteArrayList &arguments)
{
    const qsizetype end = arguments.indexOf(QByteArray("--"));
    return end < 0 ? arguments : arguments.first(end);
}

// The options, or the message that says what is wrong with them. "-" is standard input wherever
// it stands; after "--" every argument is a file. An option's value follows "=" or is the next
// argument.
std::optional<Options> readOptions(const QByteArrayList &arguments, QTextStream &err)
{
    Options options;
    bool optionsEnded = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QByteArray &argument = arguments[index];
        if (optionsEnded || argument == "-" || !argument.startsWith('-')) {
            options.files.append(argument);
            continue;
        }
        const QString text = ArgumentText(argument);
        if (text == u"--") {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = text.indexOf(u'=');
        const QString name = equals < 0 ? text : text.first(equals);
        if (name == u"--fix" || name == u"--diff") {
            if (equals >= 0) {
                err << ErrorPrefix(u"vellumark check: "_s) << name << u" takes no value\n"_s;
                return std::nullopt;
            }
            options.fix = true;
            options.diff = options.diff || name == u"--diff";
            continue;
        }
        if (name != u"--format" && name != u"--encoding" && name != u"--charset" && name != u"--explain" && name != u"--color"
            && name != u"--site" && name != u"--db") {
            err << ErrorPrefix(u"vellumark check: "_s) << u"unknown option "_s << text
                << u" (a file whose name begins with - goes after --)\n"_s;
            return std::nullopt;
        }
        const std::optional<QString> given = OptionValue(arguments, index, text);
        if (!given) {
            err << ErrorPrefix(u"vellumark check: "_s) << name << u" needs a value\n"_s;
            return std::nullopt;
        }
        const QString &value = *given;
        if (name == u"--format") {
            if (value != u"json" && value != u"text") {
                err << ErrorPrefix(u"vellumark check: "_s) << u"unknown format \""_s << value << u"\" (text or json)\n"_s;
                return std::nullopt;
            }
            options.json = value == u"json";
        } else if (name == u"--encoding") {
            options.encoding = value.toLower();
            if (options.encoding != u"utf-8" && options.encoding != u"gbk") {
                err << ErrorPrefix(u"vellumark check: "_s) << u"unknown encoding \""_s << options.encoding << u"\" (utf-8 or gbk)\n"_s;
                return std::nullopt;
            }
        } else if (name == u"--charset") {
            options.charset = value.toLower();
            if (options.charset != u"utf-8" && options.charset != u"gbk") {
                err << ErrorPrefix(u"vellumark check: "_s) << u"unknown charset \""_s << options.charset << u"\" (utf-8 or gbk)\n"_s;
                return std::nullopt;
            }
        } else if (name == u"--color") {
            if (!ColourChoiceNamed(value)) {
                err << ErrorPrefix(u"vellumark check: "_s) << u"unknown colour choice \""_s << value
                    << u"\" (auto, always or never)\n"_s;
                return std::nullopt;
            }
        } else if (name == u"--site") {
            options.site = value;
        } else if (name == u"--db") {
            options.db = value;
        } else {
            options.explain = value;
        }
    }
    if (options.files.isEmpty() && !options.explain) {
        err << ErrorPrefix(u"vellumark check: "_s) << u"name a template file or folder, or - for standard input\n"_s;
        return std::nullopt;
    }
    if (options.fix && options.files.size() > 1 && options.files.contains(QByteArray("-"))) {
        err << ErrorPrefix(u"vellumark check: "_s)
            << (options.diff ? u"with --diff, standard input (-) is checked alone\n"_s
                             : u"with --fix, standard input (-) is checked alone: its fixed text goes to standard output\n"_s);
        return std::nullopt;
    }
    return options;
}

// Bytes written straight to the stream's device when it has one, so that a file name goes out
// as the very bytes it was given as, even when they are not valid UTF-8; into the stream's
// string otherwise.
void writeBytes(QTextStream &stream, const QByteArray &bytes)
{
    if (QIODevice *device = stream.device()) {
        stream.flush();
        device->write(bytes);
    } else {
        stream << QString::fromUtf8(bytes);
    }
}

// Where the findings go, a block of bytes at a time: to the stream's device as they are, or into
// the stream's string. Once a write has failed, nothing more is worth finding.
class Output {
public:
    explicit Output(QTextStream &stream) : m_stream(stream), m_device(stream.device()) { m_stream.flush(); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    ~Output() { flush(); }

    void write(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() >= kBlock)
            flush();
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (!m_device)
            m_stream << QString::fromUtf8(m_buffer);
        else if (!m_failed && m_device->write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }

    bool failed() const { return m_failed; }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    QTextStream &m_stream;
    QIODevice *m_device;
    QByteArray m_buffer;
    bool m_failed = false;
};

// One JSON document with every file's findings, written piece by piece as they are found; laid
// out as QJsonDocument::Indented lays it out, keys in its order.
class JsonWriter {
public:
    explicit JsonWriter(Output &output) : m_output(output) { m_output.write("{\n    \"files\": [\n"); }

    void beginFile(const QString &name)
    {
        m_output.write((m_files++ > 0 ? ",\n"_ba : QByteArray()) + "        {\n            \"file\": "_ba
                       + JsonString(name) + ",\n            \"findings\": [\n"_ba);
        m_findings = 0;
    }

    // The finding, in the text it was found in: a fix's edits are given by their lines and columns.
    void finding(const Finding &finding, QStringView text)
    {
        constexpr char kIndent[] = "                    ";
        QByteArray bytes = m_findings++ > 0 ? ",\n"_ba : QByteArray();
        bytes += "                {\n"_ba;
        bytes += kIndent + "\"column\": "_ba + QByteArray::number(finding.column) + ",\n"_ba;
        if (!finding.fix.isEmpty())
            bytes += kIndent + "\"fix\": "_ba + fixArray(finding, finding.fix, text) + ",\n"_ba;
        bytes += kIndent + "\"line\": "_ba + QByteArray::number(finding.line) + ",\n"_ba;
        bytes += kIndent + "\"message\": "_ba + JsonString(finding.message) + ",\n"_ba;
        bytes += kIndent + "\"rule\": "_ba + JsonString(finding.rule) + ",\n"_ba;
        bytes += kIndent + "\"severity\": "_ba + JsonString(SeverityName(finding.severity));
        // A suggestion's edits, as a fix's are given; --fix never makes them.
        if (!finding.suggestion.isEmpty())
            bytes += ",\n"_ba + kIndent + "\"suggestion\": "_ba + fixArray(finding, finding.suggestion, text);
        bytes += "\n                }"_ba;
        m_output.write(bytes);
    }

    // The file's findings end; `problem` says why its fixes could not be written, if they could not.
    void endFile(const QString &problem)
    {
        QByteArray bytes = (m_findings > 0 ? "\n"_ba : QByteArray()) + "            ]"_ba;
        if (!problem.isEmpty())
            bytes += ",\n            \"problem\": "_ba + JsonString(problem);
        m_output.write(bytes + "\n        }"_ba);
    }

    // A file that could not be checked: no findings, and why.
    void unreadable(const QString &name, const QString &problem)
    {
        beginFile(name);
        m_output.write("            ],\n            \"problem\": "_ba + JsonString(problem) + "\n        }"_ba);
    }

    void end() { m_output.write((m_files > 0 ? "\n"_ba : QByteArray()) + "    ]\n}\n"_ba); }

private:
    // [{"column", "endColumn", "endLine", "line", "text"}, ...]: each edit's start and end (just
    // past what it replaces), counted as the finding's line and column are, and its new text.
    static QByteArray fixArray(const Finding &finding, const QList<TextEdit> &edits, QStringView text)
    {
        constexpr char kIndent[] = "                            ";
        QByteArray bytes = "[\n"_ba;
        for (qsizetype index = 0; index < edits.size(); ++index) {
            const TextEdit &edit = edits[index];
            const TextPlace start = PlaceOf(text, finding, edit.start);
            const TextPlace end = PlaceOf(text, finding, edit.start + edit.length);
            bytes += (index > 0 ? ",\n"_ba : QByteArray()) + "                        {\n"_ba;
            bytes += kIndent + "\"column\": "_ba + QByteArray::number(start.column) + ",\n"_ba;
            bytes += kIndent + "\"endColumn\": "_ba + QByteArray::number(end.column) + ",\n"_ba;
            bytes += kIndent + "\"endLine\": "_ba + QByteArray::number(end.line) + ",\n"_ba;
            bytes += kIndent + "\"line\": "_ba + QByteArray::number(start.line) + ",\n"_ba;
            bytes += kIndent + "\"text\": "_ba + JsonString(edit.replacement) + "\n                        }"_ba;
        }
        return bytes + "\n                    ]"_ba;
    }

    Output &m_output;
    qsizetype m_files = 0;
    qsizetype m_findings = 0;
};

// What reading an input gave: its bytes, or the reason there are none.
struct Input {
    QByteArray bytes;
    QString problem; // empty when read
};

QString tooLarge()
{
    return u"larger than %1 MiB, not checked"_s.arg(kMaxTemplateBytes / (1024 * 1024));
}

// Reads the file to its end, but no more than kMaxTemplateBytes. `size` is the size the system
// gives for it, or 0 when it does not know.
Input readBounded(QFile &file, qint64 size)
{
    constexpr qint64 kChunk = 1024 * 1024;
    Input input;
    if (size > kMaxTemplateBytes) {
        input.problem = tooLarge();
        return input;
    }
    if (size > 0)
        input.bytes.reserve(size + 1); // the extra byte is where the end is found
    for (;;) {
        const qsizetype have = input.bytes.size();
        const qint64 room = input.bytes.capacity() > have ? input.bytes.capacity() - have : kChunk;
        const qint64 wanted = std::min(room, kMaxTemplateBytes + 1 - have);
        input.bytes.resize(have + wanted);
        const qint64 got = file.read(input.bytes.data() + have, wanted);
        if (got < 0) {
            input = {.bytes = {}, .problem = u"cannot be read ("_s + file.errorString() + u')'};
            return input;
        }
        input.bytes.resize(have + got);
        if (input.bytes.size() > kMaxTemplateBytes) {
            input = {.bytes = {}, .problem = tooLarge()};
            return input;
        }
        if (got == 0)
            return input;
    }
}

#ifdef Q_OS_UNIX
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file of this kind is not read, or nothing for a regular file.
QString refusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return u"is a directory, not a template file"_s;
    const QString kind = S_ISFIFO(mode) ? u"a FIFO"_s
        : S_ISCHR(mode)                 ? u"a character device"_s
        : S_ISBLK(mode)                 ? u"a block device"_s
        : S_ISSOCK(mode)                ? u"a socket"_s
                                        : u"not a file"_s;
    return u"is "_s + kind + u", not a regular file; not read"_s;
}
#endif

// Standard input: whatever it is (a pipe, a terminal, a file), except a directory or a stream
// the program was started without.
Input readStandardInput()
{
    QFile file;
    qint64 size = 0;
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::fstat(STDIN_FILENO, &status) != 0)
        return {.bytes = {}, .problem = u"cannot be read ("_s + systemError(errno) + u')'};
    if (S_ISDIR(status.st_mode))
        return {.bytes = {}, .problem = refusal(status.st_mode)};
    if (S_ISREG(status.st_mode))
        size = std::max<qint64>(0, status.st_size - ::lseek(STDIN_FILENO, 0, SEEK_CUR));
    const bool opened = file.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
#else
    const bool opened = file.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
#endif
    if (!opened)
        return {.bytes = {}, .problem = u"cannot be read ("_s + file.errorString() + u')'};
    return readBounded(file, size);
}

// A file named on the command line, if it is a regular file. On Unix it is opened without
// waiting (a FIFO with no writer would keep the open waiting) and looked at before it is read.
Input readNamedFile(const QByteArray &name)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {.bytes = {}, .problem = u"cannot be read ("_s + systemError(errno) + u')'};
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return {.bytes = {}, .problem = u"cannot be read ("_s + systemError(error) + u')'};
    }
    if (const QString refused = refusal(status.st_mode); !refused.isEmpty()) {
        ::close(fd);
        return {.bytes = {}, .problem = refused};
    }
    // Read here rather than through QFile, which would look at the file twice more: on a run over
    // a site's templates the calls to the system weigh as much as the checking.
    Input input;
    if (status.st_size > kMaxTemplateBytes) {
        ::close(fd);
        input.problem = tooLarge();
        return input;
    }
    input.bytes.resize(qsizetype(std::max<off_t>(status.st_size, 0)) + 1); // the extra byte finds the end
    qsizetype have = 0;
    for (;;) {
        if (have == input.bytes.size()) {
            if (have > kMaxTemplateBytes) {
                ::close(fd);
                return {.bytes = {}, .problem = tooLarge()};
            }
            input.bytes.resize(std::min<qsizetype>(have * 2 + 4096, kMaxTemplateBytes + 1));
        }
        const ssize_t got = ::read(fd, input.bytes.data() + have, size_t(input.bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return {.bytes = {}, .problem = u"cannot be read ("_s + systemError(error) + u')'};
        }
        if (got == 0)
            break;
        have += got;
    }
    ::close(fd);
    input.bytes.truncate(have);
    if (have > kMaxTemplateBytes)
        return {.bytes = {}, .problem = tooLarge()};
    return input;
#else
    QFile file;
    const QFileInfo info(ArgumentText(name));
    if (info.exists() && info.isDir())
        return {.bytes = {}, .problem = u"is a directory, not a template file"_s};
    if (info.exists() && !info.isFile())
        return {.bytes = {}, .problem = u"is not a regular file; not read"_s};
    file.setFileName(info.filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {.bytes = {}, .problem = u"cannot be read ("_s + file.errorString() + u')'};
    return readBounded(file, info.size());
#endif
}

// Why a file read for --fix cannot be checked, in the words the check uses; empty when read.
QString rewriteReadProblem(const ReadFileForRewrite &file)
{
    switch (file.problemKind()) {
    case ReadFileForRewrite::Problem::None:
        return {};
    case ReadFileForRewrite::Problem::TooLarge:
        return tooLarge();
    case ReadFileForRewrite::Problem::SymbolicLink:
        return file.problem().startsWith(u"is reached through"_s)
            ? u"is reached through a symbolic link to a folder, which --fix does not follow; not checked"_s
            : u"is a symbolic link, which --fix does not write through (name the file it leads to); not checked"_s;
    default:
        return file.problem();
    }
}

Colour severityColour(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return Colour::Red;
    case Severity::Warning:
        return Colour::Yellow;
    case Severity::Note:
        break;
    }
    return Colour::Cyan;
}

// The finding as a compiler writes it; on a terminal that takes colours, the severity in its
// colour (error red, warning yellow, note cyan) and the rule dim.
QByteArray textLine(const QByteArray &name, const Finding &finding, bool colour)
{
    // One buffer for the whole line: a check of a large template writes millions of these.
    const QString rule = u'[' + finding.rule + u']';
    QByteArray line;
    line.reserve(name.size() + 3 * (finding.message.size() + rule.size()) + 48);
    line.append(name).append(':').append(QByteArray::number(finding.line)).append(':')
        .append(QByteArray::number(finding.column)).append(": ")
        .append(Coloured(SeverityName(finding.severity), severityColour(finding.severity), colour).toUtf8())
        .append(": ").append(finding.message.toUtf8()).append(' ')
        .append(Coloured(rule, Colour::Dim, colour).toUtf8()).append('\n');
    return line;
}

// The --color choice among the options (the last one given), so that it holds for every message,
// those on the options before it too. A choice that is none of the three is left to readOptions.
ColourChoice colourChoice(const QByteArrayList &options)
{
    ColourChoice choice = ColourChoice::Auto;
    for (qsizetype index = 0; index < options.size(); ++index) {
        const QString text = ArgumentText(options[index]);
        std::optional<ColourChoice> named;
        if (text.startsWith(u"--color="))
            named = ColourChoiceNamed(text.sliced(8));
        else if (text == u"--color" && index + 1 < options.size())
            named = ColourChoiceNamed(ArgumentText(options[index + 1]));
        choice = named.value_or(choice);
    }
    return choice;
}

void printHelp(QTextStream &out)
{
    constexpr qsizetype kUsageHang = 23; // under the first option, after "Usage: vellumark check "
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark check [--fix] [--diff] [--format text|json] [--encoding utf-8|gbk] [--charset utf-8|gbk] [--color WHEN] "
              u"[--site DIR] [--db URL] [--] "
              u"FILE|FOLDER... | -"_s,
              kUsageHang)
        .line(u"       vellumark check --explain RULE"_s)
        .blank()
        .paragraph(u"Reads template files as DedeCMS's template parser reads them and reports, one line each, "
                   u"\"file:line:column: error|warning|note: message [rule]\". A folder is checked with every "
                   u"*.htm and *.html file below it (names beginning with \".\" skipped). A file is UTF-8 when it "
                   u"is valid UTF-8, otherwise GBK, unless --encoding or the site's settings say which. Header lengths and titlelen are counted in "
                   u"bytes of the site's charset: --charset, otherwise the encoding the file is read in. \"-\" reads "
                   u"standard input, also after \"--\", which ends the options. Only regular files are read, of at "
                   u"most "_s
                   + QString::number(kMaxTemplateBytes / (1024 * 1024))
                   + u" MiB (standard input too). An option's value may follow \"=\" or come as the next argument. "
                     u"Control characters in file names are written as \\xNN (in JSON with JSON's escapes)."_s)
        .blank()
        .line(u"Settings: the nearest .vellumark.ini in the file's folder or above it:"_s)
        .line(u"  [site]   charset=utf-8|gbk   version=5.7"_s, 11)
        .line(u"  [names]  functions=my_cut, my_date   tags=mytag   flags=x"_s, 11)
        .line(u"  [rules]  unknown-function=off   header-too-long=warning   (off, note, warning, error)"_s, 11)
        .paragraph(u"In a template: <!-- vellumark-disable-next-line RULE, RULE -->, <!-- vellumark-disable RULE -->"
                   u" up to <!-- vellumark-enable RULE -->; no rule named means every rule."_s)
        .blank()
        .paragraph(u"The site: a template in a DedeCMS site's folder (below the folder holding data/common.inc.php) "
                   u"is checked knowing the site: its tags (include/taglib), functions (include/extend.func.php, "
                   u"include/helpers), cfg_ variables, template folder and charset (include/common.inc.php), and, "
                   u"from its database, read only, its columns and models: a typeid that names no column, a channelid "
                   u"that names no model and an addfields field the model lacks are warned of. The database is read "
                   u"by itself only on this computer and from files you own; --site DIR names the site's folder and "
                   u"--db mysql://USER@HOST[:PORT]/DB?prefix=dede_ or sqlite:PATH its database outright (the "
                   u"password from data/common.inc.php or VELLUMARK_DB_PASSWORD). \"vellumark site\" shows what is found."_s)
        .blank()
        .paragraph(u"--fix makes the fixes that are not in doubt (a global's $, a single tag's slash, an open value's "
                   u"closing quote, an earlier duplicate attribute) in the files, in place, then reports what is "
                   u"left. Rules switched off in the settings or by a comment are not fixed, nor files whose "
                   u"settings file has a mistake. A file keeps its encoding, byte order mark, line ends, owner, "
                   u"group, mode bits, ACLs and extended attributes, and is not written when there is nothing to "
                   u"fix. The new text goes into a new file beside the old one, which takes the old one's name in "
                   u"one step; the file put aside must be the one read, unchanged, or the step is undone and the "
                   u"file not written. Not written either: a file its mode makes read-only (whoever runs the "
                   u"command, root too), one with more than one name (hard links), a symbolic link, another user's "
                   u"file (unless run by root), a file on a file system that cannot exchange two files in one step. "
                   u"Links to folders below a folder named are not followed. A program that holds the old file "
                   u"open and writes to it after the exchange writes into the file put aside, and that is lost: "
                   u"close editors and other writers first. With --fix, \"-\" must be the only input: the fixed "
                   u"text goes to standard output and the findings to standard error. Standard error says how many "
                   u"findings were fixed in how many files."_s)
        .blank()
        .paragraph(u"--diff (with or without --fix) writes nothing: standard output has what --fix would change "
                   u"as a unified diff (\"diff -u\": --- and +++ with the file's name as given, @@ hunks with three "
                   u"lines of context, the file's own bytes), which patch applies; the findings that would be "
                   u"left go to standard error, and the exit code is the one --fix would give."_s)
        .blank()
        .paragraph(u"JSON: {\"files\": [{\"file\", \"findings\": [{\"column\", \"line\", \"message\", \"rule\", "
                   u"\"severity\"}], \"problem\" when the file could not be read or written}]}. A finding with a "
                   u"fix has \"fix\": [{\"line\", \"column\", \"endLine\", \"endColumn\", \"text\"}]: each edit "
                   u"replaces what lies from line:column up to (not including) endLine:endColumn with text. "
                   u"Another name offered for a misspelt one is a \"suggestion\" of the same form, never made by "
                   u"--fix."_s)
        .blank()
        .paragraph(u"--color auto|always|never: the findings' severities and rules, and the messages, in colour on "
                   u"a terminal (auto, the default; never when NO_COLOR is set), always, or never."_s)
        .blank()
        .paragraph(u"--explain RULE tells what DedeCMS does, with an example and the fix; \"vellumark rules\" "
                   u"lists the rules."_s)
        .blank()
        .paragraph(u"Exit code 0 when no file has an error, 1 when one has; 2 when a file or folder cannot be read "
                   u"or searched (or with --fix a file written), a settings file has a mistake, or the arguments do "
                   u"(these before 1)."_s);
    out << help.text();
}

} // namespace

QByteArray JsonString(QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray bytes;
    bytes.reserve(text.size() * 3 + 2);
    bytes += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        switch (u) {
        case u'"':
            bytes += "\\\"";
            continue;
        case u'\\':
            bytes += "\\\\";
            continue;
        case u'\b':
            bytes += "\\b";
            continue;
        case u'\f':
            bytes += "\\f";
            continue;
        case u'\n':
            bytes += "\\n";
            continue;
        case u'\r':
            bytes += "\\r";
            continue;
        case u'\t':
            bytes += "\\t";
            continue;
        default:
            break;
        }
        if (u < 0x20) {
            bytes += "\\u00";
            bytes += kHex[u >> 4];
            bytes += kHex[u & 0xF];
        } else if (u < 0x80) {
            bytes += char(u);
        } else if (u < 0x800) {
            bytes += char(0xC0 | (u >> 6));
            bytes += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t code = QChar::surrogateToUcs4(u, text[++i].unicode());
            bytes += char(0xF0 | (code >> 18));
            bytes += char(0x80 | ((code >> 12) & 0x3F));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            // Half a pair cannot be written in UTF-8: it goes out escaped.
            bytes += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                bytes += kHex[(u >> shift) & 0xF];
        } else {
            bytes += char(0xE0 | (u >> 12));
            bytes += char(0x80 | ((u >> 6) & 0x3F));
            bytes += char(0x80 | (u & 0x3F));
        }
    }
    bytes += '"';
    return bytes;
}

namespace {

// One run of the command: its options, where its findings go, and what it has met so far.
class CheckRun {
public:
    // With --fix on standard input, standard output has the fixed text, and with --diff the diff:
    // the findings go to standard error.
    CheckRun(const Options &options, QTextStream &out, QTextStream &err)
        : m_options(options), m_out(out), m_err(err), m_output(findingsOnErr(options) ? err : out),
          m_colour(findingsOnErr(options) ? ColoursErr() : ColoursOut())
    {
        if (options.json)
            m_json.emplace(m_output);
    }

    // Checks a file, a folder's templates, or standard input ("-"); false once the output
    // cannot be written. With --fix a link to a folder below is not followed: a link made by
    // whoever can write there must not lead the writes elsewhere.
    bool checkArgument(const QByteArray &name)
    {
        if (name == "-" || !IsFolder(name))
            return checkInput(name);
        for (const WalkedFile &file : TemplateFilesUnder(name, !m_options.fix)) {
            if (!file.problem.isEmpty())
                unreadable(file.path, file.problem);
            else if (!checkInput(file.path, name.size()))
                return false;
        }
        return true;
    }

    // 2 when a file could not be checked or a settings file has a mistake, otherwise 1 when a
    // file has an error, otherwise 0.
    int finish()
    {
        if (m_json)
            m_json->end();
        m_output.flush();
        if (m_options.fix)
            m_err << (m_options.diff ? u"vellumark check: would fix %1 %2 in %3 %4; nothing written\n"_s
                                     : u"vellumark check: fixed %1 %2 in %3 %4\n"_s)
                         .arg(m_fixedFindings)
                         .arg(m_fixedFindings == 1 ? u"finding"_s : u"findings"_s)
                         .arg(m_fixedFiles)
                         .arg(m_fixedFiles == 1 ? u"file"_s : u"files"_s);
        return m_unchecked ? 2 : m_error ? 1 : 0;
    }

private:
    static bool findingsOnErr(const Options &options)
    {
        return options.diff || (options.fix && options.files == QByteArrayList{"-"});
    }

    // The absolute path of the folder that holds the file. The working folder is asked for once
    // a run (the run never changes it), not once a file.
    QString folderOf(const QString &path)
    {
        const QFileInfo info(path);
        if (info.isAbsolute())
            return QDir::cleanPath(info.path());
        if (m_workingFolder.isEmpty())
            m_workingFolder = QDir::currentPath();
        return QDir::cleanPath(m_workingFolder + u'/' + info.path());
    }

    // `trusted`: for a file found below a folder named, the length of that folder's name: with
    // --fix no folder after it is entered through a link.
    bool checkInput(const QByteArray &name, qsizetype trusted = -1)
    {
        const bool standardInput = name == "-";
        // In text the name goes out as given (its control characters escaped); JSON can only
        // hold it as text.
        const QByteArray shownName = standardInput ? "<stdin>"_ba : name;
        const QByteArray terminalName = ShownName(shownName);
        const QString folder = standardInput ? QString() : folderOf(ArgumentText(name));
        // The files of a folder share its settings file: looked for once per folder.
        auto known = m_settingsByFolder.constFind(folder);
        if (known == m_settingsByFolder.cend())
            known = m_settingsByFolder.insert(folder, SettingsForFolder(folder, &m_settings));
        const CheckSettings settings = *known;
        reportSettingsProblems(settings);
        const SiteNames &site = siteFor(standardInput ? QFileInfo(u"."_s).absoluteFilePath() : folder);
        // With --fix a file is read through its folder, and its stamp kept, for the one write
        // that may replace it; what is fixed is what was read.
        std::optional<ReadFileForRewrite> rewrite;
        Input input;
        if (standardInput) {
            input = readStandardInput();
        } else if (m_options.fix) {
            rewrite.emplace(ReadFileForRewrite::readNativePath(name, kMaxTemplateBytes, false, trusted));
            input.bytes = rewrite->bytes();
            input.problem = rewriteReadProblem(*rewrite);
        } else {
            input = readNamedFile(name);
        }
        std::optional<QString> text;
        QString usedEncoding;
        if (input.problem.isEmpty()) {
            // Said on the command line, else by the settings file, else by the site's own files.
            const QString encoding = !m_options.encoding.isEmpty() ? m_options.encoding
                : !settings.charset.isEmpty()                      ? settings.charset
                                                                   : site.charset;
            // The bytes are kept to write the fixed text back as they were.
            text = DecodeTemplate(m_options.fix ? input.bytes : std::exchange(input.bytes, {}), encoding, &usedEncoding);
            if (!text)
                input.problem = m_options.encoding.isEmpty() && !encoding.isEmpty()
                    ? u"not valid in the encoding %1 names (%2)"_s.arg(settings.file, encoding)
                    : u"not valid in the encoding named"_s;
        }
        if (!text) {
            unreadable(shownName, input.problem);
            return true;
        }
        // Header lengths and titlelen are measured in the site's charset: a site's files are in
        // it, so it is the encoding the file was read in unless --charset names another (for a
        // text read as UTF-8 that a GBK site will hold, such as vellumark tag's output).
        const QString charset = m_options.charset.isEmpty() ? usedEncoding : m_options.charset;
        const HeaderBytes headerBytes = charset == u"gbk" ? HeaderBytes::Gbk : HeaderBytes::Utf8;
        const QString fixProblem =
            m_options.fix ? fix(name, shownName, rewrite ? &*rewrite : nullptr, *text, input.bytes, usedEncoding, headerBytes,
                                settings, site.names)
                          : QString();
        if (!fixProblem.isEmpty())
            reportProblem(shownName, fixProblem);
        if (m_json)
            m_json->beginFile(ArgumentText(shownName));
        const auto report = [&](const Finding &finding) {
            m_error = m_error || finding.severity == Severity::Error;
            if (m_json)
                m_json->finding(finding, *text);
            else
                m_output.write(textLine(terminalName, finding, m_colour));
            return !m_output.failed();
        };
        ReportFindings(*text, settings, headerBytes, ArgumentText(shownName), site.names, report);
        if (m_json)
            m_json->endFile(fixProblem);
        return !m_output.failed();
    }

    // Makes the fixes the settings leave and writes the text back in the bytes' encoding: over
    // the file read (`rewrite`), or for standard input to standard output (the text as it came
    // when nothing was fixed); with --diff, the diff to standard output instead. A file with
    // nothing to fix is left as it is, and so is one whose settings file has a mistake. The text
    // becomes the fixed one once written (or shown). What went wrong, or empty.
    QString fix(const QByteArray &name, const QByteArray &shownName, ReadFileForRewrite *rewrite, QString &text,
                const QByteArray &bytes, const QString &encoding, HeaderBytes headerBytes, const CheckSettings &settings,
                const KnownNames &names)
    {
        FixedText fixed = settings.problems.isEmpty()
            ? FixTemplate(text, headerBytes, ArgumentText(shownName), settings, names)
            : FixedText{};
        const std::optional<QByteArray> written =
            fixed.fixed == 0 ? std::optional(bytes) : EncodeAsRead(text, fixed.text, bytes, encoding);
        QString problem = written ? QString()
                                  : u"the fixed text cannot be written in %1 as the file was read; not fixed"_s.arg(encoding);
        if (m_options.diff) {
            if (written && fixed.fixed > 0)
                writeBytes(m_out, UnifiedDiff(name, bytes, *written));
        } else if (name == "-") {
            writeBytes(m_out, written.value_or(bytes));
        } else if (written && fixed.fixed > 0) {
            problem = rewrite->replace(*written);
        }
        if (!problem.isEmpty() || fixed.fixed == 0)
            return problem;
        m_fixedFindings += fixed.fixed;
        ++m_fixedFiles;
        text = std::move(fixed.text);
        return {};
    }

    void unreadable(const QByteArray &shownName, const QString &problem)
    {
        m_unchecked = true;
        if (m_json)
            m_json->unreadable(ArgumentText(shownName), problem);
        reportProblem(shownName, problem);
    }

    // Said on standard error; the check cannot pass.
    void reportProblem(const QByteArray &shownName, const QString &problem)
    {
        m_unchecked = true;
        m_output.flush();
        m_err << ErrorPrefix(u"vellumark check: "_s);
        writeBytes(m_err, ShownName(shownName));
        m_err << u": "_s << problem << u'\n';
    }

    // Each settings file's mistakes, once; and once each, a note for each settings file passed
    // over as not trusted.
    void reportSettingsProblems(const CheckSettings &settings)
    {
        for (const QString &note : settings.notes) {
            if (m_noted.contains(note))
                continue;
            m_noted.insert(note);
            m_output.flush();
            m_err << u"vellumark check: note: "_s << note << u'\n';
        }
        if (settings.problems.isEmpty() || m_reported.contains(settings.file))
            return;
        m_reported.insert(settings.file);
        m_unchecked = true;
        m_output.flush();
        for (const QString &problem : settings.problems)
            m_err << ErrorPrefix(u"vellumark check: "_s) << ShownName(settings.file) << u": "_s << problem << u'\n';
    }

    struct SiteNames {
        KnownNames names;
        QString charset;
    };

    // The site a folder's templates lie in: the one named (--site, --db), else the one found
    // above the folder (its database read where the program may connect by itself). What
    // could not be read of it is said once, as a note; a site named that cannot be read is a
    // mistake in the arguments.
    const SiteNames &siteFor(const QString &folder)
    {
        if (m_named)
            return *m_named;
        if (!m_options.site.isEmpty() || !m_options.db.isEmpty()) {
            const Site site = LoadSite({.from = {}, .root = m_options.site, .databaseUrl = m_options.db});
            const QString problem = !site.problem.isEmpty() ? site.problem : site.folder.problem;
            if (!problem.isEmpty()) {
                m_unchecked = true;
                m_output.flush();
                m_err << ErrorPrefix(u"vellumark check: "_s) << problem << u'\n';
            }
            m_named = std::make_shared<SiteNames>(namesOf(site));
            return *m_named;
        }
        if (const auto known = m_siteByFolder.constFind(folder); known != m_siteByFolder.cend())
            return **known;
        SiteFolder found = FindSite(folder);
        std::shared_ptr<SiteNames> names;
        if (!found.found()) {
            names = m_siteByRoot[QString()];
            if (!names)
                names = m_siteByRoot[QString()] = std::make_shared<SiteNames>();
        } else if (const auto byRoot = m_siteByRoot.constFind(found.root); byRoot != m_siteByRoot.cend()) {
            names = *byRoot;
        } else {
            const Site site = CompleteSite(std::move(found), true);
            names = std::make_shared<SiteNames>(namesOf(site));
            m_siteByRoot.insert(site.folder.root, names);
        }
        m_siteByFolder.insert(folder, names);
        return *names;
    }

    SiteNames namesOf(const Site &site)
    {
        QStringList notes;
        const QString root = site.folder.root.isEmpty() ? site.folder.database.describe() : site.folder.root;
        if (!site.folder.problem.isEmpty())
            notes.append(site.folder.problem);
        if (site.database && !site.database->problem.isEmpty())
            notes.append(u"the site's database %1: %2"_s.arg(site.folder.database.describe(), site.database->problem));
        if (!site.databaseSkipped.isEmpty())
            notes.append(u"the site's database %1 is %2"_s.arg(site.folder.database.describe(), site.databaseSkipped));
        for (const QString &note : std::as_const(notes)) {
            m_output.flush();
            m_err << u"vellumark check: note: site "_s << root << u": "_s << note << u'\n';
        }
        return {KnownNamesOf(site), site.folder.charset};
    }

    std::shared_ptr<SiteNames> m_named;
    QHash<QString, std::shared_ptr<SiteNames>> m_siteByFolder;
    QHash<QString, std::shared_ptr<SiteNames>> m_siteByRoot;

    const Options &m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    Output m_output;
    bool m_colour; // whether the findings' lines are coloured
    std::optional<JsonWriter> m_json;
    QHash<QString, CheckSettings> m_settings; // by settings file
    QString m_workingFolder; // asked for when first needed
    QHash<QString, CheckSettings> m_settingsByFolder; // by the folder of the files checked
    QSet<QString> m_reported;
    QSet<QString> m_noted;
    bool m_error = false;
    bool m_unchecked = false;
    qsizetype m_fixedFindings = 0;
    qsizetype m_fixedFiles = 0;
};

} // namespace

int RunCheckCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err)
{
    const QByteArrayList options = optionPart(arguments);
    ChooseColours(colourChoice(options));
    if (std::any_of(options.cbegin(), options.cend(), isHelp)) {
        printHelp(out);
        return 0;
    }
    const std::optional<Options> read = readOptions(arguments, err);
    if (!read)
        return 2;
    if (read->explain)
        return ExplainRule(*read->explain, out, err);

    CheckRun run(*read, out, err);
    for (const QByteArray &name : read->files) {
        if (!run.checkArgument(name))
            break;
    }
    return run.finish();
}

#include "cli/CommandLine.h"

#include "cli/CheckCommand.h"
#include "cli/HelpText.h"
#include "cli/LspCommand.h"
#include "cli/RenderCommand.h"
#include "cli/RulesCommand.h"
#include "cli/SiteCommand.h"
#include "cli/SnippetCommand.h"
#include "cli/TagCommand.h"
#include "cli/Terminal.h"
#include "core/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A command: the word that names it, what follows the word, what it does (a line each), and the
// function that runs it on the arguments after the word.
struct Command {
    QString name = {};
    QStringList usages = {};
    QStringList summary = {};
    int (*run)(const QByteArrayList &arguments, QTextStream &out, QTextStream &err) = nullptr;
};

QStringList ArgumentTexts(const QByteArrayList &arguments)
{
    QStringList texts;
    texts.reserve(arguments.size());
    for (const QByteArray &argument : arguments)
        texts.append(ArgumentText(argument));
    return texts;
}

// Every command; a new command is a row here and the function that runs it.
const QList<Command> &Commands()
{
    static const QList<Command> commands = {
        {.name = u"tag"_s,
         .usages = {u"KIND [options]"_s},
         .summary = {u"The text a builder writes into its output box."_s, u"KIND: "_s + TagKindNames()},
         .run = [](const QByteArrayList &arguments, QTextStream &out, QTextStream &err) {
             return RunTagCommand(ArgumentTexts(arguments), out, err);
         }},
        {.name = u"snippet"_s,
         .usages = {u"ID|CAPTION [--lf]"_s, u"--list [--page PAGE]"_s},
         .summary = {u"A ready-made text of the snippet catalogue,"_s, u"or the list of them."_s},
         .run = [](const QByteArrayList &arguments, QTextStream &out, QTextStream &err) {
             return RunSnippetCommand(ArgumentTexts(arguments), out, err);
         }},
        {.name = u"check"_s,
         .usages = {u"[--fix] [--diff] [--format json] [--site DIR] [--] FILE|FOLDER... | -"_s, u"--explain RULE"_s},
         .summary = {u"Template files read as DedeCMS reads them: file:line:column: findings."_s,
                     u"What a rule is about, with an example and the fix."_s},
         .run = RunCheckCommand},
        {.name = u"lsp"_s,
         .usages = {QString()},
         .summary = {u"A language server on standard input and output, for editors."_s},
         .run = RunLspCommand},
        {.name = u"site"_s,
         .usages = {u"[DIR] [--site DIR] [--db URL] [--format json]"_s, u"columns [DIR] [options]"_s},
         .summary = {u"What Vellumark finds of a DedeCMS site: root, charset, database."_s,
                     u"The site's column tree: id, name, model, flags."_s},
         .run = RunSiteCommand},
        {.name = u"render"_s,
         .usages = {u"FILE [--site DIR] [--db URL] [--aid N | --tid N] [--page N]"_s},
         .summary = {u"A template rendered with its site's rows, as DedeCMS makes the page."_s},
         .run = RunRenderCommand},
        {.name = u"rules"_s,
         .usages = {QString()},
         .summary = {u"The checker's rules: id, severity and title."_s},
         .run = RunRulesCommand},
    };
    return commands;
}

const Command *FindCommand(const QString &name)
{
    for (const Command &command : Commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// A command word: the first argument, when it is not an option (Qt's options for the window
// begin with a dash, and their values follow them).
bool BeginsWithAWord(const QStringList &arguments)
{
    return !arguments.isEmpty() && !arguments.first().isEmpty() && !arguments.first().startsWith(u'-');
}

bool AsksForHelp(const QStringList &arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
        return argument == u"--help"_s || argument == u"-h"_s || argument == u"-?"_s || argument == u"--help-all"_s;
    });
}

bool AsksForVersion(const QStringList &arguments)
{
    return arguments.contains(u"--version"_s) || arguments.contains(u"-v"_s);
}

void WriteHelp(QTextStream &out)
{
    constexpr qsizetype kColumn = 34; // where the descriptions start
    HelpText help(Terminal().width);
    help.line(u"Vellumark: DedeCMS 模板标签生成器"_s)
        .blank()
        .line(u"Usage: vellumark [options]"_s)
        .line(u"       vellumark COMMAND [arguments]"_s)
        .blank()
        .paragraph(u"With no command the window starts; Qt's options for the window (such as -platform offscreen "
                   u"or -style fusion) may be given."_s)
        .blank()
        .line(u"Commands (they need no display):"_s);
    for (const Command &command : Commands()) {
        const qsizetype lines = std::max(command.usages.size(), command.summary.size());
        for (qsizetype line = 0; line < lines; ++line) {
            const QString usage = line < command.usages.size() ? command.name + u' ' + command.usages[line] : QString();
            help.row(usage.trimmed(), command.summary.value(line), kColumn);
        }
    }
    help.blank()
        .line(u"Options:"_s)
        .row(u"-h, --help"_s, u"Displays this help."_s, kColumn)
        .row(u"-v, --version"_s, u"Displays version information."_s, kColumn)
        .blank()
        .paragraph(u"\"vellumark COMMAND --help\" describes a command."_s);
    out << help.text();
}

void WriteVersion(QTextStream &out)
{
    out << u"Vellumark "_s << QString::fromLatin1(kVellumarkVersion) << u'\n';
}

#ifdef Q_OS_UNIX
// A standard stream the program was started without (as with "<&-" or ">&-") is held by
// /dev/null opened the wrong way round. Otherwise the first file opened later would get its
// number and be read or written in its place; this way reading or writing it fails, as it should.
void HoldClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}
#endif

} // namespace

QString ArgumentText(const QByteArray &argument)
{
#ifdef Q_OS_UNIX
    return QFile::decodeName(argument);
#else
    return QString::fromUtf8(argument);
#endif
}

QByteArray ArgumentBytes(const QString &argument)
{
#ifdef Q_OS_UNIX
    return QFile::encodeName(argument);
#else
    return argument.toUtf8();
#endif
}

std::optional<QString> OptionValue(const QByteArrayList &arguments, qsizetype &index, const QString &option)
{
    if (const qsizetype equals = option.indexOf(u'='); equals >= 0)
        return option.mid(equals + 1);
    if (index + 1 < arguments.size())
        return ArgumentText(arguments[++index]);
    return std::nullopt;
}

bool NamesACommand(const QStringList &arguments)
{
    return BeginsWithAWord(arguments) || AsksForHelp(arguments) || AsksForVersion(arguments);
}

int RunCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QByteArrayList bytes;
    bytes.reserve(arguments.size());
    for (const QString &argument : arguments)
        bytes.append(ArgumentBytes(argument));
    return RunCommand(bytes, out, err);
}

int RunCommand(const QByteArrayList &rawArguments, QTextStream &out, QTextStream &err)
{
    const QStringList arguments = ArgumentTexts(rawArguments);
    ChooseColours(ColourChoice::Auto);
    if (BeginsWithAWord(arguments)) {
        if (const Command *command = FindCommand(arguments.first()))
            return command->run(rawArguments.mid(1), out, err);
        QStringList names;
        for (const Command &command : Commands())
            names.append(command.name);
        err << ErrorPrefix(u"vellumark: "_s) << u"unknown command \""_s << arguments.first() << u"\"; the commands are "_s
            << names.join(u", "_s) << u"; see \"vellumark --help\".\n"_s;
        return 2;
    }
    if (AsksForHelp(arguments)) {
        WriteHelp(out);
        return 0;
    }
    if (AsksForVersion(arguments)) {
        WriteVersion(out);
        return 0;
    }
    err << ErrorPrefix(u"vellumark: "_s) << u"no command given; see \"vellumark --help\".\n"_s;
    return 2;
}

std::optional<int> RunCommandLine(int argc, char *argv[])
{
    // Decided on the raw arguments, before any application object exists: the window makes its own.
    QStringList raw;
    for (int index = 1; index < argc; ++index)
        raw.append(QString::fromLocal8Bit(argv[index]));
    if (!NamesACommand(raw))
        return std::nullopt;

#ifdef Q_OS_UNIX
    HoldClosedStandardStreams();
#endif
    QCoreApplication application(argc, argv);
#ifdef Q_OS_UNIX
    // The bytes as given: QCoreApplication::arguments() decodes them, and a name that is not
    // valid in the locale's encoding would lose bytes on the way.
    QByteArrayList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QByteArray(argv[index]));
#else
    // Taken again from the application, which reads them in full Unicode.
    QByteArrayList arguments;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        arguments.append(ArgumentBytes(argument));
#endif

    // The composed texts go out as UTF-8 bytes, exactly: binary mode, so that no line end is
    // translated, and a text stream that adds no byte order mark.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QFile standardOutput;
    QFile standardError;
    if (!standardOutput.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
        || !standardError.open(stderr, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return 1;
    SetTerminal(DetectTerminal());
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const int code = RunCommand(arguments, out, err);
    // A write that failed (no space left, stdout closed, a pipe whose reader is gone while
    // SIGPIPE is ignored) shows in the stream's status, in the file's error, or in the flush
    // that hands the last bytes to the system.
    out.flush();
    const bool outFlushed = standardOutput.flush();
    const bool written = outFlushed && out.status() == QTextStream::Ok
        && standardOutput.error() == QFileDevice::NoError;
    if (!written) {
        const QString reason = standardOutput.error() == QFileDevice::NoError ? QString()
                                                                               : u" ("_s + standardOutput.errorString() + u')';
        err << ErrorPrefix(u"vellumark: "_s) << u"standard output could not be written"_s << reason << u'\n';
    }
    err.flush();
    standardError.flush();
    return written || code != 0 ? code : 1;
}

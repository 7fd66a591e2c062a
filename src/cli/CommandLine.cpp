#include "cli/CommandLine.h"

#include "cli/CheckCommand.h"
#include "cli/SnippetCommand.h"
#include "cli/TagCommand.h"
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

using namespace Qt::StringLiterals;

namespace {

// A command: the word that names it, what follows the word, what it does (a line each), and the
// function that runs it on the arguments after the word.
struct Command {
    QString name = {};
    QStringList usages = {};
    QStringList summary = {};
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err) = nullptr;
};

QString KindNames()
{
    QStringList names;
    for (const TagKind &kind : TagKinds())
        names.append(kind.name);
    return names.join(u", "_s);
}

// Every command; a new command is a row here and the function that runs it.
const QList<Command> &Commands()
{
    static const QList<Command> commands = {
        {.name = u"tag"_s,
         .usages = {u"KIND [options]"_s},
         .summary = {u"The text a builder writes into its output box."_s, u"KIND: "_s + KindNames()},
         .run = RunTagCommand},
        {.name = u"snippet"_s,
         .usages = {u"ID|CAPTION [--lf]"_s, u"--list [--page PAGE]"_s},
         .summary = {u"A ready-made text of the snippet catalogue,"_s, u"or the list of them."_s},
         .run = RunSnippetCommand},
        {.name = u"check"_s,
         .usages = {u"[--format=json] FILE... | -"_s},
         .summary = {u"Template files read as DedeCMS reads them: file:line:column: findings."_s},
         .run = RunCheckCommand},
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
    out << u"Vellumark: DedeCMS 模板标签生成器\n\n"
           u"Usage: vellumark [options]\n"
           u"       vellumark COMMAND [arguments]\n\n"
           u"With no command the window starts; Qt's options for the window (such as -platform offscreen\n"
           u"or -style fusion) may be given.\n\n"
           u"Commands (they need no display):\n"_s;
    for (const Command &command : Commands()) {
        const qsizetype lines = std::max(command.usages.size(), command.summary.size());
        for (qsizetype line = 0; line < lines; ++line) {
            const QString usage = line < command.usages.size() ? command.name + u' ' + command.usages[line] : QString();
            out << (u"  "_s + usage).leftJustified(kColumn) << command.summary.value(line) << u'\n';
        }
    }
    out << u"\nOptions:\n"_s << u"  -h, --help"_s.leftJustified(kColumn) << u"Displays this help.\n"_s
        << u"  -v, --version"_s.leftJustified(kColumn) << u"Displays version information.\n\n"_s
        << u"\"vellumark COMMAND --help\" describes a command.\n"_s;
}

void WriteVersion(QTextStream &out)
{
    out << u"Vellumark "_s << QString::fromLatin1(kVellumarkVersion) << u'\n';
}

} // namespace

bool NamesACommand(const QStringList &arguments)
{
    return BeginsWithAWord(arguments) || AsksForHelp(arguments) || AsksForVersion(arguments);
}

int RunCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (BeginsWithAWord(arguments)) {
        if (const Command *command = FindCommand(arguments.first()))
            return command->run(arguments.mid(1), out, err);
        QStringList names;
        for (const Command &command : Commands())
            names.append(command.name);
        err << u"vellumark: unknown command \""_s << arguments.first() << u"\"; the commands are "_s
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
    err << u"vellumark: no command given; see \"vellumark --help\".\n"_s;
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

    QCoreApplication application(argc, argv);
    // Taken again from the application, which reads them in full Unicode where the system has it.
    const QStringList arguments = QCoreApplication::arguments().mid(1);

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
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const int code = RunCommand(arguments, out, err);
    out.flush();
    err.flush();
    standardOutput.flush();
    standardError.flush();
    return code;
}

#pragma once
// The command line: the window's builders and the snippet catalogue on the terminal, on Qt Core
// alone, so that it runs without a display.
//
//   vellumark tag KIND [options]      the text a builder writes into its output box
//   vellumark snippet ID|CAPTION      a catalogue entry's text; "snippet --list" lists them
//   vellumark check FILE|FOLDER... | -  template files read as DedeCMS reads them
//   vellumark rules                    the checker's rules
//   vellumark lsp                      a language server for editors, on stdin and stdout
//   vellumark site [columns] [DIR]     what the program finds of a DedeCMS site
//   vellumark --help | --version
//
// A command is named by the first argument. Arguments that do not begin with a command word
// (none at all, or Qt's options for the window such as "-platform offscreen") start the window.

#include <QByteArrayList>
#include <QStringList>

#include <optional>

class QTextStream;

// Runs a command given on the command line ("tag", "snippet", "check", "rules", "lsp", "site"); returns its exit code, or
// std::nullopt when the arguments name no command and the window should start. Creates the
// QCoreApplication the command runs in; composed texts go to stdout as UTF-8 bytes exactly as
// composed (CR LF kept, nothing added), messages to stderr. When stdout cannot be written (a full
// disk, a closed stdout) it says so on stderr and the exit code is at least 1.
std::optional<int> RunCommandLine(int argc, char *argv[]);

// Arguments as the commands take them: on Unix the bytes of argv as they came, since a file name
// there is bytes and need not be valid in the locale's encoding (a GBK name on a UTF-8 system);
// elsewhere, where the system hands over Unicode, its UTF-8. ArgumentText is the text of such an
// argument (on Unix as Qt decodes file names), ArgumentBytes the argument a text stands for.
QString ArgumentText(const QByteArray &argument);
QByteArray ArgumentBytes(const QString &argument);

// The value of the option at `index`, the text of that argument being `option`: after its "="
// ("--site=DIR"), or the next argument ("--site DIR"), which `index` then moves to. Nothing when
// the arguments end first; the caller says so.
std::optional<QString> OptionValue(const QByteArrayList &arguments, qsizetype &index, const QString &option);

// Runs the command the arguments name (the program's name not included) and returns its exit
// code: 0 done, 1 refused or not found (the window would refuse too, or no such snippet), 2 a
// mistake in the arguments. Also answers --help and --version. The streams are written as they
// are; nothing is added to a composed text.
int RunCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);
// The same for arguments given as text (ArgumentBytes of each).
int RunCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether the arguments ask for the command line at all: a command word first (known or not), or
// a request for help or the version anywhere.
bool NamesACommand(const QStringList &arguments);

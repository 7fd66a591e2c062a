#pragma once
// The command line: the window's builders and the snippet catalogue on the terminal, on Qt Core
// alone, so that it runs without a display.
//
//   vellumark tag KIND [options]      the text a builder writes into its output box
//   vellumark snippet ID|CAPTION      a catalogue entry's text; "snippet --list" lists them
//   vellumark check FILE... | -        template files read as DedeCMS reads them
//   vellumark --help | --version
//
// A command is named by the first argument. Arguments that do not begin with a command word
// (none at all, or Qt's options for the window such as "-platform offscreen") start the window.

#include <QStringList>

#include <optional>

class QTextStream;

// Runs a command given on the command line ("tag", "snippet", "check"); returns its exit code, or
// std::nullopt when the arguments name no command and the window should start. Creates the
// QCoreApplication the command runs in; composed texts go to stdout as UTF-8 bytes exactly as
// composed (CR LF kept, nothing added), messages to stderr.
std::optional<int> RunCommandLine(int argc, char *argv[]);

// Runs the command the arguments name (the program's name not included) and returns its exit
// code: 0 done, 1 refused or not found (the window would refuse too, or no such snippet), 2 a
// mistake in the arguments. Also answers --help and --version. The streams are written as they
// are; nothing is added to a composed text.
int RunCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether the arguments ask for the command line at all: a command word first (known or not), or
// a request for help or the version anywhere.
bool NamesACommand(const QStringList &arguments);

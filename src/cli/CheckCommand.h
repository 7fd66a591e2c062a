#pragma once
// "vellumark check": the template checker on whole template files, for editors and CI.
//
//   vellumark check [--fix] [--diff] [--format text|json] [--encoding utf-8|gbk] [--charset utf-8|gbk]
//                   [--site DIR] [--db URL] [--] FILE|FOLDER... | -
//   vellumark check --explain RULE
//       One line per finding, as compilers write them: "file:line:column: error|warning|note:
//       message [rule]", columns counted in characters. A folder stands for every *.htm and
//       *.html below it (TemplateWalk). "-" reads standard input, also after "--" (a file named
//       "-" is "./-"); "--" ends the options, so that a file may be named "-h". An option's value
//       follows "=" or is the next argument. A file is read as UTF-8 when it is valid UTF-8,
//       otherwise as GBK; --encoding, or else the charset of the site's settings, says which.
//       Header lengths and the titlelen note count bytes of the site's charset: --charset, or
//       else the encoding the file was read in.
//       --format json writes one JSON document with every file's findings instead, a file that
//       could not be read with its "problem". Findings are written as they are found.
//       Each file is checked with the settings of the nearest .vellumark.ini at or above its
//       folder (CheckSettings; standard input: the current folder's), which may switch rules
//       off or change their severity; comments in the template may switch rules off for a line
//       or a stretch (FindingFilter). Only regular files are read: a FIFO, device or socket is
//       refused unopened, and an input over kMaxTemplateBytes (standard input from a pipe
//       included) is refused too. --explain prints what a rule is about (RulesCommand).
//       --fix first makes the findings' mechanical fixes (FixTemplate: what the settings and the
//       comments leave, pass after pass) on each file as read through ReadFileForRewrite
//       (core/SafeFile.h), and replaces each file that changed through it, in the encoding and
//       byte order mark it had (TemplateRewrite), with its owner, mode bits, ACLs and extended
//       attributes, refused when the file changed meanwhile; a link to a folder below is not
//       followed. Then it reports what is left, and says on standard error how many findings it
//       fixed in how many files. With --fix, "-" is the only input: the fixed text goes to
//       standard output, the findings to standard error. --diff writes nothing: standard output
//       has the fixes as a unified diff (UnifiedDiff), the findings go to standard error, and the
//       exit code is the one --fix would give. File names go to text output with their control
//       characters escaped (ShownName). In JSON a finding with a fix has "fix": a list of
//       {"column", "endColumn", "endLine", "line", "text"}, each edit's start and end (just past
//       what it replaces) counted as the finding's line and column, and its new text.
//       Exit code 2 when a file or folder cannot be read or searched or (--fix) a file written, a settings file has a mistake
//       or the arguments do; otherwise 1 when any file has an error, 0 when none has.
//       Each file is checked knowing the DedeCMS site it lies in (core/site/Site.h), found above
//       its folder, or the site --site and --db name for every file: the site's tags, functions,
//       cfg_ variables, model fields, template folder and charset (when neither --encoding nor
//       the settings say one), and its columns and models when its database was read. What
//       could not be read of a site found goes to standard error once, as a note; a site named
//       that cannot be read is a mistake in the arguments (exit code 2).

#include "core/TemplateEncoding.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

class QTextStream;

// The largest template read, in bytes: far above any real one, and a bound on what an endless
// input (a pipe that never ends, /dev/zero on standard input) can make the program hold.
constexpr qint64 kMaxTemplateBytes = qint64(256) * 1024 * 1024;

// A string as a JSON document writes it, quotes included: the same escapes as QJsonDocument's.
QByteArray JsonString(QStringView text);

// The command; arguments follow the word "check", as RunCommand takes them (file names as bytes).
int RunCheckCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);

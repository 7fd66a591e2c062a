#pragma once
// "vellumark check": the template checker on whole template files, for editors and CI.
//
//   vellumark check [--format=text|json] [--encoding=utf-8|gbk] [--] FILE... | -
//       One line per finding, as compilers write them: "file:line:column: error|warning|note:
//       message", columns counted in characters. "-" reads standard input, also after "--" (a
//       file named "-" is "./-"); "--" ends the options, so that a file may be named "-h". A file
//       is read as UTF-8 when it is valid UTF-8, otherwise as GBK; --encoding says which.
//       --format=json writes one JSON document with every file's findings instead. Findings are
//       written as they are found. Only regular files are read: a directory, FIFO, device or
//       socket is refused unopened, and an input over kMaxTemplateBytes (standard input from a
//       pipe included) is refused too. Exit code 1 when any file has an error or cannot be read,
//       0 otherwise; 2 for a mistake in the arguments.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

class QTextStream;

// The largest template read, in bytes: far above any real one, and a bound on what an endless
// input (a pipe that never ends, /dev/zero on standard input) can make the program hold.
constexpr qint64 kMaxTemplateBytes = qint64(256) * 1024 * 1024;

// The text of a template file's bytes: UTF-8 when they are valid UTF-8 (a byte order mark is
// dropped), otherwise GBK; or in the encoding named ("utf-8", "gbk"). None when the bytes are
// not valid in the named encoding.
std::optional<QString> DecodeTemplate(const QByteArray &bytes, const QString &encoding = QString());

// A string as a JSON document writes it, quotes included: the same escapes as QJsonDocument's.
QByteArray JsonString(QStringView text);

// The command; arguments follow the word "check", as RunCommand takes them (file names as bytes).
int RunCheckCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);

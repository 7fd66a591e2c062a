#pragma once
// "vellumark check": the template checker on whole template files, for editors and CI.
//
//   vellumark check [--format=text|json] [--encoding=utf-8|gbk] FILE... | -
//       One line per finding, as compilers write them: "file:line:column: error|warning|note:
//       message", columns counted in characters. "-" reads standard input. A file is read as
//       UTF-8 when it is valid UTF-8, otherwise as GBK; --encoding says which. --format=json
//       writes one JSON document with every file's findings instead. Exit code 1 when any file
//       has an error or cannot be read, 0 otherwise; 2 for a mistake in the arguments.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// The text of a template file's bytes: UTF-8 when they are valid UTF-8 (a byte order mark is
// dropped), otherwise GBK; or in the encoding named ("utf-8", "gbk"). None when the bytes are
// not valid in the named encoding.
std::optional<QString> DecodeTemplate(const QByteArray &bytes, const QString &encoding = QString());

int RunCheckCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

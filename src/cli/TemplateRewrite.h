#pragma once
// Writing a fixed template back as its file was: in the encoding it was read in, with the byte
// order mark it had (the file itself is replaced through ReadFileForRewrite, core/SafeFile.h);
// or showing what would change, as a unified diff.

#include <QByteArray>
#include <QString>

#include <optional>

// The fixed text's bytes in the encoding the original was read in ("utf-8" or "gbk", as
// DecodeTemplate names it), after the byte order mark the original bytes began with. None when
// encoding the original text does not give back the original bytes, or the fixed text has a
// character the encoding lacks: then the file would change beyond the fixes.
std::optional<QByteArray> EncodeAsRead(const QString &original, const QString &fixed, const QByteArray &bytes,
                                       const QString &encoding);

// What changes from `before` to `after`, as "diff -u" writes it: "--- NAME" and "+++ NAME" (the
// name as given, its control characters escaped as ShownName escapes them), then the hunks, "@@
// -l,n +l,n @@" and the lines with three lines of context, "\ No newline at end of file" after a
// last line without one. Lines end at LF; a CR before it is part of the line. Empty when nothing
// changes. The lines changed are found by the shortest edit script (Myers) while it needs at
// most kMaxDiffEdits inserted and deleted lines; past that the lines between the first change
// and the last are shown as one change.
QByteArray UnifiedDiff(const QByteArray &name, const QByteArray &before, const QByteArray &after);
constexpr qsizetype kMaxDiffEdits = 4000;

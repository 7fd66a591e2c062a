#pragma once
// Writing a fixed template back as its file was: in the encoding it was read in, with the byte
// order mark it had, over the file only once the whole new file is written.

#include <QByteArray>
#include <QString>

#include <optional>

// The fixed text's bytes in the encoding the original was read in ("utf-8" or "gbk", as
// DecodeTemplate names it), after the byte order mark the original bytes began with. None when
// encoding the original text does not give back the original bytes, or the fixed text has a
// character the encoding lacks: then the file would change beyond the fixes.
std::optional<QByteArray> EncodeAsRead(const QString &original, const QString &fixed, const QByteArray &bytes,
                                       const QString &encoding);

// Writes the bytes over the file named (as given on the command line): into a new file beside it,
// renamed over it once complete, with the old file's permissions. What went wrong, or empty.
QString WriteInPlace(const QByteArray &name, const QByteArray &bytes);

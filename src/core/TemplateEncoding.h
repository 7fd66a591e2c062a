#pragma once
// The encoding of a template file's bytes, as "vellumark check" reads them and as the language
// server measures a document whose file is on disk: UTF-8 when the bytes are valid UTF-8,
// otherwise GBK, unless an encoding is named.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The text of a template file's bytes: UTF-8 when they are valid UTF-8 (a byte order mark is
// dropped), otherwise GBK; or in the encoding named ("utf-8", "gbk"). None when the bytes are
// not valid in the named encoding. `used`, when given, receives the encoding read ("utf-8" or
// "gbk").
std::optional<QString> DecodeTemplate(const QByteArray &bytes, const QString &encoding = QString(),
                                      QString *used = nullptr);

// The encoding DecodeTemplate reads bytes in when none is named: "utf-8" or "gbk"; empty when the
// bytes are all ASCII (or none), which read the same in both and so say nothing of the site.
QString DetectedTemplateEncoding(QByteArrayView bytes);

/*
 * Turns a template file's bytes into text: a named encoding is used as given, otherwise UTF-8 is
 * tried and GBK taken when it fails. Detection makes the same UTF-8 test and keeps only its error
 * flag.
 */
#include "core/TemplateEncoding.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> decode(QByteArrayView bytes, const char *encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    // Any invalid sequence rejects the whole text instead of passing replacement characters on.
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<QString> DecodeTemplate(const QByteArray &bytes, const QString &encoding, QString *used)
{
    const auto as = [&](const char *name, const QString &usedName) {
        if (used)
            *used = usedName;
        return decode(bytes, name);
    };
    if (encoding == u"gbk")
        return as("GBK", u"gbk"_s);
    if (encoding == u"utf-8")
        return as("UTF-8", u"utf-8"_s);
    // Any other name, empty included, falls through here; when UTF-8 fails, the GBK try overwrites
    // `used`.
    if (auto text = as("UTF-8", u"utf-8"_s))
        return text;
    return as("GBK", u"gbk"_s);
}

QString DetectedTemplateEncoding(QByteArrayView bytes)
{
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? u"gbk"_s : u"utf-8"_s;
}

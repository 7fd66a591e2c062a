#include "cli/TemplateRewrite.h"

#include "cli/CommandLine.h"

#include <QSaveFile>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::optional<QByteArray> encode(const QString &text, const char *encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> EncodeAsRead(const QString &original, const QString &fixed, const QByteArray &bytes,
                                       const QString &encoding)
{
    const char *name = encoding == u"gbk" ? "GBK" : "UTF-8";
    const QByteArray mark = encoding == u"utf-8" && bytes.startsWith(kByteOrderMark) ? kByteOrderMark : QByteArray();
    const std::optional<QByteArray> again = encode(original, name);
    if (!again || mark + *again != bytes)
        return std::nullopt;
    const std::optional<QByteArray> written = encode(fixed, name);
    if (!written)
        return std::nullopt;
    return mark + *written;
}

QString WriteInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const QString path = ArgumentText(name);
    if (ArgumentBytes(path) != name)
        return u"its name cannot be written back as it was given"_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"cannot be written ("_s + file.errorString() + u')';
    return {};
}

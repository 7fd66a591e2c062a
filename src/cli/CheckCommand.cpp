#include "cli/CheckCommand.h"

#include "core/TemplateChecker.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> decode(const QByteArray &bytes, const char *encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

struct Options {
    bool json = false;
    QString encoding;
    QStringList files;
};

// The options, or the message that says what is wrong with them.
std::optional<Options> readOptions(const QStringList &arguments, QTextStream &err)
{
    Options options;
    for (const QString &argument : arguments) {
        if (argument == u"--format=json") {
            options.json = true;
        } else if (argument == u"--format=text") {
            options.json = false;
        } else if (argument.startsWith(u"--encoding=")) {
            options.encoding = argument.mid(11).toLower();
            if (options.encoding != u"utf-8" && options.encoding != u"gbk") {
                err << u"vellumark check: unknown encoding \""_s << options.encoding << u"\" (utf-8 or gbk)\n"_s;
                return std::nullopt;
            }
        } else if (argument.startsWith(u"--")) {
            err << u"vellumark check: unknown option "_s << argument << u'\n';
            return std::nullopt;
        } else {
            options.files.append(argument);
        }
    }
    if (options.files.isEmpty()) {
        err << u"vellumark check: name a template file, or - for standard input\n"_s;
        return std::nullopt;
    }
    return options;
}

QByteArray readFile(const QString &name, bool &ok)
{
    QFile file;
    ok = name == u"-" ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    return ok ? file.readAll() : QByteArray();
}

void printHelp(QTextStream &out)
{
    out << u"Usage: vellumark check [--format=text|json] [--encoding=utf-8|gbk] FILE... | -\n\n"_s
        << u"Reads template files as DedeCMS's template parser reads them and reports, one line each,\n"_s
        << u"\"file:line:column: error|warning|note: message\". A file is UTF-8 when it is valid\n"_s
        << u"UTF-8, otherwise GBK. Exit code 1 when a file has an error, 0 otherwise.\n"_s;
}

} // namespace

std::optional<QString> DecodeTemplate(const QByteArray &bytes, const QString &encoding)
{
    if (encoding == u"gbk")
        return decode(bytes, "GBK");
    if (encoding == u"utf-8")
        return decode(bytes, "UTF-8");
    if (const auto text = decode(bytes, "UTF-8"))
        return text;
    return decode(bytes, "GBK");
}

int RunCheckCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.contains(u"--help") || arguments.contains(u"-h")) {
        printHelp(out);
        return 0;
    }
    const std::optional<Options> options = readOptions(arguments, err);
    if (!options)
        return 2;

    bool failed = false;
    QJsonArray files;
    for (const QString &name : options->files) {
        const QString shownName = name == u"-" ? u"<stdin>"_s : name;
        bool ok = false;
        const QByteArray bytes = readFile(name, ok);
        const std::optional<QString> text = ok ? DecodeTemplate(bytes, options->encoding) : std::nullopt;
        if (!text) {
            err << u"vellumark check: "_s << shownName
                << (ok ? u": not valid in the encoding named\n"_s : u": cannot be read\n"_s);
            failed = true;
            continue;
        }
        QJsonArray findings;
        for (const Finding &finding : CheckTemplate(*text)) {
            failed = failed || finding.severity == Severity::Error;
            if (options->json) {
                findings.append(QJsonObject{{u"line"_s, finding.line},
                                            {u"column"_s, finding.column},
                                            {u"severity"_s, SeverityName(finding.severity)},
                                            {u"rule"_s, finding.rule},
                                            {u"message"_s, finding.message}});
            } else {
                out << shownName << u':' << finding.line << u':' << finding.column << u": "_s
                    << SeverityName(finding.severity) << u": "_s << finding.message << u" ["_s << finding.rule
                    << u"]\n"_s;
            }
        }
        if (options->json)
            files.append(QJsonObject{{u"file"_s, shownName}, {u"findings"_s, findings}});
    }
    if (options->json)
        out << QString::fromUtf8(QJsonDocument(QJsonObject{{u"files"_s, files}}).toJson(QJsonDocument::Indented));
    return failed ? 1 : 0;
}

/*
 * Reads the lsp command's arguments, then runs a language server over standard input and output in
 * an event loop until the server finishes. --help is looked for before anything else; every other
 * argument must be an --encoding, and standard output must be a file device, because the server's
 * messages are written to it as raw bytes rather than through the text stream. An InputReader on
 * standard input feeds the server's receive and endOfInput. The server's send writes each message
 * to the device, and its finished signal exits the loop, whose result RunLspCommand returns.
 */
#include "cli/LspCommand.h"

#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/Terminal.h"
#include "lsp/InputReader.h"
#include "lsp/LanguageServer.h"
#include "lsp/SiteCache.h"

#include <QEventLoop>
#include <QFileDevice>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::StringLiterals;

namespace {

void printLspHelp(QTextStream &out)
{
    HelpText help(Terminal().width);
    help.line(u"Usage: vellumark lsp [--encoding utf-8|gbk]"_s)
        .blank()
        .paragraph(u"A language server (Language Server Protocol 3.17) on standard input and output, for editors: "
                   u"the findings of \"vellumark check\" as the template is typed (with the same .vellumark.ini "
                   u"settings and inline comments), quick fixes, hover on tag and attribute names, completion of "
                   u"tag names, attributes, values and fields, of the snippet catalogue's texts and the builders' "
                   u"blocks where a tag may start, symbols and folding of {dede:} blocks. Documents are checked "
                   u"again when a .vellumark.ini they use changes. The editor starts it; see the README for the "
                   u"settings of each editor."_s)
        .blank()
        .paragraph(u"Header lengths and titlelen are counted in bytes of the site's charset: --encoding, otherwise the "
                   u"[site] charset of the settings file, otherwise the encoding of the template's file on disk as "
                   u"\"vellumark check\" detects it (UTF-8 when there is no file or it is all ASCII). Hovering over a "
                   u"tag's name tells which was used."_s)
        .blank()
        .paragraph(u"Exit code 0 after the client's shutdown request, 1 when the input ends without it."_s);
    out << help.text();
}

// The descriptor the reader takes. It is 0 on other systems; on Windows it is the C runtime's
// number for stdin, switched to binary mode first.
int standardInput()
{
#ifdef Q_OS_WIN
    const int fd = _fileno(stdin);
    _setmode(fd, _O_BINARY); // no CR LF translation in the byte counts
    return fd;
#else
    return 0;
#endif
}

} // namespace

int RunLspCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.contains("--help") || arguments.contains("-h")) {
        printLspHelp(out);
        return 0;
    }
    QString encoding;
    // The last --encoding wins, as each one overwrites the value. A bare --encoding at the end,
    // with nothing after it, fails both tests and is reported as an argument not taken.
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QByteArray &argument = arguments[index];
        QByteArray value;
        if (argument == "--encoding" && index + 1 < arguments.size())
            value = arguments[++index];
        else if (argument.startsWith("--encoding="))
            value = argument.sliced(qsizetype(sizeof("--encoding=")) - 1);
        else {
            err << ErrorPrefix(u"vellumark lsp: "_s) << u"takes only --encoding, not \""_s << ArgumentText(argument)
                << u"\"; see \"vellumark lsp --help\".\n"_s;
            return 2;
        }
        // Compared in lower case, so "UTF-8" and "GBK" pass; with no --encoding at all, the server
        // is given an empty string.
        encoding = QString::fromUtf8(value).toLower();
        if (encoding != u"utf-8" && encoding != u"gbk") {
            err << ErrorPrefix(u"vellumark lsp: "_s) << u"unknown encoding \""_s << ArgumentText(value)
                << u"\" (utf-8 or gbk)\n"_s;
            return 2;
        }
    }
    // Emptied before the server writes past the stream, so text already queued cannot land among
    // its messages.
    out.flush();
    auto *output = qobject_cast<QFileDevice *>(out.device());
    if (!output) {
        err << ErrorPrefix(u"vellumark lsp: "_s) << u"standard output is not a file\n"_s;
        return 2;
    }
#ifdef Q_OS_UNIX
    // A client that closes the pipe must not end the server before it notices the failed write
    // and ends as a closed input does.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QEventLoop loop;
    LanguageServer server;
    server.setEncoding(encoding);
    SiteCache sites;
    server.setSites(sites);
    InputReader input(standardInput());
    QObject::connect(&input, &InputReader::received, &server, &LanguageServer::receive);
    QObject::connect(&input, &InputReader::ended, &server, &LanguageServer::endOfInput);
    QObject::connect(&server, &LanguageServer::finished, &loop, &QEventLoop::exit);
    // A message counts as sent only when every byte was written and the flush succeeded; otherwise
    // the server is told its input ended.
    QObject::connect(&server, &LanguageServer::send, &loop, [&](const QByteArray &message) {
        // A client that no longer reads is gone.
        if (output->write(message) != message.size() || !output->flush())
            server.endOfInput();
    });
    input.start();
    return loop.exec();
}

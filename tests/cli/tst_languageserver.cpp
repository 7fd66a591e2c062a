// The language server in-process, spoken to as an editor would: its lifecycle and error answers,
// the diagnostics of open documents (the same findings as "vellumark check", their ranges in
// UTF-16 and UTF-8), and the requests on a document.
#include "cli/CommandLine.h"
#include "support/LanguageServerClient.h"
#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"
#include "lsp/InsertItems.h"
#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"
#include "core/CheckRules.h"
#include "core/CheckSettings.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"
#include "core/SnippetCatalogue.h"
#include "core/TagRules.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A faulty template: a disabled finding on line 2, a misspelt value and a header without its
// slash, after Chinese text and an emoji on line 3.
const QString kTemplate = u"<!-- vellumark-disable-next-line missing-slash -->\n"
                          u"{dede:field.description}\n"
                          u"新闻😀：{dede:arclist row='5' titlelen='30' orderby='pubdat'}[field:title/]{/dede:arclist}\n"
                          u"{dede:field.title}\n"_s;

// What a hover on a tag says of the charset when nothing names one and there is no file.
const QString kNoCharsetSaid = u"标签头长度按 UTF-8 字节计（没有设置，文件的字节也看不出编码）。"_s;

// An object is written as an object. Anything else is written as toArray(), so a null or a scalar
// comes out as "[]". QJsonObject keeps its keys sorted, which is why every expected string lists
// its keys alphabetically.
QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                              : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
}

// A diagnostic on kTemplate as "vellumark check" writes a finding: "file:line:column: severity:
// message [rule]", the column counted in characters (a surrogate pair is one).
QString asCheckLine(const QString &file, const QJsonObject &diagnostic)
{
    // LSP severities run from 1 (error) to 4. Index 0 is never used, and value() gives an empty
    // word for 4 or anything out of range.
    static const QStringList severities = {QString(), u"error"_s, u"warning"_s, u"note"_s};
    // The start character counts UTF-16 units, the encoding a client gets when it offers none. So
    // first() on the QString line takes exactly the text before the finding.
    const QJsonObject start = diagnostic[u"range"_s][u"start"_s].toObject();
    const int line = start[u"line"_s].toInt();
    // Splitting kTemplate works because diagnosticsAsCheckReports opens the server on that exact
    // text.
    const QString before = kTemplate.split(u'\n').value(line).first(start[u"character"_s].toInt());
    return u"%1:%2:%3: %4: %5 [%6]"_s.arg(file)
        .arg(line + 1)
        .arg(before.toUcs4().size() + 1)
        .arg(severities.value(diagnostic[u"severity"_s].toInt()), diagnostic[u"message"_s].toString(),
             diagnostic[u"code"_s].toString());
}

// The text an LSP snippet inserts when every placeholder keeps its default.
QString expandedSnippet(QStringView snippet)
{
    // This unescapes the LSP snippet syntax that SnippetWithPlaceholders writes, so a snippet can
    // be compared with the plain text it stands for.
    QString text;
    for (qsizetype index = 0; index < snippet.size(); ++index) {
        const QChar c = snippet[index];
        // A backslash makes the next character literal. A backslash at the very end falls through
        // and is copied as it stands.
        if (c == u'\\' && index + 1 < snippet.size()) {
            text += snippet[++index];
        } else if (c == u'$' && snippet.sliced(index).startsWith(u"${")) {
            // This skips "${" and then the tab stop's number. "${2:5}" gives "5" and "${3}" gives
            // nothing.
            index += 2;
            while (snippet[index].isDigit())
                ++index;
            if (snippet[index] == u':')
                ++index;
            // The default is copied up to its closing brace, with escapes undone. Nested
            // placeholders and a missing "}" are not handled.
            for (; snippet[index] != u'}'; ++index)
                text += snippet[index] == u'\\' ? snippet[++index] : snippet[index];
        } else if (c == u'$' || c == u'}') {
            // A bare "$" or "}" outside a placeholder stops the run: a snippet the server sends
            // must escape both.
            qFatal("an unescaped %c in a snippet", char(c.unicode()));
        } else {
            text += c;
        }
    }
    return text;
}

// These are initialize params that set only textDocument.completion.completionItem.snippetSupport.
// builderCompletion flips it to see insertTextFormat switch between 2 and 1.
QJsonObject snippetCapabilities(bool snippetSupport)
{
    return {{u"capabilities"_s, QJsonObject{{u"textDocument"_s, QJsonObject{{u"completion"_s, QJsonObject{
                {u"completionItem"_s, QJsonObject{{u"snippetSupport"_s, snippetSupport}}}}}}}}}};
}

// The picks of the catalogue, as captions.
QStringList pickCaptions()
{
    // Entries without isPick are left out. Captions are trimmed because the completion labels
    // compared with them are trimmed.
    QStringList captions;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (pick.isPick)
            captions.append(pick.caption.trimmed());
    }
    return captions;
}

QStringList startingWith(const QStringList &names, const QString &prefix)
{
    // The prefix is matched ignoring case, and the list's order is kept. An empty prefix keeps
    // every name.
    QStringList found;
    for (const QString &name : names) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            found.append(name);
    }
    return found;
}

// The labels of the snippets and builders offered for a word typed where a tag may start: those
// with a caption, id (or part of an id after a "/") or keyword that starts with it.
QStringList insertLabels(const QString &prefix)
{
    // A word matches if any tail of its "/"-separated parts starts with the prefix. "list/pager"
    // is tried as "list/pager" and as "pager", so "pag" finds it.
    const auto matches = [&prefix](const QStringList &words) {
        return std::any_of(words.cbegin(), words.cend(), [&prefix](const QString &word) {
            const QStringList parts = word.split(u'/');
            for (qsizetype part = 0; part < parts.size(); ++part) {
                if (parts.sliced(part).join(u'/').startsWith(prefix, Qt::CaseInsensitive))
                    return true;
            }
            return false;
        });
    };
    // Picks come first, in catalogue order, then builders: the order the server's items are
    // compared in.
    QStringList labels;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (pick.isPick && matches((pick.caption.trimmed() + u' ' + pick.entryId).split(u' ', Qt::SkipEmptyParts)))
            labels.append(pick.caption.trimmed());
    }
    for (const BuilderDescription &description : BuilderDescriptions()) {
        if (matches((description.title + u' ' + description.keywords).split(u' ', Qt::SkipEmptyParts)))
            labels.append(description.title);
    }
    return labels;
}

// A file that cannot be opened or fully written ends the run at once, so a setup failure never
// shows up as a wrong answer from the server. QFile closes the file when it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qUtf8Printable(path));
}

} // namespace

// Each test builds a fresh LanguageServer and a Client on it. Messages go in through the client or
// as raw bytes to server.receive. What the server sends builds up in client.received for the test
// to read or take.
class LanguageServerTest : public QObject {
    Q_OBJECT

private slots:
    // Rows pair the encodings a client offers with the one the server settles on. UTF-8 is chosen
    // only when offered. Anything else, even a lone utf-32, falls back to UTF-16.
    void capabilities_data()
    {
        QTest::addColumn<QJsonArray>("offered");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("nothing offered") << QJsonArray() << u"utf-16"_s;
        QTest::newRow("UTF-8 offered") << QJsonArray{u"utf-8"_s, u"utf-16"_s} << u"utf-8"_s;
        QTest::newRow("UTF-32 alone") << QJsonArray{u"utf-32"_s} << u"utf-16"_s;
    }

    void capabilities()
    {
        QFETCH(QJsonArray, offered);
        QFETCH(QString, encoding);
        LanguageServer server;
        Client client(server);
        // initialize(offered) passes the client's position encodings and returns the result, whose
        // capabilities are checked whole.
        const QJsonObject capabilities = client.initialize(offered)[u"capabilities"_s].toObject();
        // textDocumentSync change 2 is LSP's incremental sync, so didChange may carry ranges, as
        // changesCoalesced sends.
        QCOMPARE(compact(capabilities),
                 u"{\"codeActionProvider\":{\"codeActionKinds\":[\"quickfix\",\"source.fixAll\"]},"
                 u"\"completionProvider\":{\"triggerCharacters\":[\":\",\" \",\"'\",\"\\\"\",\"=\",\",\",\".\"]},"
                 u"\"documentSymbolProvider\":true,\"foldingRangeProvider\":true,\"hoverProvider\":true,"
                 u"\"positionEncoding\":\"%1\",\"textDocumentSync\":{\"change\":2,\"openClose\":true,\"save\":true}}"_s.arg(encoding));
    }

    // The codes are JSON-RPC's and LSP's: -32700 parse error, -32600 invalid request, -32601
    // unknown method, -32602 invalid params, -32002 not initialized. The id comes back as null
    // whenever the request's own id could not be read.
    void errorAnswers_data()
    {
        QTest::addColumn<bool>("initialized");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("answer");
        // This is a hover on a document that was never opened. It serves two rows: once
        // initialized it is refused as not open; before initialize, the initialize error wins.
        const QString open = u"{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"textDocument/hover\",\"params\":"
                             u"{\"textDocument\":{\"uri\":\"file:///nowhere.htm\"},\"position\":{\"line\":0,\"character\":0}}}"_s;
        QTest::newRow("malformed JSON") << true << "{\"jsonrpc\":\"2.0\",\"id\":1,"_ba
                                        << u"{\"error\":{\"code\":-32700,\"message\":\"unterminated object\"},\"id\":null,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("not an object") << true << "[1,2]"_ba
                                       << u"{\"error\":{\"code\":-32600,\"message\":\"not a request or a notification\"},\"id\":null,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("a method that is no string") << true << "{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":7}"_ba
                                                    << u"{\"error\":{\"code\":-32600,\"message\":\"not a request or a notification\"},\"id\":4,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("an id that is an object") << true << "{\"jsonrpc\":\"2.0\",\"id\":{\"a\":1},\"method\":\"shutdown\"}"_ba
                                                 << u"{\"error\":{\"code\":-32600,\"message\":\"an id is a string, a number or null\"},\"id\":null,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("an id that is a list") << true << "{\"jsonrpc\":\"2.0\",\"id\":[1],\"method\":\"initialized\"}"_ba
                                              << u"{\"error\":{\"code\":-32600,\"message\":\"an id is a string, a number or null\"},\"id\":null,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("unknown method") << true << "{\"jsonrpc\":\"2.0\",\"id\":\"x\",\"method\":\"workspace/symbol\"}"_ba
                                        << u"{\"error\":{\"code\":-32601,\"message\":\"no such method: workspace/symbol\"},\"id\":\"x\",\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("a document not open") << true << open.toUtf8()
                                             << u"{\"error\":{\"code\":-32602,\"message\":\"the document is not open: file:///nowhere.htm\"},\"id\":9,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("before initialize") << false << open.toUtf8()
                                           << u"{\"error\":{\"code\":-32002,\"message\":\"initialize comes first\"},\"id\":9,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("initialize twice") << true << "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"initialize\",\"params\":{}}"_ba
                                          << u"{\"error\":{\"code\":-32600,\"message\":\"initialize came already\"},\"id\":3,\"jsonrpc\":\"2.0\"}"_s;
    }

    void errorAnswers()
    {
        QFETCH(bool, initialized);
        QFETCH(QByteArray, body);
        QFETCH(QString, answer);
        LanguageServer server;
        Client client(server);
        // Rows with initialized false send their body as the very first message.
        if (initialized)
            client.initialize();
        client.sendRaw(body);
        // Every malformed body gets exactly one answer.
        QCOMPARE(client.received.size(), 1);
        QCOMPARE(compact(client.received.first()), answer);
        // exitCode still tests false: no error answer ends the server.
        QVERIFY(!client.exitCode);
    }

    // A request without params may say so with null, as eglot's shutdown does: it is answered as
    // one without them. Params that are neither an object nor null are refused.
    void paramsNullOrObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("answer");
        QTest::newRow("null params") << "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"shutdown\",\"params\":null}"_ba
                                     << u"{\"id\":5,\"jsonrpc\":\"2.0\",\"result\":null}"_s;
        QTest::newRow("no params") << "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"shutdown\"}"_ba
                                   << u"{\"id\":5,\"jsonrpc\":\"2.0\",\"result\":null}"_s;
        QTest::newRow("a number") << "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"shutdown\",\"params\":3}"_ba
                                  << u"{\"error\":{\"code\":-32602,\"message\":\"params is not an object\"},\"id\":5,\"jsonrpc\":\"2.0\"}"_s;
        QTest::newRow("a list") << "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"shutdown\",\"params\":[]}"_ba
                                << u"{\"error\":{\"code\":-32602,\"message\":\"params is not an object\"},\"id\":5,\"jsonrpc\":\"2.0\"}"_s;
    }

    // The body carries its own id 5, so the answer's id is 5 whatever ids the client used before.
    void paramsNullOrObject()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, answer);
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.sendRaw(body);
        QCOMPARE(client.received.size(), 1);
        QCOMPARE(compact(client.received.first()), answer);
    }

    // There is no initialize here: a broken frame header is refused before anything else, with a
    // parse error and a null id.
    void badHeaderAnswered()
    {
        LanguageServer server;
        Client client(server);
        // The bytes go straight to receive, bypassing the client's framing, so the header itself
        // can be malformed.
        server.receive("Content-Length: x\r\n\r\n"_ba);
        QCOMPARE(client.received.size(), 1);
        QCOMPARE(compact(client.received.first()),
                 u"{\"error\":{\"code\":-32700,\"message\":\"a header without a valid Content-Length\"},\"id\":null,\"jsonrpc\":\"2.0\"}"_s);
    }

    // Notifications the server does not know, and answers to requests it never sent, get no answer.
    void unknownNotificationsIgnored()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.notify(u"$/cancelRequest"_s, {{u"id"_s, 1}});
        client.notify(u"workspace/didChangeConfiguration"_s);
        // This is a response with id 5, a request the server never made. It must be dropped
        // silently.
        client.sendRaw("{\"jsonrpc\":\"2.0\",\"id\":5,\"result\":null}");
        QCOMPARE(client.received, QList<QJsonObject>());
    }

    // A cancellation that comes after its request, in the same piece of input or later, changes
    // nothing: the request was answered when it was read.
    void cancellationAfterTheAnswer()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"{dede:field.title/}"_s);
        client.takeDiagnostics();
        // This frames one message as the server reads it from a stream, so two frames can be
        // joined into one piece of input.
        const auto frame = [](const QJsonObject &message) {
            return FrameMessage(QJsonDocument(message).toJson(QJsonDocument::Compact));
        };
        // The request and its cancellation arrive in one receive call, and the request is still
        // answered.
        server.receive(frame({{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, 7}, {u"method"_s, u"textDocument/foldingRange"_s},
                              {u"params"_s, textDocument(u"untitled:a"_s)}})
                       + frame({{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, u"$/cancelRequest"_s},
                                {u"params"_s, QJsonObject{{u"id"_s, 7}}}}));
        QCOMPARE(client.received.size(), 1);
        // The self-closing tag spans one line, so there is nothing to fold and the answer is an
        // empty list.
        QCOMPARE(compact(client.received.takeFirst()), u"{\"id\":7,\"jsonrpc\":\"2.0\",\"result\":[]}"_s);
        // A late cancellation for an id already answered draws no reply.
        client.notify(u"$/cancelRequest"_s, {{u"id"_s, 7}});
        QCOMPARE(client.received, QList<QJsonObject>());
    }

    // The server's exit code follows LSP's rule: 0 only when shutdown came before the exit or the
    // end of input, 1 otherwise.
    void exitCodes_data()
    {
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<bool>("exitNotification");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("shutdown, exit") << true << true << 0;
        QTest::newRow("exit without shutdown") << false << true << 1;
        QTest::newRow("shutdown, input ends") << true << false << 0;
        QTest::newRow("input ends") << false << false << 1;
    }

    void exitCodes()
    {
        QFETCH(bool, shutdown);
        QFETCH(bool, exitNotification);
        QFETCH(int, exitCode);
        LanguageServer server;
        Client client(server);
        client.initialize();
        if (shutdown) {
            // The client numbers requests from 1, so initialize took id 1, shutdown id 2, and the
            // refused hover id 3.
            QCOMPARE(client.request(u"shutdown"_s), QJsonValue(QJsonValue::Null));
            QCOMPARE(compact(client.request(u"textDocument/hover"_s, at(u"file:///a.htm"_s, 0, 0)).toObject()),
                     u"{\"error\":{\"code\":-32600,\"message\":\"the server is shut down\"},\"id\":3,\"jsonrpc\":\"2.0\"}"_s);
        }
        if (exitNotification)
            client.notify(u"exit"_s);
        else
            server.endOfInput();
        QCOMPARE(client.exitCode, exitCode);
        // Nothing is read after the end.
        client.request(u"shutdown"_s);
        QCOMPARE(client.received, QList<QJsonObject>());
    }

    // The findings of "vellumark check" on the same file, with the folder's settings file and the
    // template's comments applied, at the same places.
    void diagnosticsAsCheckReports()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder name has a space, so the URI holds "%20" that the server must decode to find
        // the settings file beside the template.
        QVERIFY(QDir(dir.path()).mkpath(u"site folder/templets"_s));
        writeFile(dir.filePath(u"site folder/.vellumark.ini"_s), "[rules]\nbyte-length=off\nmissing-slash=warning\n");
        const QString file = dir.filePath(u"site folder/templets/列表.htm"_s);
        writeFile(file, kTemplate.toUtf8());

        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        RunCommand(QStringList{u"check"_s, file}, outStream, errStream);
        outStream.flush();
        const QStringList checked = out.split(u'\n', Qt::SkipEmptyParts);
        // check writes one finding per line. These two are the reference the server's diagnostics
        // must match.
        QCOMPARE(checked.size(), 2);

        LanguageServer server;
        Client client(server);
        client.initialize();
        // FullyEncoded percent-encodes both the space and the Chinese file name.
        const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        QVERIFY(uri.contains(u"site%20folder"_s));
        client.open(uri, kTemplate);
        const QList<QJsonObject> published = client.takeDiagnostics();
        QCOMPARE(published.size(), 1);
        QCOMPARE(published.first()[u"uri"_s].toString(), uri);
        // client.open sends version 1, and the published diagnostics carry it back.
        QCOMPARE(published.first()[u"version"_s].toInt(), 1);
        QStringList reported;
        for (const QJsonValue diagnostic : published.first()[u"diagnostics"_s].toArray())
            reported.append(asCheckLine(file, diagnostic.toObject()));
        // The same findings, severities, messages and columns, in the same order.
        QCOMPARE(reported, checked);
    }

    // A settings file's mistakes reach the client's log, one message each, and the user once, in
    // one message, however many documents it serves.
    void settingsMistakesLogged()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Two mistakes: an unknown rule name and a charset value. ReadCheckSettings below confirms
        // the count is 2.
        writeFile(dir.filePath(u".vellumark.ini"_s), "[rules]\nno-such-rule=off\n[site]\ncharset=big5\n");
        LanguageServer server;
        Client client(server);
        client.initialize();
        // Two documents in the same folder share the settings file. Its mistakes must still reach
        // the client only once.
        client.open(QUrl::fromLocalFile(dir.filePath(u"a.htm"_s)).toString(), u"<p>"_s);
        client.open(QUrl::fromLocalFile(dir.filePath(u"b.htm"_s)).toString(), u"<p>"_s);
        client.takeDiagnostics();
        // The server names the settings file by its absolute path, so the expected messages are
        // built with that path too.
        const QString file = QFileInfo(dir.filePath(u".vellumark.ini"_s)).absoluteFilePath();
        const QStringList problems = ReadCheckSettings(file).problems;
        QCOMPARE(problems.size(), 2);
        QStringList told;
        for (const QJsonObject &message : client.received)
            told.append(compact(message));
        // LSP message type 2 is a warning. Each problem gets its own log line, then a single
        // showMessage joins them with "; ".
        QCOMPARE(told, (QStringList{
            compact(QJsonObject{{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, u"window/logMessage"_s},
                                {u"params"_s, QJsonObject{{u"type"_s, 2}, {u"message"_s, file + u": "_s + problems[0]}}}}),
            compact(QJsonObject{{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, u"window/logMessage"_s},
                                {u"params"_s, QJsonObject{{u"type"_s, 2}, {u"message"_s, file + u": "_s + problems[1]}}}}),
            compact(QJsonObject{{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, u"window/showMessage"_s},
                                {u"params"_s, QJsonObject{{u"type"_s, 2}, {u"message"_s, file + u": "_s + problems.join(u"; "_s)}}}}),
        }));
    }

    // A settings file passed over as not trusted is noted in the client's log once; the one
    // above it is used.
    void untrustedSettingsNoted()
    {
#ifndef Q_OS_UNIX
        QSKIP("every settings file is trusted on Windows");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=gbk\n");
        QVERIFY(QDir(dir.path()).mkpath(u"shared"_s));
        // These permission flags grant read, write and execute to owner, user, group and others,
        // making the folder writable by every user.
        QVERIFY(QFile::setPermissions(dir.filePath(u"shared"_s), QFileDevice::Permissions(0x7777)));
        // This file carries a mistake that would be logged if it were read. Since no warning
        // appears, it was passed over.
        writeFile(dir.filePath(u"shared/.vellumark.ini"_s), "[rules]\nno-such-rule=off\n");
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(QUrl::fromLocalFile(dir.filePath(u"shared/a.htm"_s)).toString(), u"<p>"_s);
        client.open(QUrl::fromLocalFile(dir.filePath(u"shared/b.htm"_s)).toString(), u"<p>"_s);
        client.takeDiagnostics();
        // Only the note arrives, once for both documents. The parent folder's settings, which have
        // no mistakes, add nothing.
        QCOMPARE(client.received.size(), 1);
        QCOMPARE(client.received.first()[u"method"_s].toString(), u"window/logMessage"_s);
        // LSP message type 3 is info.
        QCOMPARE(client.received.first()[u"params"_s][u"type"_s].toInt(), 3);
        QCOMPARE(client.received.first()[u"params"_s][u"message"_s].toString(),
                 u"%1 is ignored: it lies in %2, a folder every user may write to"_s.arg(
                     dir.filePath(u"shared/.vellumark.ini"_s), dir.filePath(u"shared"_s)));
#endif
    }

    // The server asks for a watcher on settings files when the client can register one.
    void settingsWatcherRegistered_data()
    {
        QTest::addColumn<bool>("dynamicRegistration");
        QTest::addColumn<QString>("sent");
        QTest::newRow("the client registers watchers") << true
            << u"{\"id\":\"vellumark-watch-settings\",\"jsonrpc\":\"2.0\",\"method\":\"client/registerCapability\","
               u"\"params\":{\"registrations\":[{\"id\":\"vellumark-settings-files\",\"method\":\"workspace/didChangeWatchedFiles\","
               u"\"registerOptions\":{\"watchers\":[{\"globPattern\":\"**/.vellumark.ini\"}]}}]}}"_s;
        QTest::newRow("it does not") << false << QString();
    }

    void settingsWatcherRegistered()
    {
        QFETCH(bool, dynamicRegistration);
        QFETCH(QString, sent);
        LanguageServer server;
        Client client(server);
        // initialize is sent by hand so the client's capabilities can be set, here only
        // watched-file dynamic registration.
        client.request(u"initialize"_s, {{u"capabilities"_s, QJsonObject{{u"workspace"_s, QJsonObject{
                           {u"didChangeWatchedFiles"_s, QJsonObject{{u"dynamicRegistration"_s, dynamicRegistration}}}}}}}});
        // Nothing goes out until the initialized notification.
        QCOMPARE(client.received, QList<QJsonObject>());
        client.notify(u"initialized"_s);
        // The registration is a request from server to client with a fixed string id, sent once.
        QCOMPARE(client.received.isEmpty() ? QString() : compact(client.received.takeFirst()), sent);
        QCOMPARE(client.received, QList<QJsonObject>());
        // The client's answer to that registration is accepted with no further message.
        client.sendRaw("{\"jsonrpc\":\"2.0\",\"id\":\"vellumark-watch-settings\",\"result\":null}");
        QCOMPARE(client.received, QList<QJsonObject>());
    }

    // A settings file written anew: the documents in its folder and below are checked again with
    // it, and its mistakes told again; a document elsewhere is left alone.
    void settingsFileChanges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("republished"); // file names, each with its first finding's severity
        QTest::newRow("the client's watcher") << u"workspace/didChangeWatchedFiles"_s << u"index.htm:3"_s;
        QTest::newRow("saved as an open document") << u"textDocument/didSave"_s << u".vellumark.ini:0 index.htm:3"_s;
        QTest::newRow("changed as an open document") << u"textDocument/didChange"_s << u".vellumark.ini:0 index.htm:3"_s;
    }

    void settingsFileChanges()
    {
        QFETCH(QString, how);
        QFETCH(QString, republished);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(u"site/templets/default"_s));
        QVERIFY(QDir(dir.path()).mkpath(u"other"_s));
        const QString settings = dir.filePath(u"site/.vellumark.ini"_s);
        const QString settingsUri = QUrl::fromLocalFile(settings).toString();
        writeFile(settings, "[rules]\nmissing-slash=warning\n");
        LanguageServer server;
        // Diagnostics after a change wait 10 ms, which the QTRY below waits out.
        server.setDiagnosticsDelay(10);
        Client client(server);
        client.initialize();
        const QString inside = QUrl::fromLocalFile(dir.filePath(u"site/templets/default/index.htm"_s)).toString();
        const QString elsewhere = QUrl::fromLocalFile(dir.filePath(u"other/index.htm"_s)).toString();
        // Both documents hold a header without its slash, so their first finding shows which
        // severity the settings gave.
        client.open(inside, u"{dede:field.title}"_s);
        client.open(elsewhere, u"{dede:field.title}"_s);
        const auto severities = [&client] {
            QStringList found;
            for (const QJsonObject &published : client.takeDiagnostics()) {
                found.append(QFileInfo(QUrl(published[u"uri"_s].toString()).toLocalFile()).fileName() + u':'
                             + QString::number(published[u"diagnostics"_s][0][u"severity"_s].toInt()));
            }
            return found;
        };
        // Inside the site folder missing-slash is a warning (2). Elsewhere it keeps the default,
        // an error (1). Both files are named index.htm.
        QCOMPARE(severities(), (QStringList{u"index.htm:2"_s, u"index.htm:1"_s}));
        // For the two document routes, the settings file is opened as a document first. It is then
        // republished itself, with no diagnostics, which is the ":0" in those rows.
        if (how != u"workspace/didChangeWatchedFiles")
            client.notify(u"textDocument/didOpen"_s, {{u"textDocument"_s, QJsonObject{{u"uri"_s, settingsUri}, {u"languageId"_s, u"ini"_s},
                                                                                      {u"version"_s, 1}, {u"text"_s, u"[rules]\nmissing-slash=warning\n"_s}}}});
        client.takeDiagnostics();
        // missing-slash becomes a note (3), and one mistake is added for the log to report.
        writeFile(settings, "[rules]\nmissing-slash=note\nno-such-rule=off\n");
        if (how == u"workspace/didChangeWatchedFiles") {
            // FileChangeType 2 means changed.
            client.notify(how, {{u"changes"_s, QJsonArray{QJsonObject{{u"uri"_s, settingsUri}, {u"type"_s, 2}}}}});
        } else if (how == u"textDocument/didSave") {
            client.notify(how, textDocument(settingsUri));
        } else {
            // This change has no range, so it replaces the whole text.
            client.notify(how, {{u"textDocument"_s, QJsonObject{{u"uri"_s, settingsUri}, {u"version"_s, 2}}},
                                {u"contentChanges"_s, QJsonArray{QJsonObject{{u"text"_s, u"[rules]\nmissing-slash=note\nno-such-rule=off\n"_s}}}}});
        }
        // Republication waits for the diagnostics delay, so this polls.
        QTRY_VERIFY(!client.received.isEmpty());
        QCOMPARE(client.received.first()[u"method"_s].toString(), u"window/logMessage"_s);
        // There is a single problem, so joining with nothing gives exactly that problem's text.
        QCOMPARE(client.received.first()[u"params"_s][u"message"_s].toString(),
                 QFileInfo(settings).absoluteFilePath() + u": "_s + ReadCheckSettings(settings).problems.join(QString()));
        client.received.removeFirst();
        QCOMPARE(client.received.first()[u"method"_s].toString(), u"window/showMessage"_s);
        client.received.removeFirst();
        QStringList found = severities();
        found.sort();
        // Sorted, the settings file and the inside document appear. The document in "other" is not
        // republished.
        QCOMPARE(found.join(u' '), republished);
        QCOMPARE(client.received, QList<QJsonObject>());
    }

    // A document's headers are measured in a charset taken in this order: --encoding, the
    // settings file's [site] charset, the site's own, the bytes of its file on disk as "vellumark
    // check" reads them; UTF-8 when none says. A hover on a tag's name says which was used.
    void charsetMeasured_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("file"); // the file's encoding on disk: gbk, utf-8, ascii, or none for no file
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("trailBytes"); // gbk-trail-byte findings
        QTest::newRow("a GBK file") << QString() << QString() << QString() << u"gbk"_s
                                    << u"标签头长度按 GBK 字节计（磁盘上文件的编码）。"_s << 1;
        QTest::newRow("a UTF-8 file") << QString() << QString() << QString() << u"utf-8"_s
                                      << u"标签头长度按 UTF-8 字节计（磁盘上文件的编码）。"_s << 0;
        QTest::newRow("an ASCII file") << QString() << QString() << QString() << u"ascii"_s << kNoCharsetSaid << 0;
        QTest::newRow("no file") << QString() << QString() << QString() << u"none"_s << kNoCharsetSaid << 0;
        QTest::newRow("the settings over the file") << QString() << u"gbk"_s << QString() << u"utf-8"_s
                                                    << u"标签头长度按 GBK 字节计（.vellumark.ini 的 [site] charset）。"_s << 1;
        QTest::newRow("the option over the settings") << u"utf-8"_s << u"gbk"_s << QString() << u"gbk"_s
                                                      << u"标签头长度按 UTF-8 字节计（vellumark lsp --encoding）。"_s << 0;
        QTest::newRow("the site over the file") << QString() << QString() << u"gbk"_s << u"utf-8"_s
                                                << u"标签头长度按 GBK 字节计（站点的 $cfg_soft_lang）。"_s << 1;
        QTest::newRow("the settings over the site") << QString() << u"utf-8"_s << u"gbk"_s << u"gbk"_s
                                                    << u"标签头长度按 UTF-8 字节计（.vellumark.ini 的 [site] charset）。"_s << 0;
    }

    void charsetMeasured()
    {
        QFETCH(QString, option);
        QFETCH(QString, settings);
        QFETCH(QString, site);
        QFETCH(QString, file);
        QFETCH(QString, said);
        QFETCH(int, trailBytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 亇 is the one non-ASCII character in the header. Measured as GBK it draws one
        // gbk-trail-byte finding; as UTF-8, none.
        const QString text = u"{dede:arclist title='亇' row='5'}[field:title/]{/dede:arclist}\n"_s;
        const QString path = dir.filePath(u"index.htm"_s);
        if (file == u"gbk") {
            QStringEncoder encoder("GBK");
            writeFile(path, encoder.encode(text));
        } else if (file == u"utf-8") {
            writeFile(path, text.toUtf8());
        } else if (file == u"ascii") {
            // The ASCII file leaves out 亇, so its bytes say nothing about an encoding, even though
            // the opened text still holds it.
            writeFile(path, "{dede:arclist row='5'}[field:title/]{/dede:arclist}\n");
        }
        if (!settings.isEmpty())
            writeFile(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=" + settings.toUtf8() + "\n");
        LanguageServer server;
        // An empty string stands for no --encoding option.
        server.setEncoding(option);
        QStringList askedFor;
        if (!site.isEmpty()) {
            // The callback records each path it is asked about and answers with the row's charset.
            server.setSiteCharset([&askedFor, site](const QString &asked) {
                askedFor.append(asked);
                return site;
            });
        }
        Client client(server);
        client.initialize();
        const QString uri = QUrl::fromLocalFile(path).toString();
        client.open(uri, text);
        int found = 0;
        for (const QJsonValue diagnostic : client.takeDiagnostics().value(0)[u"diagnostics"_s].toArray())
            found += diagnostic[u"code"_s].toString() == u"gbk-trail-byte" ? 1 : 0;
        QCOMPARE(found, trailBytes);
        // Position 8 falls inside "arclist". The hover's markdown is split into paragraphs at
        // blank lines to find the one on header length.
        const QStringList paragraphs = client.request(u"textDocument/hover"_s, at(uri, 0, 8))[u"contents"_s][u"value"_s].toString().split(u"\n\n"_s);
        const auto line = std::find_if(paragraphs.cbegin(), paragraphs.cend(),
                                       [](const QString &paragraph) { return paragraph.startsWith(u"标签头长度"_s); });
        QCOMPARE(line == paragraphs.cend() ? QString() : *line, said);
        // This is checked only when neither the option nor the settings decides. The site is then
        // asked once, with the document's file path.
        if (!site.isEmpty() && option.isEmpty() && settings.isEmpty())
            QCOMPARE(askedFor, QStringList{path});
    }

    // The server's own watch: a settings file above the workspace's folder, where the client's
    // watcher does not reach, made, written or removed: the document is checked again with it,
    // without a word from the client.
    void settingsAboveTheRootWatched_data()
    {
        QTest::addColumn<QByteArray>("before"); // the settings file's text; empty for none
        QTest::addColumn<QByteArray>("after");  // the same; empty to remove it
        QTest::addColumn<int>("severityBefore");
        QTest::addColumn<int>("severityAfter");
        // Severity 2 is warning and 3 is note. With no settings file, missing-slash stays an error
        // (1).
        QTest::newRow("written") << "[rules]\nmissing-slash=warning\n"_ba << "[rules]\nmissing-slash=note\n"_ba << 2 << 3;
        QTest::newRow("made") << QByteArray() << "[rules]\nmissing-slash=warning\n"_ba << 1 << 2;
        QTest::newRow("removed") << "[rules]\nmissing-slash=note\n"_ba << QByteArray() << 3 << 1;
    }

    void settingsAboveTheRootWatched()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, severityBefore);
        QFETCH(int, severityAfter);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(u"site/templets/default"_s));
        const QString settings = dir.filePath(u"site/.vellumark.ini"_s);
        if (!before.isEmpty())
            writeFile(settings, before);
        LanguageServer server;
        server.setDiagnosticsDelay(10);
        Client client(server);
        // The workspace root is site/templets, so site/.vellumark.ini lies above it, out of reach
        // of a client watcher on the workspace.
        client.request(u"initialize"_s,
                       {{u"rootUri"_s, QUrl::fromLocalFile(dir.filePath(u"site/templets"_s)).toString()},
                        {u"capabilities"_s, QJsonObject{{u"workspace"_s, QJsonObject{{u"didChangeWatchedFiles"_s,
                                                                                      QJsonObject{{u"dynamicRegistration"_s, true}}}}}}}});
        client.notify(u"initialized"_s);
        // This drops the watcher registration sent on initialized.
        client.received.clear();
        const QString uri = QUrl::fromLocalFile(dir.filePath(u"site/templets/default/index.htm"_s)).toString();
        client.open(uri, u"{dede:field.title}"_s);
        QCOMPARE(client.takeDiagnostics().value(0)[u"diagnostics"_s][0][u"severity"_s].toInt(), severityBefore);
        if (after.isEmpty())
            QVERIFY(QFile::remove(settings));
        else
            writeFile(settings, after);
        // File system notices can be slow, so this allows up to 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!client.received.isEmpty(), 5000);
        const QList<QJsonObject> published = client.takeDiagnostics();
        QCOMPARE(published.size(), 1);
        QCOMPARE(published.first()[u"diagnostics"_s][0][u"severity"_s].toInt(), severityAfter);
        // The same change told by the client as well is not handled again.
        client.notify(u"workspace/didChangeWatchedFiles"_s,
                      {{u"changes"_s, QJsonArray{QJsonObject{{u"uri"_s, QUrl::fromLocalFile(settings).toString()}, {u"type"_s, 2}}}}});
        // 200 ms is well past the 10 ms delay, so any second publication would have arrived.
        QTest::qWait(200);
        QCOMPARE(client.received, QList<QJsonObject>());
    }

    // Ranges: from the finding to the end of its token, in the encoding agreed.
    void diagnosticRanges_data()
    {
        QTest::addColumn<QJsonArray>("offered");
        QTest::addColumn<QString>("ranges");
        QTest::newRow("UTF-16") << QJsonArray()
                                << u"1:0-1:23 2:27-2:35 2:49-2:57 3:0-3:17"_s;
        QTest::newRow("UTF-8") << QJsonArray{u"utf-8"_s}
                               << u"1:0-1:23 2:35-2:43 2:57-2:65 3:0-3:17"_s;
    }

    void diagnosticRanges()
    {
        QFETCH(QJsonArray, offered);
        QFETCH(QString, ranges);
        LanguageServer server;
        Client client(server);
        client.initialize(offered);
        client.open(u"untitled:a"_s, QString(kTemplate).remove(u"<!-- vellumark-disable-next-line missing-slash -->"_s));
        QStringList found;
        for (const QJsonValue diagnostic : client.takeDiagnostics().value(0)[u"diagnostics"_s].toArray()) {
            const QJsonObject range = diagnostic[u"range"_s].toObject();
            found.append(u"%1:%2-%3:%4"_s.arg(range[u"start"_s][u"line"_s].toInt())
                             .arg(range[u"start"_s][u"character"_s].toInt())
                             .arg(range[u"end"_s][u"line"_s].toInt())
                             .arg(range[u"end"_s][u"character"_s].toInt()));
        }
        QCOMPARE(found.join(u' '), ranges);
    }

    // Changes while typing: one publication once they pause, for the last text and version; a
    // range replaced in the text as it stands.
    void changesCoalesced()
    {
        LanguageServer server;
        server.setDiagnosticsDelay(20);
        Client client(server);
        client.initialize();
        // The header runs from "{" at 3; its "/" is at 20 and its "}" at 21.
        client.open(u"untitled:a"_s, u"<p>{dede:field.title/}</p>\n"_s);
        QCOMPARE(client.takeDiagnostics().value(0)[u"diagnostics"_s].toArray(), QJsonArray());
        const auto change = [&](int version, int from, int to, const QString &text) {
            const QJsonObject range{{u"start"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, from}}},
                                    {u"end"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, to}}}};
            client.notify(u"textDocument/didChange"_s,
                          {{u"textDocument"_s, QJsonObject{{u"uri"_s, u"untitled:a"_s}, {u"version"_s, version}}},
                           {u"contentChanges"_s, QJsonArray{QJsonObject{{u"range"_s, range}, {u"text"_s, text}}}}});
        };
        // Deleting the "/" makes a missing-slash finding.
        change(2, 20, 21, QString()); // "/" deleted
        // Inserting 中 before the tag shifts it one to the right. The range published is 4-21, "{"
        // to before "}", computed on the text after both changes.
        change(3, 3, 3, u"中"_s);
        // The delay has not passed yet, so nothing is published right after the changes.
        QCOMPARE(client.takeDiagnostics(), QList<QJsonObject>());
        QTRY_COMPARE(client.received.size(), 1);
        QCOMPARE(compact(client.takeDiagnostics().value(0)),
                 u"{\"diagnostics\":[{\"code\":\"missing-slash\",\"message\":\"{dede:field.title} 没有以 /} 结尾，"
                 u"也没有 {/dede:field.title}：DedeCMS 读到这里报错并停止解析，它和其后的全部内容原样出现在页面上\","
                 u"\"range\":{\"end\":{\"character\":21,\"line\":0},\"start\":{\"character\":4,\"line\":0}},"
                 u"\"severity\":1,\"source\":\"vellumark\"}],\"uri\":\"untitled:a\",\"version\":3}"_s);
        // Closing publishes an empty list with no version, which clears the client's diagnostics.
        client.notify(u"textDocument/didClose"_s, textDocument(u"untitled:a"_s));
        QCOMPARE(compact(client.takeDiagnostics().value(0)), u"{\"diagnostics\":[],\"uri\":\"untitled:a\"}"_s);
    }

    // A request that needs the findings, asked for while the changes have not paused, checks the
    // current text at once: a code action gets its fix, a hover on the finding its rule, a pull of
    // the diagnostics the findings; the diagnostics are still sent once the changes pause.
    void requestsCheckAtOnce()
    {
        LanguageServer server;
        server.setDiagnosticsDelay(20);
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"<p>\n"_s);
        client.takeDiagnostics();
        // This is a full-text change to version 2. Its check waits the 20 ms delay.
        client.notify(u"textDocument/didChange"_s,
                      {{u"textDocument"_s, QJsonObject{{u"uri"_s, u"untitled:a"_s}, {u"version"_s, 2}}},
                       {u"contentChanges"_s, QJsonArray{QJsonObject{{u"text"_s, u"{dede:field.title}\n"_s}}}}});
        // Position 8 is inside "field.title". The same params serve the code action and the hovers
        // below.
        QJsonObject params = at(u"untitled:a"_s, 0, 8);
        params.insert(u"range"_s, QJsonObject{{u"start"_s, params[u"position"_s]}, {u"end"_s, params[u"position"_s]}});
        params.insert(u"context"_s, QJsonObject{{u"diagnostics"_s, QJsonArray()}});
        const QJsonArray actions = client.request(u"textDocument/codeAction"_s, params).toArray();
        QCOMPARE(actions.size(), 1);
        // The fix inserts "/" at 17, just before "}", which shows the action was computed on the
        // changed text.
        QCOMPARE(compact(actions.first()[u"edit"_s].toObject()),
                 u"{\"changes\":{\"untitled:a\":[{\"newText\":\"/\",\"range\":{\"end\":{\"character\":17,\"line\":0},"
                 u"\"start\":{\"character\":17,\"line\":0}}}]}}"_s);
        // The hover a server gives once the text is checked (on opening it).
        LanguageServer checkedServer;
        Client checkedClient(checkedServer);
        checkedClient.initialize();
        checkedClient.open(u"untitled:a"_s, u"{dede:field.title}\n"_s);
        const QString checkedHover = checkedClient.request(u"textDocument/hover"_s, params)[u"contents"_s][u"value"_s].toString();
        QVERIFY(checkedHover.endsWith(u"\n\n%1\n\n---\n\nmissing-slash：%2（`vellumark check --explain missing-slash`）"_s.arg(
            kNoCharsetSaid, FindCheckRule(u"missing-slash"_s)->title)));
        // A hover before the delay matches one given after a full check on opening.
        QCOMPARE(client.request(u"textDocument/hover"_s, params)[u"contents"_s][u"value"_s].toString(), checkedHover);
        // A pull of the diagnostics reports kind "full" with the single missing-slash item.
        const QJsonValue pulled = client.request(u"textDocument/diagnostic"_s, textDocument(u"untitled:a"_s));
        QCOMPARE(pulled[u"kind"_s].toString(), u"full"_s);
        QCOMPARE(pulled[u"items"_s].toArray().size(), 1);
        QCOMPARE(pulled[u"items"_s][0][u"code"_s].toString(), u"missing-slash"_s);
        // The checks done for these requests publish nothing early.
        QCOMPARE(client.received, QList<QJsonObject>());
        QTRY_COMPARE(client.received.size(), 1);
        const QList<QJsonObject> published = client.takeDiagnostics();
        QCOMPARE(published.size(), 1);
        // The pushed diagnostics still come once the changes pause, for version 2, and equal the
        // pulled items.
        QCOMPARE(published.first()[u"version"_s].toInt(), 2);
        QCOMPARE(published.first()[u"diagnostics"_s].toArray(), pulled[u"items"_s].toArray());
    }

    // Each action's title, kind, whether it is preferred, and its edits. A finding's fix is the
    // preferred action; its suggestion (another name) is offered as such, not preferred, and is
    // not among the fixes of the whole file. Those come only when the client asks for
    // source.fixAll (or "source"), never with the quick fixes of a range.
    void codeActions_data()
    {
        // Rows give the line of the requested range (characters 2 to 40), the kinds asked for, and
        // the expected titles and edits. Edits are written as line:start-line:end, then the new
        // text.
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("edits");
        const QString fixAll = u"修复本文件中所有可自动修复的问题 source.fixAll (not preferred)"_s;
        const QString fixFirst = u"修复：{dede:field.title} 没有以 /} 结尾，也没有 {/dede:field.title}：DedeCMS 读到这里报错并停止解析，它和其后的全部内容原样出现在页面上 quickfix (preferred)"_s;
        // The fix inserts "/" at 0:17, before the "}" of "{dede:field.title}".
        QTest::newRow("on the first") << 0 << QStringList() << QStringList{fixFirst} << u"0:17-0:17 /"_s;
        QTest::newRow("on a clean line") << 2 << QStringList() << QStringList() << QString();
        QTest::newRow("on a site's own tag")
            << 3 << QStringList()
            << QStringList{u"建议（请确认）：DedeCMS 没有 types 标签，它连同内容在页面上什么也不显示；是不是 type？ quickfix (not preferred)"_s}
            << u"3:6-3:11 type 3:28-3:33 type"_s;
        QTest::newRow("quick fixes asked for") << 0 << QStringList{u"quickfix"_s} << QStringList{fixFirst} << u"0:17-0:17 /"_s;
        // A fix-all requested on a clean line still covers the whole file. Its two insertions, at
        // 0:17 and 1:23, become one edit that replaces the span between them with "/" added at
        // each end.
        QTest::newRow("fix all asked for") << 2 << QStringList{u"source.fixAll"_s} << QStringList{fixAll}
                                           << u"0:17-1:23 /}\n{dede:field.description/"_s;
        QTest::newRow("source actions asked for") << 0 << QStringList{u"source"_s} << QStringList{fixAll}
                                                  << u"0:17-1:23 /}\n{dede:field.description/"_s;
        // When both kinds are asked for, the quick fix comes before the fix-all.
        QTest::newRow("both asked for") << 0 << QStringList{u"quickfix"_s, u"source.fixAll"_s}
                                        << QStringList{fixFirst, fixAll}
                                        << u"0:17-0:17 / | 0:17-1:23 /}\n{dede:field.description/"_s;
    }

    void codeActions()
    {
        QFETCH(int, line);
        QFETCH(QStringList, only);
        QFETCH(QStringList, titles);
        QFETCH(QString, edits);
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"{dede:field.title}\n{dede:field.description}\n<p>\n{dede:types row='3'}x{/dede:types}\n"_s);
        QJsonObject params = textDocument(u"untitled:a"_s);
        params.insert(u"range"_s, QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, 2}}},
                                              {u"end"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, 40}}}});
        QJsonObject context{{u"diagnostics"_s, QJsonArray()}};
        if (!only.isEmpty())
            context.insert(u"only"_s, QJsonArray::fromStringList(only));
        params.insert(u"context"_s, context);
        QStringList foundTitles;
        QStringList foundEdits;
        for (const QJsonValue action : client.request(u"textDocument/codeAction"_s, params).toArray()) {
            foundTitles.append(action[u"title"_s].toString() + u' ' + action[u"kind"_s].toString()
                               + (action[u"isPreferred"_s].toBool() ? u" (preferred)"_s : u" (not preferred)"_s));
            QStringList actionEdits;
            // Only the edits for this document's URI are read.
            for (const QJsonValue edit : action[u"edit"_s][u"changes"_s][u"untitled:a"_s].toArray()) {
                const QJsonObject range = edit[u"range"_s].toObject();
                actionEdits.append(u"%1:%2-%3:%4 %5"_s.arg(range[u"start"_s][u"line"_s].toInt())
                                       .arg(range[u"start"_s][u"character"_s].toInt())
                                       .arg(range[u"end"_s][u"line"_s].toInt())
                                       .arg(range[u"end"_s][u"character"_s].toInt())
                                       .arg(edit[u"newText"_s].toString()));
            }
            foundEdits.append(actionEdits.join(u' '));
        }
        QCOMPARE(foundTitles, titles);
        QCOMPARE(foundEdits.join(u" | "_s), edits);
    }

    // Malformed parameters of a request on a document get InvalidParams, naming what is wrong.
    void malformedParams_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("message");
        // Each row breaks one part of the params, and the message names the part by its path.
        const QJsonObject document{{u"uri"_s, u"untitled:a"_s}};
        QTest::newRow("no document") << u"textDocument/hover"_s << QJsonObject{{u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 0}}}}
                                     << u"textDocument.uri is missing"_s;
        QTest::newRow("no position") << u"textDocument/hover"_s << QJsonObject{{u"textDocument"_s, document}}
                                     << u"position is not a position (line and character, numbers from 0)"_s;
        QTest::newRow("a negative line") << u"textDocument/completion"_s
                                         << QJsonObject{{u"textDocument"_s, document}, {u"position"_s, QJsonObject{{u"line"_s, -1}, {u"character"_s, 0}}}}
                                         << u"position is not a position (line and character, numbers from 0)"_s;
        QTest::newRow("a trigger kind out of range")
            << u"textDocument/completion"_s
            << QJsonObject{{u"textDocument"_s, document}, {u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 0}}},
                           {u"context"_s, QJsonObject{{u"triggerKind"_s, 7}}}}
            << u"context.triggerKind is not 1, 2 or 3"_s;
        QTest::newRow("a range without its end")
            << u"textDocument/codeAction"_s
            << QJsonObject{{u"textDocument"_s, document}, {u"range"_s, QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 0}}}}}}
            << u"range.end is not a position (line and character, numbers from 0)"_s;
        QTest::newRow("kinds that are no list")
            << u"textDocument/codeAction"_s
            << QJsonObject{{u"textDocument"_s, document},
                           {u"range"_s, QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 0}}},
                                                    {u"end"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 0}}}}},
                           {u"context"_s, QJsonObject{{u"only"_s, u"quickfix"_s}}}}
            << u"context.only is not a list of kinds"_s;
    }

    void malformedParams()
    {
        QFETCH(QString, method);
        QFETCH(QJsonObject, params);
        QFETCH(QString, message);
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"<p>"_s);
        client.takeDiagnostics();
        // The failing request is the client's second, so its id is 2. The code is -32602, invalid
        // params.
        QCOMPARE(compact(client.request(method, params).toObject()),
                 compact(QJsonObject{{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, 2},
                                     {u"error"_s, QJsonObject{{u"code"_s, -32602}, {u"message"_s, message}}}}));
    }

    void hover_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<QString>("text");
        QTest::newRow("a block's name") << 8
            << u"**{dede:channel}**\n\n块标签，写作 `{dede:channel …}…{/dede:channel}`。标签体是行模板：只读取 [field:] 字段，"
               u"其中的 {dede:} 标签原样输出。\n\n读取的属性：`typeid`、`reid`、`row`、`col`、`type`、`currentstyle`、"
               u"`cacheid`、`function`、`runphp`、`source`、`alt`\n\n"_s + kNoCharsetSaid;
        QTest::newRow("an attribute with choices") << 24
            << u"**type**（`channel` 的属性）\n\n值：以下之一 `top`、`son`、`self`、`sun`。"_s;
        QTest::newRow("an attribute the tag does not read") << 35
            << u"**titlelen**（`channel` 的属性）\n\n`channel` 不读取这个属性。\n\n---\n\n"
               u"unknown-attribute：标签不读这个属性（`vellumark check --explain unknown-attribute`）\n\n"
               u"byte-length：titlelen 等按字节计（`vellumark check --explain byte-length`）"_s;
        QTest::newRow("a field") << 58 << u"**[field:typename/]**\n\n行模板中的字段 typename。"_s;
        QTest::newRow("an unknown tag") << 93
            << u"**{dede:nosuch}**\n\nDedeCMS 不认识这个标签：它在页面上什么也不显示。\n\n"_s + kNoCharsetSaid + u"\n\n---\n\n"
               u"custom-tag：不是 DedeCMS 自带的标签（`vellumark check --explain custom-tag`）"_s;
    }

    void hover()
    {
        QFETCH(int, character);
        QFETCH(QString, text);
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"{dede:channel row='3' type='son' titlelen='2'}<a>[field:typename/]</a>{/dede:channel}{dede:nosuch/}"_s);
        const QJsonValue hover = client.request(u"textDocument/hover"_s, at(u"untitled:a"_s, 0, character));
        QCOMPARE(hover[u"contents"_s][u"kind"_s].toString(), u"markdown"_s);
        QCOMPARE(hover[u"contents"_s][u"value"_s].toString(), text);
    }

    void noHoverOutsideNames()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"<p>{dede:field.title/}</p>"_s);
        // Character 1 is inside the HTML "<p>", which is not a tag's name, so the answer is null.
        QCOMPARE(client.request(u"textDocument/hover"_s, at(u"untitled:a"_s, 0, 1)), QJsonValue(QJsonValue::Null));
    }

    // The shape every client takes: an item's textEdit replaces only the name typed after the
    // last separator (what Neovim's omnifunc takes for the word), with the name itself; its
    // filterText and insertText are the whole symbol (what eglot and VS Code read: "dede:arc" in
    // "{dede:arc"), the document's text before that name and then the name; it is inserted as it
    // stands (insertTextMode asIs). The items are those whose symbol starts with what is typed.
    void completion_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("symbol");  // what is typed of the symbol
        QTest::addColumn<QString>("edited");  // what the textEdit replaces
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("first"); // the first item, whole, its range aside
        // The expected labels are taken from the same rule tables the server uses, so they stay in
        // step when the tables change.
        const TagRule &arclist = *FindTagRule(u"arclist"_s);
        const TagRule &channel = *FindTagRule(u"channel"_s);
        const QStringList orderby = FindAttributeRule(arclist, u"orderby"_s)->choices;
        // This builds the expected first item with its textEdit replaced by its newText;
        // completion() checks the range separately. CompletionItemKind values: 14 keyword, 10
        // property, 12 value, 5 field, 6 variable.
        const auto item = [](const QString &label, int kind, const QString &detail, const QString &symbol) {
            return u"{\"detail\":\"%1\",\"filterText\":\"%2\",\"insertText\":\"%2\",\"insertTextMode\":1,\"kind\":%3,"
                   u"\"label\":\"%4\",\"newText\":\"%4\",\"sortText\":\"0000\"}"_s.arg(detail, symbol, QString::number(kind), label);
        };
        // The edit covers only "arc", characters 9 to 12. filterText and insertText hold the whole
        // "dede:arclist".
        QTest::newRow("a tag's name") << u"<p>{dede:arc"_s << u"dede:arc"_s << u"arc"_s
                                      << startingWith(KnownTagNames(), u"arc"_s)
                                      << item(u"arclist"_s, 14, u"块标签"_s, u"dede:arclist"_s);
        QTest::newRow("a tag's opening") << u"<p>{dede:"_s << u"dede:"_s << QString() << KnownTagNames()
                                         << item(u"arclist"_s, 14, u"块标签"_s, u"dede:arclist"_s);
        QTest::newRow("an attribute") << u"{dede:channel type='son' "_s << QString() << QString() << AttributeNames(channel)
                                      << item(u"typeid"_s, 10, u"{dede:channel} 的属性"_s, u"typeid"_s);
        QTest::newRow("an attribute typed") << u"{dede:channel ro"_s << u"ro"_s << u"ro"_s
                                            << startingWith(AttributeNames(channel), u"ro"_s)
                                            << item(u"row"_s, 10, u"{dede:channel} 的属性"_s, u"row"_s);
        QTest::newRow("a value after a quote") << u"{dede:arclist orderby='"_s << QString() << QString() << orderby
                                               << item(u"hot"_s, 12, u"orderby"_s, u"hot"_s);
        QTest::newRow("a value typed") << u"{dede:arclist orderby=\"cl"_s << u"cl"_s << u"cl"_s << startingWith(orderby, u"cl"_s)
                                       << item(u"click"_s, 12, u"orderby"_s, u"click"_s);
        QTest::newRow("a bare value typed") << u"{dede:channel type=s"_s << u"s"_s << u"s"_s
                                            << startingWith(FindAttributeRule(channel, u"type"_s)->choices, u"s"_s)
                                            << item(u"son"_s, 12, u"type"_s, u"son"_s);
        QTest::newRow("a value after a comma") << u"{dede:arclist flag='h,"_s << QString() << QString()
                                               << FindAttributeRule(arclist, u"flag"_s)->choices
                                               << item(u"h"_s, 12, u"flag"_s, u"h"_s);
        QTest::newRow("a value typed after a comma") << u"{dede:arclist flag='h,p"_s << u"p"_s << u"p"_s
                                                     << QStringList{u"p"_s} << item(u"p"_s, 12, u"flag"_s, u"p"_s);
        // The "." splits the choice, so only "co" is replaced, while insertText carries
        // "image.commend".
        QTest::newRow("a choice's second part") << u"{dede:arclist type='image.co"_s << u"image.co"_s << u"co"_s
                                                << QStringList{u"commend"_s}
                                                << item(u"commend"_s, 12, u"type"_s, u"image.commend"_s);
        // The escaped "\}" inside a value does not end the header, so the quote after orderby
        // still starts a value.
        QTest::newRow("after an escaped brace") << u"{dede:arclist keyword='a\\}' orderby='"_s << QString() << QString()
                                                << orderby << item(u"hot"_s, 12, u"orderby"_s, u"hot"_s);
        // Nothing is offered at the quote here, and no first item is checked.
        QTest::newRow("a name running to its =") << u"{dede:arclist flag orderby='"_s << QString() << QString()
                                                 << QStringList() << QString();
        QTest::newRow("a field") << u"{dede:arclist}[field:ti"_s << u"field:ti"_s << u"ti"_s
                                 << startingWith(CommonFieldNames(), u"ti"_s) << item(u"title"_s, 5, u"字段"_s, u"field:title"_s);
        QTest::newRow("a global in a field") << u"{dede:arclist}[field:global.cfg_we"_s << u"field:global.cfg_we"_s
                                             << u"cfg_we"_s << startingWith(StockGlobalNames(), u"cfg_we"_s)
                                             << item(u"cfg_webname"_s, 6, u"默认安装的全局变量"_s, u"field:global.cfg_webname"_s);
        QTest::newRow("a page's field") << u"{dede:field."_s << u"dede:field."_s << QString() << CommonFieldNames()
                                        << item(u"id"_s, 5, u"文档的字段"_s, u"dede:field.id"_s);
        // The typed "Field" keeps its capital in filterText and insertText, and fields still
        // match.
        QTest::newRow("a page's field typed") << u"<title>{dede:Field.ti"_s << u"dede:Field.ti"_s << u"ti"_s
                                              << startingWith(CommonFieldNames(), u"ti"_s)
                                              << item(u"title"_s, 5, u"文档的字段"_s, u"dede:Field.title"_s);
        QTest::newRow("a global") << u"{dede:global."_s << u"dede:global."_s << QString() << StockGlobalNames()
                                  << item(u"cfg_addon_domain"_s, 6, u"默认安装的全局变量"_s, u"dede:global.cfg_addon_domain"_s);
        QTest::newRow("a global typed") << u"{dede:global.cfg_web"_s << u"dede:global.cfg_web"_s << u"cfg_web"_s
                                        << startingWith(StockGlobalNames(), u"cfg_web"_s)
                                        << item(u"cfg_webname"_s, 6, u"默认安装的全局变量"_s, u"dede:global.cfg_webname"_s);
        // Once the header is closed, a tag may start again, so snippets and builders are offered.
        // Their first item is not checked here.
        QTest::newRow("after a closed header") << u"{dede:arclist row='1'} "_s << QString() << QString()
                                               << insertLabels(QString()) << QString();
        QTest::newRow("a word outside tags") << u"<p>arc"_s << u"arc"_s << u"arc"_s << insertLabels(u"arc"_s) << QString();
        QTest::newRow("outside tags") << u"<p>text "_s << QString() << QString() << insertLabels(QString()) << QString();
        // keyword takes free text, so no choices are offered.
        QTest::newRow("a value of free text") << u"{dede:arclist keyword='"_s << QString() << QString() << QStringList()
                                              << QString();
        QTest::newRow("in a field's header") << u"{dede:arclist}[field:title function='"_s << QString() << QString()
                                             << QStringList() << QString();
    }

    void completion()
    {
        QFETCH(QString, before);
        QFETCH(QString, symbol);
        QFETCH(QString, edited);
        QFETCH(QStringList, labels);
        QFETCH(QString, first);
        LanguageServer server;
        Client client(server);
        client.initialize();
        // A second line follows, so the position is never at the end of the document.
        client.open(u"untitled:a"_s, before + u"\n<p>after</p>"_s);
        const QJsonArray items = client.request(u"textDocument/completion"_s, at(u"untitled:a"_s, 0, int(before.size()))).toArray();
        QStringList found;
        // The edit covers only the trailing name: before.size() − edited.size(). For
        // "<p>{dede:arc" that is 12 − 3 = 9.
        const QJsonObject range{{u"start"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, int(before.size() - edited.size())}}},
                                {u"end"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, int(before.size())}}}};
        for (const QJsonValue item : items) {
            found.append(item[u"label"_s].toString());
            QCOMPARE(item[u"textEdit"_s][u"range"_s].toObject(), range);
            const QString filterText = item[u"filterText"_s].toString();
            // An item is kept only if its filterText starts with what is typed, ignoring case.
            QVERIFY2(filterText.startsWith(symbol, Qt::CaseInsensitive), qPrintable(filterText));
            QCOMPARE(item[u"insertText"_s].toString(), filterText);
            QCOMPARE(item[u"insertTextMode"_s].toInt(), 1);
            // sortText is the item's zero-padded index ("0000", "0001", …), so clients keep the
            // server's order.
            QCOMPARE(item[u"sortText"_s].toString(), u"%1"_s.arg(found.size() - 1, 4, 10, QChar(u'0')));
        }
        QCOMPARE(found, labels);
        if (!first.isEmpty()) {
            QJsonObject whole = items.first().toObject();
            // This swaps the textEdit for its newText so the item can be compared without its
            // range.
            whole.insert(u"newText"_s, whole.take(u"textEdit"_s)[u"newText"_s]);
            QCOMPARE(compact(whole), first);
        }
    }

    // After "{dede:field." the fields of the site's content models follow the common ones.
    void siteFieldsCompleted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LanguageServer server;
        QStringList askedFor;
        // The callback gets the document's file path and gives the site's fields. "price" does not
        // start with "ti" and is dropped; "tiexpress" follows the common fields.
        server.setSiteFields([&askedFor](const QString &path) {
            askedFor.append(path);
            return QStringList{u"price"_s, u"tiexpress"_s};
        });
        Client client(server);
        client.initialize();
        const QString file = dir.filePath(u"article_article.htm"_s);
        client.open(QUrl::fromLocalFile(file).toString(), u"{dede:field.ti"_s);
        QStringList labels;
        // Character 14 is the end of "{dede:field.ti".
        for (const QJsonValue item : client.request(u"textDocument/completion"_s, at(QUrl::fromLocalFile(file).toString(), 0, 14)).toArray())
            labels.append(item[u"label"_s].toString());
        QCOMPARE(labels, startingWith(CommonFieldNames(), u"ti"_s) + QStringList{u"tiexpress"_s});
        QCOMPARE(askedFor, QStringList{file});
    }

    // Every pick of the catalogue where a tag may start: its caption, its page, its text in the
    // document's own line ends (the catalogue writes CR LF), found by its id as well; its
    // insertText (what eglot puts in first) the words it is found by, not the text with CR LF.
    void snippetCompletion_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("lineBreak");
        // The line break used is the document's first one: this text starts with LF though a CR LF
        // comes later.
        QTest::newRow("LF") << u"<div>\n</div>\r\n"_s << u"\n"_s;
        QTest::newRow("CR LF") << u"<div>\r\n</div>\n"_s << u"\r\n"_s;
        QTest::newRow("CR") << u"<div>\r</div>"_s << u"\r"_s;
        // A document with no line break gets LF.
        QTest::newRow("one line") << u"<div></div>"_s << u"\n"_s;
    }

    void snippetCompletion()
    {
        QFETCH(QString, document);
        QFETCH(QString, lineBreak);
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, document);
        // Position 5 is just after "<div>", where a tag may start, so every pick and every builder
        // is offered.
        const QJsonArray items = client.request(u"textDocument/completion"_s, at(u"untitled:a"_s, 0, 5)).toArray();
        const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
        const QJsonObject range{{u"start"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 5}}},
                                {u"end"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 5}}}};
        qsizetype picks = 0;
        bool crLf = false;
        for (const SnippetPick &pick : catalogue.picks()) {
            if (!pick.isPick)
                continue;
            // Picks come first, in catalogue order, so the n-th pick is compared with the n-th
            // item.
            const QJsonObject item = items[picks++].toObject();
            const QString text = catalogue.text(pick.entryId);
            // At least one pick must hold CR LF, or the line-break replacement would go untested.
            crLf = crLf || text.contains(u"\r\n"_s);
            QCOMPARE(compact(item), compact(QJsonObject{
                {u"label"_s, pick.caption.trimmed()},
                {u"kind"_s, 15},
                {u"detail"_s, pick.page.trimmed() + u" › "_s + pick.entryId},
                {u"filterText"_s, pick.caption.trimmed() + u' ' + pick.entryId},
                {u"insertText"_s, pick.caption.trimmed() + u' ' + pick.entryId},
                {u"textEdit"_s, QJsonObject{{u"range"_s, range}, {u"newText"_s, QString(text).replace(u"\r\n"_s, lineBreak)}}},
                {u"insertTextFormat"_s, 1},
                {u"insertTextMode"_s, 1},
                {u"sortText"_s, u"%1"_s.arg(picks - 1, 4, 10, QChar(u'0'))},
            }));
        }
        QVERIFY(crLf);
        // The six items after the picks are the builders.
        QCOMPARE(items.size(), picks + 6);
        for (const QJsonValue item : items) {
            const QString newText = item[u"textEdit"_s][u"newText"_s].toString();
            // Once the document's own break is removed, no other CR or LF is left in any item's
            // text.
            QCOMPARE(QString(newText).replace(lineBreak, QString()).contains(u'\r'), false);
            QCOMPARE(QString(newText).replace(lineBreak, QString()).contains(u'\n'), false);
        }
        QCOMPARE(items[0][u"label"_s].toString(), u"网站名称"_s);
        QCOMPARE(items[0][u"textEdit"_s][u"newText"_s].toString(), u"{dede:global.cfg_webname/}"_s);
    }

    // A word typed finds a pick by the part of its id after the "/" as well ("pager" finds
    // "list/pager"): that part leads the filter text and the insert text, as a client's word must
    // lead them, and the textEdit replaces the word with the pick's text.
    void snippetFoundByPartOfId()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"<p>\n  pager\n"_s);
        const QJsonArray items = client.request(u"textDocument/completion"_s, at(u"untitled:a"_s, 1, 7)).toArray();
        QStringList found;
        for (const QJsonValue item : items) {
            found.append(item[u"filterText"_s].toString());
            QCOMPARE(item[u"insertText"_s], item[u"filterText"_s]);
            // The catalogue's order, which clients keep by sortText rather than sort by label.
            QCOMPARE(item[u"sortText"_s].toString(), u"%1"_s.arg(found.size() - 1, 4, 10, QChar(u'0')));
        }
        // Both ids end in a part that starts with "pager". The matching part leads each filter
        // text.
        QCOMPARE(found, (QStringList{u"pager 分页标签 list/pager"_s, u"pager-css 分页CSS list/pager-css"_s}));
        QCOMPARE(compact(items[0][u"textEdit"_s].toObject()),
                 compact(QJsonObject{{u"range"_s, QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, 1}, {u"character"_s, 2}}},
                                                             {u"end"_s, QJsonObject{{u"line"_s, 1}, {u"character"_s, 7}}}}},
                                     {u"newText"_s, SnippetCatalogue::instance().text(u"list/pager"_s).replace(u"\r\n"_s, u"\n"_s)}}));
    }

    // A trigger character outside a header (a space in the page's text) brings up nothing.
    void noInsertsOnTriggerCharacters()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s, u"<p>text </p>"_s);
        QJsonObject params = at(u"untitled:a"_s, 0, 8);
        // triggerKind 2 means the request came from a trigger character, here the space.
        params.insert(u"context"_s, QJsonObject{{u"triggerKind"_s, 2}, {u"triggerCharacter"_s, u" "_s}});
        QCOMPARE(client.request(u"textDocument/completion"_s, params), QJsonValue(QJsonArray()));
        // Invoked explicitly (kind 1) at the same place, it offers all picks and the six builders.
        params.insert(u"context"_s, QJsonObject{{u"triggerKind"_s, 1}});
        QCOMPARE(client.request(u"textDocument/completion"_s, params).toArray().size(), pickCaptions().size() + 6);
    }

    void builderCompletion_data()
    {
        QTest::addColumn<QString>("settings"); // the [site] charset of the document's folder; none for no file
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<int>("stops");
        // Each builder's request uses its initial input values, the same ones the window starts
        // with.
        ArclistRequest arclist = InitialRequest(ArclistInputs());
        ListRequest list = InitialRequest(ListInputs());
        QTest::newRow("arclist") << QString() << u"文章列表（首页内容区）"_s << ComposeArclist(arclist).text << 4;
        QTest::newRow("list") << QString() << u"列表页文章列表（list）"_s << ComposeList(list) << 3;
        // ComposeChannel gives its text through a pointer-like result, dereferenced here.
        QTest::newRow("channel") << QString() << u"导航栏目（channel）"_s
                                 << *ComposeChannel(InitialRequest(ChannelInputs())).text << 1;
        QTest::newRow("addfields") << QString() << u"自定义字段（addfields）"_s
                                   << ComposeAddfields(InitialRequest(AddfieldsInputs())).text << 4;
        QTest::newRow("slideshow") << QString() << u"Flash 幻灯片"_s << ComposeSlideshow(InitialRequest(SlideshowInputs()))
                                   << 2;
        QTest::newRow("html5 slideshow") << QString() << u"HTML5 幻灯片"_s
                                         << ComposeHtml5Slideshow(InitialRequest(Html5SlideshowInputs())) << 2;
        // A GBK site gets the same text as the initial request composes, which is also what an
        // untitled document gets.
        QTest::newRow("arclist, GBK site") << u"gbk"_s << u"文章列表（首页内容区）"_s << ComposeArclist(arclist).text << 4;
        // Only the UTF-8 rows below use the UTF-8 request; the GBK rows were composed before this
        // change.
        arclist.charset = HeaderBytes::Utf8;
        list.charset = HeaderBytes::Utf8;
        QTest::newRow("arclist, UTF-8 site") << u"utf-8"_s << u"文章列表（首页内容区）"_s << ComposeArclist(arclist).text
                                             << 4;
        QTest::newRow("list, UTF-8 site") << u"utf-8"_s << u"列表页文章列表（list）"_s << ComposeList(list) << 3;
    }

    // A builder's item: with the placeholders at their defaults, the text of the builder's initial
    // values for the site's charset; that text as it stands for a client without snippets.
    void builderCompletion()
    {
        QFETCH(QString, settings);
        QFETCH(QString, label);
        QFETCH(QString, composed);
        QFETCH(int, stops);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An untitled document has no folder, so without settings no charset is read.
        QString uri = u"untitled:a"_s;
        if (!settings.isEmpty()) {
            writeFile(dir.filePath(u".vellumark.ini"_s), "[site]\ncharset=" + settings.toUtf8() + "\n");
            uri = QUrl::fromLocalFile(dir.filePath(u"a.htm"_s)).toString();
        }
        // Each server is run twice: with snippet support the text carries tab stops, without it
        // the plain text.
        for (const bool snippets : {true, false}) {
            LanguageServer server;
            Client client(server);
            client.request(u"initialize"_s, snippetCapabilities(snippets));
            client.notify(u"initialized"_s);
            // An empty document has no line break, so LF is used.
            client.open(uri, QString());
            QJsonObject item;
            for (const QJsonValue found : client.request(u"textDocument/completion"_s, at(uri, 0, 0)).toArray()) {
                if (found[u"label"_s] == label)
                    item = found.toObject();
            }
            QCOMPARE(item[u"kind"_s].toInt(), 15);
            // Format 2 is a snippet and format 1 plain text.
            QCOMPARE(item[u"insertTextFormat"_s].toInt(), snippets ? 2 : 1);
            QCOMPARE(item[u"insertTextMode"_s].toInt(), 1);
            // No field carries the builder's CR LF: an editor that inserts insertText first
            // (eglot) would put CR in the buffer.
            QVERIFY2(!compact(item).contains(u"\\r"_s), qPrintable(compact(item)));
            QCOMPARE(item[u"insertText"_s], item[u"filterText"_s]);
            // The document has no line break: LF.
            const QString text = item[u"textEdit"_s][u"newText"_s].toString();
            // Expanded, the snippet gives back the composed text, with its CR LF turned into LF.
            QCOMPARE(snippets ? expandedSnippet(text) : text, QString(composed).replace(u"\r\n"_s, u"\n"_s));
            // The number of "${" counts the tab stops, one for each builder input that has a
            // placeholder.
            QCOMPARE(text.count(u"${"_s), snippets ? stops : 0);
        }
    }

    void snippetPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("snippet");
        // Each attribute value of a tag header becomes a numbered stop, bare or quoted, empty ones
        // as "${3}". The "function" value inside the [field:] body is left alone. Each closing
        // brace of a header is escaped.
        QTest::newRow("quoted, bare and empty values")
            << u"{dede:arclist typeid=1 row='5' addfields=''}[field:title function='a(@me)'/]{/dede:arclist}"_s
            << u"{dede:arclist typeid=${1:1} row='${2:5}' addfields='${3}'\\}[field:title function='a(@me)'/]{/dede:arclist\\}"_s;
        // Outside placeholders "$", "}" and "\" get a backslash each. Inside the default, the
        // value's "\}" becomes "\\\}": the backslash doubled and the brace escaped.
        QTest::newRow("dollars, braces and backslashes") << u"$x = {a}; {dede:sql sql='a\\}$b'/} \\n"_s
            << u"\\$x = {a\\}; {dede:sql sql='${1:a\\\\\\}\\$b}'/\\} \\\\n"_s;
    }

    void snippetPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, snippet);
        QCOMPARE(SnippetWithPlaceholders(text), snippet);
        // Expanding the snippet must give back the original text.
        QCOMPARE(expandedSnippet(snippet), text);
    }

    void symbolsAndFolding()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        client.open(u"untitled:a"_s,
                    u"{dede:channel type='top'}\n"
                    u"  <li>[field:typename/]</li>\n"
                    u"{/dede:channel}\n"
                    u"{dede:arclist row='1'}\n"
                    u"  {dede:field.title/}\n"
                    u"{/dede:arclist}{dede:pagelist/}\n"_s);
        // Block tags are SymbolKind 2 and single tags 8. A range runs from the opening "{" to the
        // end of the closing tag ("{/dede:channel}" ends at 2:15), and the selection is the name
        // (0:6-0:13). The [field:] inside channel is not a symbol.
        QCOMPARE(compact(client.request(u"textDocument/documentSymbol"_s, textDocument(u"untitled:a"_s))),
                 u"[{\"kind\":2,\"name\":\"{dede:channel}\",\"range\":{\"end\":{\"character\":15,\"line\":2},\"start\":{\"character\":0,\"line\":0}},"
                 u"\"selectionRange\":{\"end\":{\"character\":13,\"line\":0},\"start\":{\"character\":6,\"line\":0}}},"
                 u"{\"children\":[{\"kind\":8,\"name\":\"{dede:field.title}\",\"range\":{\"end\":{\"character\":21,\"line\":4},\"start\":{\"character\":2,\"line\":4}},"
                 u"\"selectionRange\":{\"end\":{\"character\":19,\"line\":4},\"start\":{\"character\":8,\"line\":4}}}],"
                 u"\"kind\":2,\"name\":\"{dede:arclist}\",\"range\":{\"end\":{\"character\":15,\"line\":5},\"start\":{\"character\":0,\"line\":3}},"
                 u"\"selectionRange\":{\"end\":{\"character\":13,\"line\":3},\"start\":{\"character\":6,\"line\":3}}},"
                 u"{\"kind\":8,\"name\":\"{dede:pagelist}\",\"range\":{\"end\":{\"character\":31,\"line\":5},\"start\":{\"character\":15,\"line\":5}},"
                 u"\"selectionRange\":{\"end\":{\"character\":29,\"line\":5},\"start\":{\"character\":21,\"line\":5}}}]"_s);
        // A fold ends on the line before its closing tag: channel folds 0 to 1, and arclist 3 to
        // 4.
        QCOMPARE(compact(client.request(u"textDocument/foldingRange"_s, textDocument(u"untitled:a"_s))),
                 u"[{\"endLine\":1,\"startLine\":0},{\"endLine\":4,\"startLine\":3}]"_s);
    }

    // A 10 MB document, sent in the pieces a pipe delivers, is checked and answered at once.
    void largeDocument()
    {
        LanguageServer server;
        Client client(server);
        client.initialize();
        // Each line is 40 bytes in UTF-8, so 262,144 lines make 10 MiB. Only the final header,
        // which has no slash, draws a finding.
        QString text = u"<li>{dede:field.title/} 中文😀</li>\n"_s.repeated(10 * 1024 * 1024 / 40);
        text += u"{dede:field.title}"_s;
        const QByteArray message = FrameMessage(QJsonDocument(QJsonObject{
            {u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, u"textDocument/didOpen"_s},
            {u"params"_s, QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, u"untitled:big"_s}, {u"version"_s, 1}, {u"text"_s, text}}}}},
        }).toJson(QJsonDocument::Compact));
        QVERIFY(message.size() > 10 * 1000 * 1000);
        QElapsedTimer timer;
        timer.start();
        // The input is fed in 64 KiB pieces. The message is handled only once its last piece
        // arrives.
        for (qsizetype from = 0; from < message.size(); from += 64 * 1024)
            server.receive(message.sliced(from, std::min<qsizetype>(64 * 1024, message.size() - from)));
        const QJsonArray diagnostics = client.takeDiagnostics().value(0)[u"diagnostics"_s].toArray();
        QCOMPARE(diagnostics.size(), 1);
        // The finding is on the appended line, index 262,144.
        QCOMPARE(diagnostics.first()[u"range"_s][u"start"_s][u"line"_s].toInt(), 10 * 1024 * 1024 / 40);
        // "{dede:" starts at 4 on each line, so "field.title" spans characters 10 to 21, the range
        // the hover covers.
        QCOMPARE(compact(client.request(u"textDocument/hover"_s, at(u"untitled:big"_s, 5, 12))[u"range"_s].toObject()),
                 u"{\"end\":{\"character\":21,\"line\":5},\"start\":{\"character\":10,\"line\":5}}"_s);
        qInfo("10 MB document: diagnostics and a hover in %lld ms", qint64(timer.elapsed()));
    }

    // A burst of changes to a 10 MB document, each followed by the completions a client asks for
    // as the user types: every request is answered at once and in order, without a check of the
    // text; the one check comes when the changes pause, for the last version.
    void burstOnLargeDocument()
    {
        LanguageServer server;
        server.setDiagnosticsDelay(50);
        Client client(server);
        client.initialize();
        QElapsedTimer timer;
        timer.start();
        // No header here lacks its slash, so the one publication on opening is empty.
        client.open(u"untitled:big"_s, u"<li>{dede:field.title/} 中文😀</li>\n"_s.repeated(10 * 1024 * 1024 / 40));
        QCOMPARE(client.takeDiagnostics().size(), 1);
        const qint64 opening = timer.restart();
        QList<int> answered;
        for (int version = 2; version <= 6; ++version) {
            const QJsonObject position{{u"line"_s, 3}, {u"character"_s, 4}};
            client.notify(u"textDocument/didChange"_s,
                          {{u"textDocument"_s, QJsonObject{{u"uri"_s, u"untitled:big"_s}, {u"version"_s, version}}},
                           {u"contentChanges"_s, QJsonArray{QJsonObject{
                                {u"range"_s, QJsonObject{{u"start"_s, position}, {u"end"_s, position}}}, {u"text"_s, u"x"_s}}}}});
            QJsonObject params = at(u"untitled:big"_s, 3, 5);
            params.insert(u"range"_s, QJsonObject{{u"start"_s, position}, {u"end"_s, position}});
            params.insert(u"context"_s, QJsonObject{{u"diagnostics"_s, QJsonArray()}});
            // Completion in the text and in a header: neither needs the findings.
            for (const int character : {5, 12}) {
                params.insert(u"position"_s, QJsonObject{{u"line"_s, 3}, {u"character"_s, character}});
                // Ids run from 100 upward, one per completion, ten in all.
                client.send({{u"id"_s, 100 + int(answered.size())}, {u"method"_s, u"textDocument/completion"_s}, {u"params"_s, params}});
                // The answer must be in received as soon as send returns. -1 records a request not
                // answered at once.
                answered.append(client.received.isEmpty() ? -1 : client.received.takeFirst()[u"id"_s].toInt());
            }
        }
        const qint64 burst = timer.restart();
        // Every request was answered at once, in the order sent.
        QCOMPARE(answered, (QList<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
        QCOMPARE(client.received, QList<QJsonObject>());
        // A full check of 10 MB is slow on a loaded machine, so up to 30 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!client.received.isEmpty(), 30000);
        const qint64 check = timer.elapsed();
        const QList<QJsonObject> published = client.takeDiagnostics();
        QCOMPARE(published.size(), 1);
        // The single publication is for version 6, the last change.
        QCOMPARE(published.first()[u"version"_s].toInt(), 6);
        QCOMPARE(published.first()[u"diagnostics"_s].toArray().size(), 0);
        // The times are for reading, not asserted: a loaded machine moves them.
        qInfo("10 MB document: opened and checked in %lld ms; 5 changes and 10 requests answered in %lld ms; "
              "the one check after them in %lld ms", opening, burst, check);
    }
};

// A core application without a GUI gives the event loop that diagnostic delays, file watching and
// QTRY waits need.
QTEST_GUILESS_MAIN(LanguageServerTest)
#include "tst_languageserver.moc"

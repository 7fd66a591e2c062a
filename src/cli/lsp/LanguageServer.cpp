/*
 * Serves the Language Server Protocol over JSON-RPC: bytes come in through receive, the reader
 * splits them into framed messages, handle parses each one and routes it to a request or a
 * notification, and every reply and notification leaves as a framed body through the send signal.
 * A state, Uninitialized then Running then ShutDown, with Finished from any of them, decides which
 * messages are served, and finished carries the exit code once. Open documents live in a map keyed
 * by URI; edits and settings changes mark them pending, and a single-shot timer, restarted by each
 * change, publishes their diagnostics once the changes pause. Settings notes and problems are
 * logged to the client once, remembered in m_toldProblems.
 */
#include "cli/lsp/LanguageServer.h"

#include "cli/lsp/DocumentRequests.h"
#include "core/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// A change that pauses this long is taken as the end of a burst of typing.
constexpr int kDiagnosticsDelay = 200;

QJsonObject serverCapabilities(PositionEncoding encoding)
{
    // Declares what this class handles: change 2 (incremental) means didChange carries ranges for
    // applyChange, positionEncoding repeats what initialize chose, and the trigger characters are
    // those typed in headers, for which Completion offers no snippets.
    return {
        {u"positionEncoding"_s, encoding == PositionEncoding::Utf8 ? u"utf-8"_s : u"utf-16"_s},
        {u"textDocumentSync"_s, QJsonObject{{u"openClose"_s, true}, {u"change"_s, 2}, {u"save"_s, true}}}, // 2: incremental
        {u"codeActionProvider"_s, QJsonObject{{u"codeActionKinds"_s, QJsonArray{u"quickfix"_s}}}},
        {u"hoverProvider"_s, true},
        {u"completionProvider"_s, QJsonObject{{u"triggerCharacters"_s, QJsonArray{u":"_s, u" "_s, u"'"_s, u"\""_s, u"="_s, u","_s}}}},
        {u"documentSymbolProvider"_s, true},
        {u"foldingRangeProvider"_s, true},
    };
}

// Whether a document's URI names a settings file.
bool isSettingsFile(const QString &uri)
{
    // Matches on "/" and the file name, so a file whose name merely ends with the settings file's
    // name does not count.
    return QStringView(uri).endsWith(u'/' + QString::fromUtf16(kSettingsFileName));
}

RequestError notOpen(const QJsonObject &params)
{
    // The URI the client asked about is named in the message.
    return {RpcError::InvalidParams,
            u"the document is not open: "_s + params[u"textDocument"_s][u"uri"_s].toString()};
}

} // namespace

LanguageServer::LanguageServer(QObject *parent) : QObject(parent)
{
    // Single-shot and restarted by each didChange, so a burst of typing gives one publish, 200 ms
    // after the last change.
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(kDiagnosticsDelay);
    connect(&m_publishTimer, &QTimer::timeout, this, &LanguageServer::publishPending);
}

void LanguageServer::receive(const QByteArray &bytes)
{
    // The reader keeps the bytes of an unfinished message until a later call brings the rest; the
    // loop handles every whole message in this chunk.
    m_reader.append(bytes);
    // Once Finished, messages after "exit" in the same chunk are not handled.
    while (m_state != State::Finished) {
        const std::optional<FramedMessage> message = m_reader.next();
        if (!message)
            return;
        // A framing problem is answered with ParseError and a null id, since no id can be read
        // from it.
        if (message->problem.isEmpty())
            handle(message->body);
        else
            sendBody(ResponseBody(QJsonValue::Null, RequestError{RpcError::ParseError, message->problem}));
    }
}

void LanguageServer::endOfInput()
{
    // The input ending after shutdown is an exit with 0, before it with 1; after an "exit"
    // notification, finish does nothing.
    finish(m_state == State::ShutDown ? 0 : 1);
}

void LanguageServer::sendBody(const QByteArray &body)
{
    emit send(FrameMessage(body));
}

void LanguageServer::finish(int exitCode)
{
    // finished is emitted at most once, whichever of exit and the end of input comes first.
    if (m_state == State::Finished)
        return;
    m_state = State::Finished;
    // Stopping the timer keeps any diagnostics from going out after finishing.
    m_publishTimer.stop();
    emit finished(exitCode);
}

void LanguageServer::handle(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        sendBody(ResponseBody(QJsonValue::Null, RequestError{RpcError::ParseError, error.errorString()}));
        return;
    }
    // object() on a document that is not an object, such as an array, gives an empty object, so id
    // and method read as undefined there.
    const QJsonObject message = document.object();
    const QJsonValue id = message.value(u"id"_s);
    const QJsonValue method = message.value(u"method"_s);
    // An id without a method marks a response; the only request this server sends is
    // registerCapability, whose answer it ignores.
    if (document.isObject() && method.isUndefined() && !id.isUndefined())
        return; // an answer to a request of the server's: it sends none
    // JSON-RPC ids are strings, numbers or null: any other is not echoed back.
    if (!id.isUndefined() && !id.isString() && !id.isDouble() && !id.isNull()) {
        sendBody(ResponseBody(QJsonValue::Null, RequestError{RpcError::InvalidRequest, u"an id is a string, a number or null"_s}));
        return;
    }
    // Checked after the id, so a message with a usable id gets that id back with its error.
    if (!document.isObject() || !method.isString()) {
        sendBody(ResponseBody(id.isUndefined() ? QJsonValue::Null : id,
                              RequestError{RpcError::InvalidRequest, u"not a request or a notification"_s}));
        return;
    }
    // Missing params, or params that are not an object, become an empty object, in which no
    // document is then found.
    const QJsonObject params = message.value(u"params"_s).toObject();
    // A message without an id is a notification and gets no response, even when it fails.
    if (id.isUndefined())
        handleNotification(method.toString(), params);
    else
        handleRequest(id, method.toString(), params);
}

void LanguageServer::handleRequest(const QJsonValue &id, const QString &method, const QJsonObject &params)
{
    Reply reply;
    // initialize is let through in every state and itself refuses to run twice; before it every
    // other request gets ServerNotInitialized, and after shutdown InvalidRequest.
    if (method == u"initialize")
        reply = initialize(params);
    else if (m_state == State::Uninitialized)
        reply = RequestError{RpcError::ServerNotInitialized, u"initialize comes first"_s};
    else if (m_state == State::ShutDown)
        reply = RequestError{RpcError::InvalidRequest, u"the server is shut down"_s};
    else if (method == u"shutdown")
        reply = shutdown();
    else
        reply = documentRequest(method, params);
    // Each request is answered once, at once, in the order it was read.
    sendBody(ResponseBody(id, reply));
}

Reply LanguageServer::initialize(const QJsonObject &params)
{
    if (m_state != State::Uninitialized)
        return RequestError{RpcError::InvalidRequest, u"initialize came already"_s};
    // UTF-8 positions when the client offers them, else UTF-16, the protocol's default: ["utf-16",
    // "utf-8"] gives Utf8.
    const QJsonArray offered = params[u"capabilities"_s][u"general"_s][u"positionEncodings"_s].toArray();
    m_encoding = offered.contains(u"utf-8"_s) ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    // A missing key anywhere along the chain reads as undefined, so a capability the client does
    // not mention is false.
    m_clientTakesSnippets = params[u"capabilities"_s][u"textDocument"_s][u"completion"_s][u"completionItem"_s]
                                  [u"snippetSupport"_s].toBool();
    m_clientWatchesFiles = params[u"capabilities"_s][u"workspace"_s][u"didChangeWatchedFiles"_s]
                                 [u"dynamicRegistration"_s].toBool();
    // Running before the reply goes out, so messages following initialize are served.
    m_state = State::Running;
    return QJsonObject{
        {u"capabilities"_s, serverCapabilities(m_encoding)},
        {u"serverInfo"_s, QJsonObject{{u"name"_s, u"vellumark"_s}, {u"version"_s, QString::fromLatin1(kVellumarkVersion)}}},
    };
}

Reply LanguageServer::shutdown()
{
    // After shutdown only exit is acted on: pending diagnostics are dropped and the timer stopped,
    // so none are published after the reply.
    m_state = State::ShutDown;
    m_publishTimer.stop();
    m_pending.clear();
    return QJsonValue::Null;
}

Reply LanguageServer::documentRequest(const QString &method, const QJsonObject &params)
{
    using Handler = QJsonValue (*)(OpenDocument &, const QJsonObject &);
    // Built once; completion is handled apart since it also takes m_clientTakesSnippets.
    static const QHash<QString, Handler> handlers = {
        {u"textDocument/codeAction"_s, CodeActions},
        {u"textDocument/hover"_s, Hover},
        {u"textDocument/documentSymbol"_s, [](OpenDocument &document, const QJsonObject &) { return DocumentSymbols(document); }},
        {u"textDocument/foldingRange"_s, [](OpenDocument &document, const QJsonObject &) { return FoldingRanges(document); }},
    };
    const bool completion = method == u"textDocument/completion";
    const Handler handler = handlers.value(method);
    // The method is checked before the document, so an unknown method names itself even when the
    // document is not open.
    if (!handler && !completion)
        return RequestError{RpcError::MethodNotFound, u"no such method: "_s + method};
    OpenDocument *document = findDocument(params);
    if (!document)
        return notOpen(params);
    return completion ? Completion(*document, params, m_clientTakesSnippets) : handler(*document, params);
}

void LanguageServer::handleNotification(const QString &method, const QJsonObject &params)
{
    if (method == u"exit") {
        // exit is honoured in every state; the code is 0 only after shutdown.
        finish(m_state == State::ShutDown ? 0 : 1);
        return;
    }
    // Before initialize and after shutdown, other notifications are dropped without an answer.
    if (m_state != State::Running)
        return;
    if (method == u"initialized")
        watchSettingsFiles();
    else if (method == u"textDocument/didOpen")
        didOpen(params);
    else if (method == u"textDocument/didChange")
        didChange(params);
    else if (method == u"textDocument/didClose")
        didClose(params);
    else if (method == u"textDocument/didSave")
        didSave(params);
    else if (method == u"workspace/didChangeWatchedFiles")
        didChangeWatchedFiles(params);
    // $/cancelRequest needs nothing: every request is answered as soon as it is read, in order,
    // so none waits to be cancelled when the notification comes after it. Diagnostics are the
    // only work put off, and that is no request. $/setTrace and the rest need nothing either.
}

OpenDocument *LanguageServer::findDocument(const QJsonObject &params)
{
    // The URI is matched as the client spelled it, so one file under two spellings is two
    // documents.
    const auto found = m_documents.find(params[u"textDocument"_s][u"uri"_s].toString());
    return found == m_documents.end() ? nullptr : &found->second;
}

void LanguageServer::didOpen(const QJsonObject &params)
{
    const QJsonObject item = params[u"textDocument"_s].toObject();
    const QString uri = item[u"uri"_s].toString();
    // A second didOpen replaces the document: try_emplace would keep an existing entry, so it is
    // erased first, and its pending mark goes since the publish below is immediate.
    m_documents.erase(uri);
    m_pending.remove(uri);
    const auto [opened, inserted] = m_documents.try_emplace(uri, uri, item[u"text"_s].toString(),
                                                            item[u"version"_s].toInt(), m_encoding);
    // An opened document is published at once, not after the delay.
    publish(opened->second);
}

void LanguageServer::didChange(const QJsonObject &params)
{
    OpenDocument *document = findDocument(params);
    if (!document)
        return;
    // Changes are applied in the order given, each to the text the one before it left.
    for (const QJsonValue change : params[u"contentChanges"_s].toArray())
        document->applyChange(change.toObject());
    // Without a version in the params the old one stays, through toInt's default.
    document->setVersion(params[u"textDocument"_s][u"version"_s].toInt(document->version()));
    m_pending.insert(document->uri());
    // Restarting the timer puts the publish off until changes pause.
    m_publishTimer.start();
    // A client that saves as the user types may send no didSave.
    if (isSettingsFile(document->uri()))
        settingsFileChanged(document->uri());
}

void LanguageServer::didSave(const QJsonObject &params)
{
    const QString uri = params[u"textDocument"_s][u"uri"_s].toString();
    if (isSettingsFile(uri))
        settingsFileChanged(uri);
}

void LanguageServer::didChangeWatchedFiles(const QJsonObject &params)
{
    for (const QJsonValue change : params[u"changes"_s].toArray()) {
        const QString uri = change[u"uri"_s].toString();
        if (isSettingsFile(uri))
            settingsFileChanged(uri);
    }
}

// Asks the client to report changes to settings files anywhere in the workspace; the answer says
// nothing the server needs.
void LanguageServer::watchSettingsFiles()
{
    if (!m_clientWatchesFiles)
        return;
    const QJsonObject watcher{{u"globPattern"_s, u"**/"_s + QString::fromUtf16(kSettingsFileName)}};
    const QJsonObject registration{{u"id"_s, u"vellumark-settings-files"_s},
                                   {u"method"_s, u"workspace/didChangeWatchedFiles"_s},
                                   {u"registerOptions"_s, QJsonObject{{u"watchers"_s, QJsonArray{watcher}}}}};
    sendBody(RequestBody(u"vellumark-watch-settings"_s, u"client/registerCapability"_s,
                         {{u"registrations"_s, QJsonArray{registration}}}));
}

// A settings file was written, created or deleted: the documents in its folder and below read
// their settings again and are checked again once the changes pause; its mistakes are told anew.
void LanguageServer::settingsFileChanged(const QString &uri)
{
    // Nothing is done when LocalPath gives no path for the URI.
    const QString path = LocalPath(uri);
    if (path.isEmpty())
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    // Forgetting what was told about this file makes publish log its problems again.
    m_toldProblems.remove(file);
    const QString folder = QFileInfo(file).absolutePath();
    // The trailing "/" keeps "/site/a" from matching "/site/ab/x.htm"; a root folder "/" already
    // has one.
    const QString inside = folder.endsWith(u'/') ? folder : folder + u'/';
    for (auto &[documentUri, document] : m_documents) {
        // Documents with no path are skipped; cleanPath drops "." and ".." parts so the prefix
        // test compares like with like.
        if (document.path().isEmpty() || !QDir::cleanPath(document.path()).startsWith(inside))
            continue;
        document.reloadSettings();
        m_pending.insert(documentUri);
    }
    // The timer starts only when some document was marked.
    if (!m_pending.isEmpty())
        m_publishTimer.start();
}

void LanguageServer::didClose(const QJsonObject &params)
{
    const QString uri = params[u"textDocument"_s][u"uri"_s].toString();
    // erase returns how many were removed, so closing a document that is not open does nothing.
    if (m_documents.erase(uri) == 0)
        return;
    m_pending.remove(uri);
    // Empty diagnostics clear the closed document's marks in the client.
    sendBody(NotificationBody(u"textDocument/publishDiagnostics"_s,
                              {{u"uri"_s, uri}, {u"diagnostics"_s, QJsonArray()}}));
}

void LanguageServer::publishPending()
{
    // exchange takes the set and leaves it empty, so documents marked while publishing wait for
    // the next round; documents closed since are skipped.
    for (const QString &uri : std::exchange(m_pending, {})) {
        if (const auto found = m_documents.find(uri); found != m_documents.end())
            publish(found->second);
    }
}

void LanguageServer::publish(OpenDocument &document)
{
    const CheckSettings &settings = document.settings();
    // Notes are keyed by their text, so a note that many documents' settings carry is logged once
    // for the life of the server.
    for (const QString &note : settings.notes) {
        if (!m_toldProblems.contains(note)) {
            m_toldProblems.insert(note);
            sendBody(NotificationBody(u"window/logMessage"_s, {{u"type"_s, 3}, {u"message"_s, note}})); // 3: info
        }
    }
    // Problems are keyed by the settings file's path: documents sharing one faulty file log its
    // problems once, until settingsFileChanged forgets them.
    if (!settings.problems.isEmpty() && !m_toldProblems.contains(settings.file)) {
        m_toldProblems.insert(settings.file);
        for (const QString &problem : settings.problems)
            sendBody(NotificationBody(u"window/logMessage"_s,
                                      {{u"type"_s, 2}, {u"message"_s, settings.file + u": "_s + problem}})); // 2: warning
    }
    // Diagnostics go out on every publish, whether or not anything was logged.
    sendBody(NotificationBody(u"textDocument/publishDiagnostics"_s, DiagnosticsParams(document)));
}

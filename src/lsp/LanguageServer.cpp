/*
 * Runs the language server: raw input bytes are split into framed messages, decoded as JSON-RPC,
 * dispatched by method name through a static table, and answers leave framed through the send
 * signal. The state goes from Uninitialized to Running on initialize, to ShutDown on shutdown, and
 * to Finished on exit or end of input, which emits finished with 0 only after a shutdown. Open
 * documents are kept by URI; edits mark them pending and a single-shot timer publishes their
 * diagnostics after a pause. Settings files are watched by the client, by the server's own watcher
 * or both, and a change reloads the documents in its folder and below.
 */
#include "lsp/LanguageServer.h"

#include "lsp/SiteCache.h"

#include "lsp/DocumentRequests.h"
#include "core/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// A change that pauses this long is taken as the end of a burst of typing.
constexpr int kDiagnosticsDelay = 200;

// The encoding is utf-8 only when the client offered it in initialize; otherwise the protocol's
// default utf-16.
QJsonObject serverCapabilities(PositionEncoding encoding)
{
    return {
        {u"positionEncoding"_s, encoding == PositionEncoding::Utf8 ? u"utf-8"_s : u"utf-16"_s},
        {u"textDocumentSync"_s, QJsonObject{{u"openClose"_s, true},
                                            {u"change"_s, Number(TextDocumentSyncKind::Incremental)},
                                            {u"save"_s, true}}},
        {u"codeActionProvider"_s,
         QJsonObject{{u"codeActionKinds"_s, QJsonArray{QString::fromUtf16(kQuickFixKind), QString::fromUtf16(kFixAllKind)}}}},
        {u"hoverProvider"_s, true},
        {u"completionProvider"_s, QJsonObject{{u"triggerCharacters"_s, QJsonArray{u":"_s, u" "_s, u"'"_s, u"\""_s, u"="_s, u","_s, u"."_s}}}},
        {u"documentSymbolProvider"_s, true},
        {u"foldingRangeProvider"_s, true},
    };
}

// Whether a path or URI names a settings file.
bool isSettingsFile(const QString &pathOrUri)
{
    // The slash makes only a whole file name match, so a bare name with no folder never counts.
    return QStringView(pathOrUri).endsWith(u'/' + QString::fromUtf16(kSettingsFileName));
}

RequestError notOpen(const QString &uri)
{
    return {RpcError::InvalidParams, u"the document is not open: "_s + uri};
}

// Whether `path` is `folder` or lies below it (both absolute and clean).
bool isInside(const QString &path, const QString &folder)
{
    // The slash keeps "/a/bc" out of "/a/b"; a folder already ending in '/' (the root "/") is used
    // as it is.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

LanguageServer::LanguageServer(QObject *parent) : QObject(parent)
{
    // Each start() during a burst restarts the countdown, so diagnostics go out once, 200 ms after
    // the last change.
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(kDiagnosticsDelay);
    connect(&m_publishTimer, &QTimer::timeout, this, &LanguageServer::publishPending);
    connect(&m_settingsWatcher, &SettingsWatcher::settingsFileChanged, this, [this](const QString &file) {
        // Watcher reports are ignored before initialize and after shutdown; passing true skips the
        // stamp check that drops repeated client reports.
        if (m_state == State::Running)
            settingsFileChanged(file, true);
    });
}

template<typename Params, typename Answer>
Reply LanguageServer::onDocument(const QJsonObject &json, Parsed<Params> (*parse)(const QJsonObject &), Answer answer)
{
    // A parse error is returned as it stands; a URI with no open document answers InvalidParams.
    const Parsed<Params> parsed = parse(json);
    if (const auto *error = std::get_if<RequestError>(&parsed))
        return *error;
    const Params &params = std::get<Params>(parsed);
    OpenDocument *document = findDocument(params.uri);
    if (!document)
        return notOpen(params.uri);
    return answer(*document, params);
}

const QHash<QString, LanguageServer::Method> &LanguageServer::methods()
{
    using Server = LanguageServer;
    // Each entry fills either the request handler or the notification handler and leaves the other
    // empty; handleRequest answers MethodNotFound for an empty request, handleNotification ignores
    // an empty notification.
    static const QHash<QString, Method> table = {
        // The lifecycle. "exit" is handled before the table, in every state.
        {u"initialize"_s, {[](Server &server, const QJsonObject &params) { return server.initialize(params); }, {}}},
        {u"initialized"_s, {{}, [](Server &server, const QJsonObject &) { server.watchSettingsFiles(); }}},
        {u"shutdown"_s, {[](Server &server, const QJsonObject &) { return server.shutdown(); }, {}}},
        // Documents.
        {u"textDocument/didOpen"_s, {{}, [](Server &server, const QJsonObject &params) { server.didOpen(params); }}},
        {u"textDocument/didChange"_s, {{}, [](Server &server, const QJsonObject &params) { server.didChange(params); }}},
        {u"textDocument/didClose"_s, {{}, [](Server &server, const QJsonObject &params) { server.didClose(params); }}},
        {u"textDocument/didSave"_s, {{}, [](Server &server, const QJsonObject &params) { server.didSave(params); }}},
        {u"workspace/didChangeWatchedFiles"_s,
         {{}, [](Server &server, const QJsonObject &params) { server.didChangeWatchedFiles(params); }}},
        // Requests on a document.
        {u"textDocument/codeAction"_s, {[](Server &server, const QJsonObject &json) {
             return server.onDocument(json, ParseCodeActionParams, [](OpenDocument &document, const CodeActionParams &params) {
                 return CodeActions(document, params);
             });
         }, {}}},
        {u"textDocument/diagnostic"_s, {[](Server &server, const QJsonObject &json) {
             return server.onDocument(json, ParseTextDocumentParams, [](OpenDocument &document, const TextDocumentParams &) {
                 return QJsonValue(DiagnosticReport(document));
             });
         }, {}}},
        {u"textDocument/hover"_s, {[](Server &server, const QJsonObject &json) {
             return server.onDocument(json, ParseTextDocumentPositionParams,
                                      [&server](OpenDocument &document, const TextDocumentPositionParams &params) {
                                          // The site structure is looked up only when setSites has
                                          // run and the document has a local path; otherwise Hover
                                          // gets null.
                                          const std::shared_ptr<const SiteStructure> site =
                                              server.m_siteStructure && !document.path().isEmpty()
                                                  ? server.m_siteStructure(document.path())
                                                  : nullptr;
                                          return Hover(document, params.position, site.get());
                                      });
         }, {}}},
        {u"textDocument/completion"_s, {[](Server &server, const QJsonObject &json) {
             return server.onDocument(json, ParseCompletionParams, [&server](OpenDocument &document, const CompletionParams &params) {
                 // Site fields follow the same rule as the structure: none without setSites or a
                 // local path.
                 const QStringList fields = server.m_siteFields && !document.path().isEmpty() ? server.m_siteFields(document.path())
                                                                                             : QStringList();
                 return Completion(document, params, {.snippets = server.m_clientTakesSnippets, .siteFields = fields,
                                                                .site = server.m_siteStructure && !document.path().isEmpty()
                                                                    ? server.m_siteStructure(document.path())
                                                                    : nullptr});
             });
         }, {}}},
        {u"textDocument/documentSymbol"_s, {[](Server &server, const QJsonObject &json) {
             return server.onDocument(json, ParseTextDocumentParams,
                                      [](OpenDocument &document, const TextDocumentParams &) { return DocumentSymbols(document); });
         }, {}}},
        {u"textDocument/foldingRange"_s, {[](Server &server, const QJsonObject &json) {
             return server.onDocument(json, ParseTextDocumentParams,
                                      [](OpenDocument &document, const TextDocumentParams &) { return FoldingRanges(document); });
         }, {}}},
        // $/cancelRequest needs nothing: every request is answered as soon as it is read, in
        // order, so none waits to be cancelled when the notification comes after it. Diagnostics
        // are the only work put off, and that is no request. $/setTrace and the rest are not
        // here: notifications the server does not know are ignored.
    };
    return table;
}

void LanguageServer::receive(const QByteArray &bytes)
{
    // A chunk may hold part of a message or several; the reader keeps what is left for the next
    // call.
    m_reader.append(bytes);
    // Once an exit makes the state Finished, messages still in the buffer are left unread.
    while (m_state != State::Finished) {
        const std::optional<FramedMessage> message = m_reader.next();
        if (!message)
            return;
        // A framing problem has no id to answer, so it is answered with a null id.
        if (message->problem.isEmpty())
            handle(message->body);
        else
            sendBody(ResponseBody(QJsonValue::Null, RequestError{RpcError::ParseError, message->problem}));
    }
}

void LanguageServer::endOfInput()
{
    // Input that ends without a shutdown first gives exit code 1.
    finish(m_state == State::ShutDown ? 0 : 1);
}

void LanguageServer::sendBody(const QByteArray &body)
{
    emit send(FrameMessage(body));
}

void LanguageServer::finish(int exitCode)
{
    // Exit and end of input may both arrive; finished is emitted only once.
    if (m_state == State::Finished)
        return;
    m_state = State::Finished;
    // Stopping the timer keeps diagnostics from going out after the end.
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
    // For a JSON array, object() is empty, so id and method read as undefined and the message
    // falls through to the not-a-request answer below.
    const QJsonObject message = document.object();
    const QJsonValue id = message.value(u"id"_s);
    const QJsonValue method = message.value(u"method"_s);
    // An object with an id and no method answers one of the server's own requests (the watch
    // registration); it gets no reply.
    if (document.isObject() && method.isUndefined() && !id.isUndefined())
        return; // an answer to a request of the server's: it needs nothing from it
    // JSON-RPC ids are strings, numbers or null: any other is not echoed back.
    if (!id.isUndefined() && !id.isString() && !id.isDouble() && !id.isNull()) {
        sendBody(ResponseBody(QJsonValue::Null, RequestError{RpcError::InvalidRequest, u"an id is a string, a number or null"_s}));
        return;
    }
    if (!document.isObject() || !method.isString()) {
        sendBody(ResponseBody(id.isUndefined() ? QJsonValue::Null : id,
                              RequestError{RpcError::InvalidRequest, u"not a request or a notification"_s}));
        return;
    }
    // Null params are taken for none: some clients send them for a request that takes none
    // (eglot's shutdown).
    const QJsonValue params = message.value(u"params"_s);
    // Only requests reject params that are not objects; for a notification, toObject() turns
    // params like [1,2] into an empty object.
    if (!params.isUndefined() && !params.isNull() && !params.isObject() && !id.isUndefined()) {
        sendBody(ResponseBody(id, RequestError{RpcError::InvalidParams, u"params is not an object"_s}));
        return;
    }
    // A message with no id is a notification and is never answered.
    if (id.isUndefined())
        handleNotification(method.toString(), params.toObject());
    else
        handleRequest(id, method.toString(), params.toObject());
}

void LanguageServer::handleRequest(const QJsonValue &id, const QString &method, const QJsonObject &params)
{
    const auto found = methods().constFind(method);
    Reply reply;
    // Uninitialized is checked before the table, so an unknown method before initialize gets
    // ServerNotInitialized; an initialize after shutdown reaches initialize, which answers
    // InvalidRequest.
    if (method != u"initialize" && m_state == State::Uninitialized)
        reply = RequestError{RpcError::ServerNotInitialized, u"initialize comes first"_s};
    else if (m_state == State::ShutDown && method != u"initialize")
        reply = RequestError{RpcError::InvalidRequest, u"the server is shut down"_s};
    else if (found == methods().cend() || !found->request)
        reply = RequestError{RpcError::MethodNotFound, u"no such method: "_s + method};
    else
        reply = found->request(*this, params);
    // Every request gets exactly one response, error or result, in the order the requests came.
    sendBody(ResponseBody(id, reply));
}

void LanguageServer::handleNotification(const QString &method, const QJsonObject &params)
{
    // Exit is honoured in any state, and its code is 1 unless shutdown came first.
    if (method == u"exit") {
        finish(m_state == State::ShutDown ? 0 : 1);
        return;
    }
    // Notifications before initialize or after shutdown are dropped.
    if (m_state != State::Running)
        return;
    const auto found = methods().constFind(method);
    if (found != methods().cend() && found->notification)
        found->notification(*this, params);
}

Reply LanguageServer::initialize(const QJsonObject &params)
{
    if (m_state != State::Uninitialized)
        return RequestError{RpcError::InvalidRequest, u"initialize came already"_s};
    // Missing keys read as undefined along the chain, so a client that says nothing gets utf-16,
    // no snippets and no client watch.
    const QJsonArray offered = params[u"capabilities"_s][u"general"_s][u"positionEncodings"_s].toArray();
    m_encoding = offered.contains(u"utf-8"_s) ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    m_clientTakesSnippets = params[u"capabilities"_s][u"textDocument"_s][u"completion"_s][u"completionItem"_s]
                                  [u"snippetSupport"_s].toBool();
    m_clientWatchesFiles = params[u"capabilities"_s][u"workspace"_s][u"didChangeWatchedFiles"_s]
                                 [u"dynamicRegistration"_s].toBool();
    // The folders the client's watcher covers: the workspace's, or its one root.
    QStringList roots;
    // Workspace folders win over rootUri, and rootUri over rootPath.
    for (const QJsonValue folder : params[u"workspaceFolders"_s].toArray())
        roots.append(LocalPath(folder[u"uri"_s].toString()));
    if (roots.isEmpty())
        roots.append(params[u"rootUri"_s].isString() ? LocalPath(params[u"rootUri"_s].toString()) : params[u"rootPath"_s].toString());
    for (const QString &root : roots) {
        // Empty roots are skipped; the rest are made absolute and clean, as isInside expects.
        if (!root.isEmpty())
            m_workspaceFolders.append(QDir::cleanPath(QFileInfo(root).absoluteFilePath()));
    }
    // Set before the answer goes out, so messages later in the same buffer are handled as Running.
    m_state = State::Running;
    return QJsonObject{
        {u"capabilities"_s, serverCapabilities(m_encoding)},
        {u"serverInfo"_s, QJsonObject{{u"name"_s, u"vellumark"_s}, {u"version"_s, QString::fromLatin1(kVellumarkVersion)}}},
    };
}

Reply LanguageServer::shutdown()
{
    // Pending diagnostics are dropped; the open documents stay.
    m_state = State::ShutDown;
    m_publishTimer.stop();
    m_pending.clear();
    return QJsonValue::Null;
}

OpenDocument *LanguageServer::findDocument(const QString &uri)
{
    const auto found = m_documents.find(uri);
    return found == m_documents.end() ? nullptr : &found->second;
}

void LanguageServer::didOpen(const QJsonObject &params)
{
    const QJsonObject item = params[u"textDocument"_s].toObject();
    const QString uri = item[u"uri"_s].toString();
    // try_emplace does not replace an existing key, so a second open of the same URI first erases
    // the old document and its pending mark.
    m_documents.erase(uri);
    m_pending.remove(uri);
    const auto [opened, inserted] = m_documents.try_emplace(uri, uri, item[u"text"_s].toString(),
                                                            item[u"version"_s].toInt(), m_encoding, m_charsets);
    watchFoldersAbove(opened->second);
    // An opened document is published at once, not after the delay.
    publish(opened->second);
}

void LanguageServer::didChange(const QJsonObject &params)
{
    OpenDocument *document = findDocument(params[u"textDocument"_s][u"uri"_s].toString());
    if (!document)
        return;
    // Changes apply in the order sent, each to the text the previous one left.
    for (const QJsonValue change : params[u"contentChanges"_s].toArray())
        document->applyChange(change.toObject());
    // A missing version keeps the document's current one.
    document->setVersion(params[u"textDocument"_s][u"version"_s].toInt(document->version()));
    m_pending.insert(document->uri());
    m_publishTimer.start();
    // A client that saves as the user types may send no didSave.
    if (isSettingsFile(document->uri()))
        settingsFileChanged(LocalPath(document->uri()));
}

void LanguageServer::didSave(const QJsonObject &params)
{
    const QString uri = params[u"textDocument"_s][u"uri"_s].toString();
    if (isSettingsFile(uri)) {
        // A settings file is handled whether or not it is open.
        settingsFileChanged(LocalPath(uri));
    } else if (OpenDocument *document = findDocument(uri)) {
        // Written in the editor's encoding: its bytes may now say another charset.
        const DocumentCharset before = document->charset();
        document->fileSaved();
        // Diagnostics are republished only when the charset's name or source changed.
        if (document->charset().name != before.name || document->charset().source != before.source) {
            m_pending.insert(uri);
            m_publishTimer.start();
        }
    }
}

void LanguageServer::didChangeWatchedFiles(const QJsonObject &params)
{
    for (const QJsonValue change : params[u"changes"_s].toArray()) {
        const QString uri = change[u"uri"_s].toString();
        if (isSettingsFile(uri))
            settingsFileChanged(LocalPath(uri));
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
    // The fixed id marks the request; its answer is dropped in handle.
    sendBody(RequestBody(u"vellumark-watch-settings"_s, u"client/registerCapability"_s,
                         {{u"registrations"_s, QJsonArray{registration}}}));
}

// The settings file a document uses may lie in its folder or any above: the server watches
// those the client's watcher does not cover (all of them when the client watches none).
void LanguageServer::watchFoldersAbove(const OpenDocument &document)
{
    // A document with no local path gets no watches.
    if (document.path().isEmpty())
        return;
    QString folder = QDir::cleanPath(QFileInfo(document.path()).absolutePath());
    for (;;) {
        // A folder is covered only when the client watches and it lies in a workspace folder;
        // folders above every workspace folder are always watched by the server.
        const bool covered = m_clientWatchesFiles
            && std::any_of(m_workspaceFolders.cbegin(), m_workspaceFolders.cend(),
                           [&folder](const QString &root) { return isInside(folder, root); });
        if (!covered)
            m_settingsWatcher.watch(folder);
        // Climbs one folder at a time: "/w/s/t" watches "/w/s/t", "/w/s", "/w" and "/", where
        // path() returns "/" again and the loop stops.
        const QString parent = QFileInfo(folder).path();
        if (parent == folder || parent.isEmpty())
            break;
        folder = parent;
    }
}

// A settings file was written, created or deleted: the documents in its folder and below read
// their settings again and are checked again once the changes pause; its mistakes are told
// anew. A change heard of twice (from the client and from the server's own watch) is handled
// once: the file's stamp has not changed since.
void LanguageServer::settingsFileChanged(const QString &path, bool toldByWatcher)
{
    if (path.isEmpty())
        return;
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // For a report from the client, restamp returning false means the file is unchanged since last
    // seen, so a repeat is dropped here.
    if (!toldByWatcher && !m_settingsWatcher.restamp(file))
        return;
    // Forgetting the file lets its problems be told again at the next publish.
    m_toldProblems.remove(file);
    const QString folder = QFileInfo(file).absolutePath();
    for (auto &[documentUri, document] : m_documents) {
        // Documents in the settings file's folder or any folder below it are reloaded.
        if (document.path().isEmpty() || !isInside(QDir::cleanPath(document.path()), folder))
            continue;
        document.reloadSettings();
        m_pending.insert(documentUri);
    }
    // The timer starts only when something waits to be published.
    if (!m_pending.isEmpty())
        m_publishTimer.start();
}

void LanguageServer::setSites(SiteCache &sites)
{
    // The lambdas hold sites by reference, so the SiteCache must outlive this server.
    m_charsets.siteCharset = [&sites](const QString &path) { return sites.charsetFor(path); };
    m_charsets.siteNames = [&sites](const QString &path) { return sites.namesFor(path); };
    m_siteFields = [&sites](const QString &path) { return sites.fieldsFor(path); };
    m_siteStructure = [&sites](const QString &path) { return sites.namesFor(path).structure; };
    // What the sites say goes to the log, each thing once.
    connect(&sites, &SiteCache::note, this, [this](const QString &text) {
        // Shares the told set with the settings problems; a settings change forgets only its
        // file's key, so a site note is logged once per run.
        if (m_toldProblems.contains(text))
            return;
        m_toldProblems.insert(text);
        sendBody(NotificationBody(u"window/logMessage"_s, {{u"type"_s, Number(MessageType::Info)}, {u"message"_s, text}}));
    });
    connect(&sites, &SiteCache::siteChanged, this, [this](const QString &root) {
        // The same reload as for a settings file, over the documents below the site's root.
        for (auto &[documentUri, document] : m_documents) {
            if (document.path().isEmpty() || !isInside(QDir::cleanPath(document.path()), root))
                continue;
            document.reloadSettings();
            m_pending.insert(documentUri);
        }
        if (!m_pending.isEmpty())
            m_publishTimer.start();
    });
}

void LanguageServer::didClose(const QJsonObject &params)
{
    const QString uri = params[u"textDocument"_s][u"uri"_s].toString();
    // Closing a URI that is not open sends nothing.
    if (m_documents.erase(uri) == 0)
        return;
    m_pending.remove(uri);
    // An empty list clears what the client shows for the closed document.
    sendBody(NotificationBody(u"textDocument/publishDiagnostics"_s,
                              {{u"uri"_s, uri}, {u"diagnostics"_s, QJsonArray()}}));
}

void LanguageServer::publishPending()
{
    // The set is emptied before publishing, so marks added meanwhile wait for the next round; URIs
    // closed since they were marked are skipped.
    for (const QString &uri : std::exchange(m_pending, {})) {
        if (const auto found = m_documents.find(uri); found != m_documents.end())
            publish(found->second);
    }
}

// Notes on settings files passed over go to the log; a settings file's mistakes go to the log
// one by one and to the user once, in one message, until the file changes.
void LanguageServer::tellSettingsProblems(OpenDocument &document)
{
    const CheckSettings &settings = document.settings();
    const auto log = [this](MessageType type, const QString &message) {
        sendBody(NotificationBody(u"window/logMessage"_s, {{u"type"_s, Number(type)}, {u"message"_s, message}}));
    };
    for (const QString &note : settings.notes) {
        if (!m_toldProblems.contains(note)) {
            m_toldProblems.insert(note);
            log(MessageType::Info, note);
        }
    }
    // Keyed by the file's path, the problems are told once until settingsFileChanged forgets the
    // file.
    if (!settings.problems.isEmpty() && !m_toldProblems.contains(settings.file)) {
        m_toldProblems.insert(settings.file);
        for (const QString &problem : settings.problems)
            log(MessageType::Warning, settings.file + u": "_s + problem);
        // The user sees one message with all problems joined by "; ", while the log gets one line
        // each.
        sendBody(NotificationBody(u"window/showMessage"_s,
                                  {{u"type"_s, Number(MessageType::Warning)},
                                   {u"message"_s, settings.file + u": "_s + settings.problems.join(u"; "_s)}}));
    }
}

void LanguageServer::publish(OpenDocument &document)
{
    // The settings problems go out before the diagnostics they may explain.
    tellSettingsProblems(document);
    sendBody(NotificationBody(u"textDocument/publishDiagnostics"_s, DiagnosticsParams(document)));
}

#pragma once
// The language server: takes the client's bytes as they come, answers its requests and tells it
// the findings of the documents it has open. It knows nothing of where the bytes come from or
// go: "vellumark lsp" connects it to standard input and output, the tests to themselves.
//
// Lifecycle: initialize, then initialized; shutdown, then exit (exit code 0; 1 when exit comes
// without shutdown, or the input ends). Documents are synchronised incrementally; diagnostics
// are sent on open and, while the client types, once the changes pause (diagnosticsDelay). A
// request that needs the findings (a code action, a pull of the diagnostics, a hover) checks the
// current text at once when it has not been checked yet. The mistakes in a document's settings
// file go to the client's log and, once, to the user (window/showMessage). When a settings file
// changes (the client's file watcher, which the server asks for when the client lets it; the
// server's own watch on the folders the client's does not reach; or the file saved or changed as
// an open document), the documents in its folder and below are checked again.
//
// Every method the server knows is in one table (methods()), each request's parameters read
// into their struct (Protocol.h) before its handler runs.

#include "lsp/JsonRpc.h"
#include "lsp/MessageFraming.h"
#include "lsp/OpenDocument.h"
#include "lsp/Protocol.h"
#include "lsp/SettingsWatcher.h"
#include "lsp/TextPositions.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class SiteCache;

class LanguageServer : public QObject {
    Q_OBJECT

public:
    explicit LanguageServer(QObject *parent = nullptr);

    // How long diagnostics wait after a change, in milliseconds.
    void setDiagnosticsDelay(int milliseconds) { m_publishTimer.setInterval(milliseconds); }
    // The charset named on the command line ("utf-8" or "gbk"): every document is measured in it.
    void setEncoding(const QString &charset) { m_charsets.option = charset; }
    // How the site's own charset is found for a document's file (empty when it is not known).
    void setSiteCharset(std::function<QString(const QString &path)> lookup) { m_charsets.siteCharset = std::move(lookup); }
    // The fields a {dede:field.} tag may read in a document besides the common ones: those of the
    // site's content models (none when it is not known).
    void setSiteFields(std::function<QStringList(const QString &path)> lookup) { m_siteFields = std::move(lookup); }
    // The sites the documents lie in: their charsets, the names the checker knows, the models'
    // fields; a document is checked again once its site's database has been read.
    void setSites(SiteCache &sites);

    // Bytes from the client, in any pieces.
    void receive(const QByteArray &bytes);
    // The client's input has ended.
    void endOfInput();

signals:
    // A framed message for the client.
    void send(const QByteArray &message);
    // The server is done; the process should end with this code.
    void finished(int exitCode);

private:
    using RequestHandler = std::function<Reply(LanguageServer &, const QJsonObject &)>;
    using NotificationHandler = std::function<void(LanguageServer &, const QJsonObject &)>;
    struct Method {
        RequestHandler request;           // for a request
        NotificationHandler notification; // for a notification
    };
    static const QHash<QString, Method> &methods();

    // A request on an open document: its parameters read, the document found, then answered.
    template<typename Params, typename Answer>
    Reply onDocument(const QJsonObject &json, Parsed<Params> (*parse)(const QJsonObject &), Answer answer);

    void handle(const QByteArray &body);
    void handleRequest(const QJsonValue &id, const QString &method, const QJsonObject &params);
    void handleNotification(const QString &method, const QJsonObject &params);
    void sendBody(const QByteArray &body);
    void finish(int exitCode);

    Reply initialize(const QJsonObject &params);
    Reply shutdown();

    void didOpen(const QJsonObject &params);
    void didChange(const QJsonObject &params);
    void didClose(const QJsonObject &params);
    void didSave(const QJsonObject &params);
    void didChangeWatchedFiles(const QJsonObject &params);
    void watchSettingsFiles();
    void watchFoldersAbove(const OpenDocument &document);
    // `toldByWatcher`: the server's own watch told of it, having taken the file's stamp already.
    void settingsFileChanged(const QString &path, bool toldByWatcher = false);
    void publishPending();
    void publish(OpenDocument &document);
    void tellSettingsProblems(OpenDocument &document);
    OpenDocument *findDocument(const QString &uri);

    enum class State { Uninitialized, Running, ShutDown, Finished };
    State m_state = State::Uninitialized;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    bool m_clientTakesSnippets = false; // completionItem.snippetSupport
    bool m_clientWatchesFiles = false;  // didChangeWatchedFiles.dynamicRegistration
    QStringList m_workspaceFolders;     // local, absolute, clean
    CharsetContext m_charsets;
    std::function<QStringList(const QString &path)> m_siteFields;
    std::function<std::shared_ptr<const SiteStructure>(const QString &path)> m_siteStructure;
    MessageReader m_reader;
    std::map<QString, OpenDocument> m_documents; // by URI
    QSet<QString> m_pending;                     // URIs whose diagnostics wait for the timer
    QSet<QString> m_toldProblems;                // settings files whose mistakes the client was told
    QTimer m_publishTimer;
    SettingsWatcher m_settingsWatcher;
};

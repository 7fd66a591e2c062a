#pragma once
// The language server: takes the client's bytes as they come, answers its requests and tells it
// the findings of the documents it has open. It knows nothing of where the bytes come from or
// go: "vellumark lsp" connects it to standard input and output, the tests to themselves.
//
// Lifecycle: initialize, then initialized; shutdown, then exit (exit code 0; 1 when exit comes
// without shutdown, or the input ends). Documents are synchronised incrementally; diagnostics
// are sent on open and, while the client types, once the changes pause (diagnosticsDelay). The
// mistakes in a document's settings file go to the client's log, once a file. When a settings
// file changes (the client's file watcher, which the server asks for when the client lets it, or
// the file saved or changed as an open document), the documents in its folder and below are
// checked again.

#include "cli/lsp/JsonRpc.h"
#include "cli/lsp/MessageFraming.h"
#include "cli/lsp/OpenDocument.h"
#include "cli/lsp/TextPositions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <map>

class LanguageServer : public QObject {
    Q_OBJECT

public:
    explicit LanguageServer(QObject *parent = nullptr);

    // How long diagnostics wait after a change, in milliseconds.
    void setDiagnosticsDelay(int milliseconds) { m_publishTimer.setInterval(milliseconds); }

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
    void handle(const QByteArray &body);
    void handleRequest(const QJsonValue &id, const QString &method, const QJsonObject &params);
    void handleNotification(const QString &method, const QJsonObject &params);
    void sendBody(const QByteArray &body);
    void finish(int exitCode);

    Reply initialize(const QJsonObject &params);
    Reply shutdown();
    Reply documentRequest(const QString &method, const QJsonObject &params);

    void didOpen(const QJsonObject &params);
    void didChange(const QJsonObject &params);
    void didClose(const QJsonObject &params);
    void didSave(const QJsonObject &params);
    void didChangeWatchedFiles(const QJsonObject &params);
    void watchSettingsFiles();
    void settingsFileChanged(const QString &uri);
    void publishPending();
    void publish(OpenDocument &document);
    OpenDocument *findDocument(const QJsonObject &params);

    enum class State { Uninitialized, Running, ShutDown, Finished };
    State m_state = State::Uninitialized;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    bool m_clientTakesSnippets = false; // completionItem.snippetSupport
    bool m_clientWatchesFiles = false;  // didChangeWatchedFiles.dynamicRegistration
    MessageReader m_reader;
    std::map<QString, OpenDocument> m_documents; // by URI
    QSet<QString> m_pending;                     // URIs whose diagnostics wait for the timer
    QSet<QString> m_toldProblems;                // settings files whose mistakes the client was told
    QTimer m_publishTimer;
};

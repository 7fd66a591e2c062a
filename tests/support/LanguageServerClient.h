/*
 * Drives a LanguageServer in the test's own process as an editor would. Outgoing messages get a
 * "jsonrpc" member, are written as compact JSON and framed by FrameMessage before being passed to
 * receive. Bytes the server emits through its send signal go into a MessageReader, and each
 * complete frame is parsed and appended to received, where request finds answers by id and
 * takeDiagnostics removes diagnostics notifications. initialize sends the initialize request and
 * then the initialized notification, the order the protocol requires, and exitCode records the
 * code of the finished signal.
 */
#pragma once
// An editor's side of a conversation with the language server, in the test's own process: the
// requests and notifications it sends, framed as a client frames them, and every message the
// server sends back, read from its frames.

#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

inline QJsonObject textDocument(const QString &uri)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}};
}

inline QJsonObject at(const QString &uri, int line, int character)
{
    QJsonObject params = textDocument(uri);
    params.insert(QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}});
    return params;
}

// An editor's side of the conversation.
class Client {
public:
    explicit Client(LanguageServer &server) : m_server(server)
    {
        // Bytes accumulate in the reader, and the loop drains every frame that is complete so far;
        // a frame still partial stays there until the next emission.
        QObject::connect(&server, &LanguageServer::send, [this](const QByteArray &bytes) {
            m_reader.append(bytes);
            while (const std::optional<FramedMessage> message = m_reader.next())
                received.append(QJsonDocument::fromJson(message->body).object());
        });
        QObject::connect(&server, &LanguageServer::finished, [this](int code) { exitCode = code; });
    }

    void sendRaw(const QByteArray &body) { m_server.receive(FrameMessage(body)); }

    void send(const QJsonObject &message)
    {
        QJsonObject full = message;
        full.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
        sendRaw(QJsonDocument(full).toJson(QJsonDocument::Compact));
    }

    void notify(const QString &method, const QJsonObject &params = {})
    {
        send({{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }

    // The answer to a request: its result, or its whole message when it is an error.
    QJsonValue request(const QString &method, const QJsonObject &params = {})
    {
        // Ids start at 1 and rise by one with each request from this client.
        const int id = ++m_lastId;
        send({{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
        // Only messages already in received when send returns are searched; if none carries the
        // id, the result is Undefined.
        for (qsizetype index = 0; index < received.size(); ++index) {
            if (received[index].value(QStringLiteral("id")) == id) {
                // takeAt removes the answer, so neither a later request nor takeDiagnostics meets
                // it again.
                const QJsonObject message = received.takeAt(index);
                // Example: {"id":1,"error":{…}} returns the whole object, so a test can read
                // error.code, while {"id":1,"result":null} returns null.
                return message.contains(QStringLiteral("error")) ? QJsonValue(message) : message.value(QStringLiteral("result"));
            }
        }
        return QJsonValue::Undefined;
    }

    QJsonValue initialize(const QJsonArray &encodings = {})
    {
        const QJsonValue result = request(QStringLiteral("initialize"),
                                          {{QStringLiteral("capabilities"), QJsonObject{{QStringLiteral("general"), QJsonObject{{QStringLiteral("positionEncodings"), encodings}}}}}});
        notify(QStringLiteral("initialized"));
        return result;
    }

    void open(const QString &uri, const QString &text)
    {
        notify(QStringLiteral("textDocument/didOpen"),
               {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("languageId"), QStringLiteral("html")}, {QStringLiteral("version"), 1}, {QStringLiteral("text"), text}}}});
    }

    // The publishDiagnostics notifications received so far, taken.
    QList<QJsonObject> takeDiagnostics()
    {
        QList<QJsonObject> published;
        // The index advances only when nothing was taken, because takeAt moves the next message
        // into the current slot.
        for (qsizetype index = 0; index < received.size();) {
            if (received[index].value(QStringLiteral("method")).toString() == u"textDocument/publishDiagnostics")
                published.append(received.takeAt(index).value(QStringLiteral("params")).toObject());
            else
                ++index;
        }
        return published;
    }

    QList<QJsonObject> received;
    // Stays empty until the server emits finished.
    std::optional<int> exitCode;

private:
    LanguageServer &m_server;
    MessageReader m_reader;
    int m_lastId = 0;
};

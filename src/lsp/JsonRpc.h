#pragma once
// JSON-RPC 2.0 as the language server protocol uses it: the answers to requests, the errors and
// the notifications the server sends, as JSON bodies.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <variant>

// The error codes the server answers with.
enum class RpcError {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    ServerNotInitialized = -32002,
};

struct RequestError {
    RpcError code;
    QString message;
};

// What a request handler answers: a result, or an error.
using Reply = std::variant<QJsonValue, RequestError>;

QByteArray ResponseBody(const QJsonValue &id, const Reply &reply);
QByteArray NotificationBody(const QString &method, const QJsonObject &params);
// A request of the server's to the client.
QByteArray RequestBody(const QJsonValue &id, const QString &method, const QJsonObject &params);

/*
 * Builds the three kinds of JSON-RPC 2.0 bodies the server sends, as compact JSON without framing.
 * A response carries either an error object with its numeric code and message or the result,
 * chosen by the alternative the Reply holds; requests and notifications always carry a params
 * object.
 */
#include "lsp/JsonRpc.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

QByteArray ResponseBody(const QJsonValue &id, const Reply &reply)
{
    QJsonObject message{{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}};
    // A reply holds exactly one of the two, so the message gets "error" or "result", never both.
    if (const auto *error = std::get_if<RequestError>(&reply))
        message.insert(u"error"_s, QJsonObject{{u"code"_s, int(error->code)}, {u"message"_s, error->message}});
    else
        message.insert(u"result"_s, std::get<QJsonValue>(reply));
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray RequestBody(const QJsonValue &id, const QString &method, const QJsonObject &params)
{
    const QJsonObject message{{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray NotificationBody(const QString &method, const QJsonObject &params)
{
    const QJsonObject message{{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, method}, {u"params"_s, params}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

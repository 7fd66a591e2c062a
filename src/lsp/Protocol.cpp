/*
 * Reads the parameters of the server's requests out of their JSON params object into the structs
 * the header declares. Each parser returns either the struct or an InvalidParams RequestError, and
 * it stops at the first member that fails. The members are checked in a fixed order: the URI
 * first, then positions, then the optional context members, so the error names the earliest bad
 * one. Completion parsing builds on the position parser, and CodeActionParams::wants later filters
 * action kinds by the parsed context.only list.
 */
#include "lsp/Protocol.h"

#include <QJsonArray>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Every parse failure in this file goes through here, so clients always get InvalidParams with a
// message naming the offending member.
RequestError invalid(const QString &what)
{
    return {RpcError::InvalidParams, what};
}

// A non-negative integer member of an object.
std::optional<int> naturalNumber(const QJsonValue &value)
{
    // Strings, booleans, null and absent (undefined) members all fail here.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects negatives, values above INT_MAX and fractions. For 3.5, qint64 gives 3 and 3.0 !=
    // 3.5, so it fails, while 7.0 passes as 7.
    if (number < 0 || number > std::numeric_limits<int>::max() || number != double(qint64(number)))
        return std::nullopt;
    return int(number);
}

std::variant<TextPosition, RequestError> parsePosition(const QJsonValue &value, const QString &name)
{
    // Indexing a QJsonValue that is not an object yields undefined, so reading both members before
    // the isObject check only makes them fail too.
    const std::optional<int> line = naturalNumber(value[u"line"_s]);
    const std::optional<int> character = naturalNumber(value[u"character"_s]);
    if (!value.isObject() || !line || !character)
        return invalid(name + u" is not a position (line and character, numbers from 0)"_s);
    return TextPosition{*line, *character};
}

std::variant<QString, RequestError> parseUri(const QJsonObject &params)
{
    // A missing or non-object textDocument also gives undefined here, so this one string check
    // covers every way the URI can be absent.
    const QJsonValue uri = params[u"textDocument"_s][u"uri"_s];
    if (!uri.isString())
        return invalid(u"textDocument.uri is missing"_s);
    return uri.toString();
}

} // namespace

bool CodeActionParams::wants(QStringView kind) const
{
    // Without context.only, only the exact kind "quickfix" is wanted, so "source.fixAll" is not
    // offered.
    if (only.isEmpty())
        return kind == QStringView(kQuickFixKind);
    for (const QString &asked : only) {
        // A prefix counts only up to a dot. "source" takes "source.fixAll" because index 6 holds
        // '.', but "quick" does not take "quickfix"; an exact match also counts.
        if (kind == asked || (kind.startsWith(asked) && kind.size() > asked.size() && kind[asked.size()] == u'.'))
            return true;
    }
    return false;
}

Parsed<TextDocumentParams> ParseTextDocumentParams(const QJsonObject &params)
{
    auto uri = parseUri(params);
    if (auto *error = std::get_if<RequestError>(&uri))
        return *error;
    return TextDocumentParams{std::get<QString>(std::move(uri))};
}

Parsed<TextDocumentPositionParams> ParseTextDocumentPositionParams(const QJsonObject &params)
{
    auto uri = parseUri(params);
    if (auto *error = std::get_if<RequestError>(&uri))
        return *error;
    const auto position = parsePosition(params[u"position"_s], u"position"_s);
    if (const auto *error = std::get_if<RequestError>(&position))
        return *error;
    return TextDocumentPositionParams{std::get<QString>(std::move(uri)), std::get<TextPosition>(position)};
}

Parsed<CompletionParams> ParseCompletionParams(const QJsonObject &params)
{
    const auto base = ParseTextDocumentPositionParams(params);
    if (const auto *error = std::get_if<RequestError>(&base))
        return *error;
    const auto &[uri, position] = std::get<TextDocumentPositionParams>(base);
    // triggerKind stays Invoked when context or its triggerKind is absent.
    CompletionParams parsed{uri, position, CompletionTriggerKind::Invoked};
    const QJsonValue trigger = params[u"context"_s][u"triggerKind"_s];
    // An explicit null is not undefined, so it reaches naturalNumber and is rejected rather than
    // defaulted.
    if (!trigger.isUndefined()) {
        const std::optional<int> kind = naturalNumber(trigger);
        // Only 1 to 3 pass, by the enum's own numbers; 0 or 4 fail.
        if (!kind || *kind < Number(CompletionTriggerKind::Invoked)
            || *kind > Number(CompletionTriggerKind::TriggerForIncompleteCompletions))
            return invalid(u"context.triggerKind is not 1, 2 or 3"_s);
        parsed.triggerKind = static_cast<CompletionTriggerKind>(*kind);
    }
    return parsed;
}

Parsed<CodeActionParams> ParseCodeActionParams(const QJsonObject &params)
{
    auto uri = parseUri(params);
    if (auto *error = std::get_if<RequestError>(&uri))
        return *error;
    // With range absent, range["start"] is undefined, so the error reported is for range.start.
    const QJsonValue range = params[u"range"_s];
    const auto start = parsePosition(range[u"start"_s], u"range.start"_s);
    if (const auto *error = std::get_if<RequestError>(&start))
        return *error;
    const auto end = parsePosition(range[u"end"_s], u"range.end"_s);
    if (const auto *error = std::get_if<RequestError>(&end))
        return *error;
    // `only` starts empty, which makes wants() fall back to quick fixes unless the loop below
    // fills it.
    CodeActionParams parsed{std::get<QString>(std::move(uri)), {std::get<TextPosition>(start), std::get<TextPosition>(end)}, {}};
    const QJsonValue only = params[u"context"_s][u"only"_s];
    if (!only.isUndefined()) {
        if (!only.isArray())
            return invalid(u"context.only is not a list of kinds"_s);
        // Any non-string element rejects the whole request, so no partial list is returned;
        // duplicates are kept as given.
        for (const QJsonValue kind : only.toArray()) {
            if (!kind.isString())
                return invalid(u"context.only is not a list of kinds"_s);
            parsed.only.append(kind.toString());
        }
    }
    return parsed;
}

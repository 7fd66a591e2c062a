#pragma once
// The protocol's types as the server uses them: the numbers the Language Server Protocol gives
// its enumerations, and the parameters of the requests and notifications, read once from their
// JSON with the JSON-RPC error a malformed one gets.

#include "lsp/JsonRpc.h"
#include "lsp/TextPositions.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

enum class TextDocumentSyncKind { None = 0, Full = 1, Incremental = 2 };

enum class MessageType { Error = 1, Warning = 2, Info = 3, Log = 4 };

enum class DiagnosticSeverity { Error = 1, Warning = 2, Information = 3, Hint = 4 };

enum class SymbolKind {
    File = 1, Module = 2, Namespace = 3, Package = 4, Class = 5, Method = 6, Property = 7, Field = 8,
    Constructor = 9, Enum = 10, Interface = 11, Function = 12, Variable = 13, Constant = 14, String = 15,
};

enum class CompletionItemKind {
    Text = 1, Method = 2, Function = 3, Constructor = 4, Field = 5, Variable = 6, Class = 7, Interface = 8,
    Module = 9, Property = 10, Unit = 11, Value = 12, Enum = 13, Keyword = 14, Snippet = 15,
};

enum class CompletionTriggerKind { Invoked = 1, TriggerCharacter = 2, TriggerForIncompleteCompletions = 3 };

enum class InsertTextFormat { PlainText = 1, Snippet = 2 };

// How the client treats the whitespace of an item's text: AsIs inserts it as it stands; the
// client's own default may re-indent the lines after the first.
enum class InsertTextMode { AsIs = 1, AdjustIndentation = 2 };

// The code action kinds the server offers.
inline constexpr char16_t kQuickFixKind[] = u"quickfix";
inline constexpr char16_t kFixAllKind[] = u"source.fixAll";

// An enumeration's number as JSON.
template<typename Enum>
constexpr int Number(Enum value)
{
    return static_cast<int>(value);
}

struct LspRange {
    TextPosition start;
    TextPosition end;
};

// Every request on a document names it.
struct TextDocumentParams {
    QString uri;
};

struct TextDocumentPositionParams {
    QString uri;
    TextPosition position;
};

struct CompletionParams {
    QString uri;
    TextPosition position;
    CompletionTriggerKind triggerKind = CompletionTriggerKind::Invoked;
};

struct CodeActionParams {
    QString uri;
    LspRange range;
    // context.only: the kinds asked for; empty when the client did not say.
    QStringList only;

    // Whether actions of `kind` are wanted: asked for by it or by a kind it is under
    // ("source" takes "source.fixAll"); quick fixes when the client named no kind.
    bool wants(QStringView kind) const;
};

// A parameter struct, or the InvalidParams error its JSON gets.
template<typename Params>
using Parsed = std::variant<Params, RequestError>;

Parsed<TextDocumentParams> ParseTextDocumentParams(const QJsonObject &params);
Parsed<TextDocumentPositionParams> ParseTextDocumentPositionParams(const QJsonObject &params);
Parsed<CompletionParams> ParseCompletionParams(const QJsonObject &params);
Parsed<CodeActionParams> ParseCodeActionParams(const QJsonObject &params);

#pragma once
// The requests on one open document, each answered from the document alone: the result's JSON.

#include <QJsonObject>
#include <QJsonValue>

class OpenDocument;

// textDocument/publishDiagnostics' params for the document's findings.
QJsonObject DiagnosticsParams(OpenDocument &document);

// textDocument/codeAction: a quick fix for each finding in the range that has one, and one to fix
// them all when the document has several.
QJsonValue CodeActions(OpenDocument &document, const QJsonObject &params);

// textDocument/hover on a tag's or an attribute's name: what it is, or null.
QJsonValue Hover(OpenDocument &document, const QJsonObject &params);

// textDocument/completion: tag names after "{dede:", a tag's attributes in its header, an
// attribute's values after "=", field names after "[field:"; elsewhere, unless a trigger
// character asked, the catalogue's snippets and the builders (with tab stops when the client
// takes snippets).
QJsonValue Completion(OpenDocument &document, const QJsonObject &params, bool clientTakesSnippets);

// textDocument/documentSymbol and textDocument/foldingRange: the {dede:} tags, blocks holding
// the tags in their bodies.
QJsonValue DocumentSymbols(OpenDocument &document);
QJsonValue FoldingRanges(OpenDocument &document);

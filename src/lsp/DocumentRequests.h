#pragma once
// The requests on one open document, each answered from the document alone: the result's JSON.

#include "core/site/SiteStructure.h"
#include "lsp/Protocol.h"

#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <QStringList>

class OpenDocument;

// textDocument/publishDiagnostics' params for the document's findings.
QJsonObject DiagnosticsParams(OpenDocument &document);

// textDocument/diagnostic: the findings of the current text, as a full report.
QJsonObject DiagnosticReport(OpenDocument &document);

// textDocument/codeAction: a quick fix for each finding in the range that has one (and its
// suggestion); the fixes of the whole file only when the client asks for source.fixAll.
QJsonValue CodeActions(OpenDocument &document, const CodeActionParams &params);

// textDocument/hover on a tag's or an attribute's name: what it is, or null.
// A value of typeid, notypeid, reid or channelid says what the site's columns or models are,
// given the site (null: nothing).
QJsonValue Hover(OpenDocument &document, TextPosition position, const SiteStructure *site = nullptr);

struct CompletionOptions {
    bool snippets = false;    // the client takes snippets
    QStringList siteFields;   // the fields of the site's content models, for {dede:field.}
    // The site's columns and models, once its database has been read: typeid, notypeid and
    // reid offer the columns, channelid the models, addfields the fields of the model the
    // header's channelid names.
    std::shared_ptr<const SiteStructure> site;
};

// textDocument/completion: tag names after "{dede:", a tag's attributes in its header, an
// attribute's values after "=", field names after "[field:" and "{dede:field.", the stock
// globals after "{dede:global."; elsewhere, unless a trigger character asked, the catalogue's
// snippets and the builders (with tab stops when the client takes snippets), in the document's
// line ends. Every item's textEdit replaces the name typed after the last separator (":", ".",
// ",") with the item's name or text; its filterText and insertText are the whole symbol typed
// ("dede:arclist" for "{dede:arc"), which clients filter on; its sortText keeps the order given.
QJsonValue Completion(OpenDocument &document, const CompletionParams &params, const CompletionOptions &options);

// textDocument/documentSymbol and textDocument/foldingRange: the {dede:} tags, blocks holding
// the tags in their bodies.
QJsonValue DocumentSymbols(OpenDocument &document);
QJsonValue FoldingRanges(OpenDocument &document);

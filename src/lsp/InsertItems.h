#pragma once
// Completion items that write whole texts where a tag may start: each pick of the snippet
// catalogue, its text byte for byte, and each builder of the command line with the text its
// initial values give.

#include "core/TemplateTokens.h"

#include <QJsonArray>
#include <QString>
#include <QStringView>

// The texts are as the catalogue and the builders write them (CR LF); Completion moves each
// into the item's textEdit in the document's line ends, with the range it replaces, and sets
// insertText to the words the item is found by, so that no field of the item carries CR LF.

// One item per pick of the catalogue: its caption as the label, its page as the detail.
const QJsonArray &SnippetItems();

// One item per builder of "vellumark tag", its text composed for the site's charset. With
// snippets, the tag attributes' values are tab stops whose defaults are the initial values;
// without, the text as it stands.
const QJsonArray &BuilderItems(bool snippets, HeaderBytes charset);

// A composed text as an LSP snippet: the value of every {dede:} attribute a placeholder holding
// it, numbered in order, and "$", "}" and "\" escaped everywhere else.
QString SnippetWithPlaceholders(QStringView text);

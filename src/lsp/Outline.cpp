// The {dede:} tags of a document as symbols and its blocks as folding ranges.
#include "lsp/DocumentRequests.h"
#include "lsp/OpenDocument.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// A {dede:} tag DedeCMS reads: its header and, for a block, its body's tags and its end tag.
struct OutlineTag {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    qsizetype endTagStart = -1; // -1 for a single tag
    QList<OutlineTag> children = {};
};

// The tags of the tokens, blocks holding the tags of their bodies. A header that is never closed
// is left out, as DedeCMS does not read it as a tag.
QList<OutlineTag> outline(const QList<TemplateToken> &tokens)
{
    struct Open {
        OutlineTag tag;
        bool inBody = false;
    };
    QList<Open> stack;
    QList<OutlineTag> roots;
    const auto dropUnclosedHeaders = [&stack] {
        while (!stack.isEmpty() && !stack.last().inBody)
            stack.removeLast();
    };
    const auto attach = [&](OutlineTag tag) { (stack.isEmpty() ? roots : stack.last().tag.children).append(std::move(tag)); };
    for (const TemplateToken &token : tokens) {
        if (token.space != TagSpace::Dede)
            continue;
        const bool inHeader = !stack.isEmpty() && !stack.last().inBody;
        if (token.kind == TokenKind::TagOpen) {
            dropUnclosedHeaders();
            stack.append({.tag = {.start = token.start}, .inBody = false});
        } else if (token.kind == TokenKind::TagName && inHeader) {
            stack.last().tag.nameStart = token.start;
            stack.last().tag.nameLength = token.length;
        } else if (token.kind == TokenKind::TagClose && inHeader) {
            if (token.has(OpensBody)) {
                stack.last().inBody = true;
            } else {
                OutlineTag tag = stack.takeLast().tag;
                tag.end = token.end();
                attach(std::move(tag));
            }
        } else if (token.kind == TokenKind::EndTag && token.has(ClosesBody)) {
            dropUnclosedHeaders();
            if (stack.isEmpty())
                continue;
            OutlineTag tag = stack.takeLast().tag;
            tag.end = token.end();
            tag.endTagStart = token.start;
            attach(std::move(tag));
        }
    }
    return roots;
}

// A block is a module, a single tag a field.
constexpr SymbolKind kBlockSymbol = SymbolKind::Module;
constexpr SymbolKind kSingleTagSymbol = SymbolKind::Field;

QJsonArray symbols(OpenDocument &document, const QList<OutlineTag> &tags)
{
    QJsonArray array;
    for (const OutlineTag &tag : tags) {
        const QString name = document.text().mid(tag.nameStart, tag.nameLength);
        QJsonObject symbol{
            {u"name"_s, u"{dede:%1}"_s.arg(name)},
            {u"kind"_s, Number(tag.endTagStart < 0 ? kSingleTagSymbol : kBlockSymbol)},
            {u"range"_s, document.range(tag.start, tag.end)},
            {u"selectionRange"_s, document.range(tag.nameStart, tag.nameStart + tag.nameLength)},
        };
        if (!tag.children.isEmpty())
            symbol.insert(u"children"_s, symbols(document, tag.children));
        array.append(symbol);
    }
    return array;
}

// A block folds from its header's line to the line before its end tag's.
void addFoldingRanges(OpenDocument &document, const QList<OutlineTag> &tags, QJsonArray &ranges)
{
    for (const OutlineTag &tag : tags) {
        if (tag.endTagStart < 0)
            continue;
        const int startLine = document.positions().position(tag.start).line;
        const int endLine = document.positions().position(tag.endTagStart).line - 1;
        if (endLine > startLine)
            ranges.append(QJsonObject{{u"startLine"_s, startLine}, {u"endLine"_s, endLine}});
        addFoldingRanges(document, tag.children, ranges);
    }
}

} // namespace

QJsonValue DocumentSymbols(OpenDocument &document)
{
    return symbols(document, outline(document.tokens()));
}

QJsonValue FoldingRanges(OpenDocument &document)
{
    QJsonArray ranges;
    addFoldingRanges(document, outline(document.tokens()), ranges);
    return ranges;
}

/*
 * Builds the completion items that insert whole texts: one per catalogue pick and one per builder
 * description, each list computed on first use and kept in a function-local static. Builder items
 * are cached in four arrays, by whether the client takes snippets and by charset, so each call
 * only picks one. SnippetWithPlaceholders walks the template tokens of a composed text and turns
 * each value of a dede-space attribute into a numbered tab stop, escaping the text between stops.
 */
#include "lsp/InsertItems.h"

#include "lsp/Protocol.h"
#include "core/BuilderDescriptions.h"
#include "core/SnippetCatalogue.h"
#include "core/TemplateTokens.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Stored as plain ints because the JSON fields take numbers.
constexpr int kSnippetItemKind = Number(CompletionItemKind::Snippet);
constexpr int kPlainTextFormat = Number(InsertTextFormat::PlainText);
constexpr int kSnippetFormat = Number(InsertTextFormat::Snippet);

// The characters a snippet's text and a placeholder's default escape with a backslash.
QString snippetEscaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // For example "a$b}" becomes "a\$b\}", so the client reads these characters literally and
        // not as snippet syntax.
        if (c == u'$' || c == u'}' || c == u'\\')
            result += u'\\';
        result += c;
    }
    return result;
}

QJsonArray builderCompletionItems(bool snippets, HeaderBytes charset)
{
    QJsonArray items;
    for (const BuilderDescription &description : BuilderDescriptions()) {
        // What the builder writes for its initial values.
        const QString text = ComposeBuilder(description.name, {.texts = {}, .choices = {}, .charset = charset})
                                 ->text.value_or(QString());
        items.append(QJsonObject{
            {u"label"_s, description.title},
            {u"kind"_s, kSnippetItemKind},
            {u"detail"_s, description.place},
            {u"documentation"_s, description.summary},
            {u"filterText"_s, description.title + u' ' + description.keywords},
            {u"insertText"_s, snippets ? SnippetWithPlaceholders(text) : text},
            {u"insertTextFormat"_s, snippets ? kSnippetFormat : kPlainTextFormat},
        });
    }
    return items;
}

} // namespace

QString SnippetWithPlaceholders(QStringView text)
{
    QString snippet;
    qsizetype copied = 0;
    int stop = 0;
    TokenizeTemplate(text, [&](const TemplateToken &token) {
        // Only values of dede-space tags become stops; every other token is copied later as part
        // of the slice before the next stop.
        if (token.kind != TokenKind::Value || token.space != TagSpace::Dede)
            return true;
        // Quotes stay outside the stop; an unterminated value keeps its end because it has no
        // closing quote. E.g. a token `"abc"` at 10 with length 5 gives start 11, end 14, value
        // "abc".
        const qsizetype start = token.start + (token.quote ? 1 : 0);
        const qsizetype end = token.end() - (token.quote && !token.has(Unterminated) ? 1 : 0);
        snippet += snippetEscaped(text.sliced(copied, start - copied));
        const QStringView value = text.sliced(start, end - start);
        ++stop;
        // Stops count from 1 in text order: an empty value gives "${1}", "abc" gives "${1:abc}".
        snippet += value.isEmpty() ? u"${%1}"_s.arg(stop) : u"${%1:%2}"_s.arg(QString::number(stop), snippetEscaped(value));
        // The closing quote, left past `end`, goes out escaped with the next slice.
        copied = end;
        return true;
    });
    return snippet + snippetEscaped(text.sliced(copied));
}

const QJsonArray &SnippetItems()
{
    static const QJsonArray items = [] {
        const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
        QJsonArray array;
        for (const SnippetPick &pick : catalogue.picks()) {
            // Entries of the catalogue not marked as picks are skipped.
            if (!pick.isPick)
                continue;
            const QString caption = pick.caption.trimmed();
            array.append(QJsonObject{
                {u"label"_s, caption},
                {u"kind"_s, kSnippetItemKind},
                {u"detail"_s, pick.page.trimmed() + u" › "_s + pick.entryId},
                {u"filterText"_s, caption + u' ' + pick.entryId},
                {u"insertText"_s, catalogue.text(pick.entryId)},
                {u"insertTextFormat"_s, kPlainTextFormat},
            });
        }
        return array;
    }();
    return items;
}

const QJsonArray &BuilderItems(bool snippets, HeaderBytes charset)
{
    // All four arrays are built on the first call; index 0 holds GBK and 1 UTF-8, and any charset
    // other than Utf8 gets the GBK items.
    static const QJsonArray withStops[] = {builderCompletionItems(true, HeaderBytes::Gbk),
                                           builderCompletionItems(true, HeaderBytes::Utf8)};
    static const QJsonArray plain[] = {builderCompletionItems(false, HeaderBytes::Gbk),
                                       builderCompletionItems(false, HeaderBytes::Utf8)};
    const std::size_t index = charset == HeaderBytes::Utf8 ? 1 : 0;
    return snippets ? withStops[index] : plain[index];
}

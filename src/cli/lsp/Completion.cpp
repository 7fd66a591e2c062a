// What may be written at the cursor in a tag: read from the text just before the cursor, since
// the tag being typed is seldom whole.
#include "cli/lsp/DocumentRequests.h"
#include "cli/lsp/InsertItems.h"
#include "cli/lsp/OpenDocument.h"
#include "core/TagRules.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItemProperty = 10;
constexpr int kItemValue = 12;
constexpr int kItemKeyword = 14;
constexpr int kItemField = 5;
constexpr int kTriggeredByCharacter = 2; // CompletionTriggerKind.TriggerCharacter

// How far back a tag's opening is looked for: a header DedeCMS reads is at most this long.
constexpr qsizetype kLookBack = 2 * kMaxHeaderBytes;

QJsonArray items(const QStringList &labels, int kind, const QString &detail)
{
    QJsonArray array;
    for (const QString &label : labels)
        array.append(QJsonObject{{u"label"_s, label}, {u"kind"_s, kind}, {u"detail"_s, detail}});
    return array;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

bool allNameChars(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), isNameChar);
}

// Where a header's text began before the cursor: after the last `open` that no closing `close`
// (without a backslash before it) follows. -1 when the cursor is not in such a header.
qsizetype headerStart(QStringView before, QStringView open, QChar close)
{
    const qsizetype at = before.lastIndexOf(open);
    if (at < 0)
        return -1;
    for (qsizetype index = at + open.size(); index < before.size(); ++index) {
        if (before[index] == close && before[index - 1] != u'\\')
            return -1;
    }
    return at + open.size();
}

QStringList valueChoices(const AttributeRule &rule)
{
    switch (rule.kind) {
    case ValueKind::Number:
    case ValueKind::Choice:
    case ValueKind::ChoiceParts:
    case ValueKind::Letters:
    case ValueKind::Words:
        return rule.choices;
    case ValueKind::TypeIds:
        return {u"top"_s};
    default:
        return {};
    }
}

// Inside a {dede:name ...} header, after the name: the attribute names the tag reads, or the
// value choices of the attribute whose value the cursor is in.
QJsonArray headerItems(QStringView header)
{
    const qsizetype nameEnd = std::find_if(header.cbegin(), header.cend(),
                                           [](QChar c) { return IsTemplateSpace(c) || c == u'/'; })
        - header.cbegin();
    const QString base = header.first(nameEnd).toString().toLower().section(u'.', 0, 0);
    const TagRule *tag = FindTagRule(base);
    if (!tag)
        return {};
    QString word;      // the attribute name being written, or the last one before "="
    QString attribute; // whose value the cursor is after or in
    QChar quote;
    bool inValue = false;
    for (qsizetype index = nameEnd; index < header.size(); ++index) {
        const QChar c = header[index];
        if (!quote.isNull()) {
            if (c == quote && header[index - 1] != u'\\') {
                quote = QChar();
                inValue = false;
            }
        } else if (c == u'=') {
            attribute = word.trimmed().toLower();
            word.clear();
            inValue = true;
        } else if (inValue && (c == u'\'' || c == u'"') && header[index - 1] == u'=') {
            quote = c;
        } else if (IsTemplateSpace(c)) {
            if (inValue && header[index - 1] != u'=')
                inValue = false;
            word.clear();
        } else if (!inValue) {
            word += c;
        }
    }
    if (inValue) {
        const AttributeRule *rule = FindAttributeRule(*tag, attribute);
        return rule ? items(valueChoices(*rule), kItemValue, attribute) : QJsonArray();
    }
    return items(AttributeNames(*tag), kItemProperty, u"{dede:%1} 的属性"_s.arg(tag->name));
}

QJsonArray tagNameItems(const CheckSettings &settings)
{
    QStringList names = KnownTagNames();
    for (const QString &name : settings.tags) {
        if (!names.contains(name))
            names.append(name);
    }
    QJsonArray array;
    for (const QString &name : names) {
        const TagRule *rule = FindTagRule(name);
        const QString detail = !rule ? u"标签"_s : rule->form == TagForm::Single ? u"单标签"_s
                                                  : rule->form == TagForm::Block ? u"块标签"_s
                                                                                 : u"单标签或块标签"_s;
        array.append(QJsonObject{{u"label"_s, name}, {u"kind"_s, kItemKeyword}, {u"detail"_s, detail}});
    }
    return array;
}

// Where a tag may start: the snippets and the builders, these composed for the site's charset as
// the settings give it (GBK, as the window starts, when they give none). Not when a trigger
// character asked: those are typed in headers, and a space in the page's text should bring up
// nothing.
QJsonArray insertItems(const QJsonObject &params, bool clientTakesSnippets, const CheckSettings &settings)
{
    if (params[u"context"_s][u"triggerKind"_s].toInt() == kTriggeredByCharacter)
        return {};
    QJsonArray items = SnippetItems();
    const HeaderBytes charset = settings.charset == u"utf-8" ? HeaderBytes::Utf8 : HeaderBytes::Gbk;
    for (const QJsonValue item : BuilderItems(clientTakesSnippets, charset))
        items.append(item);
    return items;
}

} // namespace

QJsonValue Completion(OpenDocument &document, const QJsonObject &params, bool clientTakesSnippets)
{
    const qsizetype offset = document.offset(params[u"position"_s]);
    const QStringView before = QStringView(document.text()).first(offset).last(std::min(offset, kLookBack));
    const qsizetype field = headerStart(before, kFieldOpen, u']');
    const qsizetype tag = headerStart(before, kTagOpen, u'}');
    if (field >= 0 && field > tag)
        return allNameChars(before.sliced(field)) ? items(CommonFieldNames(), kItemField, u"字段"_s) : QJsonArray();
    if (tag < 0)
        return insertItems(params, clientTakesSnippets, document.settings());
    const QStringView header = before.sliced(tag);
    if (allNameChars(header))
        return tagNameItems(document.settings());
    return headerItems(header);
}

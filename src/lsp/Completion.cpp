// What may be written at the cursor: read from the text just before the cursor, since the tag
// being typed is seldom whole. A header being typed is read by the tokenizer (its partial-header
// mode), as the checker reads a whole one. Every item replaces the name typed after the last
// separator and is found by the whole symbol, in the shape every client takes (see Items).
#include "lsp/DocumentRequests.h"
#include "lsp/InsertItems.h"
#include "lsp/OpenDocument.h"
#include "core/TagRules.h"
#include "core/TemplateTokens.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How far back a tag's opening is looked for: a header DedeCMS reads is at most this long.
constexpr qsizetype kLookBack = 2 * kMaxHeaderBytes;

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

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The items of one answer. Clients filter on different prefixes: Neovim's omnifunc on the word
// characters before the cursor (the item's newText must start with them), eglot and VS Code on
// the symbol their own syntax reads ("dede:arc" in "{dede:arc"), matched against filterText, and
// eglot inserts insertText first (so it must start with that symbol) before it applies the
// textEdit. So each item's textEdit replaces only the part after the last separator (`edit`
// start to the cursor) with the name, and its filterText and insertText are the whole symbol:
// the document's text from `symbol` start to `edit` start, then the name. An item is kept when
// its filter text starts with what is typed of the symbol.
class Items {
public:
    Items(OpenDocument &document, qsizetype symbolStart, qsizetype editStart, qsizetype cursor)
        : m_range(document.range(editStart, cursor))
        , m_prefix(QStringView(document.text()).sliced(symbolStart, cursor - symbolStart).toString())
        , m_lead(QStringView(document.text()).sliced(symbolStart, editStart - symbolStart).toString())
    {
    }

    const QString &prefix() const { return m_prefix; }

    // An item replacing the edited part with `newText`, found by `filterText` (which also is its
    // insertText); false when the filter text does not start with the prefix (case aside).
    bool add(QJsonObject item, const QString &newText, const QString &filterText)
    {
        if (!filterText.startsWith(m_prefix, Qt::CaseInsensitive))
            return false;
        item.insert(u"filterText"_s, filterText);
        item.insert(u"insertText"_s, filterText);
        item.insert(u"textEdit"_s, QJsonObject{{u"range"_s, m_range}, {u"newText"_s, newText}});
        item.insert(u"insertTextMode"_s, Number(InsertTextMode::AsIs));
        // Clients sort by sortText (else by label): the items keep the order they are given in.
        item.insert(u"sortText"_s, u"%1"_s.arg(m_array.size(), 4, 10, QChar(u'0')));
        m_array.append(item);
        return true;
    }

    // Names, each its own label and newText, with its kind and detail.
    void addNames(const QStringList &names, CompletionItemKind kind, const QString &detail)
    {
        for (const QString &name : names)
            add({{u"label"_s, name}, {u"kind"_s, Number(kind)}, {u"detail"_s, detail}}, name, m_lead + name);
    }

    QJsonArray take() { return std::exchange(m_array, {}); }

private:
    QJsonObject m_range;
    QString m_prefix;
    // What the symbol holds before the edited part ("dede:" in "{dede:arc").
    QString m_lead;
    QJsonArray m_array;
};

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

// Whether a value of the kind is a list whose items are completed one by one.
bool listValue(ValueKind kind)
{
    return kind == ValueKind::ChoiceParts || kind == ValueKind::Letters || kind == ValueKind::Words;
}

QStringList unique(QStringList names)
{
    names.removeDuplicates();
    return names;
}

// The site's columns for typeid, notypeid and reid, its models for channelid, and the fields of
// the model the header's channelid names (of every model without one) for addfields: each value
// its id or name, with the column's or model's name beside it. A comma list's item is completed
// after its last ",".
QJsonArray siteValueItems(OpenDocument &document, qsizetype headerStart, const QList<TemplateToken> &tokens,
                          qsizetype cursor, bool inValue, const QString &attribute, const SiteStructure &site)
{
    const QStringView text = document.text();
    const TemplateToken &last = tokens.last();
    qsizetype symbolStart = inValue ? headerStart + last.start + (last.quote ? 1 : 0) : cursor;
    for (qsizetype index = cursor; index > symbolStart; --index) {
        if (text[index - 1] == u',') {
            symbolStart = index;
            break;
        }
    }
    Items items(document, symbolStart, symbolStart, cursor);
    const auto value = [&](const QString &newText, const QString &label, const QString &detail) {
        items.add({{u"label"_s, label}, {u"kind"_s, Number(CompletionItemKind::Value)}, {u"detail"_s, detail}}, newText, newText);
    };
    const auto modelName = [&site](int id) {
        const SiteModel *model = site.model(id);
        return model ? model->name : QString::number(id);
    };
    if (attribute == u"typeid" || attribute == u"notypeid" || attribute == u"reid") {
        for (const SiteColumn &column : site.columns) {
            const QString id = QString::number(column.id);
            value(id, id + u' ' + column.name, column.name + u" · "_s + modelName(column.model) + (column.hidden ? u" · 隐藏"_s : QString()));
        }
    } else if (attribute == u"channelid") {
        for (const SiteModel &model : site.models)
            value(QString::number(model.id), QString::number(model.id) + u' ' + model.name, model.name + u" · "_s + model.nid);
    } else if (attribute == u"addfields") {
        // The model the header's channelid names, if it does.
        int chosen = 0;
        for (qsizetype index = 0; index + 2 < tokens.size(); ++index) {
            if (tokens[index].kind == TokenKind::AttributeName
                && text.sliced(headerStart + tokens[index].start, tokens[index].length).compare(u"channelid", Qt::CaseInsensitive) == 0
                && tokens[index + 2].kind == TokenKind::Value) {
                QStringView written = text.sliced(headerStart + tokens[index + 2].start, tokens[index + 2].length);
                if (tokens[index + 2].quote && written.size() >= 2)
                    written = written.sliced(1, written.size() - 2);
                chosen = written.toInt();
            }
        }
        QStringList seen;
        for (const SiteModel &model : site.models) {
            if (chosen && model.id != chosen)
                continue;
            for (const SiteField &field : model.fields) {
                if (!seen.contains(field.name)) {
                    seen.append(field.name);
                    value(field.name, field.name, field.label + u" · "_s + field.type + u" · "_s + model.name);
                }
            }
        }
    }
    return items.take();
}

// The names a tag's name may be written with after "{dede:" (or "[field:"), as far as `name`
// is typed: tag names; after "field." the fields; after "global." the stock globals.
QJsonArray nameItems(OpenDocument &document, qsizetype nameStart, qsizetype cursor, TagSpace space,
                     const CompletionOptions &options)
{
    const qsizetype openingSize = (space == TagSpace::Dede ? kTagOpen : kFieldOpen).size() - 1;
    const QString name = QStringView(document.text()).sliced(nameStart, cursor - nameStart).toString();
    const qsizetype dot = name.indexOf(u'.');
    // The symbol runs from after "{" or "[" ("dede:arc"); the name after the last ":" or "." is
    // what is replaced.
    Items items(document, nameStart - openingSize, dot < 0 ? nameStart : nameStart + dot + 1, cursor);
    const QString base = dot < 0 ? QString() : name.first(dot).toLower();
    const QStringList fields = unique(CommonFieldNames() + options.siteFields);
    if (space == TagSpace::Field && dot < 0) {
        items.addNames(fields, CompletionItemKind::Field, u"字段"_s);
    } else if (base == u"global") {
        items.addNames(StockGlobalNames(), CompletionItemKind::Variable, u"默认安装的全局变量"_s);
    } else if (space == TagSpace::Dede && base == u"field") {
        items.addNames(fields, CompletionItemKind::Field, u"文档的字段"_s);
    } else if (space == TagSpace::Dede && dot < 0) {
        QStringList names = KnownTagNames();
        for (const QString &own : document.settings().tags) {
            if (!names.contains(own))
                names.append(own);
        }
        for (const QString &tagName : names) {
            const TagRule *rule = FindTagRule(tagName);
            const QString detail = !rule ? u"标签"_s : rule->form == TagForm::Single ? u"单标签"_s
                                                      : rule->form == TagForm::Block ? u"块标签"_s
                                                                                     : u"单标签或块标签"_s;
            items.add({{u"label"_s, tagName}, {u"kind"_s, Number(CompletionItemKind::Keyword)}, {u"detail"_s, detail}},
                      tagName, kTagOpen.sliced(1).toString() + tagName);
        }
    }
    return items.take();
}

// Inside a {dede:name ...} header, after the name: the attribute names the tag reads, or the
// value choices of the attribute whose value the cursor is in. `headerStart` is where the text
// after "{dede:" begins.
QJsonArray headerItems(OpenDocument &document, qsizetype headerStart, const QList<TemplateToken> &tokens,
                       qsizetype cursor, const CompletionOptions &options)
{
    const QStringView text = document.text();
    const QString base = text.sliced(headerStart + tokens.first().start, tokens.first().length).toString().toLower().section(u'.', 0, 0);
    const TagRule *tag = FindTagRule(base);
    if (!tag)
        return {};
    const qsizetype headerEnd = cursor - headerStart;
    const TemplateToken &last = tokens.last();
    // The value being typed: after "=" (and any spaces), or in a value not yet ended.
    const bool afterEquals = last.kind == TokenKind::Equals;
    const bool inValue = last.kind == TokenKind::Value
        && (last.has(Unterminated) || (last.quote == 0 && last.end() == headerEnd));
    if (afterEquals || inValue) {
        QString attribute;
        for (qsizetype index = tokens.size() - 1; index >= 0; --index) {
            if (tokens[index].kind == TokenKind::AttributeName) {
                attribute = text.sliced(headerStart + tokens[index].start, tokens[index].length).toString().toLower();
                break;
            }
        }
        if (options.site) {
            if (QJsonArray siteItems = siteValueItems(document, headerStart, tokens, cursor, inValue, attribute, *options.site);
                !siteItems.isEmpty())
                return siteItems;
        }
        const AttributeRule *rule = FindAttributeRule(*tag, attribute);
        if (!rule)
            return {};
        // A list's item replaces what follows the last separator (a ",", or a "." between the
        // parts of a choice); the symbol runs back to the last "," only, as "." joins the parts of
        // one symbol in editors' syntax.
        qsizetype symbolStart = inValue ? headerStart + last.start + (last.quote ? 1 : 0) : cursor;
        qsizetype editStart = symbolStart;
        if (listValue(rule->kind)) {
            for (qsizetype index = cursor; index > symbolStart; --index) {
                if (text[index - 1] == u',') {
                    symbolStart = index;
                    editStart = std::max(editStart, index);
                    break;
                }
                if (rule->kind == ValueKind::ChoiceParts && text[index - 1] == u'.')
                    editStart = std::max(editStart, index);
            }
        }
        Items items(document, symbolStart, editStart, cursor);
        items.addNames(valueChoices(*rule), CompletionItemKind::Value, attribute);
        return items.take();
    }
    // An attribute's name: the word being typed, or none after a space or a value.
    qsizetype prefixStart = cursor;
    if (last.kind == TokenKind::AttributeName && last.end() == headerEnd) {
        while (prefixStart > headerStart + last.start && !IsTemplateSpace(text[prefixStart - 1]))
            --prefixStart;
    }
    Items items(document, prefixStart, prefixStart, cursor);
    items.addNames(AttributeNames(*tag), CompletionItemKind::Property, u"{dede:%1} 的属性"_s.arg(tag->name));
    return items.take();
}

// A text in the document's line ends.
QString withLineBreaks(const QString &text, const QString &lineBreak)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text[index];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n')
                ++index;
            result += lineBreak;
        } else {
            result += c;
        }
    }
    return result;
}

// The part of `words` an item is found by: the first word that starts with `prefix`, or the rest
// of a word from a part after a "/" that does ("pager" finds "list/pager"); null when none does.
QString foundBy(const QStringList &words, const QString &prefix)
{
    for (const QString &word : words) {
        for (qsizetype from = 0;;) {
            if (QStringView(word).sliced(from).startsWith(prefix, Qt::CaseInsensitive))
                return word.sliced(from);
            const qsizetype slash = word.indexOf(u'/', from);
            if (slash < 0)
                break;
            from = slash + 1;
        }
    }
    return {};
}

// Where a tag may start: the snippets and the builders, these composed for the document's
// charset (GBK, as the window starts, when nothing says which), in the document's line ends.
// Not when a trigger character asked: those are typed in headers, and a space in the page's text
// should bring up nothing. The prefix is the word before the cursor; an item is kept when one of
// the words it is found by (its label, its id or a part of it after a "/", its keywords) starts
// with it, that word first in its filter text.
QJsonArray insertItems(OpenDocument &document, qsizetype cursor, const CompletionParams &params,
                       const CompletionOptions &options)
{
    if (params.triggerKind == CompletionTriggerKind::TriggerCharacter)
        return {};
    const QStringView text = document.text();
    qsizetype prefixStart = cursor;
    while (prefixStart > 0 && cursor - prefixStart < kLookBack && isWordChar(text[prefixStart - 1]))
        --prefixStart;
    Items items(document, prefixStart, prefixStart, cursor);
    const DocumentCharset &charset = document.charset();
    const HeaderBytes bytes = charset.source == CharsetSource::None ? HeaderBytes::Gbk : charset.bytes();
    const QString lineBreak = document.lineBreak();
    QJsonArray all = SnippetItems();
    for (const QJsonValue item : BuilderItems(options.snippets, bytes))
        all.append(item);
    for (const QJsonValue value : all) {
        QJsonObject item = value.toObject();
        const QString newText = withLineBreaks(item.take(u"insertText"_s).toString(), lineBreak);
        QStringList words = item.take(u"filterText"_s).toString().split(u' ', Qt::SkipEmptyParts);
        const QString found = foundBy(words, items.prefix());
        if (found.isNull())
            continue;
        words.prepend(found);
        words.removeDuplicates();
        items.add(item, newText, words.join(u' '));
    }
    return items.take();
}

} // namespace

QJsonValue Completion(OpenDocument &document, const CompletionParams &params, const CompletionOptions &options)
{
    const qsizetype cursor = document.offset(params.position);
    const qsizetype from = std::max<qsizetype>(0, cursor - kLookBack);
    const QStringView before = QStringView(document.text()).sliced(from, cursor - from);
    const qsizetype field = headerStart(before, kFieldOpen, u']');
    const qsizetype tag = headerStart(before, kTagOpen, u'}');
    if (field < 0 && tag < 0)
        return insertItems(document, cursor, params, options);
    const TagSpace space = field > tag ? TagSpace::Field : TagSpace::Dede;
    const qsizetype start = from + std::max(field, tag);
    const QList<TemplateToken> tokens = TokenizePartialHeader(before.sliced(start - from), space);
    if (tokens.isEmpty())
        return start == cursor ? nameItems(document, start, cursor, space, options) : QJsonArray();
    if (tokens.size() == 1 && tokens.first().kind == TokenKind::TagName && start + tokens.first().end() == cursor)
        return nameItems(document, start, cursor, space, options);
    if (space == TagSpace::Field || tokens.first().kind != TokenKind::TagName)
        return QJsonArray();
    return headerItems(document, start, tokens, cursor, options);
}

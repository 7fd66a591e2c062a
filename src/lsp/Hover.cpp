// What a tag or an attribute under the pointer is, from the tag table, and the rules of the
// findings there.
#include "core/site/SiteStructure.h"
#include "lsp/DocumentRequests.h"
#include "lsp/OpenDocument.h"
#include "core/CheckRules.h"
#include "core/TagRules.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Backticks make the text inline code in the Markdown shown on hover.
QString code(const QString &text)
{
    return u'`' + text + u'`';
}

QString codes(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(code(text));
    // Joined with the enumeration comma used in Chinese lists.
    return quoted.join(u"、"_s);
}

// For Single and Block, shows how the tag is written; Either only says that both forms work.
QString formText(const TagRule &rule)
{
    switch (rule.form) {
    case TagForm::Single:
        return u"单标签，写作 %1"_s.arg(code(u"{dede:%1 …/}"_s.arg(rule.name)));
    case TagForm::Block:
        return u"块标签，写作 %1"_s.arg(code(u"{dede:%1 …}…{/dede:%1}"_s.arg(rule.name)));
    case TagForm::Either:
        return u"单标签或块标签均可"_s;
    }
    return {};
}

QString bodyText(const TagRule &rule)
{
    // A single tag has no body, so there is nothing to say about one.
    if (rule.form == TagForm::Single)
        return {};
    switch (rule.body) {
    case TagBody::Template:
        return u"标签体是模板，其中的标签和 [field:] 字段都会读取。"_s;
    case TagBody::Fields:
        return u"标签体是行模板：只读取 [field:] 字段，其中的 {dede:} 标签原样输出。"_s;
    case TagBody::Raw:
        return u"标签体原样使用（PHP 代码或文本），其中不读取任何标签。"_s;
    }
    return {};
}

// The name is shown as typed, but looked up lowercased and cut at the first ".". For
// "field.Title", base is "field" and the part after it is "title". The table of rules is tried
// first, then the stock names, then the site's own tags from the settings; a name found in none of
// them is reported as unknown.
QString tagText(const QString &name, const CheckSettings &settings)
{
    const QString lower = name.toLower();
    const QString base = lower.section(u'.', 0, 0);
    QString text = u"**{dede:%1}**\n\n"_s.arg(name);
    if (const TagRule *rule = FindTagRule(base)) {
        text += formText(*rule) + u"。"_s + bodyText(*rule);
        if (base != lower)
            text += u"\n\n%1 之后的 %2 是要读取的名称。"_s.arg(code(base), code(lower.section(u'.', 1)));
        // The attribute list is shown only for tags whose attributes are checked, since only then
        // is it complete.
        if (rule->checksAttributes)
            text += u"\n\n读取的属性：%1"_s.arg(codes(AttributeNames(*rule)));
    } else if (IsKnownTagName(base)) {
        text += u"DedeCMS 自带的标签。"_s;
    } else if (settings.tags.contains(base)) {
        text += u"本站标签库中的标签（见 .vellumark.ini 的 [names] tags）。"_s;
    } else {
        text += u"DedeCMS 不认识这个标签：它在页面上什么也不显示。"_s;
    }
    return text;
}

QString fieldText(const QString &name)
{
    const QString text = u"**[field:%1/]**\n\n行模板中的字段 %1。"_s.arg(name);
    // The comparison is made in lower case, so "Title" counts as a common field if "title" is one.
    return CommonFieldNames().contains(name.toLower()) ? text
                                                       : text + u"不在常用字段之列（站点自己的内容模型可能有它）。"_s;
}

QString kindText(const AttributeRule &rule)
{
    switch (rule.kind) {
    case ValueKind::Text:
        return u"值：任意文本"_s;
    case ValueKind::Number:
        // The choices are listed only when a number may also be one of several words.
        return rule.choices.isEmpty() ? u"值：数字"_s : u"值：数字，或 %1"_s.arg(codes(rule.choices));
    case ValueKind::TypeIds:
        return u"值：栏目 ID，一个数字、逗号分隔的多个数字或 `top`"_s;
    case ValueKind::NumberList:
        return u"值：逗号分隔的数字"_s;
    case ValueKind::Range:
        return u"值：`n` 或 `n,m`（同 SQL 的 LIMIT）"_s;
    case ValueKind::Choice:
        return u"值：以下之一 %1"_s.arg(codes(rule.choices));
    case ValueKind::ChoiceParts:
        return u"值：以下各项，用 `.` 或 `,` 连接 %1"_s.arg(codes(rule.choices));
    case ValueKind::Letters:
        return u"值：逗号分隔的字母，取自 %1"_s.arg(codes(rule.choices));
    case ValueKind::Words:
        return u"值：逗号分隔的词，取自 %1"_s.arg(codes(rule.choices));
    case ValueKind::GlobalName:
        return u"值：PHP 全局变量名，不带 `$`"_s;
    case ValueKind::Function:
        return u"值：PHP 表达式，其中 `@me` 代表标签的值"_s;
    }
    return {};
}

// The tag is found the same way as in tagText, by its lowercased name before the first ".".
QString attributeText(const QString &tagName, const QString &name)
{
    const QString base = tagName.toLower().section(u'.', 0, 0);
    QString text = u"**%1**（%2 的属性）\n\n"_s.arg(name, code(base));
    const TagRule *tag = FindTagRule(base);
    const AttributeRule *rule = tag ? FindAttributeRule(*tag, name.toLower()) : nullptr;
    if (!rule)
        return text + (tag && tag->checksAttributes ? u"%1 不读取这个属性。"_s.arg(code(base)) : u"此处没有这个标签读取的属性表。"_s);
    text += kindText(*rule) + u'。';
    // A rule with several names lists all of them, the one typed included.
    if (rule->names.size() > 1)
        text += u"\n\n同义写法：%1"_s.arg(codes(rule->names));
    if (rule->lowerCased)
        text += u"\n\nDedeCMS 先把值转成小写再比较。"_s;
    if (!rule->needs.isEmpty())
        text += u"\n\n只在 %1 设为非零值时起作用。"_s.arg(code(rule->needs));
    if (rule->intoSql)
        text += u"\n\n值原样写进 SQL 语句。"_s;
    return text;
}

// The charset the document's headers are measured in, and where it came from.
QString charsetText(const DocumentCharset &charset)
{
    // Any name other than "gbk" is shown as UTF-8.
    const QString name = charset.name == u"gbk" ? u"GBK"_s : u"UTF-8"_s;
    switch (charset.source) {
    case CharsetSource::Option:
        return u"标签头长度按 %1 字节计（vellumark lsp --encoding）。"_s.arg(name);
    case CharsetSource::Settings:
        return u"标签头长度按 %1 字节计（.vellumark.ini 的 [site] charset）。"_s.arg(name);
    case CharsetSource::Site:
        return u"标签头长度按 %1 字节计（站点的 $cfg_soft_lang）。"_s.arg(name);
    case CharsetSource::FileBytes:
        return u"标签头长度按 %1 字节计（磁盘上文件的编码）。"_s.arg(name);
    // With no source, control falls through to the message saying that UTF-8 is assumed.
    case CharsetSource::None:
        break;
    }
    return u"标签头长度按 UTF-8 字节计（没有设置，文件的字节也看不出编码）。"_s;
}

// The rules of the findings at the offset.
QString findingsText(OpenDocument &document, qsizetype offset)
{
    QStringList lines;
    // The search may return findings that only touch the offset; the test below keeps those whose
    // half-open span [offset, end) holds it.
    for (const qsizetype index : document.findingsMeeting(offset, offset)) {
        const Finding &finding = document.findings()[index];
        if (finding.offset <= offset && offset < document.findingEnd(index)) {
            // Rules with no entry in the check table are left out of the hover.
            if (const CheckRule *rule = FindCheckRule(finding.rule))
                lines.append(u"%1：%2（`vellumark check --explain %1`）"_s.arg(finding.rule, rule->title));
        }
    }
    return lines.join(u"\n\n"_s);
}

// The header's tag name for an attribute token: the TagName before it.
QString tagNameBefore(OpenDocument &document, QList<TemplateToken>::const_iterator token)
{
    const QList<TemplateToken> &tokens = document.tokens();
    // Walks backward from the attribute. Stopping at a TagOpen or TagClose keeps the name of an
    // earlier tag from being taken; reaching the first token yields an empty name.
    for (auto at = token; at != tokens.cbegin();) {
        --at;
        if (at->kind == TokenKind::TagName)
            return document.text().mid(at->start, at->length);
        if (at->kind == TokenKind::TagOpen || at->kind == TokenKind::TagClose)
            break;
    }
    return {};
}

} // namespace

// What the site says of the ids in a typeid, notypeid, reid or channelid value: each column
// with the path of its parents and its model, each model with its name. Empty when the value
// holds no id the attribute names.
QString siteIdsText(const QString &attribute, QStringView value, const SiteStructure &site)
{
    // typeid, notypeid and reid name columns; channelid names models. Any other attribute has
    // nothing to show.
    const bool columns = attribute == u"typeid" || attribute == u"notypeid" || attribute == u"reid";
    if (!columns && attribute != u"channelid")
        return {};
    QStringList lines;
    for (const QStringView part : value.split(u',')) {
        bool number = false;
        // Parts that are not numbers are skipped: in "3, top,5" only 3 and 5 are looked up, and
        // whitespace around a part is ignored.
        const int id = part.trimmed().toInt(&number);
        if (!number)
            continue;
        if (!columns) {
            const SiteModel *model = site.model(id);
            lines << (model ? u"模型 %1：%2（%3）"_s.arg(id).arg(model->name, model->nid) : u"模型 %1：网站里没有"_s.arg(id));
            continue;
        }
        const SiteColumn *column = site.column(id);
        if (!column) {
            lines << u"栏目 %1：网站里没有"_s.arg(id);
            continue;
        }
        QStringList path{column->name};
        // Ids already visited end the walk, so a loop in the parent links cannot go on forever.
        // Each parent is put in front, so the path reads from the outermost column down to this
        // one.
        QList<int> seen{column->id};
        for (const SiteColumn *parent = site.column(column->parent); parent && !seen.contains(parent->id);
             parent = site.column(parent->parent)) {
            seen.append(parent->id);
            path.prepend(parent->name);
        }
        const SiteModel *model = site.model(column->model);
        // A model missing from the site is shown by its number instead of its name.
        lines << u"栏目 %1：%2（%3）%4"_s.arg(id).arg(path.join(u" / "_s), model ? model->name : QString::number(column->model),
                                             column->hidden ? u"，隐藏"_s : QString());
    }
    // Two spaces before the newline make a Markdown line break between the ids.
    return lines.join(u"  \n"_s);
}

QJsonValue Hover(OpenDocument &document, TextPosition position, const SiteStructure *site)
{
    const qsizetype offset = document.offset(position);
    const QList<TemplateToken> &tokens = document.tokens();
    // The tokens are ordered by start. upper_bound finds the first token starting after the
    // offset, so the one before it is the last token starting at or before it.
    const auto after = std::upper_bound(tokens.cbegin(), tokens.cend(), offset,
                                        [](qsizetype at, const TemplateToken &token) { return at < token.start; });
    if (after == tokens.cbegin())
        return QJsonValue::Null;
    const auto token = std::prev(after);
    // Between two tokens, or past the last one, there is nothing to describe.
    if (offset >= token->end())
        return QJsonValue::Null;
    const QString name = document.text().mid(token->start, token->length);
    QString text;
    // Names in the Dede space get the tag's text and the charset; names in any other space are
    // treated as [field:] names.
    if (token->kind == TokenKind::TagName)
        text = token->space == TagSpace::Dede ? tagText(name, document.settings()) + u"\n\n"_s + charsetText(document.charset())
                                              : fieldText(name);
    else if (token->kind == TokenKind::AttributeName && token->space == TagSpace::Dede)
        text = attributeText(tagNameBefore(document, token), name);
    else if (token->kind == TokenKind::Value && site && token != tokens.cbegin()) {
        // A value: what the site says of the ids in it, found by the attribute before its "=".
        auto before = std::prev(token);
        // The loop may stop at the first token without finding an attribute, which the check below
        // catches.
        while (before != tokens.cbegin() && before->kind != TokenKind::AttributeName)
            --before;
        if (before->kind != TokenKind::AttributeName)
            return QJsonValue::Null;
        QStringView value = QStringView(document.text()).sliced(token->start, token->length);
        // A quoted value loses its two quote characters before its ids are read.
        if (token->quote && value.size() >= 2)
            value = value.sliced(1, value.size() - 2);
        text = siteIdsText(document.text().mid(before->start, before->length).toLower(), value, *site);
        if (text.isEmpty())
            return QJsonValue::Null;
    } else
        return QJsonValue::Null;
    // The rules of any findings under the pointer are added below a horizontal rule.
    if (const QString rules = findingsText(document, offset); !rules.isEmpty())
        text += u"\n\n---\n\n"_s + rules;
    // The range is the whole token, so the client can highlight what the hover describes.
    return QJsonObject{
        {u"contents"_s, QJsonObject{{u"kind"_s, u"markdown"_s}, {u"value"_s, text}}},
        {u"range"_s, document.range(token->start, token->end())},
    };
}

// Attributes and their values: attributes a tag never reads, values it does not know,
// numbers that are not, lengths in bytes.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"
#include "core/ClosestName.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> ValueRules()
{
    return {
        {.id = QString::fromUtf16(kUnknownAttribute),
         .severity = Severity::Warning,
         .title = u"标签不读这个属性"_s,
         .behaviour = u"DedeCMS 的这个标签从不读这个属性，写了不起作用，常见于把别的标签的属性抄过来（如 list 的 row）。"_s,
         .example = u"{dede:list row='10'}…{/dede:list}"_s,
         .right = u"{dede:list pagesize='10'}[field:title/]{/dede:list}"_s,
         .fix = u"删掉它，或改用这个标签认得的属性（list 用 pagesize）。改名只是建议：编辑器把它作为“建议”列出，"
                u"--fix 和“修复全部”不改属性名。"_s},
        {.id = QString::fromUtf16(kBadValue),
         .severity = Severity::Warning,
         .title = u"属性值不是可用的值"_s,
         .behaviour = u"orderby、flag、type 等属性只认得固定的几个值（区分大小写），别的值被忽略，按默认值处理。"_s,
         .example = u"{dede:arclist orderby='pubdat'}…{/dede:arclist}"_s,
         .right = u"{dede:arclist orderby='pubdate'}[field:title/]{/dede:arclist}"_s,
         .fix = u"改成列出的可用值之一：orderby='pubdate'。"_s},
        {.id = QString::fromUtf16(kNotANumber),
         .severity = Severity::Warning,
         .title = u"应为数字的属性不是数字"_s,
         .behaviour = u"row、typeid、pagesize 等的值原样写进 SQL 语句；不是数字时查询出错或查不到内容。"_s,
         .example = u"{dede:arclist row='5a'}…{/dede:arclist}"_s,
         .right = u"{dede:arclist row='5'}[field:title/]{/dede:arclist}"_s,
         .fix = u"只写数字（typeid 可写逗号分隔的多个栏目号）：row='5'。"_s},
        {.id = QString::fromUtf16(kAddfieldsWithoutChannelid),
         .severity = Severity::Warning,
         .title = u"addfields 没有 channelid"_s,
         .behaviour = u"arclist 只在 channelid 设为非零的内容模型时才读 addfields 里的附加字段，否则不查附加表。"_s,
         .example = u"{dede:arclist addfields='price' row=5}…{/dede:arclist}"_s,
         .right = u"{dede:arclist addfields='price' channelid='17' row=5}[field:title/]{/dede:arclist}"_s,
         .fix = u"加上模型号：{dede:arclist addfields='price' channelid='17' row=5}。"_s},
        {.id = QString::fromUtf16(kByteLength),
         .severity = Severity::Note,
         .title = u"titlelen 等按字节计"_s,
         .behaviour = u"titlelen、infolen 按站点字符集的字节截取，不按字数：一个汉字在 GBK 中占 2 字节，在 UTF-8 中占 3 字节。"_s,
         .example = u"{dede:arclist titlelen=20}…{/dede:arclist}"_s,
         .right = u"{dede:arclist row=20}[field:title/]{/dede:arclist}"_s,
         .fix = u"按站点编码换算：GBK 站点要显示 10 个汉字写 titlelen=20，UTF-8 站点写 titlelen=27（25 到 27 都截出 10 个）。"_s},
        {.id = QString::fromUtf16(kRowBesidePagesize),
         .severity = Severity::Note,
         .title = u"list 的 row 有 pagesize 时无妨"_s,
         .behaviour = u"{dede:list} 不读 row，每页条数由 pagesize 定；有 pagesize 时 row 只是多写了，本程序的列表生成器也这样写。"_s,
         .example = u"{dede:list row='20' pagesize='20'}…{/dede:list}"_s,
         .right = u"{dede:list pagesize='20'}[field:title/]{/dede:list}"_s,
         .fix = u"无需改动；要改条数就改 pagesize。"_s},
    };
}

// Whether an attribute of that name is set and read (the last of its name, not broken).
bool hasEffective(const QList<Attribute> &attributes, const QString &name)
{
    return std::any_of(attributes.cbegin(), attributes.cend(), [&name](const Attribute &attribute) {
        return !attribute.broken && attribute.effective && attribute.name == name;
    });
}

// The fields a block's addfields attribute names, lower case.
QSet<QString> Checker::addfieldsOf(const QList<Attribute> &attributes) const
{
    QSet<QString> fields;
    for (const Attribute &attribute : attributes) {
        if (attribute.broken || !attribute.effective || attribute.name != u"addfields")
            continue;
        for (QStringView part : content(attribute).tokenize(u','))
            if (const QStringView field = part.trimmed(); !field.isEmpty())
                fields.insert(field.toString().toLower());
    }
    return fields;
}

void Checker::checkKnownAttributes(const Header &header, const TagRule &rule, const QList<Attribute> &attributes)
{
    for (const Attribute &attribute : attributes) {
        if (attribute.broken || !attribute.effective)
            continue;
        const AttributeRule *attributeRule = FindAttributeRule(rule, attribute.name);
        if (!attributeRule) {
            QString message = u"%1 不读 %2 属性，写了不起作用"_s.arg(header.label, attribute.name);
            // Another name is only a guess at what was meant: a suggestion, never a fix.
            QList<TextEdit> suggestion;
            const QStringList known = AttributeNames(rule);
            QString closest = ClosestName(attribute.name, known, TypoEdits(attribute.name));
            // Or a known name with a few letters too many after it ("titlelenght").
            for (const QString &name : known) {
                if (closest.isEmpty() && name.size() >= 4 && attribute.name.startsWith(name) && attribute.name.size() - name.size() <= 4)
                    closest = name;
            }
            if (const AttributeRule *meant = closest.isEmpty() ? nullptr : FindAttributeRule(rule, closest)) {
                const QString usual = meant->names.first();
                message += u"；是不是 %1？"_s.arg(usual);
                suggestion.append({attribute.nameStart, attribute.nameEnd - attribute.nameStart, usual});
            }
            // {dede:list} takes its row count from pagesize alone. Beside a pagesize, a row does
            // no harm and is only worth knowing (the list builder writes both); alone it is
            // likely meant as the row count and warned of.
            if (rule.name == u"list" && attribute.name == u"row" && hasEffective(attributes, u"pagesize"_s)) {
                add(attribute.nameStart, Severity::Note, kRowBesidePagesize,
                    message + u"：每页条数由 pagesize 定，row 留着无妨"_s, {}, suggestion);
                continue;
            }
            add(attribute.nameStart, Severity::Warning, kUnknownAttribute, message, {}, suggestion);
            continue;
        }
        checkValue(header, attribute, *attributeRule);
        if (attributeRule->needs.isEmpty())
            continue;
        // The attribute this one needs: set, non-empty and not zero.
        bool needed = false;
        for (const Attribute &other : attributes) {
            if (other.broken || !other.effective || other.name != attributeRule->needs)
                continue;
            const QStringView value = content(other).trimmed();
            needed = !value.isEmpty() && !(isDigits(value) && value.toULongLong() == 0);
        }
        if (!needed)
            add(attribute.nameStart, Severity::Warning, attribute.name + u"-without-"_s + attributeRule->needs,
                u"%1 的 %2 要有 %3 才起作用，这里没有设 %3"_s.arg(header.label, attribute.name, attributeRule->needs));
    }
}

void Checker::checkValue(const Header &header, const Attribute &attribute, const AttributeRule &rule)
{
    const QStringView value = content(attribute);
    const QStringView trimmed = value.trimmed();
    if (rule.kind == ValueKind::Function) {
        checkFunction(header, attribute);
        return;
    }
    if (trimmed.isEmpty())
        return; // the default
    const QString tag = header.label;
    // A full-width quote typed inside the ASCII ones ("orderby='pubdate’'") is part of the value
    // to DedeCMS, which then does not know it: when the value without such quotes at its ends is
    // a number or a choice it knows, they go.
    if (rule.kind == ValueKind::Number || rule.kind == ValueKind::Choice) {
        qsizetype first = 0;
        qsizetype last = value.size();
        const auto fullWidthQuote = [](QChar c) { return c == u'‘' || c == u'’' || c == u'“' || c == u'”'; };
        while (first < last && fullWidthQuote(value[first]))
            ++first;
        while (last > first && fullWidthQuote(value[last - 1]))
            --last;
        const QStringView bare = value.sliced(first, last - first);
        const bool good = rule.kind == ValueKind::Number
            ? isDigits(bare) || rule.choices.contains(bare)
            : rule.choices.contains(rule.lowerCased ? bare.toString().toLower() : bare.toString());
        if ((first > 0 || last < value.size()) && good) {
            QList<TextEdit> fix;
            if (first > 0)
                fix.append({attribute.contentStart, first, QString()});
            if (last < value.size())
                fix.append({attribute.contentStart + last, value.size() - last, QString()});
            add(attribute.valueStart, Severity::Error, kFullWidthPunctuation,
                u"%1 的 %2 的值 %3 里有全角的引号，DedeCMS 把它当作值的一部分，不认得这个值；应写 %4"_s.arg(
                    tag, attribute.name, quoted(value), quoted(bare)),
                fix);
            return;
        }
    }
    auto notANumber = [&](const QString &expected) {
        QString message = u"%1 的 %2 应为%3，却是 %4"_s.arg(tag, attribute.name, expected, quoted(value));
        if (rule.intoSql)
            message += u"，会原样写进 SQL 语句"_s;
        add(attribute.valueStart, Severity::Warning, kNotANumber, message);
    };
    auto badPart = [&](QStringView part, const QString &what) {
        add(attribute.valueStart, Severity::Warning, kBadValue,
            u"%1 的 %2 里的 %3 不是%4（可用：%5）"_s.arg(tag, attribute.name, quoted(part), what, listed(rule.choices)));
    };
    switch (rule.kind) {
    case ValueKind::Text:
    case ValueKind::Function:
        break;
    case ValueKind::Number:
        if (!isDigits(trimmed) && !rule.choices.contains(trimmed))
            notANumber(u"数字"_s);
        break;
    case ValueKind::TypeIds:
        if (trimmed != u"top" && !isNumberList(trimmed))
            notANumber(u"数字、逗号分隔的数字或 top"_s);
        break;
    case ValueKind::NumberList:
        if (!isNumberList(trimmed))
            notANumber(u"逗号分隔的数字"_s);
        break;
    case ValueKind::Range: {
        const qsizetype comma = trimmed.indexOf(u',');
        const bool good = comma < 0 ? isDigits(trimmed)
                                    : isDigits(trimmed.first(comma).trimmed()) && isDigits(trimmed.sliced(comma + 1).trimmed());
        if (!good)
            notANumber(u" n 或 n,m 形式的数字"_s);
        break;
    }
    case ValueKind::Choice:
        // Compared as written, unless DedeCMS lower-cases the value; it never trims one.
        if (!rule.choices.contains(rule.lowerCased ? value.toString().toLower() : value.toString()))
            add(attribute.valueStart, Severity::Warning, kBadValue,
                u"%1 的 %2 不认得 %3（可用：%4）"_s.arg(tag, attribute.name, quoted(value), listed(rule.choices)));
        break;
    case ValueKind::ChoiceParts:
        for (QStringView part : trimmed.tokenize(u'.')) {
            for (QStringView piece : part.tokenize(u',')) {
                piece = piece.trimmed();
                if (!piece.isEmpty() && !rule.choices.contains(piece)) {
                    badPart(piece, u"可用的值"_s);
                    return;
                }
            }
        }
        break;
    case ValueKind::Letters:
        for (QStringView part : trimmed.tokenize(u',')) {
            part = part.trimmed();
            if (!part.isEmpty() && !rule.choices.contains(part)) {
                badPart(part, u"属性字母"_s);
                return;
            }
        }
        break;
    case ValueKind::Words:
        for (QStringView part : trimmed.tokenize(u',')) {
            part = part.trimmed();
            if (!part.isEmpty() && !rule.choices.contains(part)) {
                badPart(part, u"可用的项"_s);
                return;
            }
        }
        break;
    case ValueKind::GlobalName:
        checkGlobalName(header, attribute.contentStart, value);
        break;
    }
}

// titlelen and infolen count bytes of the site's character set, not characters: the file's, as
// the header lengths are. Said once per text, at the first tag that has them: every tag of a
// template has them.
void Checker::noteByteLengths(const Header &header, const QList<Attribute> &attributes)
{
    if (m_byteLengthsNoted)
        return;
    const bool gbk = m_bytes == HeaderBytes::Gbk;
    QStringList names;
    QStringList counts;
    qsizetype first = -1;
    for (const Attribute &attribute : attributes) {
        if (attribute.broken || !attribute.effective || !CountsBytes(attribute.name))
            continue;
        if (first < 0)
            first = attribute.nameStart;
        names.append(attribute.name);
        const QStringView value = content(attribute).trimmed();
        if (isDigits(value) && value.size() < 9) {
            const int bytes = value.toInt();
            // GBK keeps at most that many bytes, never half a character. DedeCMS's UTF-8 cutting
            // keeps adding characters while the bytes so far are fewer than the length plus the
            // next character's 3 bytes: one character more than a third of the length, rounded up.
            if (bytes > 0)
                counts.append(u"%1=%2 约合 %3 个汉字"_s.arg(attribute.name).arg(bytes).arg(gbk ? bytes / 2 : (bytes + 2) / 3 + 1));
        }
    }
    if (first < 0)
        return;
    QString message = u"%1 的 %2 按字节计，不按字数：一个汉字在 %3 中占 %4 字节"_s.arg(
        header.label, names.join(u'、'), gbk ? u"GBK"_s : u"UTF-8"_s, gbk ? u"2"_s : u"3"_s);
    if (!counts.isEmpty())
        message += u"；"_s + counts.join(u'，');
    add(first, Severity::Note, kByteLength, message);
    m_byteLengthsNoted = true;
}

// A [field:] inner tag takes its value from the row: it reads function, runphp and source (and
// name, on [field:global]), and nothing else; len='20' and the like are ignored.
void Checker::checkFieldAttributes(const Header &header, const QList<Attribute> &attributes)
{
    static const QStringList read = {u"function"_s, u"runphp"_s, u"source"_s, u"name"_s, u"alt"_s};
    for (const Attribute &attribute : attributes) {
        if (attribute.broken || !attribute.effective || read.contains(attribute.name))
            continue;
        QString message = u"%1 不读 %2 属性，写了不起作用"_s.arg(header.label, attribute.name);
        if (CountsBytes(attribute.name) || attribute.name == u"len" || attribute.name == u"length")
            message += u"；要截短，用块标签的 titlelen、infolen，或写 function='cn_substr(@me,字节数)'"_s;
        add(attribute.nameStart, Severity::Warning, kUnknownAttribute, message);
    }
}

} // namespace checker

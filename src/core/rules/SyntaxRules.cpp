// How a header and its attributes are written: values cut by a quote, a space or the closing
// character, words without "=", headers DedeCMS drops or never ends, earlier duplicates.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"
#include "core/TemplateTokens.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> SyntaxRules()
{
    return {
        {.id = QString::fromUtf16(kHeaderTooLong),
         .severity = Severity::Error,
         .title = u"标签头超过 1024 字节"_s,
         .behaviour = u"DedeCMS 把 {dede: 之后到 } 或 /} 之前的标签头（连续空白算一个空格）按字节量长度，"
                      u"超过 1024 字节时整个标签不被保存：标签连同它的内容原样留在页面上，其中的标签也都不再解析。"
                      u"UTF-8 站点里一个汉字占 3 字节。"_s,
         .example = u"{dede:arclist keyword='……一千多字节的关键词……'}[field:title/]{/dede:arclist}"_s,
         .right = u"{dede:arclist keyword='短关键词'}[field:title/]{/dede:arclist}"_s,
         .fix = u"缩短属性值，长的 SQL 或函数写到自定义函数里，标签里只写函数名。"_s},
        {.id = QString::fromUtf16(kTagNameTooLong),
         .severity = Severity::Error,
         .title = u"标签名超过 64 字节"_s,
         .behaviour = u"DedeCMS 只读标签名的前 64 字节，找不到对应的结束标签，报错并停止解析其后的整个模板。"_s,
         .example = u"{dede:一个非常非常长的自定义标签名……/}"_s,
         .right = u"{dede:field.title/}"_s,
         .fix = u"把标签名改短（64 字节以内，一个汉字按 UTF-8 占 3 字节）。"_s},
        {.id = QString::fromUtf16(kTagNotClosed),
         .severity = Severity::Error,
         .title = u"{dede: 标签缺少结尾的 }"_s,
         .behaviour = u"标签头要以 } 结束；没有 }，或在下一个 {dede: 之前没有，DedeCMS 会把后面的标签当成这个标签的属性，"
                      u"或者不把它当作标签，原样输出。"_s,
         .example = u"{dede:arclist row=5\n<a>[field:title/]</a>\n"_s,
         .right = u"{dede:arclist row=5}\n<a>[field:title/]</a>\n{/dede:arclist}"_s,
         .fix = u"补上 }：{dede:arclist row=5}；把误写的 ] 改成 }。"_s},
        {.id = QString::fromUtf16(kFieldNotClosed),
         .severity = Severity::Error,
         .title = u"[field: 标签缺少结尾的 ]"_s,
         .behaviour = u"[field:] 内层标签以 ] 结束；缺了 ]，或误写成 }，DedeCMS 把它和后面的文字连在一起读，"
                      u"字段不会被替换。"_s,
         .example = u"<a href=\"[field:arcurl/}\">[field:title/]</a>"_s,
         .right = u"<a href=\"[field:arcurl/]\">[field:title/]</a>"_s,
         .fix = u"写成 [field:arcurl/]。"_s},
        {.id = QString::fromUtf16(kBraceInHeader),
         .severity = Severity::Error,
         .title = u"引号里的 } 提前结束了标签头"_s,
         .behaviour = u"DedeCMS 找标签头的结尾时不看引号：值里的第一个 } 就结束了标签头，值被截断，"
                      u"其余的文字留在页面上或成了标签的内容。"_s,
         .example = u"{dede:arclist typeid='{dede:field.typeid/}' row=5}…{/dede:arclist}"_s,
         .right = u"{dede:arclist typeid='3' row=5}[field:title/]{/dede:arclist}"_s,
         .fix = u"值里不要写 }：需要时写成 \\}；标签不能嵌在另一个标签的属性里，改用 typeid 的默认值或 PHP 处理。"_s},
        {.id = QString::fromUtf16(kBracketInField),
         .severity = Severity::Error,
         .title = u"引号里的 ] 提前结束了 [field:] 标签"_s,
         .behaviour = u"[field:] 标签在第一个 ] 处结束，引号挡不住它：function 里的 ] 会截断表达式。"_s,
         .example = u"[field:title function='str_replace(\"]\",\"\",@me)'/]"_s,
         .right = u"[field:title function='str_replace(chr(93),\"\",@me)'/]"_s,
         .fix = u"把 ] 写成 \\]，或用 chr(93) 代替。"_s},
        {.id = QString::fromUtf16(kQuoteInValue),
         .severity = Severity::Error,
         .title = u"值里的同种引号截断了值"_s,
         .behaviour = u"属性值在下一个同种引号处结束，DedeCMS 不认反斜杠以外的转义：值被截断，余下的文字成了多余的属性。"_s,
         .example = u"{dede:arclist keyword='it's'}…{/dede:arclist}"_s,
         .right = u"{dede:arclist keyword=\"it's\"}[field:title/]{/dede:arclist}"_s,
         .fix = u"换用另一种引号：keyword=\"it's\"，或写成 it\\'s。"_s},
        {.id = QString::fromUtf16(kSpaceInBareValue),
         .severity = Severity::Error,
         .title = u"不带引号的值里有空格"_s,
         .behaviour = u"没有引号的值在第一个空格处结束，空格后的文字成了另一个（无用的）属性。"_s,
         .example = u"[field:pubdate function=MyDate('Y-m-d', @me)/]"_s,
         .right = u"[field:pubdate function=\"MyDate('Y-m-d', @me)\"/]"_s,
         .fix = u"给值加上引号：function=\"MyDate('Y-m-d', @me)\"。"_s},
        {.id = QString::fromUtf16(kStrayText),
         .severity = Severity::Error,
         .title = u"标签头里有不是属性的文字"_s,
         .behaviour = u"没有 = 的词不是属性，DedeCMS 把它和其后的属性名连成一个名字，后面那个属性就读不到了。"_s,
         .example = u"{dede:arclist foo row=5}…{/dede:arclist}"_s,
         .right = u"{dede:arclist row=5}[field:title/]{/dede:arclist}"_s,
         .fix = u"删掉多余的词，或写成 名=值 的形式。"_s},
        {.id = QString::fromUtf16(kEmptyTagName),
         .severity = Severity::Error,
         .title = u"{dede: 后面没有标签名"_s,
         .behaviour = u"{dede: 之后紧跟空格、/ 或 } 时标签名为空，DedeCMS 读到这里就停止解析整个模板："
                      u"它和其后的所有标签都原样出现在页面上。"_s,
         .example = u"{dede: arclist row='5'}[field:title/]{/dede:arclist}"_s,
         .right = u"{dede:arclist row='5'}[field:title/]{/dede:arclist}"_s,
         .fix = u"删掉 {dede: 和标签名之间的空格：{dede:arclist row='5'}。"_s},
        {.id = QString::fromUtf16(kUnclosedQuote),
         .severity = Severity::Warning,
         .title = u"属性值缺少结尾的引号"_s,
         .behaviour = u"没有结尾引号的值一直读到标签头结束，后面的属性都成了这个值的一部分。"_s,
         .example = u"{dede:field name='typeurl/}"_s,
         .right = u"{dede:field name='typeurl'/}"_s,
         .fix = u"补上结尾的引号：name='typeurl'。"_s},
        {.id = QString::fromUtf16(kDuplicateAttribute),
         .severity = Severity::Warning,
         .title = u"同一属性写了不止一次"_s,
         .behaviour = u"同名属性只有最后一个有效，前面的被覆盖。"_s,
         .example = u"{dede:arclist row=5 row=10}…{/dede:arclist}"_s,
         .right = u"{dede:arclist row=10}[field:title/]{/dede:arclist}"_s,
         .fix = u"只保留一个。"_s},
    };
}

// A quoted value still open at the end of the header gets its closing quote after its last
// character, unless the value holds what reads as another attribute ("name="): then the quote
// was meant somewhere before, and where is not known. After a backslash the quote would be
// escaped.
QList<TextEdit> closingQuoteFix(QStringView text, const Attribute &attribute)
{
    qsizetype end = attribute.contentEnd;
    while (end > attribute.contentStart && IsTemplateSpace(text[end - 1]))
        --end;
    if (end > attribute.contentStart && text[end - 1] == u'\\')
        return {};
    for (qsizetype i = attribute.contentStart + 1; i < end; ++i) {
        if (IsTemplateSpace(text[i - 1]) && !IsTemplateSpace(text[i]) && startsAnotherAttribute(text, i, end))
            return {};
    }
    return {TextEdit{end, 0, QString(attribute.quote)}};
}

// An earlier duplicate, which DedeCMS reads and then overwrites, goes with the blanks after it;
// when a line break follows it, with the blanks before it instead. One written over several
// lines stays: its line breaks would go with it.
QList<TextEdit> duplicateFix(QStringView text, const Attribute &attribute, const Attribute &next)
{
    const qsizetype end = !attribute.hasValue ? attribute.nameEnd
        : attribute.quote.isNull()            ? attribute.contentEnd
                                              : attribute.contentEnd + 1;
    const QStringView written = text.sliced(attribute.nameStart, end - attribute.nameStart);
    if (std::any_of(written.begin(), written.end(), isLineBreak))
        return {};
    qsizetype after = end;
    while (after < next.nameStart && isSpaceOrTab(text[after]))
        ++after;
    if (after == next.nameStart || !isLineBreak(text[after]))
        return {TextEdit{attribute.nameStart, after - attribute.nameStart, QString()}};
    qsizetype start = attribute.nameStart;
    while (start > 0 && isSpaceOrTab(text[start - 1]))
        --start;
    return {TextEdit{start, end - start, QString()}};
}

// Where DedeCMS does not read the header as written.
void Checker::cutHeader(const TemplateToken &token)
{
    const QString prefix = (token.space == TagSpace::Field ? kFieldOpen : kTagOpen).toString();
    const QStringView unclosedRule = token.space == TagSpace::Field ? kFieldNotClosed : kTagNotClosed;
    switch (token.reason) {
    case CutReason::None:
        break;
    case CutReason::EmptyName: {
        // Harmless text unless a tag was meant here or comes later: DedeCMS stops reading there.
        const qsizetype after = token.end();
        const bool meantHere = after < m_text.size() && IsTemplateSpace(m_text[after])
            && after + 1 < m_text.size() && isIdentifierStart(m_text[after + 1]);
        if (meantHere || m_text.indexOf(prefix, after) >= 0)
            add(token.start, Severity::Error, kEmptyTagName,
                u"%1 后面没有紧跟标签名，DedeCMS 读到这里就停止解析：其后的所有标签都原样出现在页面上"_s.arg(prefix));
        break;
    }
    case CutReason::NameTooLong:
        add(token.start, Severity::Error, kTagNameTooLong,
            u"%1%2 的标签名超过 %3 字节，DedeCMS 不把它当作标签"_s.arg(prefix, shown(m_header.name)).arg(kMaxTagNameBytes));
        break;
    case CutReason::NotClosed:
        add(token.start, Severity::Error, unclosedRule,
            u"%1%2 没有结尾的 %3，DedeCMS 不把它当作标签"_s.arg(prefix, m_header.name, QString(m_header.closeChar)));
        break;
    case CutReason::OpensAnother:
        // Another tag opens before this one's end: the closing character is missing or mistyped
        // (e.g. "[field:arcurl/}"), and DedeCMS would take the next tag for this one's attributes.
        add(token.start, Severity::Error, unclosedRule,
            u"%1%2 在下一个 %1 之前没有结尾的 %3"_s.arg(prefix, m_header.name, QString(m_header.closeChar)));
        break;
    case CutReason::TooLong:
        break; // reported with the header, which is read all the same
    }
}

// Errors in how the attributes are written: values cut by a quote or a space, words without "=",
// a quoted value that the closing character ended early. Marks what is not read as written.
// Returns whether the header ended early, inside a quoted value.
bool Checker::checkSyntax(const Header &header, QList<Attribute> &attributes, QStringView earlyEndRule)
{
    bool endedEarly = false;
    for (qsizetype k = 0; k < attributes.size(); ++k) {
        Attribute &attribute = attributes[k];
        if (attribute.broken)
            continue;
        const Attribute *previous = k > 0 ? &attributes[k - 1] : nullptr;
        const bool nameHasSpace = attribute.name.contains(u' ');
        // The first word as written: what became a stray attribute.
        qsizetype wordEnd = attribute.nameStart;
        while (wordEnd < attribute.nameEnd && !IsTemplateSpace(m_text[wordEnd]))
            ++wordEnd;
        const QStringView word = slice(attribute.nameStart, wordEnd);
        if (previous && previous->endsAtSpace && !previous->broken && (nameHasSpace || !attribute.hasValue)) {
            add(attribute.nameStart, Severity::Error, kSpaceInBareValue,
                u"%1 的值没有引号，在空格处截断为 %2，其后的 %3 成了多余的属性"_s.arg(previous->name, quoted(content(*previous)),
                                                                                     quoted(word)));
            attribute.broken = true;
            continue;
        }
        if (const QString fullWidth = fullWidthIn(attribute); !fullWidth.isEmpty()) {
            add(attribute.nameStart, Severity::Error, kFullWidthPunctuation,
                u"%1 的 %2 用了全角的 %3，DedeCMS 只认半角的引号、等号和空格"_s.arg(
                    header.label, quoted(slice(attribute.nameStart, attribute.hasValue ? attribute.contentEnd : attribute.nameEnd)),
                    fullWidth),
                fullWidthFix(m_text, attribute.nameStart,
                             !attribute.hasValue                    ? attribute.nameEnd
                                 : attribute.quote.isNull() || attribute.open ? attribute.contentEnd
                                                                        : attribute.contentEnd + 1));
            attribute.broken = true;
            continue;
        }
        if (attribute.name.isEmpty()) {
            add(attribute.nameStart, Severity::Error, kStrayText, u"%1 的 = 前面缺少属性名"_s.arg(header.label));
            attribute.broken = true;
            continue;
        }
        if (nameHasSpace) {
            QString message = u"%1 不是属性（后面没有 =）"_s.arg(quoted(word));
            if (attribute.hasValue) {
                const QString lost = attribute.name.section(u' ', -1);
                message += u"，它和其后的 %1 连成了属性名 %2，%1 读不到"_s.arg(lost, quoted(attribute.name));
            }
            add(attribute.nameStart, Severity::Error, kStrayText, message);
            attribute.broken = true;
            continue;
        }
        if (attribute.cut) {
            qsizetype strayEnd = attribute.contentEnd + 1;
            while (strayEnd < header.attributesEnd && !IsTemplateSpace(m_text[strayEnd]))
                ++strayEnd;
            add(attribute.contentEnd, Severity::Error, kQuoteInValue,
                u"%1 的值被引号截断为 %2，其后的 %3 成了多余的属性"_s.arg(
                    attribute.name, quoted(content(attribute)), quoted(slice(attribute.contentEnd + 1, strayEnd))));
            attribute.broken = true;
            if (k + 1 < attributes.size())
                attributes[k + 1].broken = true; // the leftovers, already named
            continue;
        }
        if (attribute.open) {
            attribute.broken = true;
            // A closing character inside the value ended the header when what follows it up to
            // the next closing character is the rest of the header: the same quote, no markup.
            bool restOfHeaderFollows = false;
            for (qsizetype i = header.close + 1, limit = std::min(m_text.size(), header.close + 1 + kMaxHeaderBytes); i < limit; ++i) {
                const QChar c = m_text[i];
                if (c == header.closeChar || c == u'\n' || c == u'\r' || c == u'<' || c == u'>' || c == u'{' || c == u'[')
                    break;
                if (c == attribute.quote && m_text[i - 1] != u'\\') {
                    restOfHeaderFollows = true;
                    break;
                }
            }
            if (restOfHeaderFollows) {
                endedEarly = true;
                add(header.close, Severity::Error, earlyEndRule,
                    u"%1 的标签头在 %2 的值里的 %3 处提前结束（引号挡不住 %3），值只剩 %4"_s.arg(
                        header.shortLabel, attribute.name, QString(header.closeChar), quoted(content(attribute))));
            } else {
                // DedeCMS reads the value up to the header's end; the names written after the
                // quote's place are lost in it.
                QStringList lost;
                const QStringView rest = content(attribute);
                for (qsizetype equals = rest.indexOf(u'='); equals > 0; equals = rest.indexOf(u'=', equals + 1)) {
                    qsizetype nameStart = equals;
                    while (nameStart > 0 && IsTemplateSpace(rest[nameStart - 1]))
                        --nameStart;
                    const qsizetype nameEnd = nameStart;
                    while (nameStart > 0 && isIdentifierPart(rest[nameStart - 1]))
                        --nameStart;
                    if (nameStart < nameEnd && (nameStart == 0 || IsTemplateSpace(rest[nameStart - 1])))
                        lost.append(rest.sliced(nameStart, nameEnd - nameStart).toString().toLower());
                }
                QString message = u"%1 的值缺少结尾的引号 %2，DedeCMS 把其后直到标签头结尾的文字都读作它的值：%3"_s.arg(
                    attribute.name, QString(attribute.quote), quoted(rest.trimmed()));
                if (!lost.isEmpty())
                    message += u"，其中的 %1 读不到"_s.arg(lost.join(u'、'));
                add(attribute.valueStart, Severity::Warning, kUnclosedQuote, message,
                    lost.isEmpty() ? closingQuoteFix(m_text, attribute) : QList<TextEdit>());
            }
        }
    }
    return endedEarly;
}

// The last of several same-named attributes wins; the earlier ones are reported.
void Checker::markDuplicates(const Header &header, QList<Attribute> &attributes)
{
    QHash<QString, qsizetype> last;
    for (qsizetype k = 0; k < attributes.size(); ++k) {
        if (!attributes[k].broken)
            last.insert(attributes[k].name, k);
    }
    if (last.size() == attributes.size())
        return;
    for (qsizetype k = 0; k < attributes.size(); ++k) {
        Attribute &attribute = attributes[k];
        if (attribute.broken)
            continue;
        const qsizetype winner = last.value(attribute.name);
        if (winner == k)
            continue;
        attribute.effective = false;
        add(attribute.nameStart, Severity::Warning, kDuplicateAttribute,
            u"%1 的 %2 写了不止一次，只有最后一个（%3）有效"_s.arg(header.label, attribute.name,
                                                               quoted(content(attributes[winner]))),
            duplicateFix(m_text, attribute, attributes[k + 1]));
    }
}

// A header over 1,024 bytes: DedeCMS drops the whole tag.
void Checker::checkHeaderLength(const Header &header)
{
    if (!header.dropped)
    return;
    add(header.start, Severity::Error, kHeaderTooLong,
        u"%1 的标签头有 %2 字节（按 %3 计），超过 %4 字节，DedeCMS 会丢掉整个标签"_s.arg(header.label)
            .arg(MeasuredHeaderBytes(slice(header.nameStart, header.close), m_bytes))
            .arg(m_bytes == HeaderBytes::Gbk ? u"GBK"_s : u"UTF-8"_s)
            .arg(kMaxHeaderBytes));
}

// A header whose closing character is missing where it was meant runs on over the next lines,
// through their markup, to the first closing character anywhere later (often an end tag's): DedeCMS
// reads all of it as the tag's attributes. Said once, for the whole header, whose attributes are
// then no more than the markup's pieces. True when the header runs on so.
bool Checker::checkHeaderRunsOn(const Header &header)
{
    // Markup on a later line, outside every quoted value (a value may hold markup, over lines).
    const QStringView inside = slice(header.nameEnd, header.attributesEnd);
    const qsizetype lineBreak = std::find_if(inside.begin(), inside.end(), isLineBreak) - inside.begin();
    const auto quotedAt = [this](qsizetype at) {
        return std::any_of(m_attributes.cbegin(), m_attributes.cend(), [at](const Attribute &attribute) {
            return attribute.hasValue && !attribute.quote.isNull() && at >= attribute.contentStart && at < attribute.contentEnd;
        });
    };
    bool markup = false;
    for (qsizetype i = lineBreak; i + 1 < inside.size() && !markup; ++i) {
        const QChar next = inside[i + 1];
        markup = inside[i] == u'<' && (next == u'/' || next == u'!' || (next.unicode() < 0x80 && next.isLetter()))
            && !quotedAt(header.nameEnd + i);
    }
    if (!markup)
        return false;
    const bool field = header.closeChar == u']';
    qsizetype lineStart = header.close;
    while (lineStart > header.nameEnd && !isLineBreak(m_text[lineStart - 1]))
        --lineStart;
    add(header.start, Severity::Error, field ? kFieldNotClosed : kTagNotClosed,
        u"%1%2 在行末没有结尾的 %3：DedeCMS 把其后几行的文字（其中的 HTML 和标签）一直读到 %4 的 %3 为止，都当作它的属性"_s.arg(
            field ? kFieldOpen : kTagOpen, header.name, QString(header.closeChar),
            quoted(slice(lineStart, header.close + 1).trimmed())));
    return true;
}

} // namespace checker

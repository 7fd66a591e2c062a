// Where tags and blocks end: single tags without "/}", blocks without their end tag, {dede:}
// tags in row templates, same-named blocks inside each other, [field:] without "/]", a header
// closed one "}" too early, end tags that close nothing.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> BlockRules()
{
    return {
        {.id = QString::fromUtf16(kMissingSlash),
         .severity = Severity::Error,
         .title = u"单标签没有以 /} 结尾"_s,
         .behaviour = u"单标签要以 /} 结束；只写 } 时，DedeCMS 会一直找到下一个 /} 为止，吞掉中间的文字和标签，"
                      u"甚至报错并停止解析。"_s,
         .example = u"{dede:field.description}\n<p>更多内容</p>"_s,
         .right = u"{dede:field.description/}\n<p>更多内容</p>"_s,
         .fix = u"写成 {dede:field.description/}。"_s},
        {.id = QString::fromUtf16(kUnclosedBlock),
         .severity = Severity::Error,
         .title = u"块标签没有结束标签"_s,
         .behaviour = u"块标签要以 {/dede:名字} 结束（区分大小写）；找不到时 DedeCMS 把下一个 /} 当作结尾，"
                      u"吞掉其后的文字，或报错并停止解析。"_s,
         .example = u"{dede:arclist row=5}\n<a>[field:title/]</a>\n{/dede:arclsit}"_s,
         .right = u"{dede:arclist row=5}\n<a>[field:title/]</a>\n{/dede:arclist}"_s,
         .fix = u"补上或改正结束标签 {/dede:arclist}；若是单标签，以 /} 结尾。"_s},
        {.id = QString::fromUtf16(kTagInFieldBody),
         .severity = Severity::Error,
         .title = u"{dede:} 标签写在只读 [field:] 的块里"_s,
         .behaviour = u"arclist、list、channel、sql、loop、flink 只解析内容里的 [field:] 标签；"
                      u"写在其中的 {dede:} 标签不被解析，原样出现在页面上的每一行里（channelartlist 例外）。"_s,
         .example = u"{dede:arclist row='5'}<a>[field:title/]</a>{dede:global.cfg_webname/}{/dede:arclist}"_s,
         .right = u"{dede:arclist row='5'}<a>[field:title/]</a>[field:global.cfg_webname/]{/dede:arclist}"_s,
         .fix = u"改写成 [field:] 标签：[field:global.cfg_webname/]，字段写 [field:title/]。"_s},
        {.id = QString::fromUtf16(kNestedBlock),
         .severity = Severity::Error,
         .title = u"同名块标签套在一起"_s,
         .behaviour = u"DedeCMS 把开始标签之后第一个同名结束标签当作它的结尾：内层的开始标签成了外层的内容，"
                      u"外层真正的结束标签和它前面的文字原样留在页面上。"_s,
         .example = u"{dede:arclist row='2'}<a>{dede:arclist row='3'}[field:title/]{/dede:arclist}</a>{/dede:arclist}"_s,
         .right = u"{dede:channelartlist row='2'}<a>{dede:arclist row='3'}[field:title/]{/dede:arclist}</a>{/dede:channelartlist}"_s,
         .fix = u"不要把同名块标签套在一起；按栏目分组请用 channelartlist 包住 arclist。"_s},
        {.id = QString::fromUtf16(kFieldMissingSlash),
         .severity = Severity::Error,
         .title = u"[field:] 没有以 /] 结尾"_s,
         .behaviour = u"[field:名字] 既没有 /] 也没有 [/field:名字] 时，DedeCMS 把其后直到下一个 /] 的文字都当作它的内容吞掉，"
                      u"其中的 [field:] 标签也一起丢失；后面再没有 /] 时，这一块的 [field:] 都不再解析。"_s,
         .example = u"<a href='[field:arcurl]'>[field:title/]</a>"_s,
         .right = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s,
         .fix = u"写成 [field:arcurl/]（[field:arcurl/ ] 也一样：/ 和 ] 之间不能有空格）。带 runphp='yes' 的字段是块，"
                u"PHP 代码之后要写 [field:名字] 的结束标签 [/field:名字]；--fix 只在代码的结尾确定时（其后紧跟下一个标签，"
                u"代码以 ; 或 } 结尾，中间没有 HTML）补上它。"_s},
        {.id = QString::fromUtf16(kHeaderClosedEarly),
         .severity = Severity::Error,
         .title = u"标签头提前结束，属性成了正文"_s,
         .behaviour = u"标签头在第一个 } 处结束；其后紧跟的 名=值} 不再是属性，而是块的内容，会原样出现在页面上，属性也读不到。"_s,
         .example = u"{dede:arclist typeid='1'} row='10'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist typeid='1' row='10'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"删掉多出的 }，把属性移回标签头：{dede:arclist typeid='1' row='10'}。"_s},
        {.id = QString::fromUtf16(kFieldOutsideBlock),
         .severity = Severity::Warning,
         .title = u"[field:] 不在读它的块里"_s,
         .behaviour = u"[field:] 只在 arclist、list、channel 等块标签的内容（每一行的模板）里才被解析；写在块外，"
                      u"或直接写在只解析 {dede:} 标签的 channelartlist 里，DedeCMS 不解析它，原样出现在页面上。"_s,
         .example = u"{dede:channelartlist row='3'}<h2>[field:typename/]</h2>{/dede:channelartlist}"_s,
         .right = u"{dede:channelartlist row='3'}<h2>{dede:field.typename/}</h2>{/dede:channelartlist}"_s,
         .fix = u"在 channelartlist 里写 {dede:field.typename/}；在页面上写 {dede:field.名字/}；或把它放进 arclist 等块里。"_s},
        {.id = QString::fromUtf16(kStrayEndTag),
         .severity = Severity::Warning,
         .title = u"结束标签前面没有对应的标签"_s,
         .behaviour = u"没有对应开始标签的 {/dede:名字} 不被解析，原样留在页面上。"_s,
         .example = u"<p>x{/dede:arclist}</p>"_s,
         .right = u"<p>x</p>"_s,
         .fix = u"删掉它，或改正开始标签的名字（区分大小写）。"_s},
    };
}

// The header ends in "}" where "/}" was meant: the "/" goes before the closing character. A lone
// "/" already there, with blanks between it and the close ("/ }"), loses the blanks instead.
QList<TextEdit> slashFix(QStringView text, const Header &header)
{
    qsizetype end = header.close;
    while (end > header.nameEnd && IsTemplateSpace(text[end - 1]))
        --end;
    const qsizetype slash = end - 1;
    const bool loneSlash = end < header.close && slash >= header.nameEnd && text[slash] == u'/'
        && (slash == header.nameEnd || IsTemplateSpace(text[slash - 1]));
    if (!loneSlash)
        return {TextEdit{header.close, 0, u"/"_s}};
    const QStringView blanks = text.sliced(end, header.close - end);
    if (std::any_of(blanks.begin(), blanks.end(), isLineBreak))
        return {};
    return {TextEdit{end, header.close - end, QString()}};
}

// What DedeCMS makes of a tag whose end it cannot find: it runs to the next "/}" anywhere after
// it, or, with none, stops reading the template there.
QString Checker::fateOfUnclosed(qsizetype from)
{
    if (m_slashCloseFrom < 0 || from < m_slashCloseFrom || (m_slashCloseAt >= 0 && from > m_slashCloseAt)) {
        m_slashCloseFrom = from;
        m_slashCloseAt = m_text.indexOf(u"/}", from);
    }
    // What lies in between is not read as tags: nothing in it is reported (said once, here).
    m_unreadFrom = from;
    if (m_slashCloseAt < 0) {
        m_unreadUntil = std::numeric_limits<qsizetype>::max();
        return u"：DedeCMS 读到这里报错并停止解析，它和其后的全部内容原样出现在页面上"_s;
    }
    m_unreadUntil = m_slashCloseAt + 2;
    return u"：DedeCMS 把它一直读到其后第一个 /} 为止，中间的文字和标签都被吞掉"_s;
}

// A {dede:} tag inside the body of a block that reads only [field:] tags reaches the page as
// text, in every row. Reported for the tag directly in such a body (what lies inside that tag is
// text as well, and not looked at). True when the tag is such text.
bool Checker::readInFieldBody(const Header &header, QStringView base, qsizetype dot, bool opensBody)
{
    if (m_blocks.isEmpty())
        return false;
    const OpenBlock &parent = m_blocks.last();
    if (parent.literal)
        return true;
    if (parent.body != TagBody::Fields)
        return false;
    if (insideBlockNamed(base) && !opensBody && !header.single)
        return false; // a nested block of the same name: reported as such
    QString instead;
    QList<TextEdit> fix;
    if (header.single && dot >= 0 && (base == u"field" || base == u"global")) {
        const QStringView inner = slice(header.nameStart, header.close - 1);
        const bool oneLine = !inner.contains(u'\n') && !inner.contains(u'\r');
        if (oneLine && !inner.contains(u'[') && !inner.contains(u']')) {
            instead = u"[field:"_s + (base == u"field" ? inner.sliced(dot + 1) : inner).toString() + u"/]"_s;
            fix.append({header.start, header.close + 1 - header.start, instead});
        }
    }
    QString message = u"%1 写在 {dede:%2} 的内容里：%2 只解析其中的 [field:] 标签，它会原样出现在页面上"_s.arg(
        header.label, parent.lowerBase);
    if (!instead.isEmpty())
        message += u"；应写 %1"_s.arg(instead);
    else if (base == u"global")
        message += u"；全局变量应写 [field:global.名字/]"_s;
    add(header.start, Severity::Error, kTagInFieldBody, message, fix);
    return true;
}

// A block's body that starts with "name=value}": the header was closed one "}" too early, and
// what was meant for attributes reaches the page.
void Checker::checkBodyStart(const Header &header)
{
    static const QRegularExpression attributesThenClose(
        uR"([ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*('[^'\n]*'|"[^"\n]*"|[^\s'"}<>]+)([ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*('[^'\n]*'|"[^"\n]*"|[^\s'"}<>]+))*[ \t]*/?\})"_s);
    const qsizetype from = header.close + 1;
    // Most bodies start with a tag, a field or a line break: no attribute name there.
    qsizetype start = from;
    while (start < m_text.size() && (m_text[start] == u' ' || m_text[start] == u'\t'))
        ++start;
    if (start == m_text.size())
        return;
    const char16_t first = m_text[start].unicode();
    if (!((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z') || first == u'_'))
        return;
    const QRegularExpressionMatch match = attributesThenClose.match(
        m_text.sliced(from, std::min(m_text.size() - from, kMaxHeaderBytes)), 0, QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return;
    add(from, Severity::Error, kHeaderClosedEarly,
        u"%1 的标签头在 %2 之前就结束了：其后的 %3 不是属性，会原样出现在页面上"_s.arg(
            header.shortLabel, quoted(match.captured(1)), quoted(match.capturedView(0).trimmed())));
}

// Where the PHP code of a runphp field that starts at `from` ends, when that is not in doubt: the
// code runs up to the next tag or end tag (or the block's end), holds no markup and ends a
// statement (";" or "}"). Just past its last character, or -1.
qsizetype Checker::runphpCodeEnd(qsizetype from) const
{
    // Code longer than that is not looked through: each search stays short.
    constexpr qsizetype kLongestCode = 16 * 1024;
    const QStringView rest = m_text.sliced(from, std::min(m_text.size() - from, kLongestCode));
    qsizetype end = -1;
    for (const QStringView next : {kFieldOpen, QStringView(u"[/field:"), kTagOpen, QStringView(u"{/dede:")}) {
        const qsizetype at = rest.indexOf(next);
        if (at >= 0 && (end < 0 || from + at < end))
            end = from + at;
    }
    if (end < 0) {
        if (rest.size() == kLongestCode)
            return -1;
        end = m_text.size();
    }
    while (end > from && IsTemplateSpace(m_text[end - 1]))
        --end;
    if (end == from || (m_text[end - 1] != u';' && m_text[end - 1] != u'}'))
        return -1;
    for (qsizetype i = from; i + 1 < end; ++i) {
        const QChar next = m_text[i + 1];
        if (m_text[i] == u'<' && (next == u'/' || next == u'!' || (next.isLetter() && next.unicode() < 0x80)))
            return -1; // markup: where the code ends and the page goes on is not known
    }
    return end;
}

// Whether "[/field:name]" (the name as written) comes at or after `from`. Each name's search goes
// on from where the last one found it, so the text is searched once per name.
bool Checker::fieldEndFollows(const QString &name, qsizetype from)
{
    const auto known = m_fieldEnds.constFind(name);
    if (known != m_fieldEnds.cend() && known->first <= from && (known->second < 0 || known->second >= from))
        return known->second >= from;
    const qsizetype found = m_text.indexOf(u"[/field:"_s + name + u']', from);
    m_fieldEnds.insert(name, {from, found});
    return found >= 0;
}

// An end tag that closes nothing: DedeCMS leaves it in the page as text.
void Checker::readStrayEndTag(const TemplateToken &token)
{
    const QStringView name = m_text.sliced(token.start + 7, token.length - 8); // between "{/dede:" and "}"
    m_tag = u"{/dede:"_s + name.toString().toLower();
    const QString opened = m_unclosedNames.value(name.toString().toLower());
    if (!opened.isEmpty() && opened != name) {
        add(token.start, Severity::Warning, kStrayEndTag,
            u"{/dede:%1} 和前面的 {dede:%2} 大小写不同，DedeCMS 不把它当作结束标签（区分大小写），它会原样留在页面上"_s.arg(name, opened),
            {{token.start + 7, name.size(), opened}});
        return;
    }
    if (token.start == m_singleRunsTo) {
        add(token.start, Severity::Warning, kStrayEndTag,
            u"{/dede:%1} 前面的 {dede:%1 …/} 是单标签，但其后再没有 {dede: 标签，DedeCMS 就不把 /} 当作它的结尾，而一直读到这个 "
            u"{/dede:%1}：中间的文字成了它的内容（加一个 {dede: 标签就变成单标签，中间的文字和结束标签原样出现在页面上）；"
            u"是块就去掉 /，是单标签就删掉这个结束标签"_s.arg(name));
        return;
    }
    add(token.start, Severity::Warning, kStrayEndTag,
        u"{/dede:%1} 前面没有对应的 {dede:%1}，会原样留在页面上"_s.arg(name));
}

// A single tag "{dede:name .../}" is read up to a later "{/dede:name}" instead when no "{dede:"
// follows it anywhere: DedeCMS takes "/}" for the end only when it comes before the next tag.
// Notes where that end tag is, for the text between and the end tag itself to be told so.
void Checker::noteSingleRunningOn(const Header &header)
{
    if (m_lastTagStart == -2)
        m_lastTagStart = m_text.lastIndexOf(kTagOpen);
    if (header.start != m_lastTagStart)
        return;
    const qsizetype end = m_text.indexOf(u"{/dede:"_s + header.name + u'}', header.close + 1);
    if (end < 0)
        return;
    m_singleBodyFrom = header.close + 1;
    m_singleRunsTo = end;
}

// A header without "/" is a block up to its end tag: where DedeCMS ends it when that tag is missing.
void Checker::checkBlockEnd(const Header &header, const TagRule *rule, QStringView base, bool endedEarly)
{
    if (header.single || endedEarly)
        return; // a "}" in a value ended the header early: already reported, the cause
    const TagForm form = rule ? rule->form : TagForm::Block;
    if (form == TagForm::Block && insideBlockNamed(base)) {
        add(header.start, Severity::Error, kNestedBlock,
            u"%1 套在另一个 {dede:%2} 里：DedeCMS 把第一个 {/dede:%2} 当作外层的结尾，内层的标签成了外层的内容，"
            u"外层的 {/dede:%2} 原样留在页面上"_s.arg(header.shortLabel, base));
    } else if (form == TagForm::Block) {
        m_unclosedNames.insert(header.lowerName, header.name);
        QString message = u"%1 没有对应的 {/dede:%2}（区分大小写）"_s.arg(header.shortLabel, header.name);
        if (!rule)
            message += u"；若是单标签，应以 /} 结尾"_s;
        add(header.start, Severity::Error, kUnclosedBlock, message + fateOfUnclosed(header.close + 1));
    } else {
        add(header.start, Severity::Error, kMissingSlash,
            u"%1 没有以 /} 结尾，也没有 {/dede:%2}"_s.arg(header.shortLabel, header.name) + fateOfUnclosed(header.close + 1),
            slashFix(m_text, header));
    }
}

// "[field:name]" without "/" and without "[/field:name]" takes what follows for its body.
void Checker::checkFieldEnd(const Header &header, const QList<Attribute> &attributes, bool endedEarly)
{
    if (header.single || endedEarly || fieldEndFollows(header.name, header.close + 1))
        return;
    // With runphp='yes' (and the code not in the value) the text after the header is the PHP code
    // to run: a block was meant, and its end tag is missing. A "/" would make the code page text.
    const auto valueOf = [&](QStringView attributeName) {
        for (const Attribute &attribute : std::as_const(attributes)) {
            if (!attribute.broken && attribute.effective && attribute.name == attributeName)
                return content(attribute).trimmed().toString();
        }
        return QString();
    };
    if (valueOf(u"runphp") == u"yes" && valueOf(u"source") != u"value") {
        const QString endTag = u"[/field:"_s + header.name + u']';
        const qsizetype codeEnd = runphpCodeEnd(header.close + 1);
        QString message = u"%1 有 runphp='yes'，其后的 PHP 代码要以 %2 结束；没有它，DedeCMS 把其后直到下一个 /] 的文字都当作"
                          u"它的内容吞掉"_s.arg(header.shortLabel, endTag);
        if (codeEnd < 0)
            message += u"；请在代码之后写 %1"_s.arg(endTag);
        else
            message += u"；应在代码之后写 %1"_s.arg(endTag);
        add(header.start, Severity::Error, kFieldMissingSlash, message,
            codeEnd < 0 ? QList<TextEdit>() : QList<TextEdit>{{codeEnd, 0, endTag}});
        return;
    }
    add(header.start, Severity::Error, kFieldMissingSlash,
        u"%1 没有以 /] 结尾，也没有 [/field:%2]：DedeCMS 把其后直到下一个 /] 的文字都当作它的内容吞掉；应写 [field:%2/]"_s.arg(
            header.shortLabel, header.name),
        slashFix(m_text, header));
}

// A [field:] inner tag is read only in the body of a block that reads [field:] tags. Outside
// every block, or directly in a channelartlist (whose body reads {dede:} tags), it reaches the page
// as it stands. True when it does.
bool Checker::checkFieldPlace(const Header &header)
{
    if (!m_blocks.isEmpty() && m_blocks.last().body != TagBody::Template)
        return false;
    if (header.start >= m_unreadFrom && header.start < m_unreadUntil)
        return false; // in what a tag without its end swallows: that tag is the cause, and said
    if (m_blocks.isEmpty()) {
        add(header.start, Severity::Warning, kFieldOutsideBlock,
            u"%1 不在任何块标签里：DedeCMS 只在块的内容里解析 [field:]，它会原样出现在页面上；页面的字段写 {dede:field.%2/}"_s.arg(
                header.label, header.name));
        return true;
    }
    if (m_blocks.last().lowerBase != u"channelartlist")
        return false;
    add(header.start, Severity::Warning, kFieldOutsideBlock,
        u"%1 直接写在 {dede:channelartlist} 里：它的内容只解析 {dede:} 标签，%1 会原样出现在页面上；应写 {dede:field.%2/}"_s.arg(
            header.label, header.name));
    return true;
}

// "[field:" in the text outside every block: DedeCMS reads only {dede:} tags there.
// A text with no {dede:} tag at all is taken for a row template too (a piece of a block's body,
// as the snippets are): "[field:" is what it holds.
void Checker::checkFieldsInText(qsizetype start, QStringView text)
{
    if (!m_blocks.isEmpty() || m_rowTemplateFile)
        return;
    if (m_hasTags < 0)
        m_hasTags = m_text.indexOf(kTagOpen) >= 0 ? 1 : 0;
    if (m_hasTags == 0)
        return;
    for (qsizetype at = text.indexOf(kFieldOpen); at >= 0; at = text.indexOf(kFieldOpen, at + 1)) {
        const qsizetype nameStart = at + kFieldOpen.size();
        qsizetype nameEnd = nameStart;
        while (nameEnd < text.size() && (isIdentifierPart(text[nameEnd]) || text[nameEnd] == u'.'))
            ++nameEnd;
        if (nameEnd == nameStart || (start + at >= m_unreadFrom && start + at < m_unreadUntil)
            || (start + at >= m_singleBodyFrom && start + at < m_singleRunsTo))
            continue;
        // A single field tag, "/]" on its line: a block form ("[field:x runphp='yes']") out here is
        // more likely a piece of code quoted in the text.
        qsizetype close = nameEnd;
        while (close < text.size() && text[close] != u']' && !isLineBreak(text[close]) && text[close] != u'[')
            ++close;
        if (close >= text.size() || text[close] != u']' || text[close - 1] != u'/')
            continue;
        const QStringView name = text.sliced(nameStart, nameEnd - nameStart);
        add(start + at, Severity::Warning, kFieldOutsideBlock,
            u"[field:%1/] 不在任何块标签里：DedeCMS 只在块的内容里解析 [field:]，它会原样出现在页面上；页面的字段写 {dede:field.%1/}"_s.arg(
                name));
    }
}

} // namespace checker

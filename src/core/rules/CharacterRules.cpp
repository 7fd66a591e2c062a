// Characters DedeCMS does not read as the author meant: full-width punctuation, GBK
// characters whose second byte is a delimiter, "{ dede:" with spaces and "{DEDE:" in capitals.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"
#include "core/ClosestName.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Where the next of a few characters is, in the text's order: each is searched for on its own
// (a search that reads many characters at a time), which is much faster than looking at every
// character of a long text, as nearly none is one of them.
template <std::size_t N>
class NextOf {
public:
    NextOf(QStringView text, const std::array<char16_t, N> &wanted)
        : m_text(text)
        , m_wanted(wanted)
    {
        for (std::size_t k = 0; k < N; ++k)
            m_next[k] = text.indexOf(QChar(wanted[k]));
    }
    // The place of the next one, -1 after the last.
    qsizetype take()
    {
        qsizetype best = -1;
        std::size_t which = 0;
        for (std::size_t k = 0; k < N; ++k) {
            if (m_next[k] >= 0 && (best < 0 || m_next[k] < best)) {
                best = m_next[k];
                which = k;
            }
        }
        if (best >= 0)
            m_next[which] = m_text.indexOf(QChar(m_wanted[which]), best + 1);
        return best;
    }

private:
    QStringView m_text;
    std::array<char16_t, N> m_wanted;
    std::array<qsizetype, N> m_next = {};
};

} // namespace

namespace checker {

QList<CheckRule> CharacterRules()
{
    return {
        {.id = QString::fromUtf16(kFullWidthPunctuation),
         .severity = Severity::Error,
         .title = u"标签头里用了全角的引号、等号或空格"_s,
         .behaviour = u"DedeCMS 只认半角的 ' \" = 和空格：全角的 ‘ ’ “ ” 成了值的一部分，＝ 和全角空格成了属性名或标签名的一部分，"
                      u"属性读不到或读错。"_s,
         .example = u"{dede:arclist row=‘5’ titlelen＝'30'}…{/dede:arclist}"_s,
         .right = u"{dede:arclist row='5' titlelen='30'}[field:title/]{/dede:arclist}"_s,
         .fix = u"换成半角：row='5' titlelen='30'。值两端的全角引号是想写的引号：orderby=pubdate’ 改成 orderby='pubdate'；"
                u"引号里值两端多出的全角引号（orderby='pubdate’'）在去掉后是可用的值时删掉。"_s},
        {.id = QString::fromUtf16(kGbkTrailByte),
         .severity = Severity::Error,
         .title = u"GBK 文件的标签里有第二个字节是 } ] \\ 的汉字"_s,
         .behaviour = u"DedeCMS 按字节读 GBK 模板：亇、乚、淺等汉字的第二个字节是 }、]、\\，写在标签里时，"
                      u"标签头在这个字节处结束，或其后的引号、} 被当作转义，属性读错，余下的文字成了正文。"_s,
         .example = u"{dede:arclist title='亇' row='5'}…{/dede:arclist}"_s,
         .right = u"{dede:arclist keyword='中' row='5'}[field:title/]{/dede:arclist}"_s,
         .fix = u"标签里不写这样的字：改用别的字，或把网站和模板换成 UTF-8。"_s},
        {.id = QString::fromUtf16(kSpacedTagOpen),
         .severity = Severity::Warning,
         .title = u"{ 和 dede: 之间有空格"_s,
         .behaviour = u"DedeCMS 只认连着写的 {dede: 和 {/dede:；{ dede:、{dede :、{/dede:名字 } 都不是标签，原样出现在页面上。"_s,
         .example = u"{ dede:global.cfg_webname/}"_s,
         .right = u"{dede:global.cfg_webname/}"_s,
         .fix = u"去掉空格：{dede:global.cfg_webname/}。"_s},
        {.id = QString::fromUtf16(kMisspeltOpening),
         .severity = Severity::Warning,
         .title = u"{dede: 或 [field: 拼错了"_s,
         .behaviour = u"DedeCMS 只认 {dede: 和 [field:；[filed:、[feild:、{ded: 这样拼错的开头不是标签，原样出现在页面上（列表的每一行里）。"_s,
         .example = u"{dede:arclist row='5'}<li>[filed:title/]</li>{/dede:arclist}"_s,
         .right = u"{dede:arclist row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"改成 [field:title/]。改名只是建议：编辑器把它作为“建议”列出，--fix 和“修复全部”不改它。"_s},
        {.id = QString::fromUtf16(kTagOpenCase),
         .severity = Severity::Warning,
         .title = u"{dede: 或 [field: 写成了大写"_s,
         .behaviour = u"DedeCMS 按字节找小写的 {dede:、{/dede:、[field:、[/field:；{DEDE:、[Field: 都不是标签，原样出现在页面上。"
                      u"（标签名和属性名不分大小写。）"_s,
         .example = u"{DEDE:global.cfg_webname/}"_s,
         .right = u"{dede:global.cfg_webname/}"_s,
         .fix = u"写成小写：{dede:global.cfg_webname/}。"_s},
    };
}

// The edits that put ASCII in place of the full-width characters in [begin, end).
QList<TextEdit> asciiEdits(QStringView text, qsizetype begin, qsizetype end)
{
    QList<TextEdit> edits;
    for (qsizetype i = begin; i < end; ++i) {
        if (const QChar ascii = asciiFor(text[i]); !ascii.isNull())
            edits.append({i, 1, QString(ascii)});
    }
    return edits;
}

// The second byte of a character in GBK when it is "\\", "]" or "}", otherwise 0. DedeCMS reads
// a GBK template byte by byte, so inside a tag such a character ends the header or escapes what
// follows it. Looked up once per character.
char gbkDelimiterTrail(QChar c)
{
    static QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    static QHash<char16_t, char> known;
    const auto found = known.constFind(c.unicode());
    if (found != known.cend())
        return *found;
    const QByteArray bytes = encoder.encode(QStringView(&c, 1));
    const char trail = bytes.size() == 2 && (bytes[1] == '\\' || bytes[1] == ']' || bytes[1] == '}') ? bytes[1] : 0;
    known.insert(c.unicode(), trail);
    return trail;
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'‘' || c == u'’' || c == u'“' || c == u'”';
}

// An attribute written with full-width punctuation ("row=‘5’", "titlelen＝'30'", "orderby=pubdate’")
// rewritten as DedeCMS reads what was meant: name=, then the value without the quotes around it,
// in ASCII quotes (of the kind that opened it, or the other when the value holds that one).
// `start` and `end` hold the name and its value as the checker read them; when "＝" hid the "=",
// they may hold more attributes, and only the first is rewritten. No fix when the name is not a
// plain name, the value has both quotes or ends in "\\", or a line break would go.
QList<TextEdit> fullWidthFix(QStringView text, qsizetype start, qsizetype end)
{
    const QStringView written = text.sliced(start, end - start);
    qsizetype separator = -1;
    for (qsizetype i = 0; i < written.size() && separator < 0; ++i) {
        if (written[i] == u'=' || written[i] == u'＝')
            separator = i;
    }
    if (separator < 0)
        return {};
    const QStringView name = written.first(separator).trimmed();
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), [](QChar c) {
            return c.unicode() < 0x80 && (isIdentifierPart(c) || c == u'-');
        }))
        return {};
    const auto isBlank = [](QChar c) { return IsTemplateSpace(c) || c == u'\u3000'; };
    qsizetype valueStart = separator + 1;
    while (valueStart < written.size() && isBlank(written[valueStart]))
        ++valueStart;
    // Where the value ends once its punctuation is ASCII.
    qsizetype valueEnd = valueStart;
    const QChar opening = valueStart < written.size() ? written[valueStart] : QChar();
    if (opening == u'\'' || opening == u'"') {
        valueEnd = valueStart + 1;
        while (valueEnd < written.size() && !(written[valueEnd] == opening && written[valueEnd - 1] != u'\\'))
            ++valueEnd;
        if (valueEnd == written.size())
            return {};
        ++valueEnd;
    } else {
        if (opening == u'‘' || opening == u'“')
            ++valueEnd;
        while (valueEnd < written.size() && !isBlank(written[valueEnd]) && !isQuote(written[valueEnd]))
            ++valueEnd;
        while (valueEnd < written.size() && isQuote(written[valueEnd]))
            ++valueEnd;
    }
    const QStringView whole = written.first(valueEnd);
    if (std::any_of(whole.begin(), whole.end(), isLineBreak))
        return {};
    QStringView value = written.sliced(valueStart, valueEnd - valueStart);
    while (!value.isEmpty() && isQuote(value.front()))
        value = value.sliced(1);
    while (!value.isEmpty() && isQuote(value.back()))
        value.chop(1);
    if (value.endsWith(u'\\') || std::any_of(value.begin(), value.end(), [](QChar c) { return !asciiFor(c).isNull(); }))
        return {};
    QChar quote = opening == u'"' || opening == u'“' ? u'"' : u'\'';
    if (value.contains(quote))
        quote = quote == u'"' ? u'\'' : u'"';
    if (value.contains(quote))
        return {};
    const QString meant = name.toString() + u'=' + quote + value.toString() + quote;
    if (meant == whole)
        return {};
    return {TextEdit{start, whole.size(), meant}};
}

// In a GBK file, a character in the header whose second byte is the closing character ends the
// header there; one whose second byte is "\\" escapes a quote or closing character after it.
void Checker::checkGbkBytes(const Header &header)
{
    for (qsizetype i = header.nameStart; i < header.close; ++i) {
        if (m_text[i].unicode() < 0x80)
            continue;
        const char trail = gbkDelimiterTrail(m_text[i]);
        if (!trail)
            continue;
        const QChar next = m_text[i + 1];
        const bool ends = trail == char(header.closeChar.unicode());
        const bool escapes = trail == '\\' && (next == header.closeChar || next == u'\'' || next == u'"');
        if (!ends && !escapes)
            continue;
        add(i, Severity::Error, kGbkTrailByte,
            ends ? u"%1 里的 %2 在 GBK 中的第二个字节是 %3，DedeCMS 按字节读，标签头在这里就结束了"_s.arg(
                       header.label, QString(m_text[i]), QString(header.closeChar))
                 : u"%1 里的 %2 在 GBK 中的第二个字节是 \\，DedeCMS 按字节读，把其后的 %3 当作转义的字符"_s.arg(
                       header.label, QString(m_text[i]), QString(next)));
        return;
    }
}

// Text between tags: "{ dede:", "{dede :" and "{/dede:name }" look like tags to the author and
// are text to DedeCMS.
void Checker::readText(const TemplateToken &token)
{
    const QStringView text = m_text.sliced(token.start, token.length);
    m_tag.clear();
    checkOpeningCase(token.start, text);
    for (qsizetype at = text.indexOf(u'{'); at >= 0; at = text.indexOf(u'{', at + 1)) {
        // A formatter may have put "{" and "dede:" (or "/dede:") on lines of their own.
        qsizetype i = at + 1;
        while (i < text.size() && IsTemplateSpace(text[i]))
            ++i;
        const bool split = std::any_of(text.begin() + at + 1, text.begin() + i, isLineBreak);
        bool spacedBefore = i > at + 1;
        const bool end = i < text.size() && text[i] == u'/';
        if (end) {
            if (spacedBefore && !split)
                continue; // "{ /dede:" on one line is not taken for a tag meant
            ++i;
            const qsizetype spaceBefore = i;
            while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
                ++i;
            spacedBefore = spacedBefore || i > spaceBefore;
        }
        if (!text.sliced(i).startsWith(u"dede"))
            continue;
        i += 4;
        const qsizetype spaceAfter = i;
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i + 1 >= text.size() || text[i] != u':' || !isIdentifierStart(text[i + 1]))
            continue; // "{ dede: 1 }" in a script is no tag meant
        const bool spacedAfter = i > spaceAfter;
        // An end tag whose name is followed by spaces before its "}".
        qsizetype nameEnd = i + 1;
        while (nameEnd < text.size() && nameEnd - i <= kMaxTagNameBytes && (isIdentifierPart(text[nameEnd]) || text[nameEnd] == u'.'))
            ++nameEnd;
        qsizetype close = nameEnd;
        while (close < text.size() && (text[close] == u' ' || text[close] == u'\t'))
            ++close;
        const bool spacedClose = end && nameEnd > i + 1 && close > nameEnd && close < text.size() && text[close] == u'}';
        if (!spacedBefore && !spacedAfter && !spacedClose)
            continue;
        QString written = text.sliced(at, (spacedClose ? close + 1 : i + 1) - at).toString();
        QString meant = collapsed(written);
        meant.remove(u' ');
        if (split) {
            // Fixes never take a line break away: which lines to join is the author's choice.
            add(token.start + at, Severity::Warning, kSpacedTagOpen,
                u"%1 被拆在几行里，DedeCMS 不把它当作标签，标签的文字原样留在页面上；{ 和 dede: 要连着写：%2"_s.arg(
                    quoted(written), meant));
            continue;
        }
        QList<TextEdit> fix = {{token.start + at, written.size(), meant}};
        add(token.start + at, Severity::Warning, kSpacedTagOpen,
            u"%1 里有空格，DedeCMS 不把它当作标签，会原样留在页面上；应写 %2"_s.arg(quoted(written), meant), fix);
    }
    checkLookalikeOpenings(token.start, text);
    checkFieldsInText(token.start, text);
}

// Openings that look like "{dede:" or "[field:" and are not: written with full-width braces,
// brackets or colons by an input method ("｛dede:", "{dede："), or misspelt ("[filed:",
// "{ded:"). DedeCMS finds no tag there and the text reaches the page as it stands.
void Checker::checkLookalikeOpenings(qsizetype start, QStringView text)
{
    const auto isOpener = [](QChar c) { return c == u'{' || c == u'[' || c == u'｛' || c == u'［'; };
    NextOf<4> openers(text, {u'{', u'[', u'｛', u'［'});
    for (qsizetype at = openers.take(); at >= 0; at = openers.take()) {
        const QChar opener = text[at];
        const bool field = opener == u'[' || opener == u'［';
        qsizetype i = at + 1;
        if (i < text.size() && text[i] == u'/')
            ++i;
        const qsizetype wordStart = i;
        while (i < text.size() && i - wordStart < 8 && text[i].unicode() < 0x80 && text[i].isLetter())
            ++i;
        if (i == wordStart || i + 1 >= text.size() || (text[i] != u':' && text[i] != u'：')
            || !(isIdentifierStart(text[i + 1]) || text[i + 1] == u'/'))
            continue;
        const QStringView word = text.sliced(wordStart, i - wordStart);
        const QString name = field ? u"field"_s : u"dede"_s;
        const bool wide = opener == u'｛' || opener == u'［' || text[i] == u'：';
        if (word == name && wide) {
            // The opening as meant: ASCII braces or brackets and colon, and the closing "｝" or
            // "］" that goes with it when it comes before the line ends or another tag opens.
            const auto narrow = [](QChar c) {
                switch (c.unicode()) {
                case u'｛': return QChar(u'{');
                case u'｝': return QChar(u'}');
                case u'［': return QChar(u'[');
                case u'］': return QChar(u']');
                case u'：': return QChar(u':');
                default: return QChar();
                }
            };
            QList<TextEdit> fix;
            for (qsizetype k = at; k <= i; ++k) {
                if (const QChar ascii = narrow(text[k]); !ascii.isNull())
                    fix.append({start + k, 1, QString(ascii)});
            }
            const QChar wideClose = field ? u'］' : u'｝';
            for (qsizetype k = i + 1; k < text.size() && !isLineBreak(text[k]) && !isOpener(text[k]); ++k) {
                if (text[k] == wideClose) {
                    fix.append({start + k, 1, QString(narrow(wideClose))});
                    break;
                }
                if (text[k] == u'}' || text[k] == u']')
                    break;
            }
            qsizetype shownEnd = i + 1;
            while (shownEnd < text.size() && shownEnd - i < 24 && (isIdentifierPart(text[shownEnd]) || text[shownEnd] == u'.'))
                ++shownEnd;
            add(start + at, Severity::Error, kFullWidthPunctuation,
                u"%1 里有全角的括号或冒号，DedeCMS 不把它当作标签，会原样出现在页面上；应写 %2"_s.arg(
                    quoted(text.sliced(at, shownEnd - at)),
                    QString(field ? u'[' : u'{') + text.sliced(at + 1, wordStart - at - 1).toString() + name + u':'),
                fix);
            continue;
        }
        if (opener != u'{' && opener != u'[')
            continue;
        const QString lower = word.toString().toLower();
        if (lower == name || EditDistance(lower, name) != 1)
            continue;
        // A tag meant: a tag name DedeCMS has, or a field closed on the same line.
        qsizetype nameEnd = i + 1;
        while (nameEnd < text.size() && isIdentifierPart(text[nameEnd]))
            ++nameEnd;
        const QStringView after = text.sliced(i + 1, nameEnd - i - 1);
        const qsizetype lineEnd = std::find_if(text.begin() + nameEnd, text.end(), isLineBreak) - text.begin();
        const QStringView restOfLine = text.sliced(nameEnd, std::min<qsizetype>(lineEnd - nameEnd, kMaxTagNameBytes));
        if (field ? !restOfLine.contains(u']') : !IsKnownTagName(after.toString().toLower()))
            continue;
        add(start + at, Severity::Warning, kMisspeltOpening,
            u"%1 不是 %2，DedeCMS 不把它当作标签，会原样出现在页面上；是不是 %2？"_s.arg(
                quoted(text.sliced(at, i + 1 - at)), QString(opener) + text.sliced(at + 1, wordStart - at - 1).toString() + name + u':'),
            {}, {{start + wordStart, word.size(), name}});
    }
}

// "{DEDE:" and "[Field:": DedeCMS matches "{dede:" and "[field:" exactly, so these are text.
void Checker::checkOpeningCase(qsizetype start, QStringView text)
{
    static const QStringList openings = {u"{dede:"_s, u"{/dede:"_s, u"[field:"_s, u"[/field:"_s};
    // One pass over the braces and brackets, each compared with the openings it may begin.
    NextOf<2> openers(text, {u'{', u'['});
    for (qsizetype at = openers.take(); at >= 0; at = openers.take()) {
        const QChar c = text[at];
        for (const QString &opening : openings) {
            if (opening.front() != c || !text.sliced(at).startsWith(opening, Qt::CaseInsensitive))
                continue;
            const QStringView written = text.sliced(at, opening.size());
            if (written == opening || at + opening.size() >= text.size() || !isIdentifierStart(text[at + opening.size()]))
                continue;
            add(start + at, Severity::Warning, kTagOpenCase,
                u"%1 不是标签：DedeCMS 只认小写的 %2，它会原样留在页面上"_s.arg(written, opening),
                {{start + at, opening.size(), opening}});
        }
    }
}

// A full-width space in a tag's name is the end of the name that was meant: DedeCMS reads it and
// what follows as the name. True when there is one.
bool Checker::checkNameWidth(const Header &header)
{
    const QStringView name = slice(header.nameStart, header.nameEnd);
    const qsizetype wide = name.indexOf(u'\u3000');
    if (wide < 0)
        return false;
    add(header.nameStart + wide, Severity::Error, kFullWidthPunctuation,
        u"%1 的标签名后面是全角空格，DedeCMS 把它连同其后的文字都读作标签名 %2"_s.arg(header.label, quoted(name)),
        asciiEdits(m_text, header.nameStart, header.nameEnd));
    return true;
}

} // namespace checker

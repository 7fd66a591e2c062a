#include "core/TemplateChecker.h"

#include "core/rules/CheckerParts.h"

#include <algorithm>
#include <limits>

// The walk: reads the template's tokens (TemplateTokens.h) in text order, gathers each header's
// name and attributes, and hands the header, when it closes, to the rule families
// (rules/*Rules.cpp), which add their findings; hands the findings over in text order.

using namespace Qt::StringLiterals;

namespace checker {

namespace {

constexpr qsizetype kShownLength = 40; // characters of a value quoted in a message

} // namespace

// ---- Text helpers ------------------------------------------------------------------------------

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A comma-separated list of numbers; spaces around each are allowed.
bool isNumberList(QStringView text)
{
    for (QStringView part : text.tokenize(u',')) {
        if (!isDigits(part.trimmed()))
            return false;
    }
    return true;
}

// PHP identifiers: ASCII letters, digits, "_" and every byte from 0x80 up, so any non-ASCII
// character.
bool isIdentifierStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u >= 0x80;
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

// The text on one line with whitespace runs collapsed, as DedeCMS reads it.
QString collapsed(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (QChar c : text) {
        if (IsTemplateSpace(c)) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty())
            out += u' ';
        space = false;
        out += c;
    }
    if (space && !out.isEmpty())
        out += u' ';
    return out;
}

// A piece of the template quoted in a message: on one line and not too long.
QString shown(QStringView text)
{
    QString out = collapsed(text);
    if (out.size() > kShownLength)
        out = out.left(kShownLength) + u'…';
    return out;
}

QString quoted(QStringView text)
{
    return u'"' + shown(text) + u'"';
}

QString listed(const QStringList &choices)
{
    return choices.join(u'、');
}

// Full-width characters an input method puts where DedeCMS wants ASCII, with their ASCII forms.
QChar asciiFor(QChar c)
{
    switch (c.unicode()) {
    case u'‘':
    case u'’':
        return u'\'';
    case u'“':
    case u'”':
        return u'"';
    case u'＝':
        return u'=';
    case u'\u3000':
        return u' ';
    default:
        return {};
    }
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isSpaceOrTab(QChar c)
{
    return IsTemplateSpace(c) && !isLineBreak(c);
}

// Whether the text at `at` reads as "name=": a missing space between two attributes rather than
// leftovers of a value cut by a quote.
bool startsAnotherAttribute(QStringView text, qsizetype at, qsizetype end)
{
    qsizetype i = at;
    while (i < end && (isIdentifierPart(text[i]) || text[i] == u'-'))
        ++i;
    if (i == at)
        return false;
    while (i < end && IsTemplateSpace(text[i]))
        ++i;
    return i < end && text[i] == u'=';
}

// ---- The walk ----------------------------------------------------------------------------------

// A header's "{dede:" or "[field:": a new header to read.
void Checker::startHeader(const TemplateToken &token)
{
    m_header = Header();
    m_header.start = token.start;
    m_header.closeChar = token.space == TagSpace::Field ? u']' : u'}';
    m_header.nameStart = m_header.nameEnd = token.end();
    m_attributes.clear();
    m_tag = (token.space == TagSpace::Field ? kFieldOpen : kTagOpen).toString();
}

// The header's "}" or "]": what the attributes' tokens told is complete.
void Checker::closeHeader(const TemplateToken &token)
{
    Header &header = m_header;
    const QString prefix = (header.closeChar == u']' ? kFieldOpen : kTagOpen).toString();
    header.close = token.end() - 1;
    header.attributesEnd = token.start;
    header.single = token.has(SelfClosing);
    header.dropped = token.has(Dropped);
    header.shortLabel = prefix + header.name + header.closeChar;
    header.label = header.single ? prefix + header.name + u'/' + header.closeChar : header.shortLabel;
    // What the attribute reader leaves to the checks: a value cut short by a quote, a bare value
    // ended by whitespace.
    for (qsizetype k = 0; k < m_attributes.size(); ++k) {
        Attribute &attribute = m_attributes[k];
        if (!attribute.hasValue)
            continue;
        const qsizetype after = attribute.quote.isNull() ? attribute.contentEnd : attribute.contentEnd + 1;
        if (attribute.quote.isNull())
            attribute.endsAtSpace = after < header.attributesEnd;
        else if (!attribute.open)
            attribute.cut = after < header.attributesEnd && !IsTemplateSpace(m_text[after])
                && !startsAnotherAttribute(m_text, after, header.attributesEnd);
    }
    checkHeaderLength(header);
    if (m_bytes == HeaderBytes::Gbk)
        checkGbkBytes(header);
    if (token.space == TagSpace::Field)
        readField();
    else
        readTag(token);
}

// A "{dede:" tag: its attributes and, for a block without its end tag, what is missing.
void Checker::readTag(const TemplateToken &close)
{
    const Header &header = m_header;
    QList<Attribute> &attributes = m_attributes;
    const bool dropped = header.dropped;
    const bool opensBody = close.has(OpensBody);

    // {dede:field.title/} and {dede:global.name/}: the part after the dot is the name.
    const qsizetype dot = header.lowerName.indexOf(u'.');
    const QString base = dot >= 0 ? header.lowerName.left(dot) : header.lowerName;
    const TagRule *rule = FindTagRule(base);

    if (readInFieldBody(header, base, dot, opensBody)) {
        if (opensBody)
            m_blocks.append({base, rule ? rule->body : TagBody::Template, true});
        return;
    }

    if (checkHeaderRunsOn(header)) {
        if (opensBody)
            m_blocks.append({base, rule ? rule->body : TagBody::Template, false});
        return;
    }
    const bool endedEarly = checkSyntax(header, attributes, kBraceInHeader);
    if (!dropped) {
        checkTagName(header, rule, base, opensBody);
        markDuplicates(header, attributes);
        if (rule && rule->checksAttributes) {
            checkKnownAttributes(header, *rule, attributes);
        } else if (!rule) {
            for (const Attribute &attribute : std::as_const(attributes)) {
                if (!attribute.broken && attribute.effective && attribute.name == u"function")
                    checkFunction(header, attribute);
            }
        }
        if (dot >= 0 && base == u"global") {
            const QStringView global = slice(header.nameStart + dot + 1, header.nameEnd);
            checkGlobalName(header, header.nameStart + dot + 1, global);
            checkGlobalSpelling(header, header.nameStart + dot + 1, global);
        }
        if (base == u"include")
            checkIncludedFile(header, attributes);
        checkSiteValues(header, base, attributes);
        if (dot >= 0 && base == u"field")
            checkPageFieldName(header, header.nameStart + dot + 1, slice(header.nameStart + dot + 1, header.nameEnd));
        noteByteLengths(header, attributes);
        if (!header.single && !endedEarly)
            checkBodyStart(header);
    }

    if (opensBody) {
        m_blocks.append({base, rule ? rule->body : TagBody::Template, false, dropped ? QSet<QString>() : addfieldsOf(attributes)});
        return;
    }
    if (header.single && !dropped)
        noteSingleRunningOn(header);
    checkBlockEnd(header, rule, base, endedEarly);
}

// A "[field:" inner tag in a block's body.
void Checker::readField()
{
    const Header &header = m_header;
    QList<Attribute> &attributes = m_attributes;
    if (checkHeaderRunsOn(header) || checkFieldPlace(header))
        return;
    const bool endedEarly = checkSyntax(header, attributes, kBracketInField);
    if (header.dropped)
        return;
    markDuplicates(header, attributes);
    checkFieldAttributes(header, attributes);
    const bool global = header.lowerName == u"global";
    for (const Attribute &attribute : std::as_const(attributes)) {
        if (attribute.broken || !attribute.effective)
            continue;
        if (attribute.name == u"function")
            checkFunction(header, attribute);
        else if (global && attribute.name == u"name")
            checkGlobalName(header, attribute.contentStart, content(attribute));
    }
    if (header.lowerName.startsWith(u"global."))
        checkGlobalName(header, header.nameStart + 7, slice(header.nameStart + 7, header.nameEnd));

    checkFieldName(header);
    checkFieldEnd(header, attributes, endedEarly);
}

// Whether the offset lies inside an HTML comment ("<!--" up to "-->", or to the end of the text).
bool Checker::inHtmlComment(qsizetype offset)
{
    if (!m_commentsFound) {
        m_commentsFound = true;
        for (qsizetype open = m_text.indexOf(u"<!--"); open >= 0;) {
            const qsizetype close = m_text.indexOf(u"-->", open + 4);
            const qsizetype end = close < 0 ? m_text.size() : close + 3;
            m_comments.append({open, end});
            open = close < 0 ? -1 : m_text.indexOf(u"<!--", end);
        }
    }
    const auto after = std::upper_bound(m_comments.cbegin(), m_comments.cend(), offset,
                                        [](qsizetype at, const std::pair<qsizetype, qsizetype> &comment) { return at < comment.first; });
    return after != m_comments.cbegin() && offset < std::prev(after)->second;
}

// Hands over the findings before the offset, in text order, with their lines and columns; keeps
// the rest. Every tag's findings lie between its start and the place the reading goes on from,
// so once the reading has passed an offset nothing can be found before it any more. False when
// the receiver asked to stop.
bool Checker::handOver(qsizetype before)
{
    if (m_findings.isEmpty())
        return true;
    // A tag reports what it finds in the order it checks it, not in text order.
    const auto byOffset = [](const Pending &a, const Pending &b) { return a.offset < b.offset; };
    if (!std::is_sorted(m_findings.cbegin(), m_findings.cend(), byOffset))
        std::stable_sort(m_findings.begin(), m_findings.end(), byOffset);
    const QChar *data = m_text.data();
    qsizetype count = 0;
    bool goOn = true;
    for (; count < m_findings.size() && m_findings[count].offset < before && goOn; ++count) {
        const Pending &pending = m_findings[count];
        // Offsets to lines and columns in one walk over the text: LF, CR LF and a lone CR end a
        // line; a surrogate pair is one character.
        for (; m_position < pending.offset; ++m_position) {
            const char16_t u = data[m_position].unicode();
            if (u == u'\n' || (u == u'\r' && (m_position + 1 >= m_text.size() || data[m_position + 1] != u'\n'))) {
                ++m_line;
                m_column = 1;
            } else if (u == u'\r') {
                // the CR of a CR LF: the LF ends the line
            } else if (!(QChar::isLowSurrogate(u) && m_position > 0
                         && QChar::isHighSurrogate(data[m_position - 1].unicode()))) {
                ++m_column;
            }
        }
        goOn = m_receive(Finding{pending.severity, m_line, m_column, pending.rule, pending.message, pending.offset,
                                 pending.fix, pending.suggestion, pending.tag, pending.unread});
    }
    m_findings.remove(0, count);
    return goOn;
}

bool Checker::take(const TemplateToken &token)
{
    switch (token.kind) {
    case TokenKind::Text:
        readText(token);
        return true;
    case TokenKind::Equals:
        return true;
    case TokenKind::TagOpen:
        startHeader(token);
        return true;
    case TokenKind::TagName:
        m_header.nameStart = token.start;
        m_header.nameEnd = token.end();
        m_header.name = m_text.sliced(token.start, token.length).toString();
        m_header.lowerName = m_header.name.toLower();
        m_tag += m_header.lowerName;
        return true;
    case TokenKind::AttributeName: {
        Attribute attribute;
        attribute.nameStart = token.start;
        attribute.nameEnd = token.end();
        attribute.name = collapsed(m_text.sliced(token.start, token.length)).toLower();
        m_attributes.append(attribute);
        return true;
    }
    case TokenKind::Value: {
        Attribute &attribute = m_attributes.last();
        attribute.hasValue = true;
        attribute.quote = QChar(token.quote);
        attribute.valueStart = token.start;
        attribute.contentStart = token.quote ? token.start + 1 : token.start;
        attribute.open = token.has(Unterminated);
        attribute.contentEnd = token.quote && !attribute.open ? token.end() - 1 : token.end();
        return true;
    }
    case TokenKind::TagClose:
        closeHeader(token);
        return handOver(token.end());
    case TokenKind::Cut:
        cutHeader(token);
        return handOver(token.start + 1);
    case TokenKind::EndTag:
        if (token.space == TagSpace::Dede && token.has(ClosesBody) && !m_blocks.isEmpty())
            m_blocks.removeLast();
        if (token.space == TagSpace::Dede && !token.has(ClosesBody)) {
            readStrayEndTag(token);
            return handOver(token.end());
        }
        return true;
    }
    return true;
}

bool Checker::finish()
{
    return handOver(std::numeric_limits<qsizetype>::max());
}

} // namespace checker

QList<Finding> CheckTemplate(QStringView text)
{
    QList<Finding> findings;
    CheckTemplate(text, [&findings](const Finding &finding) {
        findings.append(finding);
        return true;
    });
    return findings;
}

QList<Finding> CheckTemplate(QStringView text, HeaderBytes bytes)
{
    QList<Finding> findings;
    CheckTemplate(text, bytes, [&findings](const Finding &finding) {
        findings.append(finding);
        return true;
    });
    return findings;
}

bool CheckTemplate(QStringView text, const FindingReceiver &receive)
{
    return CheckTemplate(text, HeaderBytes::Utf8, receive);
}

namespace {

bool checkText(QStringView text, HeaderBytes bytes, const KnownNames &names, const FindingReceiver &receive,
               bool rowTemplateFile = false, QStringView path = {}, bool keepUnread = false)
{
    checker::Checker checker(text, bytes, names, receive);
    checker.setKeepUnread(keepUnread);
    checker.setRowTemplateFile(rowTemplateFile);
    checker.setPath(path.toString());
    if (checker.noteOtherEngineSign(text))
        return checker.finish();
    TokenizeOptions options;
    options.bytes = bytes;
    return TokenizeTemplate(text, [&checker](const TemplateToken &token) { return checker.take(token); }, options)
        && checker.finish();
}

} // namespace

bool CheckTemplate(QStringView text, HeaderBytes bytes, const FindingReceiver &receive)
{
    return checkText(text, bytes, KnownNames(), receive);
}

bool CheckTemplateFile(QStringView text, HeaderBytes bytes, QStringView path, const FindingReceiver &receive)
{
    return CheckTemplateFile(text, bytes, path, KnownNames(), receive);
}

namespace {

bool checkFile(QStringView text, HeaderBytes bytes, QStringView path, const KnownNames &names, const FindingReceiver &receive,
               bool keepUnread)
{
    checker::Checker checker(text, bytes, names, receive);
    if (checker.noteOtherEngineFolder(path))
        return checker.finish();
    QString normalized = u'/' + path.toString();
    normalized.replace(u'\\', u'/');
    return checkText(text, bytes, names, receive, normalized.contains(u"/templets/system/", Qt::CaseInsensitive), path,
                     keepUnread);
}

} // namespace

bool CheckTemplateFile(QStringView text, HeaderBytes bytes, QStringView path, const KnownNames &names,
                       const FindingReceiver &receive)
{
    return checkFile(text, bytes, path, names, receive, false);
}

bool CheckTemplateFileForFixes(QStringView text, HeaderBytes bytes, QStringView path, const KnownNames &names,
                               const FindingReceiver &receive)
{
    return checkFile(text, bytes, path, names, receive, true);
}

QString SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return u"error"_s;
    case Severity::Warning:
        return u"warning"_s;
    case Severity::Note:
        return u"note"_s;
    }
    return {};
}

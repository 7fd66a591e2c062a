#include "core/TemplateTokens.h"

#include "core/TagRules.h"

#include <QHash>
#include <QString>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kEndTagOpen = u"{/dede:";
constexpr QStringView kFieldEndOpen = u"[/field:";

// Bytes of the text in the file's character set.
qsizetype byteSize(QStringView text, HeaderBytes bytes)
{
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            size += 1;
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            size += 4;
            ++i;
        } else if (bytes == HeaderBytes::Gbk) {
            size += 2;
        } else {
            size += u < 0x800 ? 2 : 3;
        }
    }
    return size;
}

// Whether a text of `units` UTF-16 code units may take more than `limit` bytes: none takes more
// than three a unit (a surrogate pair takes four for two), in UTF-8 or GBK.
constexpr bool mayTakeMoreThan(qsizetype units, qsizetype limit)
{
    return units * 3 > limit;
}

// Whether a quoted value is still open at the end of a header's text. As in the attribute
// reader, a quote opens a value only right after "=".
bool endsInsideQuotes(QStringView text)
{
    QChar quote;
    QChar previous;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote && text[i - 1] != u'\\')
                quote = QChar();
            continue;
        }
        if ((c == u'\'' || c == u'"') && previous == u'=')
            quote = c;
        else if (!IsTemplateSpace(c))
            previous = c;
    }
    return !quote.isNull();
}

class Tokenizer {
public:
    Tokenizer(QStringView text, const TokenReceiver &receive, const TokenizeOptions &options)
        : m_text(text)
        , m_receive(receive)
        , m_options(options)
    {
    }

    bool run();
    void runPartialHeader(TagSpace space);

private:
    struct EndTag {
        qsizetype at = 0;
        qsizetype length = 0;
    };
    // The last search for an unescaped closing character: from where, and what it found.
    struct Search {
        qsizetype from = -1;
        qsizetype found = -1;
    };
    // What reading a header leaves to do.
    struct Step {
        qsizetype next = 0;       // go on here (after the body, for a block)
        qsizetype bodyStart = -1; // a body to read first, up to its end tag
        EndTag endTag = {};
        bool raw = false;         // the body is taken as it stands
    };

    bool put(TokenKind kind, TagSpace space, qsizetype start, qsizetype length, quint8 flags = 0,
              char16_t quote = 0, CutReason reason = CutReason::None, qsizetype bytes = 0)
    {
        if (m_stopped)
            return false;
        TemplateToken token;
        token.kind = kind;
        token.space = space;
        token.reason = reason;
        token.flags = flags;
        token.quote = quote;
        token.start = start;
        token.length = length;
        token.bytes = bytes;
        m_stopped = !m_receive(token);
        return !m_stopped;
    }

    // Text from the start of the pending run up to `upTo`.
    void flushText(qsizetype upTo)
    {
        if (upTo > m_textStart)
            put(TokenKind::Text, TagSpace::Dede, m_textStart, upTo - m_textStart);
        m_textStart = upTo;
    }

    bool startsAt(qsizetype at, qsizetype end, QStringView prefix) const
    {
        return at + prefix.size() <= end && m_text.sliced(at, prefix.size()) == prefix;
    }

    QStringView slice(qsizetype begin, qsizetype end) const { return m_text.sliced(begin, end - begin); }

    void collectEndTags();
    qsizetype endTagNameEnd(qsizetype nameStart, qsizetype end, QChar closeChar) const;
    qsizetype findNext(Search &cache, QChar wanted, qsizetype from);
    qsizetype nextOpening(qsizetype from, qsizetype end, bool fields);
    qsizetype findOpening(QStringView prefix, qsizetype from, qsizetype end);
    qsizetype findUnescaped(Search &cache, QChar wanted, qsizetype from);
    const EndTag *findEndTag(const QString &name, qsizetype from, qsizetype end) const;
    Step readHeader(qsizetype at, qsizetype end, TagSpace space);
    void readAttributes(qsizetype begin, qsizetype end, TagSpace space);

    QStringView m_text;
    const TokenReceiver &m_receive;
    TokenizeOptions m_options;
    bool m_stopped = false;
    qsizetype m_textStart = 0;
    QHash<QString, QList<EndTag>> m_endTags; // by name as written, in text order
    Search m_braceSearch;   // "}" not preceded by "\"
    Search m_bracketSearch; // "]" not preceded by "\"
    Search m_openBraceSearch;   // "{"
    Search m_openBracketSearch; // "["
};

// An end tag's name runs to "}" (or "]"); whitespace, "{" or a name over 64 characters make it
// no end tag. Returns the closing character's offset, or -1.
qsizetype Tokenizer::endTagNameEnd(qsizetype nameStart, qsizetype end, QChar closeChar) const
{
    qsizetype i = nameStart;
    while (i < end && i - nameStart <= kMaxTagNameBytes && m_text[i] != closeChar && !IsTemplateSpace(m_text[i])
           && m_text[i] != u'{' && m_text[i] != u'[')
        ++i;
    return i < end && m_text[i] == closeChar && i > nameStart ? i : -1;
}

void Tokenizer::collectEndTags()
{
    qsizetype at = 0;
    while ((at = m_text.indexOf(kEndTagOpen, at)) >= 0) {
        const qsizetype nameStart = at + kEndTagOpen.size();
        const qsizetype close = endTagNameEnd(nameStart, m_text.size(), u'}');
        if (close >= 0)
            m_endTags[slice(nameStart, close).toString()].append({at, close + 1 - at});
        at = nameStart;
    }
}

// The first `wanted` at or after `from`, or the text's length. Remembers the last answer: the
// text between is known not to hold the character.
qsizetype Tokenizer::findNext(Search &cache, QChar wanted, qsizetype from)
{
    if (cache.from >= 0 && cache.from <= from && from <= cache.found)
        return cache.found;
    qsizetype at = m_text.indexOf(wanted, from);
    if (at < 0)
        at = m_text.size();
    cache = {from, at};
    return at;
}

// Where a tag may open at or after `from`: the next "{", or "[" where inner tags are read; or
// `end`. Text without either character is passed over at once.
qsizetype Tokenizer::nextOpening(qsizetype from, qsizetype end, bool fields)
{
    qsizetype next = findNext(m_openBraceSearch, u'{', from);
    if (fields)
        next = std::min(next, findNext(m_openBracketSearch, u'[', from));
    return std::min(next, end);
}

// The first `prefix` that starts at or after `from` and ends by `end`, or -1.
qsizetype Tokenizer::findOpening(QStringView prefix, qsizetype from, qsizetype end)
{
    Search &cache = prefix.front() == u'{' ? m_openBraceSearch : m_openBracketSearch;
    for (qsizetype at = findNext(cache, prefix.front(), from); at < end; at = findNext(cache, prefix.front(), at + 1)) {
        if (startsAt(at, end, prefix))
            return at;
    }
    return -1;
}

// The first `wanted` at or after `from` not preceded by "\", or the text's length. Remembers the
// last answer: headers met one after another search overlapping stretches, and a stretch
// without the character is never searched twice.
qsizetype Tokenizer::findUnescaped(Search &cache, QChar wanted, qsizetype from)
{
    if (cache.from >= 0 && cache.from <= from && from <= cache.found)
        return cache.found;
    qsizetype at = from;
    for (;;) {
        at = m_text.indexOf(wanted, at);
        if (at < 0) {
            at = m_text.size();
            break;
        }
        if (at == 0 || m_text[at - 1] != u'\\')
            break;
        ++at;
    }
    cache = {from, at};
    return at;
}

// The first "{/dede:name}" at or after `from` that ends by `end`.
const Tokenizer::EndTag *Tokenizer::findEndTag(const QString &name, qsizetype from, qsizetype end) const
{
    const auto found = m_endTags.constFind(name);
    if (found == m_endTags.cend())
        return nullptr;
    const QList<EndTag> &tags = *found;
    const auto it = std::lower_bound(tags.cbegin(), tags.cend(), from,
                                     [](const EndTag &tag, qsizetype position) { return tag.at < position; });
    if (it == tags.cend() || it->at + it->length > end)
        return nullptr;
    return &*it;
}

// The attributes in [begin, end) as DedeCMS's attribute reader takes them.
void Tokenizer::readAttributes(qsizetype begin, qsizetype end, TagSpace space)
{
    qsizetype i = begin;
    for (;;) {
        while (i < end && IsTemplateSpace(m_text[i]))
            ++i;
        if (i >= end)
            return;
        qsizetype equals = i;
        while (equals < end && m_text[equals] != u'=')
            ++equals;
        qsizetype nameEnd = equals;
        while (nameEnd > i && IsTemplateSpace(m_text[nameEnd - 1]))
            --nameEnd;
        put(TokenKind::AttributeName, space, i, nameEnd - i);
        if (equals >= end)
            return;
        put(TokenKind::Equals, space, equals, 1);
        i = equals + 1;
        while (i < end && IsTemplateSpace(m_text[i]))
            ++i;
        if (i < end && (m_text[i] == u'\'' || m_text[i] == u'"')) {
            const QChar quote = m_text[i];
            qsizetype j = i + 1;
            while (j < end && !(m_text[j] == quote && m_text[j - 1] != u'\\'))
                ++j;
            if (j >= end) {
                put(TokenKind::Value, space, i, end - i, Unterminated, quote.unicode());
                return;
            }
            put(TokenKind::Value, space, i, j + 1 - i, 0, quote.unicode());
            i = j + 1;
        } else {
            qsizetype j = i;
            while (j < end && !IsTemplateSpace(m_text[j]))
                ++j;
            put(TokenKind::Value, space, i, j - i);
            i = j;
        }
    }
}

// A "{dede:" or "[field:" header at `at`, within a stretch ending at `end`.
Tokenizer::Step Tokenizer::readHeader(qsizetype at, qsizetype end, TagSpace space)
{
    const bool field = space == TagSpace::Field;
    const QStringView prefix = field ? kFieldOpen : kTagOpen;
    const QChar closeChar = field ? u']' : u'}';
    const qsizetype nameStart = at + prefix.size();
    put(TokenKind::TagOpen, space, at, prefix.size());
    qsizetype nameEnd = nameStart;
    while (nameEnd < end && m_text[nameEnd] != u'/' && m_text[nameEnd] != closeChar && !IsTemplateSpace(m_text[nameEnd]))
        ++nameEnd;
    if (nameEnd == nameStart) {
        put(TokenKind::Cut, space, at, prefix.size(), 0, 0, CutReason::EmptyName);
        return {.next = nameStart};
    }
    put(TokenKind::TagName, space, nameStart, nameEnd - nameStart);
    const QStringView name = slice(nameStart, nameEnd);
    if (mayTakeMoreThan(name.size(), kMaxTagNameBytes)) {
        if (const qsizetype nameBytes = byteSize(name, m_options.bytes); nameBytes > kMaxTagNameBytes) {
            put(TokenKind::Cut, space, at, nameEnd - at, 0, 0, CutReason::NameTooLong, nameBytes);
            return {.next = nameEnd};
        }
    }
    const qsizetype close = findUnescaped(field ? m_bracketSearch : m_braceSearch, closeChar, nameEnd);
    if (close >= end) {
        put(TokenKind::Cut, space, at, nameEnd - at, 0, 0, CutReason::NotClosed);
        return {.next = nameEnd};
    }
    if (const qsizetype nested = findOpening(prefix, nameEnd, close);
        nested >= 0 && !endsInsideQuotes(slice(nameEnd, nested))) {
        put(TokenKind::Cut, space, at, nameEnd - at, 0, 0, CutReason::OpensAnother);
        return {.next = nameEnd};
    }
    const bool single = close > nameEnd && m_text[close - 1] == u'/';
    const qsizetype attributesEnd = single ? close - 1 : close;
    readAttributes(nameEnd, attributesEnd, space);

    // A short header is within the limit whatever its characters; only a longer one is measured.
    const qsizetype bytes = mayTakeMoreThan(close - nameStart, kMaxHeaderBytes)
        ? MeasuredHeaderBytes(slice(nameStart, close), m_options.bytes)
        : 0;
    const bool dropped = bytes > kMaxHeaderBytes;
    Step step{.next = close + 1};
    if (!single && !field) {
        // A block, when its end tag follows: "{/dede:" and the name exactly as written, case and
        // dotted part included.
        const QString fullName = name.toString();
        if (const EndTag *endTag = findEndTag(fullName, close + 1, end)) {
            const QString lowerName = fullName.toLower();
            const qsizetype dot = lowerName.indexOf(u'.');
            const TagRule *rule = FindTagRule(dot >= 0 ? QStringView(lowerName).first(dot) : QStringView(lowerName));
            step = {.next = endTag->at + endTag->length,
                    .bodyStart = close + 1,
                    .endTag = *endTag,
                    .raw = rule && rule->body == TagBody::Raw};
        }
    }
    quint8 flags = 0;
    if (single)
        flags |= SelfClosing;
    if (step.bodyStart >= 0)
        flags |= OpensBody;
    if (dropped)
        flags |= Dropped;
    put(TokenKind::TagClose, space, attributesEnd, close + 1 - attributesEnd, flags);
    if (dropped)
        put(TokenKind::Cut, space, at, close + 1 - at, 0, 0, CutReason::TooLong, bytes);
    return step;
}

// The whole text is a header's beginning, after its opening: its name, then its attributes.
void Tokenizer::runPartialHeader(TagSpace space)
{
    const QChar closeChar = space == TagSpace::Field ? u']' : u'}';
    qsizetype nameEnd = 0;
    while (nameEnd < m_text.size() && m_text[nameEnd] != u'/' && m_text[nameEnd] != closeChar
           && !IsTemplateSpace(m_text[nameEnd]))
        ++nameEnd;
    if (nameEnd > 0)
        put(TokenKind::TagName, space, 0, nameEnd);
    readAttributes(nameEnd, m_text.size(), space);
}

bool Tokenizer::run()
{
    collectEndTags();

    // Blocks nest: each frame is a body being read, up to its end tag.
    struct Frame {
        qsizetype end = 0;
        qsizetype resume = 0;
        EndTag endTag = {};
    };
    QList<Frame> frames = {{.end = m_text.size(), .resume = m_text.size()}};
    qsizetype at = 0;
    const QChar *data = m_text.data();
    while (!frames.isEmpty() && !m_stopped) {
        const Frame frame = frames.last();
        if (at >= frame.end) {
            flushText(frame.end);
            frames.removeLast();
            if (!frames.isEmpty())
                put(TokenKind::EndTag, TagSpace::Dede, frame.endTag.at, frame.endTag.length, ClosesBody);
            at = frame.resume;
            m_textStart = at;
            continue;
        }
        const bool inBody = frames.size() > 1;
        const char16_t c = data[at].unicode();
        if (c == u'{' && startsAt(at, frame.end, kTagOpen)) {
            flushText(at);
            const Step step = readHeader(at, frame.end, TagSpace::Dede);
            m_textStart = step.next;
            at = step.next;
            if (step.bodyStart >= 0 && step.raw) {
                // PHP code or text taken as it stands: nothing in it is a tag.
                if (step.endTag.at > step.bodyStart)
                    put(TokenKind::Text, TagSpace::Dede, step.bodyStart, step.endTag.at - step.bodyStart);
                put(TokenKind::EndTag, TagSpace::Dede, step.endTag.at, step.endTag.length, ClosesBody);
            } else if (step.bodyStart >= 0) {
                frames.append({.end = step.endTag.at, .resume = step.next, .endTag = step.endTag});
                at = step.bodyStart;
                m_textStart = at;
            }
        } else if (c == u'{' && startsAt(at, frame.end, kEndTagOpen)) {
            // An end tag that closes nothing.
            const qsizetype close = endTagNameEnd(at + kEndTagOpen.size(), frame.end, u'}');
            if (close >= 0) {
                flushText(at);
                put(TokenKind::EndTag, TagSpace::Dede, at, close + 1 - at);
                m_textStart = close + 1;
                at = close + 1;
            } else {
                at += kEndTagOpen.size();
            }
        } else if (c == u'[' && (inBody || m_options.fieldsEverywhere) && startsAt(at, frame.end, kFieldOpen)) {
            flushText(at);
            at = readHeader(at, frame.end, TagSpace::Field).next;
            m_textStart = at;
        } else if (c == u'[' && (inBody || m_options.fieldsEverywhere) && startsAt(at, frame.end, kFieldEndOpen)) {
            const qsizetype close = endTagNameEnd(at + kFieldEndOpen.size(), frame.end, u']');
            if (close >= 0) {
                flushText(at);
                put(TokenKind::EndTag, TagSpace::Field, at, close + 1 - at);
                m_textStart = close + 1;
                at = close + 1;
            } else {
                at += kFieldEndOpen.size();
            }
        } else {
            at = nextOpening(at + 1, frame.end, inBody || m_options.fieldsEverywhere);
        }
    }
    return !m_stopped;
}

} // namespace

qsizetype MeasuredHeaderBytes(QStringView header, HeaderBytes bytes)
{
    if (header.endsWith(u'/'))
        header.chop(1);
    qsizetype first = 0;
    while (first < header.size() && IsTemplateSpace(header[first]))
        ++first;
    qsizetype last = header.size();
    while (last > first && IsTemplateSpace(header[last - 1]))
        --last;
    qsizetype size = byteSize(header.sliced(first, last - first), bytes);
    for (qsizetype i = first; i < last; ++i) {
        if (IsTemplateSpace(header[i]) && i + 1 < last && IsTemplateSpace(header[i + 1]))
            --size; // each space of a run but its last is not counted
        else if (header[i] == u'\\' && i + 1 < last && header[i + 1] == u']')
            --size;
    }
    return size;
}

bool TokenizeTemplate(QStringView text, const TokenReceiver &receive, const TokenizeOptions &options)
{
    return Tokenizer(text, receive, options).run();
}

QList<TemplateToken> TokenizeTemplate(QStringView text, const TokenizeOptions &options)
{
    QList<TemplateToken> tokens;
    TokenizeTemplate(
        text,
        [&tokens](const TemplateToken &token) {
            tokens.append(token);
            return true;
        },
        options);
    return tokens;
}

QList<TemplateToken> TokenizePartialHeader(QStringView header, TagSpace space)
{
    QList<TemplateToken> tokens;
    const TokenReceiver receive = [&tokens](const TemplateToken &token) {
        tokens.append(token);
        return true;
    };
    Tokenizer(header, receive, {}).runPartialHeader(space);
    return tokens;
}

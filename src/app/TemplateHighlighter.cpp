#include "app/TemplateHighlighter.h"

#include "app/EditBoxes.h"
#include "core/TemplateTokens.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Lines coloured at once after a change, and then per turn of the event loop: a screenful and
// more at once, the rest in steps of a few milliseconds.
constexpr int kLinesAtOnce = 400;
constexpr int kLinesPerTurn = 2000;
// Longer lines are not coloured (only underlined).
constexpr qsizetype kLongestColouredLine = 10000;
// Longer lines keep their shaped text between layouts.
constexpr qsizetype kLongestUncachedLine = 10000;

// The colour of a DedeCMS token.
enum class TokenPart : quint8 { Tag, Field, Attribute, Value, SqlValue };

// Where a line ends, as far as the next line's colours depend on it. DedeCMS's tags are not
// carried over: their tokens are read from the whole text at once.
enum class Html { Text, Tag, SingleQuoted, DoubleQuoted, Comment, Script, Style };
enum class RawText { None, Script, Style }; // what follows the > of the HTML tag being read

struct LineState {
    Html html = Html::Text;
    RawText raw = RawText::None;

    // Packed into a block's state; -1, a block not yet coloured, reads as text.
    int pack() const { return int(html) | int(raw) << 3; }
    static LineState unpack(int packed)
    {
        LineState state;
        if (packed < 0)
            return state;
        state.html = Html(packed & 7);
        state.raw = RawText(packed >> 3 & 3);
        return state;
    }
};

// A run of characters in one colour.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    const QTextCharFormat *format = nullptr;
};

// A stretch of a line taken by one DedeCMS tag: its header or end tag, or the part of it on the line.
struct TagRange {
    qsizetype start = 0;
    qsizetype end = 0;
};

const QSet<QString> &sqlKeywords()
{
    static const QSet<QString> keywords = {
        u"SELECT"_s, u"FROM"_s,  u"WHERE"_s,   u"AND"_s,    u"OR"_s,     u"NOT"_s,      u"IN"_s,     u"IS"_s,
        u"NULL"_s,   u"LIKE"_s,  u"BETWEEN"_s, u"ORDER"_s,  u"GROUP"_s,  u"BY"_s,       u"HAVING"_s, u"LIMIT"_s,
        u"ASC"_s,    u"DESC"_s,  u"AS"_s,      u"ON"_s,     u"JOIN"_s,   u"LEFT"_s,     u"RIGHT"_s,  u"INNER"_s,
        u"OUTER"_s,  u"UNION"_s, u"ALL"_s,     u"DISTINCT"_s, u"UPDATE"_s, u"SET"_s,    u"INSERT"_s, u"INTO"_s,
        u"VALUES"_s, u"DELETE"_s, u"REPLACE"_s, u"COUNT"_s, u"SUM"_s,    u"AVG"_s,      u"MIN"_s,    u"MAX"_s,
        u"CASE"_s,   u"WHEN"_s,  u"THEN"_s,    u"ELSE"_s,   u"END"_s,    u"EXISTS"_s,
    };
    return keywords;
}

bool isWordChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Reads the HTML of one line of template text from the state the previous line ended in, into
// runs of colour: the outer runs (HTML attribute values, comments) are laid down first, the inner
// ones (HTML tags and attributes) over them. The line's DedeCMS tags are skipped over: they are
// coloured from their tokens, and nothing in them is HTML.
class LineReader {
public:
    LineReader(QStringView text, LineState state, const QList<TagRange> &tags,
               const TemplateHighlighter::Formats &formats)
        : m_text(text)
        , m_state(state)
        , m_tags(tags)
        , m_formats(formats)
    {
    }

    void read()
    {
        const qsizetype n = m_text.size();
        if (m_state.html == Html::SingleQuoted || m_state.html == Html::DoubleQuoted || m_state.html == Html::Comment)
            m_outerStart = 0;
        qsizetype i = 0;
        while (i < n) {
            if (const qsizetype tagEnd = tagEndingFrom(i); tagEnd > i) {
                i = tagEnd;
                continue;
            }
            const QChar c = m_text[i];
            switch (m_state.html) {
            case Html::Text:
                i = c == u'<' ? openHtmlTag(i) : i + 1;
                break;
            case Html::Tag:
                i = readHtmlTag(i);
                break;
            case Html::SingleQuoted:
            case Html::DoubleQuoted:
                if (c == (m_state.html == Html::SingleQuoted ? u'\'' : u'"')) {
                    m_outer.append({m_outerStart, i + 1 - m_outerStart, &m_formats.htmlValue});
                    m_outerStart = -1;
                    m_state.html = Html::Tag;
                }
                ++i;
                break;
            case Html::Comment:
                if (startsAt(i, u"-->")) {
                    m_outer.append({m_outerStart, i + 3 - m_outerStart, &m_formats.comment});
                    m_outerStart = -1;
                    m_state.html = Html::Text;
                    i += 3;
                } else {
                    ++i;
                }
                break;
            case Html::Script:
            case Html::Style: {
                const QStringView end = m_state.html == Html::Script ? u"</script" : u"</style";
                if (c == u'<' && startsAt(i, end)) {
                    m_inner.append({i, end.size(), &m_formats.htmlTag});
                    m_state.html = Html::Tag;
                    m_state.raw = RawText::None;
                    i += end.size();
                } else {
                    ++i;
                }
                break;
            }
            }
        }
        if (m_outerStart >= 0)
            m_outer.append({m_outerStart, n - m_outerStart,
                            m_state.html == Html::Comment ? &m_formats.comment : &m_formats.htmlValue});
    }

    LineState state() const { return m_state; }
    const QList<Span> &outer() const { return m_outer; }
    const QList<Span> &inner() const { return m_inner; }

private:
    bool startsAt(qsizetype i, QStringView word) const
    {
        return m_text.size() - i >= word.size() && m_text.sliced(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
    }

    // The end of the DedeCMS tag that starts at i, or i. The reader never goes back, so the tags
    // it has passed are left behind.
    qsizetype tagEndingFrom(qsizetype i)
    {
        while (m_nextTag < m_tags.size() && m_tags[m_nextTag].start < i)
            ++m_nextTag;
        return m_nextTag < m_tags.size() && m_tags[m_nextTag].start == i ? m_tags[m_nextTag].end : i;
    }

    bool tagStartsAt(qsizetype i)
    {
        return tagEndingFrom(i) > i;
    }

    // A < in text: the start of an HTML tag or comment, or just a character.
    qsizetype openHtmlTag(qsizetype i)
    {
        const qsizetype n = m_text.size();
        if (startsAt(i, u"<!--")) {
            m_state.html = Html::Comment;
            m_outerStart = i;
            return i + 4;
        }
        qsizetype name = i + 1;
        const bool closing = name < n && m_text[name] == u'/';
        if (closing || (name < n && m_text[name] == u'!'))
            ++name;
        if (name >= n || !isAsciiLetter(m_text[name]))
            return i + 1;
        qsizetype nameEnd = name;
        while (nameEnd < n && (isWordChar(m_text[nameEnd]) || m_text[nameEnd] == u'-' || m_text[nameEnd] == u':'))
            ++nameEnd;
        m_inner.append({i, nameEnd - i, &m_formats.htmlTag});
        const QStringView tagName = m_text.sliced(name, nameEnd - name);
        m_state.html = Html::Tag;
        m_state.raw = RawText::None;
        if (!closing && tagName.compare(u"script", Qt::CaseInsensitive) == 0)
            m_state.raw = RawText::Script;
        else if (!closing && tagName.compare(u"style", Qt::CaseInsensitive) == 0)
            m_state.raw = RawText::Style;
        return nameEnd;
    }

    // Inside an HTML tag, after its name: attributes up to >.
    qsizetype readHtmlTag(qsizetype i)
    {
        const qsizetype n = m_text.size();
        const QChar c = m_text[i];
        if (c == u'>' || (c == u'/' && i + 1 < n && m_text[i + 1] == u'>')) {
            const qsizetype length = c == u'>' ? 1 : 2;
            m_inner.append({i, length, &m_formats.htmlTag});
            m_state.html = Html::Text;
            if (c == u'>' && m_state.raw == RawText::Script)
                m_state.html = Html::Script;
            else if (c == u'>' && m_state.raw == RawText::Style)
                m_state.html = Html::Style;
            m_state.raw = RawText::None;
            return i + length;
        }
        if (c.isSpace())
            return i + 1;
        if (c == u'\'' || c == u'"') {
            m_state.html = c == u'\'' ? Html::SingleQuoted : Html::DoubleQuoted;
            m_outerStart = i;
            return i + 1;
        }
        const auto endsWord = [this, n](qsizetype at) {
            const QChar ch = m_text[at];
            return ch.isSpace() || ch == u'>' || ch == u'=' || ch == u'\'' || ch == u'"'
                || (ch == u'/' && at + 1 < n && m_text[at + 1] == u'>') || tagStartsAt(at);
        };
        if (c == u'=') {
            qsizetype at = i + 1;
            while (at < n && m_text[at].isSpace())
                ++at;
            m_inner.append({i, 1, &m_formats.htmlAttribute}); // the = in the names' colour
            if (at >= n || m_text[at] == u'\'' || m_text[at] == u'"' || m_text[at] == u'>' || tagStartsAt(at))
                return at;
            qsizetype valueEnd = at;
            while (valueEnd < n && !endsWord(valueEnd))
                ++valueEnd;
            m_inner.append({at, valueEnd - at, &m_formats.htmlValue});
            return std::max(valueEnd, at + 1);
        }
        qsizetype nameEnd = i;
        while (nameEnd < n && !endsWord(nameEnd))
            ++nameEnd;
        nameEnd = std::max(nameEnd, i + 1);
        m_inner.append({i, nameEnd - i, &m_formats.htmlAttribute});
        return nameEnd;
    }

    QStringView m_text;
    LineState m_state;
    const QList<TagRange> &m_tags;
    qsizetype m_nextTag = 0;
    const TemplateHighlighter::Formats &m_formats;
    qsizetype m_outerStart = -1; // where the HTML value or comment open on this line started
    QList<Span> m_outer;
    QList<Span> m_inner;
};

// SQL keywords in [start, end) of the text.
void markSqlKeywords(QStringView text, qsizetype start, qsizetype end, const QTextCharFormat *format, QList<Span> &spans)
{
    qsizetype i = start;
    while (i < end) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        qsizetype wordEnd = i;
        while (wordEnd < end && isWordChar(text[wordEnd]))
            ++wordEnd;
        if (isAsciiLetter(text[i]) && sqlKeywords().contains(text.sliced(i, wordEnd - i).toString().toUpper()))
            spans.append({i, wordEnd - i, format});
        i = wordEnd;
    }
}

QColor mixed(const QColor &a, const QColor &b, double bShare)
{
    const auto mix = [bShare](double x, double y) { return x * (1 - bShare) + y * bShare; };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())));
}

QTextCharFormat foreground(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    return format;
}

bool isBrace(QStringView text, qsizetype at)
{
    return text[at] == u'}';
}

bool isBracket(QStringView text, qsizetype at)
{
    return text[at] == u']';
}

// Whether a token a finding is about ends at `at`: at a space, or at the end of its header.
bool endsToken(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    return c.isSpace() || c == u'}' || c == u']'
        || (c == u'/' && at + 1 < text.size() && (text[at + 1] == u'}' || text[at + 1] == u']'));
}

// The first position at or after `from` where a character the search looks for is, or the
// line's length. Asked from positions that never go back, it remembers its last answer: an answer
// at or after the position asked holds for it too, so each stretch of the line is searched once.
class ForwardSearch {
public:
    using Wanted = bool (*)(QStringView text, qsizetype at);

    ForwardSearch(QStringView text, Wanted wanted)
        : m_text(text)
        , m_wanted(wanted)
    {
    }

    qsizetype from(qsizetype position)
    {
        if (position <= m_found)
            return m_found;
        m_found = position;
        while (m_found < m_text.size() && !m_wanted(m_text, m_found))
            ++m_found;
        return m_found;
    }

private:
    QStringView m_text;
    Wanted m_wanted;
    qsizetype m_found = -1;
};

// Stretches of one severity, by start, merged where they overlap or touch.
QList<TemplateHighlighter::Underline> merged(const QList<TemplateHighlighter::Underline> &stretches, Severity severity)
{
    QList<TemplateHighlighter::Underline> union_;
    for (const TemplateHighlighter::Underline &stretch : stretches) {
        if (stretch.severity != severity)
            continue;
        if (!union_.isEmpty() && stretch.start <= union_.last().end)
            union_.last().end = std::max(union_.last().end, stretch.end);
        else
            union_.append(stretch);
    }
    return union_;
}

bool sameUnderlines(const QList<Finding> &a, const QList<Finding> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Finding &x, const Finding &y) {
        return x.column == y.column && x.severity == y.severity;
    });
}

} // namespace

TemplateHighlighter::TemplateHighlighter(QPlainTextEdit *box)
    : QSyntaxHighlighter(static_cast<QObject *>(box))
    , m_box(box)
    , m_formats(FormatsFor(box->palette()))
    , m_rest(new QTimer(this))
{
    QTextDocument *document = box->document();
    m_blockCount = document->blockCount();
    setDocument(document);
    // The base class would colour every line of each change, and go through the ones it may not
    // colour yet all the same: setting a text of thousands of lines would take each of them out
    // of the document and compare its formats, for nothing. Its own handling of changes is let go
    // of here; on each change the text is checked and read into tokens, then the changed lines
    // are coloured as far as they are coloured at once.
    disconnect(document, &QTextDocument::contentsChange, this, nullptr);
    connect(document, &QTextDocument::contentsChange, this, &TemplateHighlighter::documentChanged);
    m_rest->setSingleShot(true);
    m_rest->setInterval(0);
    connect(m_rest, &QTimer::timeout, this, &TemplateHighlighter::colourRest);
    if (!document->isEmpty())
        documentChanged(0, 0, document->characterCount());
    box->installEventFilter(this);
}

TemplateHighlighter::~TemplateHighlighter()
{
    m_resume.clear();
    // The base class lets go of the document after this part is gone: no change may reach it.
    if (QTextDocument *doc = document())
        disconnect(doc, nullptr, this, nullptr);
}

TemplateHighlighter::Formats TemplateHighlighter::FormatsFor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const bool dark = base.lightnessF() < 0.5;
    // A hue at a lightness that stands out from the base, drawn a little towards the text colour
    // so that it sits with the theme.
    const auto readable = [&](double hue, double saturation) {
        return mixed(QColor::fromHslF(float(hue), float(saturation), dark ? 0.70f : 0.34f), text, 0.2);
    };
    const QColor link = palette.color(QPalette::Link);
    const double linkHue = link.hslHueF() >= 0 && link.hslSaturationF() >= 0.25 ? double(link.hslHueF()) : 0.62;

    Formats formats;
    const QColor tag = readable(linkHue, 0.8);
    const QColor attribute = readable(0.07, 0.75);
    const QColor value = readable(0.33, 0.7);
    formats.tag = foreground(tag, true);
    formats.field = foreground(readable(std::fmod(linkHue + 0.16, 1.0), 0.6));
    formats.attribute = foreground(attribute);
    formats.value = foreground(value);
    formats.sqlKeyword = foreground(readable(0.92, 0.7), true);
    // HTML in quieter colours than the DedeCMS tags: the text colour drawn towards theirs.
    formats.htmlTag = foreground(mixed(text, tag, 0.5));
    formats.htmlAttribute = foreground(mixed(text, attribute, 0.5));
    formats.htmlValue = foreground(mixed(text, value, 0.5));
    formats.comment = foreground(mixed(text, base, 0.4), false, true);
    formats.errorUnderline = dark ? QColor(255, 100, 100) : QColor(220, 0, 0);
    formats.warningUnderline = dark ? QColor(240, 190, 60) : QColor(200, 130, 0);
    return formats;
}

QList<TemplateHighlighter::Underline> TemplateHighlighter::PlanUnderlines(QStringView line, QList<Finding> findings)
{
    if (line.isEmpty())
        return {};
    findings.removeIf([](const Finding &finding) { return finding.severity == Severity::Note; });
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return a.column < b.column; });

    // Each finding's stretch, by start. The columns count a surrogate pair as one character: one
    // walk of the line turns them into indices, in order.
    ForwardSearch braces(line, isBrace);
    ForwardSearch brackets(line, isBracket);
    ForwardSearch tokenEnds(line, endsToken);
    QList<Underline> stretches;
    stretches.reserve(findings.size());
    qsizetype index = 0;
    int column = 1;
    for (const Finding &finding : std::as_const(findings)) {
        for (; column < finding.column && index < line.size(); ++column) {
            const bool pair = line[index].isHighSurrogate() && index + 1 < line.size() && line[index + 1].isLowSurrogate();
            index += pair ? 2 : 1;
        }
        const qsizetype start = std::min(index, line.size() - 1);
        qsizetype end = 0;
        if (line[start] == u'{' || line[start] == u'[') {
            // The whole header, up to its closing brace or bracket (or the end of the line).
            end = std::min((line[start] == u'{' ? braces : brackets).from(start) + 1, line.size());
        } else {
            end = std::max(tokenEnds.from(start), start + 1);
        }
        stretches.append({start, end, finding.severity});
    }

    // The errors' stretches as they are, the warnings' where no error's is: both merged, then
    // laid side by side in order.
    const QList<Underline> errors = merged(stretches, Severity::Error);
    const QList<Underline> warnings = merged(stretches, Severity::Warning);
    QList<Underline> underlines;
    underlines.reserve(errors.size() + warnings.size());
    qsizetype nextError = 0;
    qsizetype errorsEnd = 0; // just past the errors laid down so far
    for (const Underline &warning : warnings) {
        qsizetype at = std::max(warning.start, errorsEnd);
        while (at < warning.end) {
            for (; nextError < errors.size() && errors[nextError].start <= at; ++nextError) {
                underlines.append(errors[nextError]);
                errorsEnd = errors[nextError].end;
                at = std::max(at, errorsEnd);
            }
            if (at >= warning.end)
                break;
            const qsizetype upTo = nextError < errors.size() ? std::min(warning.end, errors[nextError].start) : warning.end;
            underlines.append({at, upTo, Severity::Warning});
            at = upTo;
        }
    }
    for (; nextError < errors.size(); ++nextError)
        underlines.append(errors[nextError]);
    return underlines;
}

void TemplateHighlighter::documentChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    QTextDocument *document = m_box->document();
    QTextBlock first = document->findBlock(position);
    if (!first.isValid())
        first = document->lastBlock();
    QTextBlock last = document->findBlock(position + added);
    if (!last.isValid())
        last = document->lastBlock();
    const QList<int> recolour = checkText(first.blockNumber(), last.blockNumber());
    if (document->isEmpty())
        m_resume.clear(); // nothing left to colour
    // One line at a time, while the document reports its change: the document then lays them
    // out once, with the rest of the change.
    for (const int number : recolour) {
        const QTextBlock block = document->findBlockByNumber(number);
        if (block.userState() != -1)
            colourFrom(block, 1);
    }
    // The lines between the first and the last are new, and so not coloured yet; the first and
    // the last keep the state of an old line: marked as not coloured, so that the colouring runs
    // through to the last, and on while a line ends in another state than before.
    first.setUserState(-1);
    last.setUserState(-1);
    colourFrom(first, kLinesAtOnce);
}

// Reads the whole text with the checker and the tokenizer, and returns the lines outside the
// change (by number) whose underlines or tokens are no longer what they were.
QList<int> TemplateHighlighter::checkText(int firstChanged, int lastChanged)
{
    const QTextDocument *document = m_box->document();
    const int blockCount = document->blockCount();
    // Lines before the change keep their numbers, lines after it move by the change in the number
    // of lines.
    const int shift = blockCount - m_blockCount;
    QHash<int, QList<Finding>> before;
    for (auto it = m_findingsByBlock.cbegin(); it != m_findingsByBlock.cend(); ++it) {
        if (it.key() < firstChanged)
            before.insert(it.key(), it.value());
        else if (it.key() > lastChanged - shift)
            before.insert(it.key() + shift, it.value());
    }
    const QList<size_t> tokensBefore = m_lineTokens;
    m_blockCount = blockCount;

    m_findings.clear();
    m_findingsByBlock.clear();
    if (!document->isEmpty()) {
        ++m_checkCount;
        m_findings = CheckTemplate(PlainText(*m_box), m_charset);
    }
    readTokens();
    for (const Finding &finding : std::as_const(m_findings)) {
        if (finding.severity != Severity::Note)
            m_findingsByBlock[std::clamp(finding.line - 1, 0, blockCount - 1)].append(finding);
    }

    QSet<int> recolour;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!sameUnderlines(it.value(), m_findingsByBlock.value(it.key())))
            recolour.insert(it.key());
    }
    for (auto it = m_findingsByBlock.cbegin(); it != m_findingsByBlock.cend(); ++it) {
        if ((it.key() < firstChanged || it.key() > lastChanged) && !sameUnderlines(it.value(), before.value(it.key())))
            recolour.insert(it.key());
    }
    // A tag opened or closed by the change may start or end far from it.
    for (int number = 0; number < m_lineTokens.size(); ++number) {
        if (number >= firstChanged && number <= lastChanged)
            continue;
        const int old = number < firstChanged ? number : number - shift;
        if (old < 0 || old >= tokensBefore.size() || tokensBefore[old] != m_lineTokens[number])
            recolour.insert(number);
    }
    QList<int> numbers = recolour.values();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The document's DedeCMS tokens, as the tokenizer reads its text, and a hash of each line's.
void TemplateHighlighter::readTokens()
{
    const QTextDocument *document = m_box->document();
    m_tokens.clear();
    m_lineTokens.clear();
    if (document->isEmpty())
        return;
    // The raw text has the document's positions: one paragraph separator between lines, read as
    // the line break it stands for.
    QString text = document->toRawText();
    QChar *characters = text.data();
    for (qsizetype at = text.indexOf(QChar::ParagraphSeparator); at >= 0; at = text.indexOf(QChar::ParagraphSeparator, at + 1))
        characters[at] = u'\n';
    TokenizeTemplate(
        text,
        [this, &text](const TemplateToken &token) {
            TokenPart part = TokenPart::Tag;
            switch (token.kind) {
            case TokenKind::Text:
            case TokenKind::Cut:
                return true;
            case TokenKind::TagOpen:
            case TokenKind::TagName:
            case TokenKind::TagClose:
            case TokenKind::EndTag:
                part = token.space == TagSpace::Field ? TokenPart::Field : TokenPart::Tag;
                break;
            case TokenKind::AttributeName:
            case TokenKind::Equals:
                part = TokenPart::Attribute;
                break;
            case TokenKind::Value: {
                part = TokenPart::Value;
                // A quoted value of a sql attribute: its keywords stand out.
                const qsizetype count = m_tokens.size();
                if (token.quote && count >= 2 && m_tokens[count - 1].part == quint8(TokenPart::Attribute)
                    && m_tokens[count - 2].part == quint8(TokenPart::Attribute)
                    && QStringView(text).sliced(m_tokens[count - 2].start, m_tokens[count - 2].length)
                               .compare(u"sql", Qt::CaseInsensitive) == 0)
                    part = TokenPart::SqlValue;
                break;
            }
            }
            const bool opens = token.kind == TokenKind::TagOpen || token.kind == TokenKind::EndTag;
            m_tokens.append({token.start, token.length, quint8(part), opens});
            return true;
        },
        {.fieldsEverywhere = true});

    // Each line's tokens, where they start on it and how much of them it holds; a line without
    // any keeps 0.
    m_lineTokens.fill(0, document->blockCount());
    qsizetype lineStart = 0;
    int line = 0;
    auto token = m_tokens.cbegin();
    while (token != m_tokens.cend() && lineStart <= text.size()) {
        qsizetype at = text.indexOf(u'\n', lineStart);
        if (at < 0)
            at = text.size();
        size_t hash = 0;
        while (token != m_tokens.cend() && token->start < at) {
            const qsizetype start = std::max(token->start, lineStart);
            const qsizetype end = std::min(token->start + token->length, at);
            if (end > start || token->start >= lineStart)
                hash = qHashMulti(hash, start - lineStart, end - start, token->part, token->opens);
            if (token->start + token->length > at)
                break; // it goes on on the next line
            ++token;
        }
        if (line < m_lineTokens.size())
            m_lineTokens[line] = hash;
        ++line;
        lineStart = at + 1;
    }
}

// Colours the line and goes on to the next one while a line ends in another state than before
// (a line not coloured yet always does), at most `lines` lines: where it stops short, the rest
// waits for the next turn of the event loop. Each call is one edit of the document's layout
// (none of its own while the document reports a change).
void TemplateHighlighter::colourFrom(const QTextBlock &block, int lines)
{
    m_linesLeft = lines;
    rehighlightBlock(block);
    m_linesLeft = kLinesAtOnce;
    if (!m_resume.isEmpty() && !m_rest->isActive())
        m_rest->start();
}

void TemplateHighlighter::colourRest()
{
    if (m_resume.isEmpty())
        return;
    auto earliest = std::min_element(m_resume.begin(), m_resume.end(),
                                     [](const QTextCursor &a, const QTextCursor &b) { return a.position() < b.position(); });
    QTextBlock block = earliest->block();
    m_resume.erase(earliest);
    block.setUserState(-1);
    colourFrom(block, kLinesPerTurn);
}

void TemplateHighlighter::setSiteCharset(HeaderBytes charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    // Underlines may come or go with the measure: the whole text is read and coloured again.
    QTextDocument *document = m_box->document();
    if (!document->isEmpty())
        documentChanged(0, 0, document->characterCount());
}

void TemplateHighlighter::colourAll()
{
    for (QTextBlock block = m_box->document()->begin(); block.isValid(); block = block.next())
        block.setUserState(-1);
    m_resume.clear();
    colourFrom(m_box->document()->begin(), kLinesAtOnce);
}

bool TemplateHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::PaletteChange) {
        m_formats = FormatsFor(m_box->palette());
        colourAll();
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void TemplateHighlighter::highlightBlock(const QString &text)
{
    if (m_linesLeft <= 0) {
        // Left for now: the colouring goes on from the first such line on the next turn.
        if (m_linesLeft == 0) {
            m_resume.append(QTextCursor(currentBlock()));
            if (!m_rest->isActive())
                m_rest->start();
            m_linesLeft = -1;
        }
        return;
    }
    --m_linesLeft;
    // Qt lets go of a line's shaped text once it is laid out, and shapes the whole line again
    // for any later question about a position in it: where the cursor is drawn (twice on each
    // blink of the cursor), where it goes on a key, each paint. On a line of many thousand
    // characters that is most of the cost of a keystroke and keeps a core busy while the cursor
    // blinks. Such a line keeps its shaped text instead: no more memory than the shaping after
    // each layout takes anyway (the first paint shapes the line again and holds it until the next
    // layout).
    currentBlock().layout()->setCacheEnabled(text.size() > kLongestUncachedLine);
    colourLine(text);
    if (!m_findingsByBlock.isEmpty()) {
        const auto found = m_findingsByBlock.constFind(currentBlock().blockNumber());
        if (found != m_findingsByBlock.cend())
            underlineFindings(text, *found);
    }
}

// The first token that ends after the position.
QList<TemplateHighlighter::ColouredToken>::const_iterator TemplateHighlighter::firstTokenOf(qsizetype position) const
{
    return std::upper_bound(m_tokens.cbegin(), m_tokens.cend(), position,
                            [](qsizetype at, const ColouredToken &token) { return at < token.start + token.length; });
}

void TemplateHighlighter::colourLine(const QString &text)
{
    // The DedeCMS tokens on the line: their colours, and the stretches of the line their tags take.
    const qsizetype lineStart = currentBlock().position();
    const qsizetype lineEnd = lineStart + text.size();
    QList<Span> tokenSpans;
    QList<TagRange> tags;
    for (auto token = firstTokenOf(lineStart); token != m_tokens.cend() && token->start < lineEnd; ++token) {
        const qsizetype start = std::max(token->start, lineStart) - lineStart;
        const qsizetype end = std::min(token->start + token->length, lineEnd) - lineStart;
        if (token->opens || tags.isEmpty())
            tags.append({start, end});
        else
            tags.last().end = end;
        if (end <= start)
            continue;
        const QTextCharFormat *format = nullptr;
        switch (TokenPart(token->part)) {
        case TokenPart::Tag:
            format = &m_formats.tag;
            break;
        case TokenPart::Field:
            format = &m_formats.field;
            break;
        case TokenPart::Attribute:
            format = &m_formats.attribute;
            break;
        case TokenPart::Value:
        case TokenPart::SqlValue:
            format = &m_formats.value;
            break;
        }
        tokenSpans.append({start, end - start, format});
        if (TokenPart(token->part) == TokenPart::SqlValue)
            markSqlKeywords(text, start, end, &m_formats.sqlKeyword, tokenSpans);
    }
    tags.removeIf([](const TagRange &tag) { return tag.end <= tag.start; });

    LineReader reader(text, LineState::unpack(previousBlockState()), tags, m_formats);
    reader.read();
    setCurrentBlockState(reader.state().pack());
    // A line of many thousand characters is read for the lines after it but left in the text
    // colour: each run of colour is laid out on its own, which would make the box slow to take
    // such a text. Its findings are underlined all the same.
    if (text.isEmpty() || text.size() > kLongestColouredLine)
        return;
    QVarLengthArray<const QTextCharFormat *, 256> colours(text.size(), nullptr);
    for (const QList<Span> *spans : {&reader.outer(), &reader.inner(), static_cast<const QList<Span> *>(&tokenSpans)}) {
        for (const Span &span : *spans)
            std::fill_n(colours.begin() + span.start, span.length, span.format);
    }
    // A space shows no colour: in the colour before it, it joins that run instead of splitting
    // two runs apart, and fewer runs are laid out faster.
    for (qsizetype at = 1; at < colours.size(); ++at) {
        if (!colours[at] && text[at].isSpace())
            colours[at] = colours[at - 1];
    }
    for (qsizetype run = 0; run < colours.size();) {
        qsizetype runEnd = run + 1;
        while (runEnd < colours.size() && colours[runEnd] == colours[run])
            ++runEnd;
        if (colours[run])
            setFormat(int(run), int(runEnd - run), *colours[run]);
        run = runEnd;
    }
}

void TemplateHighlighter::underlineFindings(const QString &text, const QList<Finding> &findings)
{
    for (const Underline &underline : PlanUnderlines(text, findings)) {
        // Run by run of one colour: the underline goes over the colours already there.
        for (qsizetype run = underline.start; run < underline.end;) {
            const QTextCharFormat colour = this->format(int(run));
            qsizetype runEnd = run + 1;
            while (runEnd < underline.end && this->format(int(runEnd)) == colour)
                ++runEnd;
            QTextCharFormat underlined = colour;
            if (underline.severity == Severity::Error) {
                underlined.setUnderlineStyle(QTextCharFormat::WaveUnderline);
                underlined.setUnderlineColor(m_formats.errorUnderline);
            } else {
                underlined.setUnderlineStyle(QTextCharFormat::DotLine);
                underlined.setUnderlineColor(m_formats.warningUnderline);
            }
            setFormat(int(run), int(runEnd - run), underlined);
            run = runEnd;
        }
    }
}

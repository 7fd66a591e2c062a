#include "core/TemplateChecker.h"

#include "core/ClosestName.h"
#include "core/TagRules.h"
#include "core/TemplateTokens.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

// Q_INIT_RESOURCE declares the resource's init function, so it has to be used at global scope.
// The resource lives in a static library: registering it here makes sure it is there whichever
// way the library ends up linked. Registering twice is harmless.
static void initCheckerResources()
{
    Q_INIT_RESOURCE(vellumark_checker);
}

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kShownLength = 40; // characters of a value quoted in a message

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

// Where the text shows it is written for DedeCMS's other template engine (DedeTemplate: the
// member centre, the admin panel, the cart and feedback pages) or is a PHP page, or -1. Its
// strongest signs, in the order they are looked for.
qsizetype otherEngineSign(QStringView text, QString *sign)
{
    static const QStringList signs = {u"{dede:if "_s, u"{/dede:if}"_s, u"{dede:datalist"_s, u"{dede:array."_s,
                                      u"{dede:config."_s, u"{dede:object."_s, u"{dede:echo"_s, u"{dede:label"_s,
                                      u"<?php"_s};
    // One pass over the places where a sign can start, keeping where each is first seen.
    QList<qsizetype> firstSeen(signs.size(), -1);
    for (const QChar opening : {u'{', u'<'}) {
        for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1)) {
            const QStringView rest = text.sliced(at);
            for (qsizetype index = 0; index < signs.size(); ++index) {
                const QString &candidate = signs[index];
                // Two characters first, to spare the whole comparison at nearly every tag.
                if (firstSeen[index] >= 0 || candidate.front() != opening || rest.size() < candidate.size()
                    || rest[1].toLower() != candidate[1] || rest[candidate.size() - 1].toLower() != candidate.back())
                    continue;
                if (rest.startsWith(candidate, Qt::CaseInsensitive))
                    firstSeen[index] = at;
            }
        }
    }
    for (qsizetype index = 0; index < signs.size(); ++index) {
        if (firstSeen[index] >= 0) {
            *sign = signs[index].trimmed();
            return firstSeen[index];
        }
    }
    return -1;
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

// ---- Function names ----------------------------------------------------------------------------

QSet<QString> readNames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Checker resource %s cannot be read", qUtf8Printable(path));
    QSet<QString> names;
    const QString content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(content).tokenize(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            names.insert(line.toString().toLower());
    }
    return names;
}

// PHP's own functions and DedeCMS's, in lower case: PHP does not tell function names apart by case.
const QSet<QString> &knownFunctions()
{
    static const QSet<QString> names = [] {
        initCheckerResources();
        QSet<QString> all = readNames(u":/checker/php-functions.txt"_s);
        all.unite(readNames(u":/checker/dedecms-functions.txt"_s));
        return all;
    }();
    return names;
}

// Words PHP reads as language constructs, not functions, though they may be followed by "(".
bool isLanguageConstruct(const QString &lowerName)
{
    static const QSet<QString> words = {
        u"array"_s, u"list"_s, u"isset"_s, u"empty"_s, u"unset"_s, u"eval"_s, u"exit"_s, u"die"_s,
        u"print"_s, u"echo"_s, u"include"_s, u"include_once"_s, u"require"_s, u"require_once"_s,
        u"function"_s, u"fn"_s, u"new"_s, u"return"_s, u"if"_s, u"elseif"_s, u"while"_s, u"for"_s,
        u"foreach"_s, u"switch"_s, u"match"_s, u"and"_s, u"or"_s, u"xor"_s, u"clone"_s, u"declare"_s,
        u"static"_s, u"self"_s, u"parent"_s};
    return words.contains(lowerName);
}

// ---- Attributes as the parser reads them -------------------------------------------------------

struct Attribute {
    qsizetype nameStart = 0;    // the name's first character
    qsizetype nameEnd = 0;      // just past the name, trailing whitespace left out
    QString name;               // trimmed, whitespace collapsed, lower case
    bool hasValue = false;      // an "=" follows the name
    QChar quote = {};           // the opening quote, or null for a bare value
    qsizetype valueStart = 0;   // the opening quote or the bare value's first character
    qsizetype contentStart = 0; // the value without its quotes
    qsizetype contentEnd = 0;
    bool open = false;          // a quoted value still open at the end of the header
    bool cut = false;           // the closing quote is followed by more text: a quote inside cut the value
    bool endsAtSpace = false;   // a bare value that ended at whitespace inside the header
    bool broken = false;        // leftovers of a cut, or a value that is not read as written
    bool effective = true;      // false for an earlier duplicate: the last one wins
};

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

// ---- The checker -------------------------------------------------------------------------------

// One header as written: "{dede:name ...}" or "[field:name ...]".
struct Header {
    qsizetype start = 0;     // "{" or "["
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype close = 0;     // the "}" or "]" that ends it
    qsizetype attributesEnd = 0; // the close, or a single tag's "/"
    bool single = false;
    bool dropped = false;    // over 1,024 bytes: DedeCMS drops the tag
    QChar closeChar = {};
    QString name;            // as written
    QString lowerName;
    QString label;           // the tag as a message names it, e.g. {dede:arclist} or {dede:field.title/}
    QString shortLabel;      // without the single tag's slash
};

// ---- Mechanical fixes ----------------------------------------------------------------------------
// A fix is offered only where what the author meant is not in doubt. Fixes never touch a line
// break, so that a file keeps its line ends.

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isSpaceOrTab(QChar c)
{
    return IsTemplateSpace(c) && !isLineBreak(c);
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

// A global's name loses every "$" in it.
QList<TextEdit> dollarFix(qsizetype at, QStringView name)
{
    QList<TextEdit> edits;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'$')
            edits.append(TextEdit{at + i, 1, QString()});
    }
    return edits;
}

class Checker {
public:
    Checker(QStringView text, HeaderBytes bytes, const KnownNames &names, const FindingReceiver &receive)
        : m_text(text), m_bytes(bytes), m_names(names), m_receive(receive) {}

    // Reads the text's tokens one by one (TemplateTokens.h).
    bool take(const TemplateToken &token);
    bool finish();
    // A finding about the text as a whole, at an offset.
    void addAbout(qsizetype offset, Severity severity, const QString &rule, const QString &message)
    {
        add(offset, severity, rule, message);
    }

private:
    struct Pending {
        qsizetype offset = 0;
        Severity severity = Severity::Error;
        QString rule;
        QString message;
        QList<TextEdit> fix;
        QList<TextEdit> suggestion;
        QString tag;
    };
    void add(qsizetype offset, Severity severity, const QString &rule, const QString &message,
             const QList<TextEdit> &fix = {}, const QList<TextEdit> &suggestion = {})
    {
        m_findings.append({offset, severity, rule, message, fix, suggestion, m_tag});
    }

    bool handOver(qsizetype before);

    QStringView slice(qsizetype begin, qsizetype end) const { return m_text.sliced(begin, end - begin); }
    QStringView content(const Attribute &attribute) const
    {
        return slice(attribute.contentStart, attribute.contentEnd);
    }
    // The full-width characters in an attribute's name, or opening or closing its bare value,
    // listed; empty when there are none.
    QString fullWidthIn(const Attribute &attribute) const
    {
        QString found;
        auto note = [&found](QChar c) {
            if (!asciiFor(c).isNull() && !found.contains(c))
                found += c;
        };
        for (QChar c : slice(attribute.nameStart, attribute.nameEnd))
            note(c);
        const QStringView value = content(attribute);
        if (attribute.hasValue && attribute.quote.isNull() && !value.isEmpty()) {
            note(value.front());
            note(value.back());
        }
        return found;
    }

    void startHeader(const TemplateToken &token);
    void cutHeader(const TemplateToken &token);
    void closeHeader(const TemplateToken &token);
    void readTag(const TemplateToken &close);
    void readField();
    void readStrayEndTag(const TemplateToken &token);
    void readText(const TemplateToken &token);
    void checkOpeningCase(qsizetype start, QStringView text);
    bool readInFieldBody(const Header &header, QStringView base, qsizetype dot, bool opensBody);
    // Whether a block of this lower-case name encloses the place being read.
    bool insideBlockNamed(QStringView base) const
    {
        return std::any_of(m_blocks.cbegin(), m_blocks.cend(), [&](const OpenBlock &block) { return block.lowerBase == base; });
    }
    void checkTagName(const Header &header, const TagRule *rule, QStringView base, bool opensBody);
    void checkBodyStart(const Header &header);
    QString fateOfUnclosed(qsizetype from);
    bool fieldEndFollows(const QString &name, qsizetype from);
    QSet<QString> addfieldsOf(const QList<Attribute> &attributes) const;
    qsizetype runphpCodeEnd(qsizetype from) const;

    bool checkSyntax(const Header &header, QList<Attribute> &attributes, const QString &earlyEndRule);
    void markDuplicates(const Header &header, QList<Attribute> &attributes);
    void checkKnownAttributes(const Header &header, const TagRule &rule, const QList<Attribute> &attributes);
    void checkValue(const Header &header, const Attribute &attribute, const AttributeRule &rule);
    void checkFunction(const Header &header, const Attribute &attribute);
    void checkGlobalName(const Header &header, qsizetype at, QStringView name);
    void noteByteLengths(const Header &header, const QList<Attribute> &attributes);
    void checkGbkBytes(const Header &header);

    QStringView m_text;
    HeaderBytes m_bytes;
    const KnownNames &m_names;
    // The tag being read, as Finding::tag names it; empty in the text between tags.
    QString m_tag;
    bool m_byteLengthsNoted = false;
    const FindingReceiver &m_receive;
    QList<Pending> m_findings; // found, not yet handed over
    // Where the line and column count has got to: the offset, and its line and column.
    qsizetype m_position = 0;
    int m_line = 1;
    int m_column = 1;
    // The header being read: what its tokens have told so far.
    Header m_header;
    QList<Attribute> m_attributes;
    // The blocks whose bodies are being read, outermost first.
    struct OpenBlock {
        QString lowerBase;   // the tag's lower-case name, before any dot
        TagBody body;
        bool literal;        // DedeCMS takes the body as text: it lies in a row template
        QSet<QString> addfields = {}; // the fields its addfields attribute adds to each row, lower case
    };
    QList<OpenBlock> m_blocks;
    // Block headers left without their end tag, by lower-case name: an end tag that differs only
    // in case is then named as the likely one.
    QHash<QString, QString> m_unclosedNames;
    // The next "/}" at or after a place looked for before (searched once for a stretch).
    qsizetype m_slashCloseFrom = -1;
    qsizetype m_slashCloseAt = -1;
    // The next "[/field:name]" for each name looked for: where the search began, what it found.
    QHash<QString, std::pair<qsizetype, qsizetype>> m_fieldEnds;
};

// Errors in how the attributes are written: values cut by a quote or a space, words without "=",
// a quoted value that the closing character ended early. Marks what is not read as written.
// Returns whether the header ended early, inside a quoted value.
bool Checker::checkSyntax(const Header &header, QList<Attribute> &attributes, const QString &earlyEndRule)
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
            add(attribute.nameStart, Severity::Error, u"space-in-bare-value"_s,
                u"%1 的值没有引号，在空格处截断为 %2，其后的 %3 成了多余的属性"_s.arg(previous->name, quoted(content(*previous)),
                                                                                     quoted(word)));
            attribute.broken = true;
            continue;
        }
        if (const QString fullWidth = fullWidthIn(attribute); !fullWidth.isEmpty()) {
            add(attribute.nameStart, Severity::Error, u"full-width-punctuation"_s,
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
            add(attribute.nameStart, Severity::Error, u"stray-text"_s, u"%1 的 = 前面缺少属性名"_s.arg(header.label));
            attribute.broken = true;
            continue;
        }
        if (nameHasSpace) {
            QString message = u"%1 不是属性（后面没有 =）"_s.arg(quoted(word));
            if (attribute.hasValue) {
                const QString lost = attribute.name.section(u' ', -1);
                message += u"，它和其后的 %1 连成了属性名 %2，%1 读不到"_s.arg(lost, quoted(attribute.name));
            }
            add(attribute.nameStart, Severity::Error, u"stray-text"_s, message);
            attribute.broken = true;
            continue;
        }
        if (attribute.cut) {
            qsizetype strayEnd = attribute.contentEnd + 1;
            while (strayEnd < header.attributesEnd && !IsTemplateSpace(m_text[strayEnd]))
                ++strayEnd;
            add(attribute.contentEnd, Severity::Error, u"quote-in-value"_s,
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
                add(attribute.valueStart, Severity::Warning, u"unclosed-quote"_s, message,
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
        add(attribute.nameStart, Severity::Warning, u"duplicate-attribute"_s,
            u"%1 的 %2 写了不止一次，只有最后一个（%3）有效"_s.arg(header.label, attribute.name,
                                                               quoted(content(attributes[winner]))),
            duplicateFix(m_text, attribute, attributes[k + 1]));
    }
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

// Whether an attribute of that name is set and read (the last of its name, not broken).
bool hasEffective(const QList<Attribute> &attributes, const QString &name)
{
    return std::any_of(attributes.cbegin(), attributes.cend(), [&name](const Attribute &attribute) {
        return !attribute.broken && attribute.effective && attribute.name == name;
    });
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
                add(attribute.nameStart, Severity::Note, u"row-beside-pagesize"_s,
                    message + u"：每页条数由 pagesize 定，row 留着无妨"_s, {}, suggestion);
                continue;
            }
            add(attribute.nameStart, Severity::Warning, u"unknown-attribute"_s, message, {}, suggestion);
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
            add(attribute.valueStart, Severity::Error, u"full-width-punctuation"_s,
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
        add(attribute.valueStart, Severity::Warning, u"not-a-number"_s, message);
    };
    auto badPart = [&](QStringView part, const QString &what) {
        add(attribute.valueStart, Severity::Warning, u"bad-value"_s,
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
            add(attribute.valueStart, Severity::Warning, u"bad-value"_s,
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

// A global's name is a PHP variable's name without its "$".
void Checker::checkGlobalName(const Header &header, qsizetype at, QStringView name)
{
    const qsizetype dollar = name.indexOf(u'$');
    if (dollar < 0)
        return;
    QString bare = name.toString();
    bare.remove(u'$');
    add(at + dollar, Severity::Warning, u"global-dollar"_s,
        u"%1 的全局变量名 %2 不该带 $，应写 %3"_s.arg(header.label, quoted(name), quoted(bare)), dollarFix(at, name));
}

// function="...": a PHP expression with @me for the value. Its quotes and parentheses must pair
// up, and every name it calls must be a PHP function or one of DedeCMS's.
void Checker::checkFunction(const Header &header, const Attribute &attribute)
{
    const QStringView value = content(attribute);
    int depth = 0;
    bool closedTooSoon = false;
    QChar quote;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            closedTooSoon = true;
    }
    if (!quote.isNull() || depth != 0 || closedTooSoon) {
        const QString what = !quote.isNull() ? u"引号"_s : u"括号"_s;
        add(attribute.valueStart, Severity::Error, u"function-unbalanced"_s,
            u"%1 的 function 值 %2 的%3不配对"_s.arg(header.label, quoted(value), what));
        return;
    }
    // Names followed by "(", outside strings; not methods, variables or language constructs.
    quote = QChar();
    QString previousWord;
    for (qsizetype i = 0; i < value.size();) {
        const QChar c = value[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            ++i;
            continue;
        }
        if (!isIdentifierStart(c) || (i > 0 && isIdentifierPart(value[i - 1]))) {
            if (!IsTemplateSpace(c))
                previousWord.clear();
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < value.size() && isIdentifierPart(value[i]))
            ++i;
        const QString name = value.sliced(start, i - start).toString();
        const QString lowerName = name.toLower();
        qsizetype after = i;
        while (after < value.size() && IsTemplateSpace(value[after]))
            ++after;
        const bool called = after < value.size() && value[after] == u'(';
        qsizetype before = start;
        while (before > 0 && IsTemplateSpace(value[before - 1]))
            --before;
        const QChar previous = before > 0 ? value[before - 1] : QChar();
        const bool member = previous == u'$' || previous == u'>' || previous == u':' || previous == u'\\';
        const bool constructed = previousWord == u"new" || previousWord == u"function";
        if (called && !member && !constructed && !isLanguageConstruct(lowerName)
            && !knownFunctions().contains(lowerName))
            add(attribute.contentStart + start, Severity::Warning, u"unknown-function"_s,
                u"%1 的 function 调用的 %2 既不是 PHP 的函数，也不是 DedeCMS 的函数；若是网站在 include/extend.func.php "
                  u"里定义的，写进 .vellumark.ini 的 [names] functions="_s.arg(header.label, name));
        previousWord = lowerName;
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
    add(first, Severity::Note, u"byte-length"_s, message);
    m_byteLengthsNoted = true;
}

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

// Where DedeCMS does not read the header as written.
void Checker::cutHeader(const TemplateToken &token)
{
    const QString prefix = (token.space == TagSpace::Field ? kFieldOpen : kTagOpen).toString();
    const QString unclosedRule = token.space == TagSpace::Field ? u"field-not-closed"_s : u"tag-not-closed"_s;
    switch (token.reason) {
    case CutReason::None:
        break;
    case CutReason::EmptyName: {
        // Harmless text unless a tag was meant here or comes later: DedeCMS stops reading there.
        const qsizetype after = token.end();
        const bool meantHere = after < m_text.size() && IsTemplateSpace(m_text[after])
            && after + 1 < m_text.size() && isIdentifierStart(m_text[after + 1]);
        if (meantHere || m_text.indexOf(prefix, after) >= 0)
            add(token.start, Severity::Error, u"empty-tag-name"_s,
                u"%1 后面没有紧跟标签名，DedeCMS 读到这里就停止解析：其后的所有标签都原样出现在页面上"_s.arg(prefix));
        break;
    }
    case CutReason::NameTooLong:
        add(token.start, Severity::Error, u"tag-name-too-long"_s,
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
    if (header.dropped) {
        add(header.start, Severity::Error, u"header-too-long"_s,
            u"%1 的标签头有 %2 字节（按 %3 计），超过 %4 字节，DedeCMS 会丢掉整个标签"_s.arg(header.label)
                .arg(MeasuredHeaderBytes(slice(header.nameStart, header.close), m_bytes))
                .arg(m_bytes == HeaderBytes::Gbk ? u"GBK"_s : u"UTF-8"_s)
                .arg(kMaxHeaderBytes));
    }
    if (m_bytes == HeaderBytes::Gbk)
        checkGbkBytes(header);
    if (token.space == TagSpace::Field)
        readField();
    else
        readTag(token);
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
        add(i, Severity::Error, u"gbk-trail-byte"_s,
            ends ? u"%1 里的 %2 在 GBK 中的第二个字节是 %3，DedeCMS 按字节读，标签头在这里就结束了"_s.arg(
                       header.label, QString(m_text[i]), QString(header.closeChar))
                 : u"%1 里的 %2 在 GBK 中的第二个字节是 \\，DedeCMS 按字节读，把其后的 %3 当作转义的字符"_s.arg(
                       header.label, QString(m_text[i]), QString(next)));
        return;
    }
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

    const bool endedEarly = checkSyntax(header, attributes, u"brace-in-header"_s);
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
        if (dot >= 0 && base == u"global")
            checkGlobalName(header, header.nameStart + dot + 1, slice(header.nameStart + dot + 1, header.nameEnd));
        noteByteLengths(header, attributes);
        if (!header.single && !endedEarly)
            checkBodyStart(header);
    }

    if (opensBody) {
        m_blocks.append({base, rule ? rule->body : TagBody::Template, false, dropped ? QSet<QString>() : addfieldsOf(attributes)});
        return;
    }
    // A header without "/" is a block up to its end tag.
    if (header.single || endedEarly)
        return; // a "}" in a value ended the header early: already reported, the cause
    const TagForm form = rule ? rule->form : TagForm::Block;
    if (form == TagForm::Block && insideBlockNamed(base)) {
        add(header.start, Severity::Error, u"nested-block"_s,
            u"%1 套在另一个 {dede:%2} 里：DedeCMS 把第一个 {/dede:%2} 当作外层的结尾，内层的标签成了外层的内容，"
            u"外层的 {/dede:%2} 原样留在页面上"_s.arg(header.shortLabel, base));
    } else if (form == TagForm::Block) {
        m_unclosedNames.insert(header.lowerName, header.name);
        QString message = u"%1 没有对应的 {/dede:%2}（区分大小写）"_s.arg(header.shortLabel, header.name);
        if (!rule)
            message += u"；若是单标签，应以 /} 结尾"_s;
        add(header.start, Severity::Error, u"unclosed-block"_s, message + fateOfUnclosed(header.close + 1));
    } else {
        add(header.start, Severity::Error, u"missing-slash"_s,
            u"%1 没有以 /} 结尾，也没有 {/dede:%2}"_s.arg(header.shortLabel, header.name) + fateOfUnclosed(header.close + 1),
            slashFix(m_text, header));
    }
}

// What DedeCMS makes of a tag whose end it cannot find: it runs to the next "/}" anywhere after
// it, or, with none, stops reading the template there.
QString Checker::fateOfUnclosed(qsizetype from)
{
    if (m_slashCloseFrom < 0 || from < m_slashCloseFrom || (m_slashCloseAt >= 0 && from > m_slashCloseAt)) {
        m_slashCloseFrom = from;
        m_slashCloseAt = m_text.indexOf(u"/}", from);
    }
    if (m_slashCloseAt < 0)
        return u"：DedeCMS 读到这里报错并停止解析，它和其后的全部内容原样出现在页面上"_s;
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
    add(header.start, Severity::Error, u"tag-in-field-body"_s, message, fix);
    return true;
}

// A name DedeCMS has no tag for renders as nothing; so does {dede:php} in a default install. A
// full-width space in the name is the end of the name that was meant.
void Checker::checkTagName(const Header &header, const TagRule *rule, QStringView base, bool opensBody)
{
    const QStringView name = slice(header.nameStart, header.nameEnd);
    if (const qsizetype wide = name.indexOf(u'\u3000'); wide >= 0) {
        add(header.nameStart + wide, Severity::Error, u"full-width-punctuation"_s,
            u"%1 的标签名后面是全角空格，DedeCMS 把它连同其后的文字都读作标签名 %2"_s.arg(header.label, quoted(name)),
            asciiEdits(m_text, header.nameStart, header.nameEnd));
        return;
    }
    if (base == u"php") {
        add(header.start, Severity::Warning, u"php-tag"_s,
            u"默认安装禁用了 php 标签（系统设置 cfg_disable_tags），%1 在页面上什么也不显示；"
            u"请把代码写成 include/extend.func.php 里的函数，用 function= 调用"_s.arg(header.shortLabel));
        return;
    }
    if (rule || IsKnownTagName(base))
        return;
    const QString closest = ClosestName(base, KnownTagNames(), TypoEdits(base));
    if (closest.isEmpty()) {
        // Far from every name DedeCMS has: most likely a tag of the site's own tag library.
        add(header.nameStart, Severity::Note, u"custom-tag"_s,
            u"DedeCMS 自带的标签里没有 %1：若是网站自己的标签库（include/taglib/%1.lib.php）加的，写进 .vellumark.ini 的 "
            u"[names] tags=；否则它连同内容在页面上什么也不显示"_s.arg(base));
        return;
    }
    // A site's own tag library may add a tag a letter off one of DedeCMS's ({dede:types} beside
    // type): the other name is a suggestion, never a fix.
    QList<TextEdit> suggestion = {{header.nameStart, base.size(), closest}};
    if (opensBody) {
        const qsizetype end = m_text.indexOf(u"{/dede:"_s + header.name + u'}', header.close + 1);
        if (end >= 0)
            suggestion.append({end + 7, base.size(), closest});
    }
    add(header.nameStart, Severity::Warning, u"unknown-tag"_s,
        u"DedeCMS 没有 %1 标签，它连同内容在页面上什么也不显示；是不是 %2？"_s.arg(base, closest), {}, suggestion);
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
    add(from, Severity::Error, u"header-closed-early"_s,
        u"%1 的标签头在 %2 之前就结束了：其后的 %3 不是属性，会原样出现在页面上"_s.arg(
            header.shortLabel, quoted(match.captured(1)), quoted(match.capturedView(0).trimmed())));
}

// A "[field:" inner tag in a block's body.
void Checker::readField()
{
    const Header &header = m_header;
    QList<Attribute> &attributes = m_attributes;
    const bool endedEarly = checkSyntax(header, attributes, u"bracket-in-field"_s);
    if (header.dropped)
        return;
    markDuplicates(header, attributes);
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

    // A misspelt field reads as an empty value: a name one letter off a common field's, in the
    // rows of the tags whose rows hold articles or channels (an sql or loop row holds whatever
    // columns its query gives).
    const QString &name = header.lowerName;
    static const QStringList articleRows = {u"arclist"_s, u"list"_s, u"channel"_s};
    // Fields the block's addfields names, and the site's own, are in the row. Another name is a
    // guess at what was meant: a suggestion, never a fix.
    const bool articleRow = !m_blocks.isEmpty() && articleRows.contains(m_blocks.last().lowerBase);
    if (articleRow && !name.contains(u'.') && name.size() >= 4 && !CommonFieldNames().contains(name)
        && !m_blocks.last().addfields.contains(name) && !m_names.fields.contains(name)) {
        if (const QString closest = ClosestName(name, CommonFieldNames(), 1); !closest.isEmpty())
            add(header.nameStart, Severity::Warning, u"unknown-field"_s,
                u"%1 的 %2 不是常见的字段名，行里没有这个字段时输出空白；是不是 %3？"_s.arg(header.label, header.name, closest),
                {}, {{header.nameStart, header.nameEnd - header.nameStart, closest}});
    }

    // "[field:name]" without "/" and without "[/field:name]" takes what follows for its body.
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
        add(header.start, Severity::Error, u"field-missing-slash"_s, message,
            codeEnd < 0 ? QList<TextEdit>() : QList<TextEdit>{{codeEnd, 0, endTag}});
        return;
    }
    add(header.start, Severity::Error, u"field-missing-slash"_s,
        u"%1 没有以 /] 结尾，也没有 [/field:%2]：DedeCMS 把其后直到下一个 /] 的文字都当作它的内容吞掉；应写 [field:%2/]"_s.arg(
            header.shortLabel, header.name),
        slashFix(m_text, header));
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
        add(token.start, Severity::Warning, u"stray-end-tag"_s,
            u"{/dede:%1} 和前面的 {dede:%2} 大小写不同，DedeCMS 不把它当作结束标签（区分大小写），它会原样留在页面上"_s.arg(name, opened),
            {{token.start + 7, name.size(), opened}});
        return;
    }
    add(token.start, Severity::Warning, u"stray-end-tag"_s,
        u"{/dede:%1} 前面没有对应的 {dede:%1}，会原样留在页面上"_s.arg(name));
}

// Text between tags: "{ dede:", "{dede :" and "{/dede:name }" look like tags to the author and
// are text to DedeCMS.
void Checker::readText(const TemplateToken &token)
{
    const QStringView text = m_text.sliced(token.start, token.length);
    m_tag.clear();
    checkOpeningCase(token.start, text);
    for (qsizetype at = text.indexOf(u'{'); at >= 0; at = text.indexOf(u'{', at + 1)) {
        qsizetype i = at + 1;
        const bool end = i < text.size() && text[i] == u'/';
        if (end)
            ++i;
        const qsizetype spaceBefore = i;
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        const bool spacedBefore = i > spaceBefore;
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
        QString meant = written;
        meant.remove(u' ').remove(u'\t');
        QList<TextEdit> fix = {{token.start + at, written.size(), meant}};
        add(token.start + at, Severity::Warning, u"spaced-tag-open"_s,
            u"%1 里有空格，DedeCMS 不把它当作标签，会原样留在页面上；应写 %2"_s.arg(quoted(written), meant), fix);
    }
}

// "{DEDE:" and "[Field:": DedeCMS matches "{dede:" and "[field:" exactly, so these are text.
void Checker::checkOpeningCase(qsizetype start, QStringView text)
{
    static const QStringList openings = {u"{dede:"_s, u"{/dede:"_s, u"[field:"_s, u"[/field:"_s};
    for (const QString &opening : openings) {
        for (qsizetype at = text.indexOf(opening, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(opening, at + 1, Qt::CaseInsensitive)) {
            const QStringView written = text.sliced(at, opening.size());
            if (written == opening || at + opening.size() >= text.size() || !isIdentifierStart(text[at + opening.size()]))
                continue;
            add(start + at, Severity::Warning, u"tag-open-case"_s,
                u"%1 不是标签：DedeCMS 只认小写的 %2，它会原样留在页面上"_s.arg(written, opening),
                {{start + at, opening.size(), opening}});
        }
    }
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
                                 pending.fix, pending.suggestion, pending.tag});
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

} // namespace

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

bool checkText(QStringView text, HeaderBytes bytes, const KnownNames &names, const FindingReceiver &receive)
{
    Checker checker(text, bytes, names, receive);
    QString sign;
    if (const qsizetype at = otherEngineSign(text, &sign); at >= 0) {
        checker.addAbout(at, Severity::Note, u"other-engine"_s,
                         sign == u"<?php"
                             ? u"文件里有 <?php，是 PHP 页面而不是 DedeCMS 的前台模板，不按前台模板检查"_s
                             : u"%1 是 DedeCMS 另一个模板引擎（DedeTemplate：会员中心、后台、购物车等页面）的标签，"
                               u"这个文件不按前台模板检查"_s.arg(sign));
        return checker.finish();
    }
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

bool CheckTemplateFile(QStringView text, HeaderBytes bytes, QStringView path, const KnownNames &names,
                       const FindingReceiver &receive)
{
    // The folders whose templates DedeTemplate compiles: the member centre and members' spaces,
    // the admin panel, and the cart, feedback and similar pages under templets/plus.
    static const QStringList folders = {u"/member/"_s, u"/dede/templets/"_s, u"/templets/plus/"_s};
    QString normalized = u'/' + path.toString();
    normalized.replace(u'\\', u'/');
    for (const QString &folder : folders) {
        if (normalized.contains(folder, Qt::CaseInsensitive)) {
            Checker checker(text, bytes, names, receive);
            checker.addAbout(0, Severity::Note, u"other-engine"_s,
                             u"%1 下的模板由 DedeCMS 另一个模板引擎（DedeTemplate）读，这个文件不按前台模板检查"_s.arg(
                                 folder.mid(1)));
            return checker.finish();
        }
    }
    return checkText(text, bytes, names, receive);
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

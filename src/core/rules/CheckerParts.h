#pragma once
// The template checker's parts, shared by the walk (TemplateChecker.cpp) and the rule families
// (rules/*Rules.cpp). Each family file holds its rules' catalogue entries (id, severity, title,
// what DedeCMS does, a wrong and a right example, the fix) beside the code that finds them; the
// walk reads the tokens and hands each header to the families. Internal to the checker.

#include "core/CheckRules.h"
#include "core/TagRules.h"
#include "core/TemplateChecker.h"
#include "core/TemplateTokens.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace checker {

// ---- Rule ids, one constant each, by family ----------------------------------------------------

// Syntax (rules/SyntaxRules.cpp): how a header and its attributes are written.
inline constexpr char16_t kHeaderTooLong[] = u"header-too-long";
inline constexpr char16_t kTagNameTooLong[] = u"tag-name-too-long";
inline constexpr char16_t kTagNotClosed[] = u"tag-not-closed";
inline constexpr char16_t kFieldNotClosed[] = u"field-not-closed";
inline constexpr char16_t kBraceInHeader[] = u"brace-in-header";
inline constexpr char16_t kBracketInField[] = u"bracket-in-field";
inline constexpr char16_t kQuoteInValue[] = u"quote-in-value";
inline constexpr char16_t kSpaceInBareValue[] = u"space-in-bare-value";
inline constexpr char16_t kStrayText[] = u"stray-text";
inline constexpr char16_t kEmptyTagName[] = u"empty-tag-name";
inline constexpr char16_t kUnclosedQuote[] = u"unclosed-quote";
inline constexpr char16_t kDuplicateAttribute[] = u"duplicate-attribute";

// Block (rules/BlockRules.cpp): where tags and blocks end.
inline constexpr char16_t kMissingSlash[] = u"missing-slash";
inline constexpr char16_t kUnclosedBlock[] = u"unclosed-block";
inline constexpr char16_t kTagInFieldBody[] = u"tag-in-field-body";
inline constexpr char16_t kNestedBlock[] = u"nested-block";
inline constexpr char16_t kFieldMissingSlash[] = u"field-missing-slash";
inline constexpr char16_t kHeaderClosedEarly[] = u"header-closed-early";
inline constexpr char16_t kStrayEndTag[] = u"stray-end-tag";
inline constexpr char16_t kFieldOutsideBlock[] = u"field-outside-block";

// Character (rules/CharacterRules.cpp): characters DedeCMS does not read as the author meant.
inline constexpr char16_t kFullWidthPunctuation[] = u"full-width-punctuation";
inline constexpr char16_t kGbkTrailByte[] = u"gbk-trail-byte";
inline constexpr char16_t kSpacedTagOpen[] = u"spaced-tag-open";
inline constexpr char16_t kTagOpenCase[] = u"tag-open-case";
inline constexpr char16_t kMisspeltOpening[] = u"misspelt-opening";

// Function (rules/FunctionRules.cpp): function= expressions.
inline constexpr char16_t kFunctionUnbalanced[] = u"function-unbalanced";
inline constexpr char16_t kUnknownFunction[] = u"unknown-function";

// Name (rules/NameRules.cpp): names of tags, fields and globals.
inline constexpr char16_t kUnknownTag[] = u"unknown-tag";
inline constexpr char16_t kUnknownField[] = u"unknown-field";
inline constexpr char16_t kPhpTag[] = u"php-tag";
inline constexpr char16_t kGlobalDollar[] = u"global-dollar";
inline constexpr char16_t kCustomTag[] = u"custom-tag";
inline constexpr char16_t kUnknownGlobal[] = u"unknown-global";
inline constexpr char16_t kIncludeMissing[] = u"include-missing";

// Value (rules/ValueRules.cpp): attributes and their values.
inline constexpr char16_t kUnknownAttribute[] = u"unknown-attribute";
inline constexpr char16_t kBadValue[] = u"bad-value";
inline constexpr char16_t kNotANumber[] = u"not-a-number";
inline constexpr char16_t kAddfieldsWithoutChannelid[] = u"addfields-without-channelid";
inline constexpr char16_t kByteLength[] = u"byte-length";
inline constexpr char16_t kRowBesidePagesize[] = u"row-beside-pagesize";

// Site (rules/SiteRules.cpp): values naming the site's columns, models and fields.
inline constexpr char16_t kUnknownColumn[] = u"unknown-column";
inline constexpr char16_t kUnknownModel[] = u"unknown-model";
inline constexpr char16_t kFieldNotInModel[] = u"field-not-in-model";
inline constexpr char16_t kHiddenColumn[] = u"hidden-column";
inline constexpr char16_t kCoverColumn[] = u"cover-column";

// Engine (rules/EngineRules.cpp): files for DedeCMS's other template engine.
inline constexpr char16_t kOtherEngine[] = u"other-engine";

// ---- Each family's catalogue entries -----------------------------------------------------------

QList<CheckRule> SyntaxRules();
QList<CheckRule> BlockRules();
QList<CheckRule> CharacterRules();
QList<CheckRule> FunctionRules();
QList<CheckRule> NameRules();
QList<CheckRule> ValueRules();
QList<CheckRule> SiteRules();
QList<CheckRule> EngineRules();
QList<CheckRule> CommentRules();

// ---- Text helpers (TemplateChecker.cpp) --------------------------------------------------------

bool isDigits(QStringView text);
// A comma-separated list of numbers; spaces around each are allowed.
bool isNumberList(QStringView text);
// PHP identifiers: ASCII letters, digits, "_" and every byte from 0x80 up.
bool isIdentifierStart(QChar c);
bool isIdentifierPart(QChar c);
// The text on one line with whitespace runs collapsed, as DedeCMS reads it.
QString collapsed(QStringView text);
// A piece of the template quoted in a message: on one line and not too long.
QString shown(QStringView text);
QString quoted(QStringView text);
QString listed(const QStringList &choices);
// The ASCII form of a full-width character an input method puts where DedeCMS wants ASCII, or null.
QChar asciiFor(QChar c);
bool isLineBreak(QChar c);
bool isSpaceOrTab(QChar c);
// Whether the text at `at` reads as "name=".
bool startsAnotherAttribute(QStringView text, qsizetype at, qsizetype end);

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

class Checker {
public:
    Checker(QStringView text, HeaderBytes bytes, const KnownNames &names, const FindingReceiver &receive)
        : m_text(text), m_bytes(bytes), m_names(names), m_receive(receive) {}

    // Reads the text's tokens one by one (TemplateTokens.h).
    bool take(const TemplateToken &token);
    bool finish();
    // A finding about the text as a whole, at an offset.
    void addAbout(qsizetype offset, Severity severity, QStringView rule, const QString &message)
    {
        add(offset, severity, rule, message);
    }

    // Where a file is one for DedeCMS's other template engine, by its signs or by its folder: the
    // note said, and true (rules/EngineRules.cpp).
    bool noteOtherEngineSign(QStringView text);
    bool noteOtherEngineFolder(QStringView path);
    // A file under templets/system: a row template that tag libraries read as a block's body.
    void setRowTemplateFile(bool rows) { m_rowTemplateFile = rows; }
    // The template file's path as given ("/" between folders), for what it includes; empty for a
    // text that is no file.
    void setPath(const QString &path) { m_path = path; }
    // Whether the errors on headers DedeCMS never reads are handed over (marked) or left out.
    void setKeepUnread(bool keep) { m_keepUnread = keep; }

private:
    struct Pending {
        qsizetype offset = 0;
        Severity severity = Severity::Error;
        QString rule;
        QString message;
        QList<TextEdit> fix;
        QList<TextEdit> suggestion;
        QString tag;
        bool unread = false;
    };
    void add(qsizetype offset, Severity severity, QStringView rule, const QString &message,
             const QList<TextEdit> &fix = {}, const QList<TextEdit> &suggestion = {})
    {
        // DedeCMS reads no tag in that stretch: a header there is never built, and how it is
        // written is no error (its warnings stay: they hold once the stretch is read again).
        const bool unread = severity == Severity::Error && offset >= m_unreadFrom && offset < m_unreadUntil
            && (m_tag.startsWith(kTagOpen) || m_tag.startsWith(kFieldOpen));
        if (unread && !m_keepUnread)
            return;
        // DedeCMS's parser knows nothing of HTML comments: a tag in one is read all the same,
        // which is worth saying where the author may think it switched off.
        if (!m_tag.isEmpty() && inHtmlComment(offset))
            m_findings.append({offset, severity, rule.toString(), message + QString::fromUtf16(u"（在 HTML 注释里，DedeCMS 照样解析）"), fix,
                               suggestion, m_tag, unread});
        else
            m_findings.append({offset, severity, rule.toString(), message, fix, suggestion, m_tag, unread});
    }

    bool handOver(qsizetype before);
    bool inHtmlComment(qsizetype offset);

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
    void checkLookalikeOpenings(qsizetype start, QStringView text);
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

    bool checkSyntax(const Header &header, QList<Attribute> &attributes, QStringView earlyEndRule);
    void markDuplicates(const Header &header, QList<Attribute> &attributes);
    void checkKnownAttributes(const Header &header, const TagRule &rule, const QList<Attribute> &attributes);
    void checkValue(const Header &header, const Attribute &attribute, const AttributeRule &rule);
    void checkFunction(const Header &header, const Attribute &attribute);
    void checkGlobalName(const Header &header, qsizetype at, QStringView name);
    void noteByteLengths(const Header &header, const QList<Attribute> &attributes);
    void checkGbkBytes(const Header &header);
    void checkHeaderLength(const Header &header);
    bool checkHeaderRunsOn(const Header &header);
    bool checkNameWidth(const Header &header);
    void checkBlockEnd(const Header &header, const TagRule *rule, QStringView base, bool endedEarly);
    void checkFieldName(const Header &header);
    void checkIncludedFile(const Header &header, const QList<Attribute> &attributes);
    void checkSiteValues(const Header &header, QStringView base, const QList<Attribute> &attributes);
    bool checkFieldPlace(const Header &header);
    void checkFieldsInText(qsizetype start, QStringView text);
    void noteSingleRunningOn(const Header &header);
    void checkFieldAttributes(const Header &header, const QList<Attribute> &attributes);
    void checkGlobalSpelling(const Header &header, qsizetype at, QStringView name);
    void checkPageFieldName(const Header &header, qsizetype at, QStringView name);
    void checkFieldEnd(const Header &header, const QList<Attribute> &attributes, bool endedEarly);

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
    // The stretch DedeCMS reads as no tags at all: the text a tag without its end swallows up to
    // the next "/}", or everything after it when there is none and the parse stops there.
    // The HTML comments' "<!--" and just past their "-->", found when first asked for.
    QList<std::pair<qsizetype, qsizetype>> m_comments;
    bool m_commentsFound = false;
    bool m_rowTemplateFile = false;
    bool m_keepUnread = false;
    QString m_path;
    // The last "{dede:" of the text (-2 until looked for), and the body and end tag of a single tag
    // that DedeCMS reads on to its end tag because no tag follows it.
    qsizetype m_lastTagStart = -2;
    qsizetype m_singleBodyFrom = -1;
    qsizetype m_singleRunsTo = -1;
    int m_hasTags = -1; // whether the text has a "{dede:" anywhere: -1 until looked for
    qsizetype m_unreadFrom = -1;
    qsizetype m_unreadUntil = -1;
    // The next "[/field:name]" for each name looked for: where the search began, what it found.
    QHash<QString, std::pair<qsizetype, qsizetype>> m_fieldEnds;
};

// The names in one of the checker's lists (resources/checker), one a line, "#" lines left out, in
// lower case (FunctionRules).
QSet<QString> checkerNameList(const QString &path);

// ---- Fixes shared between families -------------------------------------------------------------

// The edits that put ASCII in place of the full-width characters in [begin, end) (CharacterRules).
QList<TextEdit> asciiEdits(QStringView text, qsizetype begin, qsizetype end);
// An attribute written with full-width punctuation rewritten as meant (CharacterRules).
QList<TextEdit> fullWidthFix(QStringView text, qsizetype start, qsizetype end);
// "}" where "/}" was meant (BlockRules).
QList<TextEdit> slashFix(QStringView text, const Header &header);

} // namespace checker

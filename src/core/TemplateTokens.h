#pragma once
// Splits a template text into the pieces DedeCMS's template parser sees: "{dede:" tag headers
// with their names, attribute names, "=" and values, the "}" or "/}" that ends them, end tags
// "{/dede:name}", the "[field:" inner tags of a block's body, and the text between them. The
// template checker reads these tokens, and so do the output boxes' colours; both see a tag where
// the other does.
//
// The rules are DedeCMS's own, as measured by running its parser:
//  * "{dede:" and "[field:" are matched exactly: "{DEDE:", "{ dede:" and "{dede :" are text.
//  * A name runs to the first "/", space, tab, CR, LF or closing character ("}" for a tag, "]"
//    for an inner tag). Any other character belongs to it, "." "=", U+3000 and NBSP included.
//  * A header ends at the first closing character not directly preceded by "\", whatever the
//    quotes: "a}b" in quotes ends it, "a\}b" does not (the backslash stays in the value).
//  * It is a single tag when "/" comes directly before that closing character; "/ }" is not.
//  * Inside the header an attribute's name runs to the next "=" (spaces included; trimmed). A
//    value opened by ' or " ends at the next quote of the same kind not directly preceded by
//    "\", or at the header's end; any other value ends at whitespace. A word without "=" at the
//    end of the header is an attribute name with no "=" and no value.
//  * Whitespace is space, tab, CR and LF only: DedeCMS leaves form feeds, NBSP and U+3000 alone.
//  * DedeCMS drops a tag whose header measures more than 1,024 bytes once each whitespace run is
//    one space, both ends are trimmed, "\]" is one byte and the "/" of "/}" is left out. Bytes
//    are those of the file's character set (TokenizeOptions::bytes).
//
// Blocks: a header without "/" opens a block when its end tag follows: "{/dede:name}" with the
// name exactly as the header writes it ("{/dede:ArcList}" does not end "{dede:arclist}", nor
// "{/dede:field}" "{dede:field.body}"). The body's tokens follow the header's TagClose, then the
// EndTag; bodies nest. "[field:" tags are read only inside a body (unless fieldsEverywhere); the
// body of a tag DedeCMS takes as it stands ({dede:php} and the like) is one Text token.
//
// Where DedeCMS does not read a header as written, a Cut token says so (see CutReason). The
// tokenizer then goes on just after the name, as a reader of the template would: the text after
// the cut is tokenized further so that its tags are seen too.
//
// Tokens come in text order, except that a Cut follows the tokens of the header it concerns.
// Whitespace inside a header and the "{/dede:" of an end tag that closes nothing are not tokens
// of their own; everything outside a tag is Text. Offsets are QStringView offsets (UTF-16 code
// units). One walk over the text: the time taken grows with the text's length alone.

#include <QList>
#include <QStringView>

#include <functional>

enum class TokenKind : quint8 {
    Text,          // text outside any tag, or a body taken as it stands
    TagOpen,       // "{dede:" or "[field:"
    TagName,       // the tag's name as written, e.g. "arclist" or "field.title"
    AttributeName, // the name before "=", trimmed (may hold spaces: "flag row"); or a word without "="
    Equals,        // the "=" after an attribute name
    Value,         // an attribute value, its quotes included; may be empty
    TagClose,      // "}", "/}", "]" or "/]"
    EndTag,        // "{/dede:name}" or "[/field:name]", whole
    Cut,           // where DedeCMS does not read the tag as written; see CutReason
};

enum class TagSpace : quint8 {
    Dede,  // {dede:…} and {/dede:…}
    Field, // [field:…] and [/field:…]
};

enum class CutReason : quint8 {
    None,
    EmptyName,    // "{dede:" not followed by a name: DedeCMS stops reading the template here
    NameTooLong,  // a name of more than 64 bytes: DedeCMS cuts it, so no end tag matches
    NotClosed,    // no closing "}" or "]" (within the body): DedeCMS does not read a tag here
    OpensAnother, // another "{dede:" (or "[field:") opens before the closing character, outside
                  // quotes: the closing character is missing or mistyped
    TooLong,      // a header over 1,024 bytes: DedeCMS drops the tag, body and all, as text
};

// Bits of TemplateToken::flags.
enum TokenFlag : quint8 {
    SelfClosing = 0x01,  // TagClose: "/}" or "/]"
    OpensBody = 0x02,    // TagClose: a block whose end tag was found; its body follows
    Dropped = 0x04,      // TagClose: the header is too long (a Cut with TooLong follows)
    ClosesBody = 0x08,   // EndTag: ends the body of the block before it
    Unterminated = 0x10, // Value: a quoted value without its closing quote
};

struct TemplateToken {
    TokenKind kind = TokenKind::Text;
    TagSpace space = TagSpace::Dede; // for every kind but Text
    CutReason reason = CutReason::None; // for Cut
    quint8 flags = 0;                   // TokenFlag bits
    char16_t quote = 0;                 // for Value: '\'' or '"', or 0 for a bare value
    qsizetype start = 0;
    qsizetype length = 0;
    // For a Cut: the bytes the header measures (TooLong) or the name's bytes (NameTooLong).
    qsizetype bytes = 0;

    qsizetype end() const { return start + length; }
    bool has(TokenFlag flag) const { return (flags & flag) != 0; }
    bool operator==(const TemplateToken &) const = default;
};

// The site's character set: how non-ASCII characters count towards the 64-byte name and
// 1,024-byte header limits, and in the byte lengths titlelen and infolen.
enum class HeaderBytes : quint8 {
    Utf8, // a UTF-8 file: 2 to 4 bytes a character
    Gbk,  // a GBK file: 2 bytes a character (4 for a character beyond the BMP)
};

struct TokenizeOptions {
    HeaderBytes bytes = HeaderBytes::Utf8;
    // Read "[field:" tags outside blocks as well (for showing a row template on its own).
    bool fieldsEverywhere = false;
};

// Takes each token as soon as it is known; returns false to stop there.
using TokenReceiver = std::function<bool(const TemplateToken &token)>;

// Hands the text's tokens over one at a time, in order. Returns false when the receiver stopped.
bool TokenizeTemplate(QStringView text, const TokenReceiver &receive, const TokenizeOptions &options = {});

// Every token of the text, in order.
QList<TemplateToken> TokenizeTemplate(QStringView text, const TokenizeOptions &options = {});

// Partial-header mode, for what is being typed: the tokens of a header's beginning. `header` runs
// from just after "{dede:" (or "[field:") to the cursor, its closing character not yet written.
// The TagName (none when the text starts with whitespace or "/"), then the attributes as they
// would be read were the header closed there: a name runs to its "=" ("flag row=" is one name),
// a quoted value still open is Unterminated and "\}" is no end. Offsets are into `header`.
QList<TemplateToken> TokenizePartialHeader(QStringView header, TagSpace space);

// The length DedeCMS holds against its 1,024-byte limit, for a header's text between "{dede:"
// (or "[field:") and its closing character, a single tag's "/" included or not.
qsizetype MeasuredHeaderBytes(QStringView header, HeaderBytes bytes = HeaderBytes::Utf8);

// DedeCMS's limits: a longer header is dropped; a longer name is cut.
constexpr qsizetype kMaxHeaderBytes = 1024;
constexpr qsizetype kMaxTagNameBytes = 64;

// What opens a tag's header and an inner tag's header.
inline constexpr QStringView kTagOpen = u"{dede:";
inline constexpr QStringView kFieldOpen = u"[field:";

// Whitespace as DedeCMS's parser reads it: space, tab, CR and LF, which it treats alike and
// collapses to one space in a header.
inline bool IsTemplateSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

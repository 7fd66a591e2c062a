#pragma once
// What DedeCMS does with each tag it knows: how the tag is written, which attributes it reads and
// what their values may be. One table (TagRules.cpp) that the template checker consults.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// How a tag is written.
enum class TagForm {
    Single, // {dede:name .../} only; without the slash it swallows the text after it
    Block,  // {dede:name ...}...{/dede:name} only
    Either, // both are read
};

// What a block holds between its header and its end tag.
enum class TagBody {
    Template, // text with {dede:} tags and [field:] inner tags, read again by the tag
    Fields,   // a row template: only its [field:] inner tags are read; a {dede:} tag in it
              // reaches the page as text
    Raw,      // PHP code or text taken as it stands: nothing in it is a tag
};

// What an attribute's value may be. An empty value always passes: it means the default.
enum class ValueKind {
    Text,        // anything
    Number,      // digits
    TypeIds,     // digits, a comma-separated list of numbers, or "top"
    NumberList,  // a comma-separated list of numbers
    Range,       // "n" or "n,m", as after LIMIT
    Choice,      // one of the choices, spelled exactly
    ChoiceParts, // choices joined with "." or ",", e.g. "image.commend"
    Letters,     // a comma-separated list of single letters from the choices
    Words,       // a comma-separated list of words from the choices
    GlobalName,  // the name of a PHP global, without "$"
    Function,    // a PHP expression in which @me stands for the value
};

struct AttributeRule {
    QStringList names;           // the usual spelling first; the others are read the same way
    ValueKind kind = ValueKind::Text;
    QStringList choices = {};    // for Choice, ChoiceParts, Letters and Words; for Number, values read besides numbers
    bool intoSql = false;        // the value is written into an SQL statement as it stands
    QString needs = {};          // the attribute is ignored unless this one is set to a non-zero value
    bool lowerCased = false;     // DedeCMS lower-cases the value before it compares it
};

struct TagRule {
    QString name;                    // lower case, as the tag is looked up
    TagForm form = TagForm::Block;
    TagBody body = TagBody::Template;
    bool checksAttributes = true;    // false: which attributes the tag reads is not known here
    QList<AttributeRule> attributes = {};
};

// The rule of a tag by its lower-case name (for "field.title" and "global.name", the part before
// the dot), or nullptr for a tag the table does not know.
const TagRule *FindTagRule(QStringView lowerName);

// The rule of one of the tag's attributes by its lower-case name, or nullptr if the tag never
// reads it. function, runphp, source and alt are read on every tag (alt by nobody: a comment).
const AttributeRule *FindAttributeRule(const TagRule &tag, QStringView lowerName);

// Every attribute name the tag reads, the ones every tag has included: for suggesting the name
// a misspelt one meant.
QStringList AttributeNames(const TagRule &tag);

// Whether DedeCMS renders a tag of this lower-case name (the part before a dot) on a site's pages:
// the table's tags, the tag libraries of a stock install, the names the page classes handle and
// the aliases of arclist and flink. Any other name renders as nothing.
bool IsKnownTagName(QStringView lowerName);

// Every name IsKnownTagName knows.
const QStringList &KnownTagNames();

// The fields a row template's [field:name/] commonly reads (of articles, channels and the like).
// A site's own content models add fields of their own, so a name not here may still be right.
const QStringList &CommonFieldNames();

// The cfg_ globals a stock install defines, which {dede:global.NAME/} reads, sorted. A site's own
// settings add more.
const QStringList &StockGlobalNames();

// Attributes that give a length in bytes of the site's character set (titlelen and the like), on
// any tag.
bool CountsBytes(QStringView lowerName);

// Every tag in the table, in table order.
const QList<TagRule> &TagRules();

#include "core/TagRules.h"

using namespace Qt::StringLiterals;

namespace {

// Short forms for the table's rows.
AttributeRule text(QStringList names)
{
    return {.names = std::move(names)};
}

AttributeRule number(QStringList names, bool intoSql = false)
{
    return {.names = std::move(names), .kind = ValueKind::Number, .intoSql = intoSql};
}

AttributeRule of(QStringList names, ValueKind kind, QStringList choices = {}, bool intoSql = false)
{
    return {.names = std::move(names), .kind = kind, .choices = std::move(choices), .intoSql = intoSql};
}

// orderby and orderway: DedeCMS lower-cases their values (orderby='PubDate' and orderway='DESC'
// work).
AttributeRule order(QStringList names, QStringList choices)
{
    AttributeRule rule = of(std::move(names), ValueKind::Choice, std::move(choices));
    rule.lowerCased = true;
    return rule;
}

constexpr bool kSql = true;

const QStringList kOrderWays = {u"desc"_s, u"asc"_s};
const QStringList kFlagLetters = {u"h"_s, u"c"_s, u"p"_s, u"f"_s, u"s"_s, u"j"_s, u"a"_s, u"b"_s};

// The tags DedeCMS knows, with the attributes each reads. Which tags are single, block or both:
//
//   tag             form    why
//   field, global   Single  a value in place; a block form (runphp) is read when its end tag is there
//   pagebreak       Single  a marker in the body text
//   prenext         Single  links to the neighbouring articles
//   softmsg         Single  the download page's notice
//   pagelist        Single  the pager of a list page
//   include         Single  pulls in another template file
//   flink           Either  {dede:flink row='24'/} lists links; a block gives its own markup
//   php             Block   PHP code up to {/dede:php}; nothing in it is a tag
//   arclist, list, channel, channelartlist, sql, loop, infolink
//                   Block   they repeat their inner template for each row
//
// A tag that is not in the table is a block when its end tag is there and is otherwise reported
// as never closed; its attributes are not checked.
QList<TagRule> makeRules()
{
    return {
        {.name = u"arclist"_s,
         .form = TagForm::Block,
         .attributes = {
             of({u"typeid"_s}, ValueKind::TypeIds, {}, kSql),
             number({u"row"_s}, kSql),
             number({u"col"_s}),
             number({u"titlelen"_s, u"titlelength"_s}),
             number({u"infolen"_s, u"infolength"_s}),
             number({u"imgwidth"_s}),
             number({u"imgheight"_s}),
             of({u"type"_s}, ValueKind::ChoiceParts, {u"image"_s, u"commend"_s, u"spec"_s}),
             order({u"orderby"_s, u"sort"_s},
                {u"hot"_s, u"click"_s, u"sortrank"_s, u"pubdate"_s, u"id"_s, u"near"_s, u"lastpost"_s, u"scores"_s,
                 u"goodpost"_s, u"badpost"_s, u"rand"_s}),
             order({u"orderway"_s}, kOrderWays),
             text({u"keyword"_s}),
             of({u"flag"_s, u"att"_s}, ValueKind::Letters, kFlagLetters),
             of({u"noflag"_s}, ValueKind::Letters, kFlagLetters),
             // -1 is the special topics' channel, which DedeCMS's own topic page template uses.
             of({u"channelid"_s}, ValueKind::Number, {u"-1"_s}, kSql),
             number({u"subday"_s}, kSql),
             of({u"limit"_s}, ValueKind::Range, {}, kSql),
             of({u"idlist"_s}, ValueKind::NumberList, {}, kSql),
             {.names = {u"addfields"_s}, .needs = u"channelid"_s},
             text({u"getall"_s}),
             text({u"cross"_s}),
             text({u"writer"_s}),
             text({u"tablewidth"_s}),
             number({u"pagesize"_s}),
             text({u"tagid"_s}),
             text({u"isweight"_s}),
             of({u"notypeid"_s}, ValueKind::NumberList, {}, kSql), // 5.7.88 on
         }},
        {.name = u"list"_s,
         .form = TagForm::Block,
         .attributes = {
             number({u"pagesize"_s}, kSql), // the only row count it honours: row is never read
             number({u"col"_s}),
             number({u"titlelen"_s}),
             number({u"infolen"_s}),
             number({u"imgwidth"_s}),
             number({u"imgheight"_s}),
             text({u"listtype"_s}),
             order({u"orderby"_s},
                {u"senddate"_s, u"id"_s, u"hot"_s, u"click"_s, u"lastpost"_s, u"weight"_s}), // weight: 5.7.88 on
             order({u"orderway"_s}, kOrderWays),
             text({u"tablewidth"_s}),
         }},
        {.name = u"pagelist"_s,
         .form = TagForm::Single,
         .attributes = {
             number({u"listsize"_s}),
             of({u"listitem"_s}, ValueKind::Words,
                {u"index"_s, u"pre"_s, u"pageno"_s, u"next"_s, u"end"_s, u"option"_s, u"info"_s}),
         }},
        {.name = u"channel"_s,
         .form = TagForm::Block,
         .attributes = {
             number({u"typeid"_s}, kSql),
             number({u"reid"_s}),
             number({u"row"_s}, kSql), // goes unquoted into LIMIT
             number({u"col"_s}),
             of({u"type"_s}, ValueKind::Choice, {u"top"_s, u"son"_s, u"self"_s, u"sun"_s}), // sun reads as son
             text({u"currentstyle"_s}),
             text({u"cacheid"_s}),
         }},
        {.name = u"channelartlist"_s,
         .form = TagForm::Block,
         .attributes = {
             of({u"typeid"_s}, ValueKind::TypeIds, {}, kSql),
             number({u"row"_s}, kSql),
             text({u"cacheid"_s}),
         }},
        {.name = u"field"_s,
         .form = TagForm::Single,
         .body = TagBody::Raw,
         .attributes = {
             text({u"name"_s}),
             of({u"function"_s}, ValueKind::Function),
             text({u"noteid"_s}),
             text({u"type"_s}),
             text({u"display"_s}),
             text({u"runphp"_s}),
             text({u"source"_s}),
         }},
        {.name = u"global"_s,
         .form = TagForm::Single,
         .body = TagBody::Raw,
         .attributes = {
             of({u"name"_s}, ValueKind::GlobalName),
             of({u"function"_s}, ValueKind::Function),
         }},
        {.name = u"prenext"_s,
         .form = TagForm::Single,
         .attributes = {
             of({u"get"_s}, ValueKind::Choice, {u"pre"_s, u"preimg"_s, u"next"_s, u"nextimg"_s}),
         }},
        {.name = u"flink"_s,
         .form = TagForm::Either,
         .attributes = {
             of({u"type"_s}, ValueKind::Choice, {u"textall"_s, u"text"_s, u"image"_s}),
             number({u"row"_s}, kSql),
             number({u"titlelen"_s}),
             number({u"linktype"_s}),
             number({u"typeid"_s}, kSql),
         }},
        {.name = u"sql"_s,
         .form = TagForm::Block,
         .attributes = {
             text({u"sql"_s}),
             text({u"appname"_s}),
         }},
        {.name = u"loop"_s,
         .form = TagForm::Block,
         .attributes = {
             text({u"table"_s, u"tablename"_s}),
             number({u"row"_s}, kSql),
             text({u"sort"_s}),
             text({u"if"_s, u"ifcase"_s}),
             order({u"orderway"_s}, kOrderWays),
         }},
        {.name = u"pagebreak"_s, .form = TagForm::Single},
        {.name = u"softmsg"_s, .form = TagForm::Single},
        {.name = u"infolink"_s, .form = TagForm::Block},
        {.name = u"include"_s, .form = TagForm::Single, .checksAttributes = false},
        {.name = u"php"_s, .form = TagForm::Block, .body = TagBody::Raw, .checksAttributes = false},
    };
}

} // namespace

const QList<TagRule> &TagRules()
{
    static const QList<TagRule> rules = makeRules();
    return rules;
}

const TagRule *FindTagRule(QStringView lowerName)
{
    for (const TagRule &rule : TagRules()) {
        if (rule.name == lowerName)
            return &rule;
    }
    return nullptr;
}

const AttributeRule *FindAttributeRule(const TagRule &tag, QStringView lowerName)
{
    for (const AttributeRule &rule : tag.attributes) {
        for (const QString &name : rule.names) {
            if (name == lowerName)
                return &rule;
        }
    }
    return nullptr;
}

bool CountsBytes(QStringView lowerName)
{
    return lowerName == u"titlelen" || lowerName == u"titlelength" || lowerName == u"infolen"
        || lowerName == u"infolength";
}

#include "core/TagRules.h"

#include <QSet>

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

// What DedeCMS reads on every tag that gets a value: function= (a PHP expression of @me),
// runphp='yes' with its source=, and alt=, a comment nobody reads.
const QList<AttributeRule> &everyTagsAttributes()
{
    static const QList<AttributeRule> rules = {
        of({u"function"_s}, ValueKind::Function),
        text({u"runphp"_s}),
        text({u"source"_s}),
        text({u"alt"_s}),
    };
    return rules;
}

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
         .body = TagBody::Fields,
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
         .body = TagBody::Fields,
         .attributes = {
             number({u"pagesize"_s}, kSql), // the only row count it honours: row is never read
             number({u"col"_s}),
             number({u"titlelen"_s}),
             number({u"infolen"_s}),
             number({u"imgwidth"_s}),
             number({u"imgheight"_s}),
             text({u"listtype"_s}),
             // sortrank and pubdate order by sortrank, as any other value does on a list page;
             // on the tag page (taglist.htm) sortrank is the one order it knows.
             order({u"orderby"_s}, {u"senddate"_s, u"id"_s, u"hot"_s, u"click"_s, u"lastpost"_s, u"weight"_s,
                                    u"sortrank"_s, u"pubdate"_s}), // weight: 5.7.88 on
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
         .body = TagBody::Fields,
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
             text({u"noteid"_s}),
             text({u"type"_s}),
             text({u"display"_s}),
             // The picture set field (imgurls) is laid out by its own handler, which reads these.
             number({u"row"_s}),
             number({u"col"_s}),
             number({u"pagesize"_s}),
             number({u"maxwidth"_s}),
             number({u"ddmaxwidth"_s}),
             number({u"pagepicnum"_s}),
         }},
        {.name = u"global"_s,
         .form = TagForm::Single,
         .body = TagBody::Raw,
         .attributes = {
             of({u"name"_s}, ValueKind::GlobalName),
         }},
        {.name = u"prenext"_s,
         .form = TagForm::Single,
         .attributes = {
             of({u"get"_s}, ValueKind::Choice, {u"pre"_s, u"preimg"_s, u"next"_s, u"nextimg"_s}),
         }},
        {.name = u"flink"_s,
         .form = TagForm::Either,
         .body = TagBody::Fields,
         .attributes = {
             of({u"type"_s}, ValueKind::Choice, {u"textall"_s, u"text"_s, u"image"_s}),
             number({u"row"_s}, kSql),
             number({u"titlelen"_s}),
             number({u"linktype"_s}),
             number({u"typeid"_s}, kSql),
         }},
        {.name = u"sql"_s,
         .form = TagForm::Block,
         .body = TagBody::Fields,
         .attributes = {
             text({u"sql"_s}),
             text({u"appname"_s}),
         }},
        {.name = u"loop"_s,
         .form = TagForm::Block,
         .body = TagBody::Fields,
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
    for (const QList<AttributeRule> *rules : {&tag.attributes, &everyTagsAttributes()}) {
        for (const AttributeRule &rule : *rules) {
            if (rule.names.contains(lowerName))
                return &rule;
        }
    }
    return nullptr;
}

QStringList AttributeNames(const TagRule &tag)
{
    QStringList names;
    for (const QList<AttributeRule> *rules : {&tag.attributes, &everyTagsAttributes()}) {
        for (const AttributeRule &rule : *rules)
            names += rule.names;
    }
    return names;
}

bool IsKnownTagName(QStringView lowerName)
{
    static const QSet<QString> names(KnownTagNames().cbegin(), KnownTagNames().cend());
    return names.contains(lowerName.toString());
}

const QStringList &KnownTagNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const TagRule &rule : TagRules())
            all.append(rule.name);
        // The tag libraries of 5.7 (include/taglib/*.lib.php; bshare in 5.7 GA, mda in 5.7 SP2,
        // qrcode up to 5.7.88), the names the page classes handle themselves (list pages, article
        // pages, free lists, RSS), those the parser fills itself, and the aliases MakeOneTag maps
        // to arclist and flink.
        all += QStringList{
            u"adminname"_s, u"arclistsg"_s, u"arcpagelist"_s, u"ask"_s, u"asktype"_s, u"autochannel"_s,
            u"bookcontentlist"_s, u"booklist"_s, u"bshare"_s, u"cattree"_s, u"demotag"_s, u"feedback"_s,
            u"flinktype"_s, u"group"_s, u"groupthread"_s, u"hotwords"_s, u"infoguide"_s, u"json"_s,
            u"likearticle"_s, u"likepage"_s, u"likesgpage"_s, u"mda"_s, u"memberinfos"_s, u"memberlist"_s,
            u"myad"_s, u"mynews"_s, u"mytag"_s, u"productimagelist"_s, u"qrcode"_s, u"sonchannel"_s,
            u"tag"_s, u"type"_s, u"vote"_s,
            u"fieldlist"_s, u"pagetitle"_s, u"freelist"_s, u"pageno"_s, u"rssitem"_s, u"likewords"_s,
            u"foreach"_s, u"var"_s,
            u"artlist"_s, u"likeart"_s, u"hotart"_s, u"imglist"_s, u"imginfolist"_s, u"coolart"_s,
            u"specart"_s, u"autolist"_s, u"friendlink"_s};
        all.removeDuplicates();
        return all;
    }();
    return names;
}

const QStringList &CommonFieldNames()
{
    // Articles (the archives table and its addon tables' usual fields), channels, the fields list
    // libraries add to a row, and what the parser fills itself.
    static const QStringList names = {
        u"id"_s, u"aid"_s, u"typeid"_s, u"typeid2"_s, u"sortrank"_s, u"flag"_s, u"ismake"_s, u"channel"_s,
        u"arcrank"_s, u"click"_s, u"money"_s, u"title"_s, u"shorttitle"_s, u"fulltitle"_s, u"color"_s,
        u"writer"_s, u"source"_s, u"litpic"_s, u"picname"_s, u"pubdate"_s, u"senddate"_s, u"mid"_s,
        u"keywords"_s, u"lastpost"_s, u"scores"_s, u"goodpost"_s, u"badpost"_s, u"voteid"_s,
        u"notpost"_s, u"description"_s, u"info"_s, u"infos"_s, u"filename"_s, u"dutyadmin"_s,
        u"weight"_s, u"arcurl"_s, u"typeurl"_s, u"typename"_s, u"typedir"_s, u"typelink"_s,
        u"image"_s, u"imglink"_s, u"textlink"_s, u"plusurl"_s, u"memberurl"_s, u"templeturl"_s,
        u"phpurl"_s, u"indexurl"_s, u"indexname"_s, u"autoindex"_s, u"itemindex"_s, u"global"_s,
        u"array"_s, u"body"_s, u"reid"_s, u"topid"_s, u"currentstyle"_s, u"sonids"_s, u"content"_s,
        u"typetitle"_s, u"tagname"_s, u"link"_s, u"tag"_s, u"url"_s, u"webname"_s, u"logo"_s,
        u"dtp"_s, u"pagelist"_s, u"rank"_s, u"total"_s,
        // The stock content models' own tables: articles, pictures, software, products.
        u"redirecturl"_s, u"templet"_s, u"userip"_s, u"pagestyle"_s, u"maxwidth"_s, u"imgurls"_s,
        u"ddmaxwidth"_s, u"pagepicnum"_s, u"filetype"_s, u"language"_s, u"softtype"_s, u"accredit"_s,
        u"os"_s, u"softrank"_s, u"officialurl"_s, u"officialdemo"_s, u"softsize"_s, u"softlinks"_s,
        u"introduce"_s, u"daccess"_s, u"needmoney"_s, u"price"_s, u"trueprice"_s, u"brand"_s,
        u"units"_s};
    return names;
}

bool CountsBytes(QStringView lowerName)
{
    return lowerName == u"titlelen" || lowerName == u"titlelength" || lowerName == u"infolen"
        || lowerName == u"infolength";
}

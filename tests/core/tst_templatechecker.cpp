// The template checker: each rule with a text that sets it off and a like text that does not,
// where findings point (lines, columns in characters), and real templates that must pass.

#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/BuilderDescriptions.h"
#include "core/ChannelComposer.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"
#include "core/SnippetCatalogue.h"
#include "core/TemplateChecker.h"

#include <QMap>
#include <QTest>

using namespace Qt::StringLiterals;

// Tests the template checker through CheckTemplate and CheckTemplateFile. Table rows pair each
// rule with a text that must raise it exactly once, at a given line and column, and with a like
// text that must not raise it. Further slots pin message wording, fix and suggestion edits, the
// order in which findings arrive, counting by charset, engine detection by path, and the texts the
// program composes itself. Findings come back either as a list or one at a time through a
// receiver, and the receiver's false return stops the check. HeaderBytes is declared a metatype
// here so that QTest data columns can carry it.
Q_DECLARE_METATYPE(HeaderBytes)

namespace {

// Every rule the checker has, with its severity.
const QMap<QString, Severity> kRules = {
    {u"header-too-long"_s, Severity::Error},
    {u"tag-name-too-long"_s, Severity::Error},
    {u"tag-not-closed"_s, Severity::Error},
    {u"field-not-closed"_s, Severity::Error},
    {u"brace-in-header"_s, Severity::Error},
    {u"bracket-in-field"_s, Severity::Error},
    {u"quote-in-value"_s, Severity::Error},
    {u"space-in-bare-value"_s, Severity::Error},
    {u"stray-text"_s, Severity::Error},
    {u"missing-slash"_s, Severity::Error},
    {u"unclosed-block"_s, Severity::Error},
    {u"function-unbalanced"_s, Severity::Error},
    {u"empty-tag-name"_s, Severity::Error},
    {u"tag-in-field-body"_s, Severity::Error},
    {u"nested-block"_s, Severity::Error},
    {u"field-missing-slash"_s, Severity::Error},
    {u"header-closed-early"_s, Severity::Error},
    {u"full-width-punctuation"_s, Severity::Error},
    {u"unknown-tag"_s, Severity::Warning},
    {u"custom-tag"_s, Severity::Note},
    {u"unknown-field"_s, Severity::Warning},
    {u"php-tag"_s, Severity::Warning},
    {u"spaced-tag-open"_s, Severity::Warning},
    {u"tag-open-case"_s, Severity::Warning},
    {u"other-engine"_s, Severity::Note},
    {u"unclosed-quote"_s, Severity::Warning},
    {u"unknown-attribute"_s, Severity::Warning},
    {u"bad-value"_s, Severity::Warning},
    {u"not-a-number"_s, Severity::Warning},
    {u"addfields-without-channelid"_s, Severity::Warning},
    {u"global-dollar"_s, Severity::Warning},
    {u"unknown-function"_s, Severity::Warning},
    {u"duplicate-attribute"_s, Severity::Warning},
    {u"stray-end-tag"_s, Severity::Warning},
    {u"byte-length"_s, Severity::Note},
};

// A text that sets the rule off once, at the line and column given.
struct Triggered {
    // Passed straight to QTest::newRow as the row's name, which takes a const char* rather than a
    // QString.
    const char *name;
    // Checked as a whole template, with nothing before or after it.
    QString text;
    // Rule id. It must be a key of kRules, and the finding must carry the severity kRules gives
    // it.
    QString rule;
    // One-based line of the finding. A lone CR, an LF and a CR LF pair each end a line, as the
    // positions rows show.
    int line = 1;
    // One-based column counted in characters, with a surrogate pair counted as one. For
    // "<p>{dede:...", the tag starts at column 4.
    int column = 1;
    // Left empty, the message is not compared; triggered() then only requires it to be non-empty
    // and on one line.
    QString message = {}; // the whole message, where it is pinned
};

// A text like one above that must not set the rule off.
struct Quiet {
    // Row name for QTest::newRow.
    const char *name;
    // Text that may raise other rules freely; only the rule below must stay silent.
    QString text;
    // Rule id that must not appear among the findings for the text. It must also be a key of
    // kRules, or everyRuleHasBothRows fails.
    QString rule;
};

// The header of the first kTriggered row counts "arclist keyword='" as 17 bytes, then 400 × 3 =
// 1,200 bytes, then 1 for the closing quote: 1,218, the figure its message pins.
const QString kWideValue400 = QString(400, u'文'); // 400 characters, 1,200 bytes in UTF-8: a header of 1,218
// At 3 bytes per character, this value stays well under the 1,024-byte limit, so the header built
// from it must pass.
const QString kWideValue300 = QString(300, u'文'); // 900 bytes

// A header as DedeCMS measures it against its 1,024-byte limit: from after "{dede:" to the "/" of
// "/}", whitespace runs as one space. "arclist title=''" is 16 bytes, 336 文 1,008 more.
const QString kHeader1024 = u"{dede:arclist title='"_s + QString(336, u'文') + u"'/}"_s;
// One ASCII "a" after kHeader1024's 1,008 bytes of 文 makes 15 + 1,009 + 1 = 1,025 bytes. The two
// constants thus sit one byte either side of the limit.
const QString kHeader1025 = u"{dede:arclist title='"_s + QString(336, u'文') + u"a'/}"_s;
// 1,024 measured bytes in 2,545 written: every run of spaces, tabs and line breaks counts once.
const QString kSpacedHeader1024 = u"{dede:arclist     \n\n\t  title='"_s + u"a    "_s.repeated(504) + u"'  \r\n /}"_s;

// Each entry becomes one row of triggered(). The rule must fire exactly once for its text, at the
// given line and column; where a message is given, it is compared in full. A duplicated rule in a
// text would fail the row.
const QList<Triggered> kTriggered = {
    {"header over 1024 bytes in UTF-8", u"{dede:arclist keyword='"_s + kWideValue400 + u"'}x{/dede:arclist}"_s,
     u"header-too-long"_s, 1, 1,
     u"{dede:arclist} 的标签头有 1218 字节（按 UTF-8 计），超过 1024 字节，DedeCMS 会丢掉整个标签"_s},
    {"header of 1025 bytes", kHeader1025, u"header-too-long"_s, 1, 1,
     u"{dede:arclist/} 的标签头有 1025 字节（按 UTF-8 计），超过 1024 字节，DedeCMS 会丢掉整个标签"_s},
    {"header over 1024 bytes in a field", u"{dede:sql sql='x'}[field:title function='"_s + kWideValue400 + u"'/]{/dede:sql}"_s,
     u"header-too-long"_s, 1, 19},
    {"tag name over 64 bytes", u"<p>{dede:"_s + QString(22, u'名') + u"/}</p>"_s, u"tag-name-too-long"_s, 1, 4},
    {"header without its brace", u"{dede:arclist row=5\r\n<a>[field:title/]</a>\r\n"_s, u"tag-not-closed"_s, 1, 1,
     u"{dede:arclist 没有结尾的 }，DedeCMS 不把它当作标签"_s},
    {"field mistyped with a brace", u"{dede:arclist}<a href=\"[field:arcurl/}\">[field:title/]</a>{/dede:arclist}"_s,
     u"field-not-closed"_s, 1, 24, u"[field:arcurl 在下一个 [field: 之前没有结尾的 ]"_s},
    {"tag mistyped with a bracket", u"<h1>{dede:field.title/]</h1>\r\n{dede:field.body/}"_s, u"tag-not-closed"_s, 1, 5},
    {"field without its bracket", u"{dede:arclist row=5}<a>[field:title/</a>{/dede:arclist}]"_s,
     u"field-not-closed"_s, 1, 24},
    {"brace inside a quoted value", u"{dede:arclist keyword='a}b' row=5}x{/dede:arclist}"_s, u"brace-in-header"_s, 1, 25,
     u"{dede:arclist} 的标签头在 keyword 的值里的 } 处提前结束（引号挡不住 }），值只剩 \"a\""_s},
    {"tag inside a quoted value", u"{dede:arclist typeid='{dede:field.typeid/}' row=5}[field:title/]{/dede:arclist}"_s,
     u"brace-in-header"_s, 1, 42,
     u"{dede:arclist} 的标签头在 typeid 的值里的 } 处提前结束（引号挡不住 }），值只剩 \"{dede:field.typeid\""_s},
    {"bracket inside a quoted value",
     u"{dede:arclist row=5}[field:title function='str_replace(\"]\",\"\",@me)'/]{/dede:arclist}"_s,
     u"bracket-in-field"_s, 1, 57},
    {"quote inside a quoted value",
     u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' keyword='it's'}...{/dede:arclist}"_s,
     u"quote-in-value"_s, 1, 71, u"keyword 的值被引号截断为 \"it\"，其后的 \"s'\" 成了多余的属性"_s},
    {"quote inside a field's value", u"{dede:list}[field:title function='str_replace('a','b',@me)'/]{/dede:list}"_s,
     u"quote-in-value"_s, 1, 47},
    {"quote never closed", u"{dede:field name='typeurl/}"_s, u"unclosed-quote"_s, 1, 18,
     u"name 的值缺少结尾的引号 '，DedeCMS 把其后直到标签头结尾的文字都读作它的值：\"typeurl\""_s},
    // What DedeCMS stores for an unclosed value: everything to the header's end, names and all.
    {"quote never closed before other attributes", u"{dede:arclist row=\"5 titlelen='30' typeid='2'}x{/dede:arclist}"_s,
     u"unclosed-quote"_s, 1, 19,
     u"row 的值缺少结尾的引号 \"，DedeCMS 把其后直到标签头结尾的文字都读作它的值：\"5 titlelen='30' typeid='2'\"，"
     u"其中的 titlelen、typeid 读不到"_s},
    // A quote later on a minified line is not taken for the value's end.
    {"quote never closed on a minified line",
     u"{dede:arclist titlelen='30}<li><a href='[field:arcurl/]'>[field:title/]</a></li>{/dede:arclist}"_s,
     u"unclosed-quote"_s, 1, 24},
    {"space in a bare value", u"{dede:arclist keyword=a b row=5}x{/dede:arclist}"_s, u"space-in-bare-value"_s, 1, 25,
     u"keyword 的值没有引号，在空格处截断为 \"a\"，其后的 \"b\" 成了多余的属性"_s},
    {"space in a bare function", u"{dede:list}[field:pubdate function=MyDate('Y-m-d', @me)/]{/dede:list}"_s,
     u"space-in-bare-value"_s, 1, 52},
    {"word without a value", u"{dede:arclist foo row=5}x{/dede:arclist}"_s, u"stray-text"_s, 1, 15,
     u"\"foo\" 不是属性（后面没有 =），它和其后的 row 连成了属性名 \"foo row\"，row 读不到"_s},
    {"single tag without its slash", u"{dede:field.description}\r\n<p>更多内容</p>\r\n{dede:field.title/}"_s,
     u"missing-slash"_s, 1, 1},
    {"flink without slash or end tag", u"<div>{dede:flink row='24'}</div>"_s, u"missing-slash"_s, 1, 6},
    // DedeCMS takes "/}" only with nothing between: "/ }" leaves a block that runs to the next "/}".
    {"single tag with a space inside its slash and brace", u"<p>{dede:field.title / }</p>"_s, u"missing-slash"_s, 1, 4},
    {"block never closed", u"{dede:arclist row=5}\r\n<a>[field:title/]</a>\r\n"_s, u"unclosed-block"_s, 1, 1,
     u"{dede:arclist} 没有对应的 {/dede:arclist}（区分大小写）：DedeCMS 读到这里报错并停止解析，它和其后的全部内容原样出现在页面上"_s},
    {"block never closed before a single tag", u"{dede:arclist row=5}<a>[field:title/]</a>{/dede:arclsit}{dede:global.x/}"_s,
     u"unclosed-block"_s, 1, 1,
     u"{dede:arclist} 没有对应的 {/dede:arclist}（区分大小写）：DedeCMS 把它一直读到其后第一个 /} 为止，中间的文字和标签都被吞掉"_s},
    {"empty tag name", u"<p>{dede: arclist row='5'}x{/dede:arclist}</p>"_s, u"empty-tag-name"_s, 1, 4},
    {"dede tag in a row template", u"{dede:arclist row='5'}<a>[field:title/]</a>{dede:global.cfg_webname/}{/dede:arclist}"_s,
     u"tag-in-field-body"_s, 1, 44,
     u"{dede:global.cfg_webname/} 写在 {dede:arclist} 的内容里：arclist 只解析其中的 [field:] 标签，它会原样出现在页面上；"
     u"应写 [field:global.cfg_webname/]"_s},
    {"dede tag over two lines in a row template",
     u"{dede:arclist}[field:title/]{dede:global.cfg_webname\n function='trim(@me)'/}{/dede:arclist}"_s,
     u"tag-in-field-body"_s, 1, 29},
    {"dede field in a channel row", u"{dede:channel type='son'}<a>{dede:field.typename/}</a>{/dede:channel}"_s,
     u"tag-in-field-body"_s, 1, 29},
    {"arclist in an arclist", u"{dede:arclist row='2'}<a>{dede:arclist row='3'}[field:title/]{/dede:arclist}</a>{/dede:arclist}"_s,
     u"nested-block"_s, 1, 26},
    {"field without its slash", u"{dede:arclist}<a href='[field:arcurl]'>[field:title/]</a>{/dede:arclist}"_s,
     u"field-missing-slash"_s, 1, 24,
     u"[field:arcurl] 没有以 /] 结尾，也没有 [/field:arcurl]：DedeCMS 把其后直到下一个 /] 的文字都当作它的内容吞掉；"
     u"应写 [field:arcurl/]"_s},
    {"header closed one brace early", u"{dede:arclist typeid='1'} row='10'}<li>[field:title/]</li>{/dede:arclist}"_s,
     u"header-closed-early"_s, 1, 26},
    {"full-width quotes", u"{dede:arclist row=‘5’ titlelen='30'}x{/dede:arclist}"_s, u"full-width-punctuation"_s, 1, 15},
    {"full-width equals sign", u"{dede:arclist row＝'5' titlelen='30'}x{/dede:arclist}"_s, u"full-width-punctuation"_s, 1, 15},
    {"full-width space after the name", u"{dede:arclist　row='5'}x{/dede:arclist}"_s, u"full-width-punctuation"_s, 1, 14},
    {"misspelt tag", u"{dede:arclsit row='5'}<li>[field:title/]</li>{/dede:arclsit}"_s, u"unknown-tag"_s, 1, 7,
     u"DedeCMS 没有 arclsit 标签，它连同内容在页面上什么也不显示；是不是 arclist？"_s},
    {"misspelt field tag", u"<h1>{dede:filed.title/}</h1>"_s, u"unknown-tag"_s, 1, 11},
    {"tag of the site's own library", u"{dede:mywidget/}"_s, u"custom-tag"_s, 1, 7,
     u"DedeCMS 自带的标签里没有 mywidget：若是网站自己的标签库（include/taglib/mywidget.lib.php）加的，写进 .vellumark.ini 的 "
     u"[names] tags=；否则它连同内容在页面上什么也不显示"_s},
    {"misspelt field", u"{dede:arclist}[field:titel/]{/dede:arclist}"_s, u"unknown-field"_s, 1, 22,
     u"[field:titel/] 的 titel 不是常见的字段名，行里没有这个字段时输出空白；是不是 title？"_s},
    {"php block", u"{dede:php}$a = array(1, 2); echo \"{dede:x}\" . $a[0];{/dede:php}"_s, u"php-tag"_s, 1, 1},
    {"space after the brace", u"<p>{ dede:global.cfg_webname/}</p>"_s, u"spaced-tag-open"_s, 1, 4,
     u"\"{ dede:\" 里有空格，DedeCMS 不把它当作标签，会原样留在页面上；应写 {dede:"_s},
    {"space in an end tag", u"{dede:arclist row='1'}A{/dede:arclist }<b>x</b>"_s, u"spaced-tag-open"_s, 1, 24},
    {"tag opening in upper case", u"<p>{DEDE:global.cfg_webname/}</p>"_s, u"tag-open-case"_s, 1, 4,
     u"{DEDE: 不是标签：DedeCMS 只认小写的 {dede:，它会原样留在页面上"_s},
    {"field opening in another case", u"{dede:arclist}[Field:Title/]{/dede:arclist}"_s, u"tag-open-case"_s, 1, 15},
    {"member centre template", u"<ul>{dede:datalist}<li>{dede:field.title/}</li>{/dede:datalist}</ul>"_s,
     u"other-engine"_s, 1, 5},
    {"PHP page", u"<html><?php echo $cart; ?>{dede:global.cfg_webname/}</html>"_s, u"other-engine"_s, 1, 7},
    // The strongest sign is named wherever it is, even after a weaker one, in upper case too.
    {"two signs of the other engine", u"<?php ?>\n<b>{DEDE:IF $a==1}x{/dede:if}</b>"_s, u"other-engine"_s, 2, 4},
    {"misspelt attribute", u"{dede:list titlelenght='30'}x{/dede:list}"_s, u"unknown-attribute"_s, 1, 12,
     u"{dede:list} 不读 titlelenght 属性，写了不起作用；是不是 titlelen？"_s},
    {"end tag in another case", u"{dede:arclist row='1'}A{/dede:ArcList}<b>x</b>"_s, u"stray-end-tag"_s, 1, 24,
     u"{/dede:ArcList} 和前面的 {dede:arclist} 大小写不同，DedeCMS 不把它当作结束标签（区分大小写），它会原样留在页面上"_s},
    {"unbalanced parenthesis", u"{dede:field.pubdate function=\"MyDate('Y-m-d',@me\"/}"_s, u"function-unbalanced"_s, 1, 30},
    {"unbalanced quote", u"{dede:list}[field:title function=\"cn_substr('@me,20)\"/]{/dede:list}"_s,
     u"function-unbalanced"_s, 1, 34},
    {"row on list", u"{dede:list row='10'}x{/dede:list}"_s, u"unknown-attribute"_s, 1, 12,
     u"{dede:list} 不读 row 属性，写了不起作用"_s},
    {"orderby not known", u"{dede:arclist orderby='pubdat'}x{/dede:arclist}"_s, u"bad-value"_s, 1, 23},
    {"orderby not known to list", u"{dede:list orderby='title'}x{/dede:list}"_s, u"bad-value"_s, 1, 20},
    {"flag letter not known", u"{dede:arclist flag='c,x'}x{/dede:arclist}"_s, u"bad-value"_s, 1, 20},
    {"orderway not known", u"{dede:arclist orderway=up}x{/dede:arclist}"_s, u"bad-value"_s, 1, 24},
    {"arclist type not known", u"{dede:arclist type='top'}x{/dede:arclist}"_s, u"bad-value"_s, 1, 20},
    {"channel type not known", u"{dede:channel type='all'}x{/dede:channel}"_s, u"bad-value"_s, 1, 20},
    {"listitem word not known", u"{dede:pagelist listitem='index,last'/}"_s, u"bad-value"_s, 1, 25},
    {"row not a number", u"{dede:arclist row='5a'}x{/dede:arclist}"_s, u"not-a-number"_s, 1, 19,
     u"{dede:arclist} 的 row 应为数字，却是 \"5a\"，会原样写进 SQL 语句"_s},
    {"typeid not a number", u"{dede:arclist typeid='news'}x{/dede:arclist}"_s, u"not-a-number"_s, 1, 22},
    {"pagesize not a number", u"{dede:list pagesize=ten}x{/dede:list}"_s, u"not-a-number"_s, 1, 21},
    {"addfields without channelid", u"{dede:arclist addfields='price' row=5}x{/dede:arclist}"_s,
     u"addfields-without-channelid"_s, 1, 15},
    {"addfields with channelid 0", u"{dede:arclist addfields='price' channelid='0'}x{/dede:arclist}"_s,
     u"addfields-without-channelid"_s, 1, 15},
    {"dotted global with $", u"{dede:global.$cfg_templeturl/}"_s, u"global-dollar"_s, 1, 14,
     u"{dede:global.$cfg_templeturl/} 的全局变量名 \"$cfg_templeturl\" 不该带 $，应写 \"cfg_templeturl\""_s},
    {"global name with $", u"{dede:global name='$cfg_webname'/}"_s, u"global-dollar"_s, 1, 20},
    {"inner global with $", u"{dede:sql sql='x'}[field:global.$cfg_cmspath/]{/dede:sql}"_s, u"global-dollar"_s, 1, 33},
    {"function not known", u"{dede:field.title function='nosuch(@me)'/}"_s, u"unknown-function"_s, 1, 29,
     u"{dede:field.title/} 的 function 调用的 nosuch 既不是 PHP 的函数，也不是 DedeCMS 的函数；"
     u"若是网站在 include/extend.func.php 里定义的，写进 .vellumark.ini 的 [names] functions="_s},
    {"nested function not known", u"{dede:list}[field:info function='cn_substr(ClearHtml(@me),100)'/]{/dede:list}"_s,
     u"unknown-function"_s, 1, 44},
    {"attribute written twice", u"{dede:arclist row=5 row=10}x{/dede:arclist}"_s, u"duplicate-attribute"_s, 1, 15},
    {"function written twice in a field",
     u"{dede:arclist}[field:title function='cn_substr(@me,10)' function='strtoupper(@me)'/]{/dede:arclist}"_s,
     u"duplicate-attribute"_s, 1, 28,
     u"[field:title/] 的 function 写了不止一次，只有最后一个（\"strtoupper(@me)\"）有效"_s},
    {"end tag of nothing", u"<p>x{/dede:arclist}</p>"_s, u"stray-end-tag"_s, 1, 5},
    {"titlelen in bytes", u"{dede:arclist row=5 titlelen=20}x{/dede:arclist}"_s, u"byte-length"_s, 1, 21,
     u"{dede:arclist} 的 titlelen 按字节计，不按字数：一个汉字在 UTF-8 中占 3 字节；titlelen=20 约合 8 个汉字"_s},
    {"infolength in bytes", u"{dede:arclist infolength='160'}x{/dede:arclist}"_s, u"byte-length"_s, 1, 15},
};

// Each entry becomes one row of quiet(). Only the named rule is looked at, so a text may still
// raise other findings. Each rule in kRules needs at least one entry here, or everyRuleHasBothRows
// fails.
const QList<Quiet> kQuiet = {
    // DedeCMS lower-cases orderby and orderway before it compares them.
    {"orderby and orderway in upper case", u"{dede:arclist orderby='PubDate' orderway='DESC'}x{/dede:arclist}"_s,
     u"bad-value"_s},
    {"list orderby in upper case", u"{dede:list orderby='ID' orderway='Asc'}x{/dede:list}"_s, u"bad-value"_s},
    // channelid='-1' is the special topics' channel.
    {"channelid -1", u"{dede:arclist channelid='-1' row='5'}x{/dede:arclist}"_s, u"not-a-number"_s},
    // "\}" does not end a header: DedeCMS keeps the backslash in the value and reads on.
    {"escaped brace inside a quoted value", u"{dede:arclist keyword='a\\}b' row=5}x{/dede:arclist}"_s, u"brace-in-header"_s},
    {"header of exactly 1024 bytes", kHeader1024, u"header-too-long"_s},
    {"header of 1024 bytes written with whitespace runs", kSpacedHeader1024, u"header-too-long"_s},
    {"header of 926 bytes", u"{dede:arclist keyword='"_s + kWideValue300 + u"'}x{/dede:arclist}"_s, u"header-too-long"_s},
    {"tag name of 63 bytes", u"<p>{dede:"_s + QString(21, u'名') + u"/}</p>"_s, u"tag-name-too-long"_s},
    {"header with its brace", u"{dede:arclist row=5}\r\n<a>[field:title/]</a>\r\n{/dede:arclist}"_s, u"tag-not-closed"_s},
    {"field with its bracket", u"{dede:arclist row=5}<a>[field:title/]</a>{/dede:arclist}"_s, u"field-not-closed"_s},
    {"fields one after another", u"{dede:arclist}<a href=\"[field:arcurl/]\">[field:title/]</a>{/dede:arclist}"_s,
     u"field-not-closed"_s},
    {"tag in a quoted value is another matter", u"{dede:arclist typeid='{dede:field.typeid/}'}x{/dede:arclist}"_s,
     u"tag-not-closed"_s},
    {"field outside a block", u"<a>[field:title/</a>"_s, u"field-not-closed"_s},
    {"escaped brace", u"{dede:arclist keyword='a\\}b' row=5}x{/dede:arclist}"_s, u"brace-in-header"_s},
    {"bracket outside quotes", u"{dede:arclist row=5}[field:title function='str_replace(\"a\",\"\",@me)'/]{/dede:arclist}"_s,
     u"bracket-in-field"_s},
    {"other quote inside", u"{dede:arclist keyword=\"it's\"}x{/dede:arclist}"_s, u"quote-in-value"_s},
    {"escaped quote inside", u"{dede:arclist keyword='it\\'s'}x{/dede:arclist}"_s, u"quote-in-value"_s},
    {"no space between attributes", u"{dede:arclist row='5'titlelen='20'}x{/dede:arclist}"_s, u"quote-in-value"_s},
    {"quote closed", u"{dede:field name='typeurl'/}"_s, u"unclosed-quote"_s},
    {"space before the equals sign", u"{dede:arclist flag ='c' typeid ='3' row=5}x{/dede:arclist}"_s,
     u"space-in-bare-value"_s},
    {"spaces around the equals sign", u"{dede:arclist row = 5 titlelen = 20}x{/dede:arclist}"_s, u"space-in-bare-value"_s},
    {"space before the end", u"{dede:arclist row=5 titlelen=20 }x{/dede:arclist}"_s, u"space-in-bare-value"_s},
    {"bare function without spaces", u"{dede:list}[field:pubdate function=MyDate('Y-m-d',@me)/]{/dede:list}"_s,
     u"space-in-bare-value"_s},
    {"words all with values", u"{dede:arclist foo=1 row=5}x{/dede:arclist}"_s, u"stray-text"_s},
    {"single tag with its slash", u"{dede:field.description/}\r\n<p>更多内容</p>\r\n{dede:field.title/}"_s, u"missing-slash"_s},
    {"single tag with a space before its slash", u"{dede:field.title /}"_s, u"missing-slash"_s},
    {"flink as a block", u"{dede:flink type='text'}<li>[field:link/]</li>{/dede:flink}"_s, u"missing-slash"_s},
    {"field as a block", u"{dede:field name='array' runphp='yes'}@me = 1;{/dede:field}"_s, u"missing-slash"_s},
    {"block closed", u"{dede:arclist row=5}\r\n<a>[field:title/]</a>\r\n{/dede:arclist}"_s, u"unclosed-block"_s},
    {"balanced function", u"{dede:field.pubdate function=\"MyDate('Y-m-d',@me)\"/}"_s, u"function-unbalanced"_s},
    {"parenthesis inside a string", u"{dede:list}[field:title function=\"str_replace('(','',@me)\"/]{/dede:list}"_s,
     u"function-unbalanced"_s},
    {"pagesize on list", u"{dede:list pagesize='10'}x{/dede:list}"_s, u"unknown-attribute"_s},
    {"attributes of a tag not in the table", u"{dede:likearticle row='10' mytypeid=3}x{/dede:likearticle}"_s,
     u"unknown-attribute"_s},
    {"synonyms", u"{dede:arclist sort='hot' att='c' titlelength=30}x{/dede:arclist}"_s, u"unknown-attribute"_s},
    {"values in their sets",
     u"{dede:arclist orderby='pubdate' flag='c,p' noflag='h' orderway='asc' type='image.commend'}x{/dede:arclist}"_s,
     u"bad-value"_s},
    {"empty values", u"{dede:arclist orderby='' type='' flag=''}x{/dede:arclist}"_s, u"bad-value"_s},
    {"listitem words", u"{dede:pagelist listitem='info,index,end,pre,next,pageno,option'/}"_s, u"bad-value"_s},
    {"numbers", u"{dede:arclist typeid='1,2, 3' row='5' limit='0,10' idlist='4,5'}x{/dede:arclist}"_s,
     u"not-a-number"_s},
    {"typeid top", u"{dede:channelartlist typeid='top' row=6}x{/dede:channelartlist}"_s, u"not-a-number"_s},
    {"addfields with channelid", u"{dede:arclist addfields='price' channelid='17'}x{/dede:arclist}"_s,
     u"addfields-without-channelid"_s},
    {"globals without $", u"{dede:global.cfg_templeturl/}{dede:global name='cfg_webname'/}"_s, u"global-dollar"_s},
    {"PHP and DedeCMS functions in any case",
     u"{dede:field.title function='strtoupper(HTML2TEXT(@me))'/}{dede:field.pubdate function='mydate(\"m-d\",@me)'/}"_s,
     u"unknown-function"_s},
    {"names that are not calls",
     u"{dede:field.title function='isset($x) ? $obj->render(@me) : Foo::bar(@me) . \"nosuch(\"'/}"_s,
     u"unknown-function"_s},
    {"attributes written once", u"{dede:arclist row=5 col=2}x{/dede:arclist}"_s, u"duplicate-attribute"_s},
    {"end tag of a block", u"<p>{dede:arclist}x{/dede:arclist}</p>"_s, u"stray-end-tag"_s},
    {"no byte lengths", u"{dede:arclist row=5}x{/dede:arclist}"_s, u"byte-length"_s},
    // The tag page's list orders by sortrank; on a list page it is the order anyway.
    {"list ordered by sortrank", u"{dede:list orderby='sortrank' pagesize='10'}x{/dede:list}"_s, u"bad-value"_s},
    {"function, runphp and alt on any tag",
     u"{dede:channel type='top' alt='导航' runphp='yes'}[field:typename function='strtoupper(@me)'/]{/dede:channel}"_s,
     u"unknown-attribute"_s},
    {"empty tag name at the end", u"<p>{ not a tag } {dede:}</p>"_s, u"empty-tag-name"_s},
    {"dede tags in a channelartlist", u"{dede:channelartlist row='2'}<h2>{dede:field name='typename'/}</h2>"
                                      u"{dede:arclist row='5'}[field:title/]{/dede:arclist}{/dede:channelartlist}"_s,
     u"tag-in-field-body"_s},
    {"inner global", u"{dede:arclist}[field:global.cfg_webname/]{/dede:arclist}"_s, u"tag-in-field-body"_s},
    {"arclists one after another", u"{dede:arclist row='1'}A{/dede:arclist}{dede:arclist row='2'}B{/dede:arclist}"_s,
     u"nested-block"_s},
    {"field block with runphp", u"{dede:arclist}[field:id runphp='yes']@me=@me+1;[/field:id]{/dede:arclist}"_s,
     u"field-missing-slash"_s},
    {"body starting with markup", u"{dede:arclist row='5'}<li style=\"a:b\">[field:title/]</li>{/dede:arclist}"_s,
     u"header-closed-early"_s},
    {"full-width quotes inside a value", u"{dede:arclist keyword='“引号”'}x{/dede:arclist}"_s, u"full-width-punctuation"_s},
    {"tags of the stock libraries and aliases",
     u"{dede:likearticle row='10'}x{/dede:likearticle}{dede:hotart row='5'}x{/dede:hotart}{dede:myad name='a'/}"_s,
     u"unknown-tag"_s},
    {"tags of the search page", u"{dede:likewords num='8'/}{dede:hotwords num='5'/}"_s, u"custom-tag"_s},
    {"misspelt tag is no custom tag", u"{dede:arclsit row='5'}x{/dede:arclsit}"_s, u"custom-tag"_s},
    {"fields of a site's own model", u"{dede:arclist}[field:price/][field:arcurl/][field:typename/]{/dede:arclist}"_s,
     u"unknown-field"_s},
    {"no php block", u"{dede:field.title function='php_uname()'/}"_s, u"php-tag"_s},
    {"php body is not read", u"{dede:php}$a = array(1, 2); echo \"{dede:x}\" . $a[0];{/dede:php}"_s, u"unknown-tag"_s},
    {"openings in lower case", u"{dede:arclist}[field:title/]{/dede:arclist}<p>[FIELD] {DEDE}</p>"_s, u"tag-open-case"_s},
    {"braces in a script", u"<script>var a = { dede: 1 }, b = {dedeX: 2};</script>"_s, u"spaced-tag-open"_s},
    {"front-end template", u"{dede:global.cfg_webname/}{dede:arclist}[field:title/]{/dede:arclist}"_s, u"other-engine"_s},
};

// Keeps only the findings whose rule id equals the given one exactly. They stay in the checker's
// order, so first() is the earliest in the text.
QList<Finding> ofRule(const QList<Finding> &findings, const QString &rule)
{
    QList<Finding> matching;
    for (const Finding &finding : findings) {
        if (finding.rule == rule)
            matching.append(finding);
    }
    return matching;
}

// Builds the failure text QVERIFY2 prints, one finding per line as "line:column severity [rule]
// message". For example, a field left open at column 24 prints "1:24 error [field-not-closed]
// ...".
QString describe(const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings)
        lines.append(u"%1:%2 %3 [%4] %5"_s.arg(finding.line)
                         .arg(finding.column)
                         .arg(SeverityName(finding.severity), finding.rule, finding.message));
    // A placeholder, so that a failure caused by an empty result still prints something readable.
    return lines.isEmpty() ? u"(no findings)"_s : lines.join(u'\n');
}

// Neither an error nor a warning.
QList<Finding> problems(const QList<Finding> &findings)
{
    // Keeps every finding whose severity is not Severity::Note. Tests then tolerate notes such as
    // byte-length while still failing on any error or warning.
    QList<Finding> found;
    for (const Finding &finding : findings) {
        if (finding.severity != Severity::Note)
            found.append(finding);
    }
    return found;
}

} // namespace

// Data-driven QTest slots. Each foo_data slot fills columns that foo fetches with QFETCH, one run
// per row. None of the slots share state; each one calls the checker afresh.
class TemplateCheckerTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the three tables against each other in both directions. Every rule in kRules needs at
    // least one Triggered row and one Quiet row. Every row must name a rule in kRules, so a
    // misspelt id in a Quiet row fails here instead of passing silently in quiet().
    void everyRuleHasBothRows()
    {
        // Walks kRules by iterator, because the rule id is the map key and not a value.
        for (auto rule = kRules.cbegin(); rule != kRules.cend(); ++rule) {
            const bool triggered = std::any_of(kTriggered.cbegin(), kTriggered.cend(),
                                               [&](const Triggered &row) { return row.rule == rule.key(); });
            const bool quiet = std::any_of(kQuiet.cbegin(), kQuiet.cend(),
                                           [&](const Quiet &row) { return row.rule == rule.key(); });
            QVERIFY2(triggered, qPrintable(u"no text sets off "_s + rule.key()));
            QVERIFY2(quiet, qPrintable(u"no quiet text for "_s + rule.key()));
        }
        // Reverse check: a row whose rule is missing from kRules would make kRules.value() in
        // triggered() return a default severity.
        for (const Triggered &row : kTriggered)
            QVERIFY2(kRules.contains(row.rule), row.name);
        for (const Quiet &row : kQuiet)
            QVERIFY2(kRules.contains(row.rule), row.name);
    }

    // What DedeCMS keeps of an all-Chinese title, measured with its cn_substr under php-cli: GBK
    // keeps len / 2 characters; its UTF-8 cutting overshoots to ceil(len / 3) + 1. Said once per
    // text, however many tags have a length.
    void byteLengthNoteOncePerText()
    {
        // Three tags carry lengths 30, 10 and 60, yet only one note is expected. Its figure comes
        // from the first tag: UTF-8 cutting keeps ceil(30 / 3) + 1 = 11 characters.
        const QList<Finding> findings = CheckTemplate(
            u"{dede:arclist titlelen=30}x{/dede:arclist}{dede:arclist titlelen=10}x{/dede:arclist}"
            u"{dede:list titlelen=60}x{/dede:list}"_s);
        // Collects byte-length findings by hand rather than through ofRule, with the same effect.
        QList<Finding> notes;
        for (const Finding &finding : findings) {
            if (finding.rule == u"byte-length")
                notes.append(finding);
        }
        QCOMPARE(notes.size(), 1);
        // endsWith pins the figure of the first tag in the text, not that of the 10 or the 60 that
        // follow.
        QVERIFY2(notes[0].message.endsWith(u"titlelen=30 约合 11 个汉字"), qPrintable(notes[0].message));
    }

    // The note counts the characters in the charset the text is measured in.
    void byteLengthNoteFollowsTheCharset_data()
    {
        // HeaderBytes selects the charset the lengths are converted in; this needs the
        // Q_DECLARE_METATYPE above.
        QTest::addColumn<HeaderBytes>("charset");
        QTest::addColumn<QString>("message");
        // GBK keeps half the byte count, rounded down: 30 / 2 = 15, and 87 / 2 = 43.
        QTest::newRow("GBK") << HeaderBytes::Gbk
                             << u"{dede:arclist} 的 titlelen、infolen 按字节计，不按字数：一个汉字在 GBK 中占 2 字节；"
                                u"titlelen=30 约合 15 个汉字，infolen=87 约合 43 个汉字"_s;
        // UTF-8 keeps ceil(len / 3) + 1: ceil(30 / 3) + 1 = 11, and ceil(87 / 3) + 1 = 30. Both
        // attributes of the one tag share a single note.
        QTest::newRow("UTF-8") << HeaderBytes::Utf8
                               << u"{dede:arclist} 的 titlelen、infolen 按字节计，不按字数：一个汉字在 UTF-8 中占 3 字节；"
                                  u"titlelen=30 约合 11 个汉字，infolen=87 约合 30 个汉字"_s;
    }

    void byteLengthNoteFollowsTheCharset()
    {
        QFETCH(HeaderBytes, charset);
        QFETCH(QString, message);
        QStringList notes;
        // Uses the overload that takes a charset and a receiver. Returning true from the receiver
        // lets the check run to the end of the text.
        CheckTemplate(u"{dede:arclist titlelen=30 infolen=87}x{/dede:arclist}"_s, charset, [&notes](const Finding &finding) {
            if (finding.rule == u"byte-length")
                notes.append(finding.message);
            return true;
        });
        // Exactly one note, the whole message compared, so both lengths must appear in it in that
        // order.
        QCOMPARE(notes, QStringList{message});
    }

    void triggered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // One QTest row per kTriggered entry, named by its name field.
        for (const Triggered &row : kTriggered)
            QTest::newRow(row.name) << row.text << row.rule << row.line << row.column << row.message;
    }

    void triggered()
    {
        QFETCH(QString, text);
        QFETCH(QString, rule);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, message);
        // Uses the default overload, so the charset is whatever CheckTemplate(text) applies on its
        // own; the messages pinned in kTriggered use the UTF-8 wording.
        const QList<Finding> findings = CheckTemplate(text);
        const QList<Finding> matching = ofRule(findings, rule);
        // Exactly one finding of the rule. Zero findings or several both fail, and every finding
        // is printed to show why.
        QVERIFY2(matching.size() == 1, qPrintable(describe(findings)));
        const Finding &finding = matching.first();
        // The severity comes from kRules, so that table alone fixes each rule's severity for these
        // rows.
        QCOMPARE(finding.severity, kRules.value(rule));
        QCOMPARE(finding.line, line);
        QCOMPARE(finding.column, column);
        QVERIFY(!finding.message.isEmpty());
        // Messages must fit on one line, as describe() and any one-line-per-finding output rely on
        // it.
        QVERIFY(!finding.message.contains(u'\n'));
        // An empty expected message means the row does not pin the wording.
        if (!message.isEmpty())
            QCOMPARE(finding.message, message);
    }

    void quiet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rule");
        for (const Quiet &row : kQuiet)
            QTest::newRow(row.name) << row.text << row.rule;
    }

    void quiet()
    {
        QFETCH(QString, text);
        QFETCH(QString, rule);
        const QList<Finding> findings = CheckTemplate(text);
        // Other rules may fire; only findings of the named rule fail the row, and all findings are
        // printed if they do.
        QVERIFY2(ofRule(findings, rule).isEmpty(), qPrintable(describe(findings)));
    }

    // The cut quote in the arclist block of the form's first page: one error, naming the value
    // that is left.
    void cutQuoteIsTheOnlyError()
    {
        // The titlelen=20 here yields a byte-length note, which problems() drops. That leaves the
        // quote error as the only finding to count.
        const QList<Finding> findings = CheckTemplate(
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' keyword='it's'}\r\n\r\n"
            u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n\r\n{/dede:arclist}"_s);
        // The cut quote must not also cause errors on the rest of the header or on the body after
        // it.
        const QList<Finding> found = problems(findings);
        QVERIFY2(found.size() == 1, qPrintable(describe(findings)));
        QCOMPARE(found.first().severity, Severity::Error);
        QCOMPARE(found.first().rule, u"quote-in-value"_s);
        // The message names what remains of the cut value, "it".
        QVERIFY(found.first().message.contains(u"\"it\""_s));
    }

    void swallowingFieldIsAnError()
    {
        // A single tag without its slash inside an HTML attribute. `<meta name="description"
        // content="` is 34 characters, so the tag starts at column 35.
        const QList<Finding> findings =
            CheckTemplate(u"<meta name=\"description\" content=\"{dede:field.description}\" />\r\n<p>正文</p>\r\n"_s);
        // The swallowed text after the tag must not cause further errors or warnings.
        const QList<Finding> found = problems(findings);
        QVERIFY2(found.size() == 1, qPrintable(describe(findings)));
        QCOMPARE(found.first().severity, Severity::Error);
        QCOMPARE(found.first().rule, u"missing-slash"_s);
        QCOMPARE(found.first().line, 1);
        QCOMPARE(found.first().column, 35);
        QVERIFY(found.first().message.contains(u"{dede:field.description}"_s));
    }

    void clean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("notes");
        // The titlelen=20 gives the one note. The space before the closing brace causes nothing.
        QTest::newRow("arclist of the form's first page")
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n\r\n"
               u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n\r\n{/dede:arclist}"_s
            << 1;
        // No length attribute, so no note.
        QTest::newRow("top channels") << u"{dede:channel type='top'}<a href='[field:typeurl/]'>[field:typename/]</a>{/dede:channel}"_s << 0;
        QTest::newRow("dotted field") << u"<h1>{dede:field.title/}</h1>"_s << 0;
        // Spaces inside the bare function's parentheses are absent, so space-in-bare-value stays
        // quiet.
        QTest::newRow("bare function in an arclist")
            << u"{dede:arclist row=10}<li>[field:pubdate function=MyDate('m-d',@me)/] [field:title/]</li>{/dede:arclist}"_s << 0;
        QTest::newRow("quoted function in an arclist")
            << u"{dede:arclist row=10}<li>[field:title function='html2text(@me)'/]</li>{/dede:arclist}"_s << 0;
        QTest::newRow("field by name") << u"<a href=\"{dede:field name='typeurl'/}\">更多</a>"_s << 0;
        QTest::newRow("pager") << u"{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}"_s << 0;
        // The arclists nested in channelartlist are allowed. The titlelen='42' gives the one note,
        // and "[field:title /]", with its space before the slash, still counts as closed.
        QTest::newRow("channelartlist with nested arclists")
            << u"{dede:channelartlist row=6 typeid='top'}\r\n<dl><dt><a href=\"{dede:field name='typeurl'/}\">"
               u"{dede:field name='typename'/}</a></dt>\r\n<dd><ul>{dede:arclist titlelen='42' row='10'}\r\n"
               u"<li><a href=\"[field:arcurl /]\">[field:title /]</a></li>\r\n{/dede:arclist}</ul></dd></dl>\r\n"
               u"{/dede:channelartlist}"_s
            << 1;
        // The titlelen='60' on the list gives the one note. The pagelist after the block is read
        // on its own.
        QTest::newRow("list page")
            << u"{dede:list pagesize='10' titlelen='60' orderby='senddate' orderway='desc'}\r\n"
               u"<li><a href='[field:arcurl/]'>[field:title/]</a> [field:pubdate function=\"GetDateTimeMK(@me)\"/]</li>\r\n"
               u"{/dede:list}\r\n{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}"_s
            << 1;
        QTest::newRow("content page")
            << u"<h2>{dede:field.title/}</h2>{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}"
               u"{dede:field.body/}{dede:pagebreak/}{dede:prenext get='pre'/}{dede:prenext get='next'/}{dede:softmsg/}"_s
            << 0;
        // An inner global is written with single quotes inside a single-quoted href. That is
        // markup outside the tag header, so it raises nothing.
        QTest::newRow("sql block with an inner global")
            << u"{dede:sql sql=\"Select mid,userid,uname,scores From dede_member order by scores desc limit 0,10\"}\r\n"
               u"<a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:uname/]</a>\r\n{/dede:sql}"_s
            << 0;
        QTest::newRow("globals and links")
            << u"<title>{dede:global.cfg_webname/}</title>{dede:include filename=\"head.htm\"/}{dede:flink row='24'/}"_s << 0;
        // Upper-case attribute names are still read: TitleLen='20' gives the one note, and ORDERBY
        // = 'hot' with spaces around = is accepted.
        QTest::newRow("attribute names in upper case")
            << u"{dede:arclist Row='5' TitleLen='20' ORDERBY = 'hot'}[field:title/]{/dede:arclist}"_s << 1;
        // Braces and brackets that are not openings in the checked forms give no findings,
        // including "{dede:}" with an empty name at the end.
        QTest::newRow("no tags") << u"<html><body>{ not a tag } [field] {dede:}</body></html>"_s << 0;
        // An empty QString gives no findings at all.
        QTest::newRow("empty") << QString() << 0;
    }

    void clean()
    {
        QFETCH(QString, text);
        QFETCH(int, notes);
        const QList<Finding> findings = CheckTemplate(text);
        // No error or warning is allowed, whatever the number of notes.
        QVERIFY2(problems(findings).isEmpty(), qPrintable(describe(findings)));
        // The exact count catches both a missing note and an extra one.
        QCOMPARE(findings.size(), notes);
        // Every finding that remains must be a byte-length note, so no other note slips through in
        // place of an expected one.
        for (const Finding &finding : findings)
            QCOMPARE(finding.rule, u"byte-length"_s);
    }

    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // Each text has one error: {dede:field.description} without its slash.
        const QString tag = u"{dede:field.description}"_s;
        QTest::newRow("first character") << tag << 1 << 1;
        // With LF breaks, the tag is on the third line after two spaces, so column 3.
        QTest::newRow("LF lines") << u"<html>\n<body>\n  "_s + tag + u"\n</body>"_s << 3 << 3;
        // A CR LF pair counts as one line break, giving the same position as with LF.
        QTest::newRow("CR LF lines") << u"<html>\r\n<body>\r\n  "_s + tag + u"\r\n</body>"_s << 3 << 3;
        // A CR alone also ends a line.
        QTest::newRow("lone CR lines") << u"<html>\r<body>\r  "_s + tag << 3 << 3;
        QTest::newRow("empty lines") << u"\r\n\r\n\n\r\n"_s + tag << 5 << 1;
        // "描述：\t" is four characters, so column 5; the column counts characters, not UTF-8 bytes.
        QTest::newRow("Chinese before") << u"描述：\t"_s + tag << 1 << 5;
        QTest::newRow("Chinese on earlier lines") << u"网站标题\r\n关键词："_s + tag << 2 << 5;
        // One emoji is two UTF-16 units but one column.
        QTest::newRow("surrogate pair before") << u"😀"_s + tag << 1 << 2;
        QTest::newRow("surrogate pairs and Chinese") << u"第一行\r\n𠀀文😀 "_s + tag << 2 << 5;
        QTest::newRow("inside a block on a later line")
            << u"{dede:channelartlist row=5}\r\n<li>{dede:field.title/}</li>\r\n\t"_s + tag + u"\r\n{/dede:channelartlist}"_s << 3 << 2;
    }

    void positions()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        const QList<Finding> findings = CheckTemplate(text);
        // Each text must yield exactly this one finding, so the surrounding markup and blocks add
        // nothing.
        QVERIFY2(findings.size() == 1, qPrintable(describe(findings)));
        QCOMPARE(findings.first().rule, u"missing-slash"_s);
        QCOMPARE(findings.first().line, line);
        QCOMPARE(findings.first().column, column);
    }

    // An attribute's position on a later line, after a surrogate pair on the same line.
    void positionOfAnAttribute()
    {
        const QList<Finding> findings =
            CheckTemplate(u"<p>标题</p>\r\n<p>😀 {dede:list row='10'\r\n  pagesize='20'}[field:title/]{/dede:list}</p>"_s);
        QVERIFY2(findings.size() == 1, qPrintable(describe(findings)));
        // row next to pagesize gives the row-beside-pagesize finding, and it is the only finding
        // here.
        QCOMPARE(findings.first().rule, u"row-beside-pagesize"_s);
        QCOMPARE(findings.first().line, 2);
        QCOMPARE(findings.first().column, 17);
    }

    void findingsInTextOrder()
    {
        // Six findings from five lines: the bad row, titlelen, orderby, the function call, the
        // slashless tag and the end tag of a block never opened.
        const QList<Finding> findings = CheckTemplate(
            u"{dede:arclist row=x titlelen=20 keyword='a b' orderby=bad}\r\n[field:title function='nosuch(@me)'/]\r\n"
            u"{/dede:arclist}\r\n{dede:field.title}\r\n{/dede:list}"_s);
        QStringList rules;
        for (const Finding &finding : findings)
            rules.append(finding.rule);
        // The order follows the text: byte-length (titlelen) sits between not-a-number (row) and
        // bad-value (orderby), and the missing quotes around 'a b' cause no finding.
        QCOMPARE(rules, (QStringList{u"not-a-number"_s, u"byte-length"_s, u"bad-value"_s, u"unknown-function"_s,
                                     u"missing-slash"_s, u"stray-end-tag"_s}));
        // Each finding must be at or after the one before it, by line and then by column.
        for (qsizetype i = 1; i < findings.size(); ++i) {
            const Finding &before = findings[i - 1];
            const Finding &after = findings[i];
            QVERIFY(before.line < after.line || (before.line == after.line && before.column <= after.column));
        }
    }

    // A block's body ends at the first end tag of its name; what follows is read on its own.
    // DedeCMS reads a GBK file byte by byte: a character whose second byte is the closing
    // character ends the header, one whose second byte is "\\" escapes the quote after it. The
    // cases and what DedeCMS stores for them were measured under php-cli.
    void gbkTrailBytes_data()
    {
        // The text as written in Unicode; HeaderBytes tells how the checker turns it into bytes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<HeaderBytes>("bytes");
        // Zero means no gbk-trail-byte finding is expected. Any other value is the column that
        // single finding must have.
        QTest::addColumn<int>("column"); // 0: no finding
        // "{dede:field.title function='X" is 29 characters, so column 30 is the character itself.
        QTest::newRow("亇 (81 7D) in a single tag") << u"{dede:field.title function='X亇Y'/}<p>{dede:global.x/}</p>"_s
                                                    << HeaderBytes::Gbk << 30;
        // "{dede:arclist title='" is 21 characters, so the finding is at the character in column
        // 22.
        QTest::newRow("亇 in a block's header") << u"{dede:arclist title='亇' row='5'}<li>[field:title/]</li>{/dede:arclist}"_s
                                               << HeaderBytes::Gbk << 22;
        // Same column as above; the character comes right before the closing quote.
        QTest::newRow("淺 (9C 5C) before a quote") << u"{dede:arclist title='淺' row='5'/}"_s << HeaderBytes::Gbk << 22;
        // "{dede:arclist row=" is 18 characters, so the bare value's character is at column 19.
        QTest::newRow("淺 before the brace") << u"{dede:arclist row=淺}x{/dede:arclist}"_s << HeaderBytes::Gbk << 19;
        // "{dede:arclist}[field:title function='a" is 38 characters, so the character inside the
        // field header is at column 39.
        QTest::newRow("乚 (81 5D) in a field") << u"{dede:arclist}[field:title function='a乚b'/]{/dede:arclist}"_s
                                              << HeaderBytes::Gbk << 39;
        // The same character followed by more text inside the value gives no finding.
        QTest::newRow("淺 inside a value") << u"{dede:arclist title='淺水' row='5'/}"_s << HeaderBytes::Gbk << 0;
        QTest::newRow("plain Chinese") << u"{dede:arclist title='中文标题' row='5'/}"_s << HeaderBytes::Gbk << 0;
        // The character that raised the rule under GBK raises nothing when the file is UTF-8.
        QTest::newRow("亇 in a UTF-8 file") << u"{dede:arclist title='亇' row='5'/}"_s << HeaderBytes::Utf8 << 0;
        // Outside any tag header, the character is not checked.
        QTest::newRow("亇 outside tags") << u"<p>亇</p>{dede:global.x/}"_s << HeaderBytes::Gbk << 0;
    }

    void gbkTrailBytes()
    {
        QFETCH(QString, text);
        QFETCH(HeaderBytes, bytes);
        QFETCH(int, column);
        QList<Finding> findings;
        // Uses the receiver overload, since the charset can only be passed with one. The receiver
        // keeps every finding and returns true so the check runs to the end.
        CheckTemplate(text, bytes, [&findings](const Finding &finding) {
            findings.append(finding);
            return true;
        });
        const QList<Finding> found = ofRule(findings, u"gbk-trail-byte"_s);
        // With a zero column, none is allowed; otherwise exactly one, an Error at that column.
        QCOMPARE(found.size(), column > 0 ? 1 : 0);
        if (column > 0) {
            QCOMPARE(found[0].column, column);
            QCOMPARE(found[0].severity, Severity::Error);
        }
    }

    // Where a file lies tells which of DedeCMS's template engines reads it.
    void filesOfTheOtherEngine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("other");
        // The path is matched anywhere in the string, so a leading site folder does not matter.
        QTest::newRow("member space") << u"site/member/space/person/side_visitor.htm"_s << true;
        // A relative path is matched as well.
        QTest::newRow("member centre, relative") << u"member/templets/index.htm"_s << true;
        // Backslash separators are matched like slashes.
        QTest::newRow("admin panel, Windows path") << u"C:\\www\\dede\\templets\\index_body.htm"_s << true;
        QTest::newRow("plus pages") << u"/var/www/templets/plus/car.htm"_s << true;
        QTest::newRow("site template") << u"/var/www/templets/default/index.htm"_s << false;
        // A folder named members does not count as member.
        QTest::newRow("a folder named like one") << u"templets/members/list.htm"_s << false;
    }

    void filesOfTheOtherEngine()
    {
        QFETCH(QString, path);
        QFETCH(bool, other);
        QList<Finding> findings;
        // Holds a newvisitor tag and a misspelt arclsit block. CheckTemplateFile returns true here
        // because the receiver never asks it to stop.
        QVERIFY(CheckTemplateFile(u"{dede:newvisitor row='5'/}{dede:arclsit}x{/dede:arclsit}"_s, HeaderBytes::Utf8, path,
                                  [&findings](const Finding &finding) {
                                      findings.append(finding);
                                      return true;
                                  }));
        // For a path of the other engine, the single finding is other-engine, and the misspelt tag
        // is not reported as unknown.
        if (other) {
            QCOMPARE(findings.size(), 1);
            QCOMPARE(findings[0].rule, u"other-engine"_s);
        } else {
            // For a site template, the misspelt block gives its usual single unknown-tag warning.
            QCOMPARE(ofRule(findings, u"unknown-tag"_s).size(), 1);
        }
    }

    void blocksNest()
    {
        // The channelartlist body ends at its first end tag, so the arclist opened inside it,
        // after the 21 characters of "{dede:channelartlist}", is never closed. The {/dede:arclist}
        // that follows is then an end tag of nothing.
        const QList<Finding> findings = CheckTemplate(
            u"{dede:channelartlist}{dede:arclist}[field:title/]{/dede:channelartlist}{/dede:arclist}"_s);
        QStringList rules;
        for (const Finding &finding : findings)
            rules.append(finding.rule);
        QCOMPARE(rules, (QStringList{u"unclosed-block"_s, u"stray-end-tag"_s}));
        // Column 22 is the arclist's opening, which the unclosed-block finding points at.
        QCOMPARE(findings.first().column, 22);
    }

    void textIsNotChanged()
    {
        // The quote that cuts the value and the CR LF make a text on which the checker has work to
        // do.
        const QString text = u"{dede:arclist keyword='it's' row=5}\r\n[field:title/]{/dede:arclist}"_s;
        // This constructor copies the characters into a buffer of its own, so the later comparison
        // catches any change made through the text passed in.
        const QString copy = QString(text.constData(), text.size());
        CheckTemplate(text);
        QCOMPARE(text, copy);
    }

    void severityNames()
    {
        // These are the same names describe() prints in its severity slot.
        QCOMPARE(SeverityName(Severity::Error), u"error"_s);
        QCOMPARE(SeverityName(Severity::Warning), u"warning"_s);
        QCOMPARE(SeverityName(Severity::Note), u"note"_s);
    }

    // Every text the program writes as it stands when the window opens, read as DedeCMS reads
    // it: every catalogue entry and every builder at the form's initial values. None may give an
    // error; each warning that remains is listed here with the reason it stays.
    void theProgramsOwnTextsAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("warnings"); // rule ids, in text order
        // The catalogue is a shared instance; each id becomes its own row, named by the id.
        const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
        for (const QString &id : catalogue.ids()) {
            // Ids under slideshow/ are skipped one by one, as the two whole slideshow rows below
            // cover them.
            if (id.startsWith(u"slideshow/"))
                continue; // pieces of the slideshow script, checked whole below
            // Catalogue entries must give no warning at all, hence the empty expected list.
            QTest::addRow("%s", qPrintable(id)) << catalogue.text(id) << QStringList();
        }
        // Each builder is run once per charset, since the charset changes what it writes.
        for (const HeaderBytes charset : {HeaderBytes::Gbk, HeaderBytes::Utf8}) {
            const char *charsetName = charset == HeaderBytes::Gbk ? "GBK" : "UTF-8";
            // Styles 0 to 5 are passed to ItemValue with ArclistStyle::None as its last argument;
            // each must compose a text free of warnings.
            for (int style = 0; style <= 5; ++style) {
                ArclistRequest request;
                request.style = ItemValue(ArclistStyleItems(), style, ArclistStyle::None);
                request.charset = charset;
                QTest::addRow("arclist, style %d, %s", style, charsetName) << ComposeArclist(request).text << QStringList();
            }
            // The form writes row= beside pagesize, and users rely on it: a note, not a warning.
            ListRequest list;
            list.charset = charset;
            // The list builder writes row= beside pagesize; that gives a note, which this test
            // ignores, so no warning is expected.
            QTest::addRow("list, %s", charsetName) << ComposeList(list) << QStringList();
        }
        // The text member is dereferenced here, unlike ComposeArclist(...).text and
        // ComposeAddfields(...).text.
        QTest::newRow("channel") << *ComposeChannel({}).text << QStringList();
        // The form opens with the channel type ID empty, and the window asks for one when the
        // block is made; the block it writes all the same names no channel yet.
        QTest::newRow("custom fields") << ComposeAddfields({}).text << QStringList{u"addfields-without-channelid"_s};
        // The slideshow builders return the text directly, not through a text member.
        QTest::newRow("slideshow, Flash") << ComposeSlideshow({}) << QStringList();
        QTest::newRow("slideshow, HTML5") << ComposeHtml5Slideshow({}) << QStringList();
    }

    void theProgramsOwnTextsAreRead()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, warnings);
        QStringList found;
        // An Error fails at once with that finding printed. Warnings are gathered in text order
        // for the comparison below.
        for (const Finding &finding : CheckTemplate(text)) {
            QVERIFY2(finding.severity != Severity::Error, qPrintable(describe({finding})));
            if (finding.severity == Severity::Warning)
                found << finding.rule;
        }
        // The exact list must match, so a new warning and a vanished one both fail the row.
        QCOMPARE(found, warnings);
    }

    // {dede:list} reads no row: beside a pagesize (as the list builder writes it) that is a note
    // saying why it does no harm; alone, as a hand-written template may have it meaning the row
    // count, it stays a warning.
    void listRowBesidePagesize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("finding");
        // The list builder's own output gets the note, not the warning.
        QTest::newRow("the builder's") << ComposeList({})
                                       << u"row-beside-pagesize note: {dede:list} 不读 row 属性，写了不起作用：每页条数由 pagesize 定，row 留着无妨"_s;
        // An empty pagesize value still counts as a pagesize beside the row.
        QTest::newRow("beside an empty pagesize") << u"{dede:list row='10' pagesize=''}x{/dede:list}"_s
                                                  << u"row-beside-pagesize note: {dede:list} 不读 row 属性，写了不起作用：每页条数由 pagesize 定，row 留着无妨"_s;
        // Without any pagesize, row is reported as unknown-attribute at warning severity.
        QTest::newRow("alone") << u"{dede:list row='10'}[field:title/]{/dede:list}"_s
                               << u"unknown-attribute warning: {dede:list} 不读 row 属性，写了不起作用"_s;
        // pagesize appears on both sides of row, twice over, and still yields a single note.
        QTest::newRow("beside a pagesize written twice, the first") << u"{dede:list pagesize=5 row=10 pagesize=5}x{/dede:list}"_s
                               << u"row-beside-pagesize note: {dede:list} 不读 row 属性，写了不起作用：每页条数由 pagesize 定，row 留着无妨"_s;
    }

    void listRowBesidePagesize()
    {
        QFETCH(QString, text);
        QFETCH(QString, finding);
        QStringList found;
        for (const Finding &each : CheckTemplate(text)) {
            // Only these two rules are kept, each formatted as "rule severity: message". Exactly
            // one is expected, so the note must replace the warning, not come in addition to it.
            if (each.rule == u"unknown-attribute" || each.rule == u"row-beside-pagesize")
                found.append(each.rule + u' ' + SeverityName(each.severity) + u": "_s + each.message);
        }
        QCOMPARE(found, QStringList{finding});
    }

    // What a finding offers: a fix (made by "check --fix") or a suggestion (another name, only
    // offered), and the tag it is on. Edits as start+length→text.
    void fixesAndSuggestions_data()
    {
        // The text to check.
        QTest::addColumn<QString>("text");
        // The rule whose single finding is examined.
        QTest::addColumn<QString>("rule");
        // The finding's tag, fix edits and suggestion edits in one string. Each edit is "
        // start+length→replacement", with zero-based offsets into the text.
        QTest::addColumn<QString>("offered");
        // "{dede:arclist}[field:" is 21 characters, so the name sits at offset 21, length 5, while
        // the same finding's column in kTriggered is 22. The other name is only suggested, never
        // applied as a fix.
        QTest::newRow("a misspelt field") << u"{dede:arclist}[field:titel/]{/dede:arclist}"_s << u"unknown-field"_s
                                          << u"[field:titel | fix: | suggestion: 21+5→title"_s;
        // Two suggestion edits rename both the opening at offset 6 and the end tag's name at
        // offset 28. "{dede:types row='3'}x{/dede:" is 28 characters long.
        QTest::newRow("a site's own tag") << u"{dede:types row='3'}x{/dede:types}"_s << u"unknown-tag"_s
                                          << u"{dede:types | fix: | suggestion: 6+5→type 28+5→type"_s;
        // "{dede:list " is 11 characters, and the misspelt name is 11 characters long.
        QTest::newRow("a misspelt attribute") << u"{dede:list titlelenght='30'}x{/dede:list}"_s << u"unknown-attribute"_s
                                              << u"{dede:list | fix: | suggestion: 11+11→titlelen"_s;
        // The row-beside-pagesize finding carries a tag but offers neither a fix nor a suggestion.
        QTest::newRow("a row beside a pagesize") << u"{dede:list row='1' pagesize='1'}x{/dede:list}"_s
                                                 << u"row-beside-pagesize"_s << u"{dede:list | fix: | suggestion:"_s;
        // A zero-length edit inserts "/" at offset 17, just before the closing brace.
        QTest::newRow("a single tag's slash") << u"{dede:field.title}"_s << u"missing-slash"_s
                                              << u"{dede:field.title | fix: 17+0→/ | suggestion:"_s;
        // "{dede:arclist}" is 14 characters and "[field:arcurl/" another 14, so the space at 28 is
        // deleted, with an empty replacement.
        QTest::newRow("a field's slash after a space") << u"{dede:arclist}[field:arcurl/ ]{/dede:arclist}"_s
                                                       << u"field-missing-slash"_s << u"[field:arcurl | fix: 28+1→ | suggestion:"_s;
        // The tag "[field:id runphp='yes']" ends at offset 37, and the end tag is inserted at 51,
        // after the code "@me = @me + 1;" and before the next field.
        QTest::newRow("a runphp field's end tag")
            << u"{dede:arclist}[field:id runphp='yes']@me = @me + 1; [field:title/]{/dede:arclist}"_s
            << u"field-missing-slash"_s << u"[field:id | fix: 51+0→[/field:id] | suggestion:"_s;
        // Markup follows the code here, and no fix is offered.
        QTest::newRow("a runphp field before markup")
            << u"{dede:arclist}[field:id runphp='yes']@me = 1;<br>[field:title/]{/dede:arclist}"_s
            << u"field-missing-slash"_s << u"[field:id | fix: | suggestion:"_s;
        // With the code in the source value, the fix instead inserts "/" at 51, before the "]"
        // that ends the field header, making it a single field.
        QTest::newRow("a runphp field's code in its value")
            << u"{dede:arclist}[field:id runphp='yes' source='value']x[field:title/]{/dede:arclist}"_s
            << u"field-missing-slash"_s << u"[field:id | fix: 51+0→/ | suggestion:"_s;
        // The tag part is empty for this rule. "<p>" is 3 characters, so the 7 characters "{
        // dede:" at offset 3 are replaced.
        QTest::newRow("a spaced opening, in the text") << u"<p>{ dede:global.cfg_webname/}</p>"_s << u"spaced-tag-open"_s
                                                       << u" | fix: 3+7→{dede: | suggestion:"_s;
        // The tag shows the lower-case name of the block it should close. The 7 characters of
        // "ArcList" start at offset 22.
        QTest::newRow("an end tag in another case") << u"{dede:arclist}x{/dede:ArcList}"_s << u"stray-end-tag"_s
                                                    << u"{/dede:arclist | fix: 22+7→arclist | suggestion:"_s;
        // "{dede:arclist orderby='pubdate" is 30 characters, so the stray full-width quote at 30
        // is deleted inside the ASCII quotes.
        QTest::newRow("a full-width quote inside the quotes") << u"{dede:arclist orderby='pubdate’'}x{/dede:arclist}"_s
                                                              << u"full-width-punctuation"_s
                                                              << u"{dede:arclist | fix: 30+1→ | suggestion:"_s;
        // The 16 characters "orderby=pubdate’" from offset 14 are rewritten whole, with ASCII
        // quotes around the value.
        QTest::newRow("a full-width quote closing a bare value") << u"{dede:arclist orderby=pubdate’}x{/dede:arclist}"_s
                                                                 << u"full-width-punctuation"_s
                                                                 << u"{dede:arclist | fix: 14+16→orderby='pubdate' | suggestion:"_s;
        // "title=“新闻”" is 10 characters and becomes title= with ASCII double quotes around the
        // value.
        QTest::newRow("full-width quotes around a bare value")
            << u"{dede:arclist title=“新闻”}x{/dede:arclist}"_s << u"full-width-punctuation"_s
            << u"{dede:arclist | fix: 14+10→title=\"新闻\" | suggestion:"_s;
    }

    void fixesAndSuggestions()
    {
        QFETCH(QString, text);
        QFETCH(QString, rule);
        QFETCH(QString, offered);
        // Renders a list of edits in the " start+length→replacement" form of the offered column;
        // an empty list renders as nothing.
        const auto shownEdits = [](const QList<TextEdit> &edits) {
            QString shown;
            for (const TextEdit &edit : edits)
                shown += u" %1+%2→%3"_s.arg(edit.start).arg(edit.length).arg(edit.replacement);
            return shown;
        };
        const QList<Finding> findings = ofRule(CheckTemplate(text), rule);
        // The check runs a second time only to print every finding when the count is wrong.
        QVERIFY2(findings.size() == 1, qPrintable(describe(CheckTemplate(text))));
        const Finding &finding = findings.first();
        QCOMPARE(finding.tag + u" | fix:"_s + shownEdits(finding.fix) + u" | suggestion:"_s + shownEdits(finding.suggestion),
                 offered);
    }

    // Fields the enclosing tag's addfields names, and those the site's models add, are in the row.
    void knownFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("siteFields");
        QTest::addColumn<QStringList>("rules");
        // %1 is where each row puts its addfields. The channelid='17' keeps
        // addfields-without-channelid quiet.
        const QString row = u"{dede:arclist channelid='17'%1}[field:prices/][field:colour/]{/dede:arclist}"_s;
        // Neither field is known, so one unknown-field warning per field, in text order.
        QTest::newRow("unknown") << row.arg(QString()) << QStringList() << QStringList{u"unknown-field"_s, u"unknown-field"_s};
        QTest::newRow("in addfields") << row.arg(u" addfields='prices,colour'"_s) << QStringList() << QStringList();
        // Only the field named in addfields is known; the other stays unknown.
        QTest::newRow("one in addfields") << row.arg(u" addfields='colour'"_s) << QStringList() << QStringList{u"unknown-field"_s};
        // Fields given in KnownNames count as known, without any addfields.
        QTest::newRow("the site's") << row.arg(QString()) << QStringList{u"prices"_s, u"colour"_s} << QStringList();
        // Only the last addfields is read, so colour is known and prices is not; the duplicate
        // warning comes first, in text order.
        QTest::newRow("an earlier duplicate addfields is not read")
            << row.arg(u" addfields='prices' addfields='colour'"_s) << QStringList()
            << QStringList{u"duplicate-attribute"_s, u"unknown-field"_s};
    }

    void knownFields()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, siteFields);
        QFETCH(QStringList, rules);
        KnownNames names;
        // The names are given to the checker in a QSet.
        names.fields = QSet<QString>(siteFields.cbegin(), siteFields.cend());
        QStringList found;
        // Passes a site-template path, so the other-engine rule stays out of the way. The receiver
        // keeps every rule id in the order received.
        CheckTemplateFile(text, HeaderBytes::Utf8, u"index.htm", names, [&found](const Finding &finding) {
            found.append(finding.rule);
            return true;
        });
        QCOMPARE(found, rules);
    }

    // The receiver takes the findings in the same order, one at a time, and may stop the check.
    void findingsOneAtATime_data()
    {
        // qsizetype makes it directly comparable with received.size() and all.size().
        QTest::addColumn<qsizetype>("wanted"); // how many the receiver takes before it stops
        // The value CheckTemplate is expected to return: true when the check ran to the end.
        QTest::addColumn<bool>("finished");
        QTest::newRow("all") << qsizetype(100) << true;
        QTest::newRow("stops after the first") << qsizetype(1) << false;
        // Four findings come before the field header's unknown-function, which sits inside the
        // block's body.
        QTest::newRow("stops after the fourth, in the block's body") << qsizetype(4) << false;
    }

    void findingsOneAtATime()
    {
        QFETCH(qsizetype, wanted);
        QFETCH(bool, finished);
        // The same text as findingsInTextOrder, with its six findings.
        const QString text = u"{dede:arclist row=x titlelen=20 keyword='a b' orderby=bad}\r\n"
                             u"[field:title function='nosuch(@me)'/]\r\n"
                             u"{/dede:arclist}\r\n{dede:field.title}\r\n{/dede:list}"_s;
        const QList<Finding> all = CheckTemplate(text);
        // The count is pinned, so the rows' stopping points keep their meaning.
        QCOMPARE(all.size(), 6);
        QList<Finding> received;
        // The receiver returns true while fewer than wanted have arrived. With wanted = 4, the
        // fourth append makes 4 < 4 false, so the check stops. With 100, all six arrive and it
        // returns true.
        const bool done = CheckTemplate(text, [&](const Finding &finding) {
            received.append(finding);
            return received.size() < wanted;
        });
        QCOMPARE(done, finished);
        // No finding is delivered after the receiver has returned false.
        QCOMPARE(received.size(), std::min(wanted, all.size()));
        // The findings received must match the list form one for one: rule, line, column and
        // message.
        for (qsizetype i = 0; i < received.size(); ++i) {
            QCOMPARE(received[i].rule, all[i].rule);
            QCOMPARE(received[i].line, all[i].line);
            QCOMPARE(received[i].column, all[i].column);
            QCOMPARE(received[i].message, all[i].message);
        }
    }
};

// Runs the slots without creating an application object, as none of them needs an event loop or
// widgets.
QTEST_APPLESS_MAIN(TemplateCheckerTest)
#include "tst_templatechecker.moc"

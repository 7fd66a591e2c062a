#include "core/CheckRules.h"

#include "core/ClosestName.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QList<CheckRule> makeRules()
{
    return {
        // Errors: DedeCMS does not read the text as written.
        {.id = u"header-too-long"_s,
         .severity = Severity::Error,
         .title = u"标签头超过 1024 字节"_s,
         .behaviour = u"DedeCMS 把 {dede: 之后到 } 或 /} 之前的标签头（连续空白算一个空格）按字节量长度，"
                      u"超过 1024 字节时整个标签不被保存：标签连同它的内容原样留在页面上，其中的标签也都不再解析。"
                      u"UTF-8 站点里一个汉字占 3 字节。"_s,
         .example = u"{dede:arclist keyword='……一千多字节的关键词……'}[field:title/]{/dede:arclist}"_s,
         .fix = u"缩短属性值，长的 SQL 或函数写到自定义函数里，标签里只写函数名。"_s},
        {.id = u"tag-name-too-long"_s,
         .severity = Severity::Error,
         .title = u"标签名超过 64 字节"_s,
         .behaviour = u"DedeCMS 只读标签名的前 64 字节，找不到对应的结束标签，报错并停止解析其后的整个模板。"_s,
         .example = u"{dede:一个非常非常长的自定义标签名……/}"_s,
         .fix = u"把标签名改短（64 字节以内，一个汉字按 UTF-8 占 3 字节）。"_s},
        {.id = u"tag-not-closed"_s,
         .severity = Severity::Error,
         .title = u"{dede: 标签缺少结尾的 }"_s,
         .behaviour = u"标签头要以 } 结束；没有 }，或在下一个 {dede: 之前没有，DedeCMS 会把后面的标签当成这个标签的属性，"
                      u"或者不把它当作标签，原样输出。"_s,
         .example = u"{dede:arclist row=5\n<a>[field:title/]</a>\n"_s,
         .fix = u"补上 }：{dede:arclist row=5}；把误写的 ] 改成 }。"_s},
        {.id = u"field-not-closed"_s,
         .severity = Severity::Error,
         .title = u"[field: 标签缺少结尾的 ]"_s,
         .behaviour = u"[field:] 内层标签以 ] 结束；缺了 ]，或误写成 }，DedeCMS 把它和后面的文字连在一起读，"
                      u"字段不会被替换。"_s,
         .example = u"<a href=\"[field:arcurl/}\">[field:title/]</a>"_s,
         .fix = u"写成 [field:arcurl/]。"_s},
        {.id = u"brace-in-header"_s,
         .severity = Severity::Error,
         .title = u"引号里的 } 提前结束了标签头"_s,
         .behaviour = u"DedeCMS 找标签头的结尾时不看引号：值里的第一个 } 就结束了标签头，值被截断，"
                      u"其余的文字留在页面上或成了标签的内容。"_s,
         .example = u"{dede:arclist typeid='{dede:field.typeid/}' row=5}…{/dede:arclist}"_s,
         .fix = u"值里不要写 }：需要时写成 \\}；标签不能嵌在另一个标签的属性里，改用 typeid 的默认值或 PHP 处理。"_s},
        {.id = u"bracket-in-field"_s,
         .severity = Severity::Error,
         .title = u"引号里的 ] 提前结束了 [field:] 标签"_s,
         .behaviour = u"[field:] 标签在第一个 ] 处结束，引号挡不住它：function 里的 ] 会截断表达式。"_s,
         .example = u"[field:title function='str_replace(\"]\",\"\",@me)'/]"_s,
         .fix = u"把 ] 写成 \\]，或用 chr(93) 代替。"_s},
        {.id = u"quote-in-value"_s,
         .severity = Severity::Error,
         .title = u"值里的同种引号截断了值"_s,
         .behaviour = u"属性值在下一个同种引号处结束，DedeCMS 不认反斜杠以外的转义：值被截断，余下的文字成了多余的属性。"_s,
         .example = u"{dede:arclist keyword='it's'}…{/dede:arclist}"_s,
         .fix = u"换用另一种引号：keyword=\"it's\"，或写成 it\\'s。"_s},
        {.id = u"space-in-bare-value"_s,
         .severity = Severity::Error,
         .title = u"不带引号的值里有空格"_s,
         .behaviour = u"没有引号的值在第一个空格处结束，空格后的文字成了另一个（无用的）属性。"_s,
         .example = u"[field:pubdate function=MyDate('Y-m-d', @me)/]"_s,
         .fix = u"给值加上引号：function=\"MyDate('Y-m-d', @me)\"。"_s},
        {.id = u"stray-text"_s,
         .severity = Severity::Error,
         .title = u"标签头里有不是属性的文字"_s,
         .behaviour = u"没有 = 的词不是属性，DedeCMS 把它和其后的属性名连成一个名字，后面那个属性就读不到了。"_s,
         .example = u"{dede:arclist foo row=5}…{/dede:arclist}"_s,
         .fix = u"删掉多余的词，或写成 名=值 的形式。"_s},
        {.id = u"missing-slash"_s,
         .severity = Severity::Error,
         .title = u"单标签没有以 /} 结尾"_s,
         .behaviour = u"单标签要以 /} 结束；只写 } 时，DedeCMS 会一直找到下一个 /} 为止，吞掉中间的文字和标签，"
                      u"甚至报错并停止解析。"_s,
         .example = u"{dede:field.description}\n<p>更多内容</p>"_s,
         .fix = u"写成 {dede:field.description/}。"_s},
        {.id = u"unclosed-block"_s,
         .severity = Severity::Error,
         .title = u"块标签没有结束标签"_s,
         .behaviour = u"块标签要以 {/dede:名字} 结束（区分大小写）；找不到时 DedeCMS 把下一个 /} 当作结尾，"
                      u"吞掉其后的文字，或报错并停止解析。"_s,
         .example = u"{dede:arclist row=5}\n<a>[field:title/]</a>\n{/dede:arclsit}"_s,
         .fix = u"补上或改正结束标签 {/dede:arclist}；若是单标签，以 /} 结尾。"_s},
        {.id = u"empty-tag-name"_s,
         .severity = Severity::Error,
         .title = u"{dede: 后面没有标签名"_s,
         .behaviour = u"{dede: 之后紧跟空格、/ 或 } 时标签名为空，DedeCMS 读到这里就停止解析整个模板："
                      u"它和其后的所有标签都原样出现在页面上。"_s,
         .example = u"{dede: arclist row='5'}[field:title/]{/dede:arclist}"_s,
         .fix = u"删掉 {dede: 和标签名之间的空格：{dede:arclist row='5'}。"_s},
        {.id = u"tag-in-field-body"_s,
         .severity = Severity::Error,
         .title = u"{dede:} 标签写在只读 [field:] 的块里"_s,
         .behaviour = u"arclist、list、channel、sql、loop、flink 只解析内容里的 [field:] 标签；"
                      u"写在其中的 {dede:} 标签不被解析，原样出现在页面上的每一行里（channelartlist 例外）。"_s,
         .example = u"{dede:arclist row='5'}<a>[field:title/]</a>{dede:global.cfg_webname/}{/dede:arclist}"_s,
         .fix = u"改写成 [field:] 标签：[field:global.cfg_webname/]，字段写 [field:title/]。"_s},
        {.id = u"nested-block"_s,
         .severity = Severity::Error,
         .title = u"同名块标签套在一起"_s,
         .behaviour = u"DedeCMS 把开始标签之后第一个同名结束标签当作它的结尾：内层的开始标签成了外层的内容，"
                      u"外层真正的结束标签和它前面的文字原样留在页面上。"_s,
         .example = u"{dede:arclist row='2'}<a>{dede:arclist row='3'}[field:title/]{/dede:arclist}</a>{/dede:arclist}"_s,
         .fix = u"不要把同名块标签套在一起；按栏目分组请用 channelartlist 包住 arclist。"_s},
        {.id = u"field-missing-slash"_s,
         .severity = Severity::Error,
         .title = u"[field:] 没有以 /] 结尾"_s,
         .behaviour = u"[field:名字] 既没有 /] 也没有 [/field:名字] 时，DedeCMS 把其后直到下一个 /] 的文字都当作它的内容吞掉，"
                      u"其中的 [field:] 标签也一起丢失；后面再没有 /] 时，这一块的 [field:] 都不再解析。"_s,
         .example = u"<a href='[field:arcurl]'>[field:title/]</a>"_s,
         .fix = u"写成 [field:arcurl/]（[field:arcurl/ ] 也一样：/ 和 ] 之间不能有空格）。带 runphp='yes' 的字段是块，"
                u"PHP 代码之后要写 [field:名字] 的结束标签 [/field:名字]；--fix 只在代码的结尾确定时（其后紧跟下一个标签，"
                u"代码以 ; 或 } 结尾，中间没有 HTML）补上它。"_s},
        {.id = u"header-closed-early"_s,
         .severity = Severity::Error,
         .title = u"标签头提前结束，属性成了正文"_s,
         .behaviour = u"标签头在第一个 } 处结束；其后紧跟的 名=值} 不再是属性，而是块的内容，会原样出现在页面上，属性也读不到。"_s,
         .example = u"{dede:arclist typeid='1'} row='10'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"删掉多出的 }，把属性移回标签头：{dede:arclist typeid='1' row='10'}。"_s},
        {.id = u"full-width-punctuation"_s,
         .severity = Severity::Error,
         .title = u"标签头里用了全角的引号、等号或空格"_s,
         .behaviour = u"DedeCMS 只认半角的 ' \" = 和空格：全角的 ‘ ’ “ ” 成了值的一部分，＝ 和全角空格成了属性名或标签名的一部分，"
                      u"属性读不到或读错。"_s,
         .example = u"{dede:arclist row=‘5’ titlelen＝'30'}…{/dede:arclist}"_s,
         .fix = u"换成半角：row='5' titlelen='30'。值两端的全角引号是想写的引号：orderby=pubdate’ 改成 orderby='pubdate'；"
                u"引号里值两端多出的全角引号（orderby='pubdate’'）在去掉后是可用的值时删掉。"_s},
        {.id = u"gbk-trail-byte"_s,
         .severity = Severity::Error,
         .title = u"GBK 文件的标签里有第二个字节是 } ] \\ 的汉字"_s,
         .behaviour = u"DedeCMS 按字节读 GBK 模板：亇、乚、淺等汉字的第二个字节是 }、]、\\，写在标签里时，"
                      u"标签头在这个字节处结束，或其后的引号、} 被当作转义，属性读错，余下的文字成了正文。"_s,
         .example = u"{dede:arclist title='亇' row='5'}…{/dede:arclist}"_s,
         .fix = u"标签里不写这样的字：改用别的字，或把网站和模板换成 UTF-8。"_s},
        {.id = u"function-unbalanced"_s,
         .severity = Severity::Error,
         .title = u"function 的括号或引号不配对"_s,
         .behaviour = u"function 的值会被当作 PHP 代码执行；括号或引号不配对时 PHP 报语法错误，页面生成失败。"_s,
         .example = u"{dede:field.pubdate function=\"MyDate('Y-m-d',@me\"/}"_s,
         .fix = u"补齐括号和引号：function=\"MyDate('Y-m-d',@me)\"。"_s},
        // Warnings: DedeCMS reads the text, but not as it was meant.
        {.id = u"unclosed-quote"_s,
         .severity = Severity::Warning,
         .title = u"属性值缺少结尾的引号"_s,
         .behaviour = u"没有结尾引号的值一直读到标签头结束，后面的属性都成了这个值的一部分。"_s,
         .example = u"{dede:field name='typeurl/}"_s,
         .fix = u"补上结尾的引号：name='typeurl'。"_s},
        {.id = u"unknown-tag"_s,
         .severity = Severity::Warning,
         .title = u"标签名像是拼错了"_s,
         .behaviour = u"DedeCMS 不认得的标签名（既不是自带的标签库，也不是页面自己处理的标签）不报错，"
                      u"标签连同它的内容在页面上什么也不显示；和某个自带标签只差一两个字母时多半是拼错了。"_s,
         .example = u"{dede:arclsit row='5'}<li>[field:title/]</li>{/dede:arclsit}"_s,
         .fix = u"改正标签名（arclist）；若真是网站自己的标签库加的标签（如 include/taglib/types.lib.php 的 types），"
                u"写进 .vellumark.ini 的 [names] tags=。改名只是建议：编辑器把它作为“建议”列出，--fix 和“修复全部”不改标签名。"_s},
        {.id = u"unknown-field"_s,
         .severity = Severity::Warning,
         .title = u"[field:] 的名字像是拼错了"_s,
         .behaviour = u"行里没有这个字段时 [field:名字/] 输出空白，不报错。名字和常见字段只差一两个字母时多半是拼错了"
                      u"（内容模型自己加的字段除外）。"_s,
         .example = u"<a href='[field:arcurl/]'>[field:titel/]</a>"_s,
         .fix = u"改正字段名：[field:title/]。块标签 addfields 里列出的字段不算拼错。改名只是建议：编辑器把它作为“建议”列出，"
                u"--fix 和“修复全部”不改字段名。"_s},
        {.id = u"php-tag"_s,
         .severity = Severity::Warning,
         .title = u"{dede:php} 在默认安装里被禁用"_s,
         .behaviour = u"5.7 SP2 及以后的默认安装里，系统设置 cfg_disable_tags=php 禁用了 php 标签：{dede:php}…{/dede:php} "
                      u"在页面上什么也不显示，也不报错。"_s,
         .example = u"{dede:php}echo date('Y');{/dede:php}"_s,
         .fix = u"在 include/extend.func.php 里写函数，用 function='函数名(@me)' 调用；或在后台放开 php 标签（有安全风险）。"_s},
        {.id = u"spaced-tag-open"_s,
         .severity = Severity::Warning,
         .title = u"{ 和 dede: 之间有空格"_s,
         .behaviour = u"DedeCMS 只认连着写的 {dede: 和 {/dede:；{ dede:、{dede :、{/dede:名字 } 都不是标签，原样出现在页面上。"_s,
         .example = u"{ dede:global.cfg_webname/}"_s,
         .fix = u"去掉空格：{dede:global.cfg_webname/}。"_s},
        {.id = u"tag-open-case"_s,
         .severity = Severity::Warning,
         .title = u"{dede: 或 [field: 写成了大写"_s,
         .behaviour = u"DedeCMS 按字节找小写的 {dede:、{/dede:、[field:、[/field:；{DEDE:、[Field: 都不是标签，原样出现在页面上。"
                      u"（标签名和属性名不分大小写。）"_s,
         .example = u"{DEDE:global.cfg_webname/}"_s,
         .fix = u"写成小写：{dede:global.cfg_webname/}。"_s},
        {.id = u"unknown-attribute"_s,
         .severity = Severity::Warning,
         .title = u"标签不读这个属性"_s,
         .behaviour = u"DedeCMS 的这个标签从不读这个属性，写了不起作用，常见于把别的标签的属性抄过来（如 list 的 row）。"_s,
         .example = u"{dede:list row='10'}…{/dede:list}"_s,
         .fix = u"删掉它，或改用这个标签认得的属性（list 用 pagesize）。改名只是建议：编辑器把它作为“建议”列出，"
                u"--fix 和“修复全部”不改属性名。"_s},
        {.id = u"bad-value"_s,
         .severity = Severity::Warning,
         .title = u"属性值不是可用的值"_s,
         .behaviour = u"orderby、flag、type 等属性只认得固定的几个值（区分大小写），别的值被忽略，按默认值处理。"_s,
         .example = u"{dede:arclist orderby='pubdat'}…{/dede:arclist}"_s,
         .fix = u"改成列出的可用值之一：orderby='pubdate'。"_s},
        {.id = u"not-a-number"_s,
         .severity = Severity::Warning,
         .title = u"应为数字的属性不是数字"_s,
         .behaviour = u"row、typeid、pagesize 等的值原样写进 SQL 语句；不是数字时查询出错或查不到内容。"_s,
         .example = u"{dede:arclist row='5a'}…{/dede:arclist}"_s,
         .fix = u"只写数字（typeid 可写逗号分隔的多个栏目号）：row='5'。"_s},
        {.id = u"addfields-without-channelid"_s,
         .severity = Severity::Warning,
         .title = u"addfields 没有 channelid"_s,
         .behaviour = u"arclist 只在 channelid 设为非零的内容模型时才读 addfields 里的附加字段，否则不查附加表。"_s,
         .example = u"{dede:arclist addfields='price' row=5}…{/dede:arclist}"_s,
         .fix = u"加上模型号：{dede:arclist addfields='price' channelid='17' row=5}。"_s},
        {.id = u"global-dollar"_s,
         .severity = Severity::Warning,
         .title = u"全局变量名带了 $"_s,
         .behaviour = u"global 标签按名字取 PHP 全局变量，名字里不带 $；带了 $ 就取不到，输出为空。"_s,
         .example = u"{dede:global.$cfg_webname/}"_s,
         .fix = u"去掉 $：{dede:global.cfg_webname/}。"_s},
        {.id = u"unknown-function"_s,
         .severity = Severity::Warning,
         .title = u"function 调用了不认得的函数"_s,
         .behaviour = u"function 的值作为 PHP 执行；调用的函数既不是 PHP 的也不是 DedeCMS 的时，页面生成时报错"
                      u"（站点自己在 extend.func.php 里定义的函数除外）。"_s,
         .example = u"{dede:field.title function='nosuch(@me)'/}"_s,
         .fix = u"改正函数名；站点自定义的函数写进 .vellumark.ini 的 [names] functions=。"_s},
        {.id = u"duplicate-attribute"_s,
         .severity = Severity::Warning,
         .title = u"同一属性写了不止一次"_s,
         .behaviour = u"同名属性只有最后一个有效，前面的被覆盖。"_s,
         .example = u"{dede:arclist row=5 row=10}…{/dede:arclist}"_s,
         .fix = u"只保留一个。"_s},
        {.id = u"stray-end-tag"_s,
         .severity = Severity::Warning,
         .title = u"结束标签前面没有对应的标签"_s,
         .behaviour = u"没有对应开始标签的 {/dede:名字} 不被解析，原样留在页面上。"_s,
         .example = u"<p>x{/dede:arclist}</p>"_s,
         .fix = u"删掉它，或改正开始标签的名字（区分大小写）。"_s},
        {.id = QString::fromUtf16(kUnknownRuleInComment),
         .severity = Severity::Warning,
         .title = u"vellumark 注释里的规则名不存在"_s,
         .behaviour = u"DedeCMS 把 HTML 注释原样输出，不理会它；vellumark-disable 等注释只对 vellumark 有用，"
                      u"写错的规则名不关掉任何检查。"_s,
         .example = u"<!-- vellumark-disable-next-line unknown-functoin -->"_s,
         .fix = u"改成 vellumark rules 列出的规则名。"_s,
         .fromChecker = false},
        // Notes.
        {.id = u"custom-tag"_s,
         .severity = Severity::Note,
         .title = u"不是 DedeCMS 自带的标签"_s,
         .behaviour = u"DedeCMS 只渲染自带标签库、页面自己处理的标签和网站在 include/taglib/ 下加的标签；"
                      u"别的名字不报错，标签连同内容在页面上什么也不显示。"_s,
         .example = u"{dede:mywidget row='5'/}"_s,
         .fix = u"网站自己的标签写进 .vellumark.ini 的 [names] tags=；否则改成 DedeCMS 的标签。"_s},
        {.id = u"other-engine"_s,
         .severity = Severity::Note,
         .title = u"写给另一个模板引擎的文件"_s,
         .behaviour = u"会员中心、后台和 plus 下购物车、留言等页面的模板由 DedeCMS 的另一个模板引擎（DedeTemplate）编译，"
                      u"它认得 {dede:if}、{dede:datalist}、{dede:array.x} 等，规则和前台模板不同；有 <?php 的文件是 PHP 页面。"
                      u"这样的文件不按前台模板检查。"_s,
         .example = u"{dede:datalist}<li>{dede:field.title/}</li>{/dede:datalist}"_s,
         .fix = u"无需改动。"_s},
        {.id = u"byte-length"_s,
         .severity = Severity::Note,
         .title = u"titlelen 等按字节计"_s,
         .behaviour = u"titlelen、infolen 按站点字符集的字节截取，不按字数：一个汉字在 GBK 中占 2 字节，在 UTF-8 中占 3 字节。"_s,
         .example = u"{dede:arclist titlelen=20}…{/dede:arclist}"_s,
         .fix = u"按站点编码换算：GBK 站点要显示 10 个汉字写 titlelen=20，UTF-8 站点写 titlelen=27（25 到 27 都截出 10 个）。"_s},
        {.id = u"row-beside-pagesize"_s,
         .severity = Severity::Note,
         .title = u"list 的 row 有 pagesize 时无妨"_s,
         .behaviour = u"{dede:list} 不读 row，每页条数由 pagesize 定；有 pagesize 时 row 只是多写了，本程序的列表生成器也这样写。"_s,
         .example = u"{dede:list row='20' pagesize='20'}…{/dede:list}"_s,
         .fix = u"无需改动；要改条数就改 pagesize。"_s},
    };
}

} // namespace

const QList<CheckRule> &CheckRules()
{
    static const QList<CheckRule> rules = makeRules();
    return rules;
}

const CheckRule *FindCheckRule(QStringView id)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> byId;
        for (qsizetype i = 0; i < CheckRules().size(); ++i)
            byId.insert(CheckRules()[i].id, i);
        return byId;
    }();
    const auto found = index.constFind(id.toString());
    return found == index.cend() ? nullptr : &CheckRules()[*found];
}

QString ClosestRuleId(QStringView id)
{
    const QString lower = id.toString().toLower();
    if (lower.isEmpty())
        return {};
    QStringList ids;
    for (const CheckRule &rule : CheckRules()) {
        if (rule.id.startsWith(lower) || (lower.size() >= 4 && lower.startsWith(rule.id)))
            return rule.id;
        ids.append(rule.id);
    }
    return ClosestName(lower, ids, std::max<int>(2, int(lower.size() / 3)));
}

QString RuleExplanation(const CheckRule &rule)
{
    QString text = rule.id + u" ("_s + SeverityName(rule.severity) + u"): "_s + rule.title + u"\n\n"_s;
    text += u"DedeCMS：\n  "_s + rule.behaviour + u"\n\n"_s;
    text += u"例：\n"_s;
    for (const QString &line : rule.example.split(u'\n'))
        text += u"  "_s + line + u'\n';
    text += u"\n改正：\n  "_s + rule.fix + u'\n';
    return text;
}

// Templates read as DedeCMS's own parser reads them (each row's reading measured with DedeCMS's
// DedeTagParse under php-cli): what the checker says of each, whole, line and column included.
#include "core/TemplateChecker.h"
#include "core/TemplateFixes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the text as a UTF-8 template and turns each finding into "line:column: severity: message
// [rule]", in the order the checker reports them. With no path, the checker is given no file to
// resolve includes against.
QStringList described(QStringView text, QStringView path = {})
{
    QStringList lines;
    CheckTemplateFile(text, HeaderBytes::Utf8, path, [&lines](const Finding &finding) {
        lines.append(u"%1:%2: %3: %4 [%5]"_s.arg(finding.line).arg(finding.column).arg(SeverityName(finding.severity),
                                                                                     finding.message, finding.rule));
        return true;
    });
    return lines;
}

// Unlike qFatal in the settings tests, a failure is returned, so a QVERIFY around the call fails
// only the test in progress.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Each readings row states the text as DedeCMS's parser reads it, and compares the complete list
// of findings, so any extra, missing or moved finding fails the row.
class DedeCmsReadingsTest : public QObject {
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("findings");
        // The keyword='it's' quote error lies inside what the open channel block swallows, so it
        // gives no finding. Only the missing end tag and the later "foo row" are reported.
        QTest::newRow("a block without its end tag swallows up to the next /}: nothing in between is an error")
            << u"<ul>{dede:channel type='top' row='8'}\n<li><a href='[field:typeurl/]'>[field:typename/]</a></li>\n</ul>\n{dede:arclist row='5' keyword='it's'}<a>[field:title/]</a>{/dede:arclist}\n{dede:global.cfg_webname/}\n<p>{dede:field.title foo row=3/}</p>"_s
            << QStringList{u"1:5: error: {dede:channel} 没有对应的 {/dede:channel}（区分大小写）：DedeCMS 把它一直读到其后第一个 /} 为止，中间的文字和标签都被吞掉 [unclosed-block]"_s,
                           u"6:22: error: \"foo\" 不是属性（后面没有 =），它和其后的 row 连成了属性名 \"foo row\"，row 读不到 [stray-text]"_s};
        // The header runs on over three lines of markup, yet the expected list holds a single
        // finding at 1:5.
        QTest::newRow("a header without its } runs on through markup: said once")
            << u"<ul>{dede:channel type='top' row='8'\n<li><a href=\"[field:typeurl/]\" title='x'>[field:typename/]</a></li>\n{/dede:channel}</ul>\n{dede:global.cfg_webname/}"_s
            << QStringList{u"1:5: error: {dede:channel 在行末没有结尾的 }：DedeCMS 把其后几行的文字（其中的 HTML 和标签）一直读到 \"{/dede:channel}\" 的 } 为止，都当作它的属性 [tag-not-closed]"_s};
        QTest::newRow("a single tag without /} and no /} later: the parse stops there, the rest is not read")
            << u"{dede:field.title}\n{dede:arclist keyword='it's'}x{/dede:arclist}"_s
            << QStringList{u"1:1: error: {dede:field.title} 没有以 /} 结尾，也没有 {/dede:field.title}：DedeCMS 读到这里报错并停止解析，它和其后的全部内容原样出现在页面上 [missing-slash]"_s};
        QTest::newRow("{ and dede: on lines of their own")
            << u"<div>{\ndede:arclist flag='f' row='3'\n}<a>[field:title/]</a>{\n/dede:arclist}</div>"_s
            << QStringList{u"1:6: warning: \"{ dede:\" 被拆在几行里，DedeCMS 不把它当作标签，标签的文字原样留在页面上；{ 和 dede: 要连着写：{dede: [spaced-tag-open]"_s,
                           u"3:23: warning: \"{ /dede:\" 被拆在几行里，DedeCMS 不把它当作标签，标签的文字原样留在页面上；{ 和 dede: 要连着写：{/dede: [spaced-tag-open]"_s};
        // Columns count UTF-16 units from 1: "<h1>" puts ｛ at 5. Then ｛dede:field.title/｝ (19),
        // "</h1>" (5) and "<p>" (3) put the second { at 4 + 19 + 5 + 3 + 1 = 32.
        QTest::newRow("full-width braces and colon")
            << u"<h1>｛dede:field.title/｝</h1><p>{dede：global.cfg_webname/}</p>"_s
            << QStringList{u"1:5: error: \"｛dede:field.title\" 里有全角的括号或冒号，DedeCMS 不把它当作标签，会原样出现在页面上；应写 {dede: [full-width-punctuation]"_s,
                           u"1:32: error: \"{dede：global.cfg_webname\" 里有全角的括号或冒号，DedeCMS 不把它当作标签，会原样出现在页面上；应写 {dede: [full-width-punctuation]"_s};
        QTest::newRow("a misspelt [field: opening in a row")
            << u"{dede:arclist row='5'}<li>[filed:title/]</li>{/dede:arclist}"_s
            << QStringList{u"1:27: warning: \"[filed:\" 不是 [field:，DedeCMS 不把它当作标签，会原样出现在页面上；是不是 [field:？ [misspelt-opening]"_s};
        QTest::newRow("[field:] outside every block")
            << u"<p>[field:title/]</p>{dede:global.cfg_webname/}"_s
            << QStringList{u"1:4: warning: [field:title/] 不在任何块标签里：DedeCMS 只在块的内容里解析 [field:]，它会原样出现在页面上；页面的字段写 {dede:field.title/} [field-outside-block]"_s};
        QTest::newRow("[field:] directly in channelartlist")
            << u"{dede:channelartlist row='3'}<h2>[field:typename/]</h2>{/dede:channelartlist}"_s
            << QStringList{u"1:34: warning: [field:typename/] 直接写在 {dede:channelartlist} 里：它的内容只解析 {dede:} 标签，[field:typename/] 会原样出现在页面上；应写 {dede:field.typename/} [field-outside-block]"_s};
        QTest::newRow("an article field in a channel row")
            << u"{dede:channel type='son'}<a href='[field:arcurl/]'>[field:typename/]</a>{/dede:channel}"_s
            << QStringList{u"1:42: warning: {dede:channel} 的每一行是一个栏目，没有文章的 arcurl 字段，[field:arcurl/] 输出空白；栏目的是 typeurl [unknown-field]"_s};
        // cfg_tel and cfg_qq are not in the default globals but start with cfg_, so they pass. The
        // misspelt cfg_webnmae and boby get suggestions.
        QTest::newRow("misspelt stock global and field; a site's own cfg_ globals pass")
            << u"<title>{dede:global.cfg_webnmae/}</title><p>{dede:global.cfg_tel/} {dede:global.cfg_qq/}</p><div>{dede:field.boby/}</div>"_s
            << QStringList{u"1:21: warning: {dede:global.cfg_webnmae/} 的 cfg_webnmae 不是默认安装的全局变量，没有这个变量时输出空白；是不是 cfg_webname？ [unknown-global]"_s,
                           u"1:110: warning: {dede:field.boby/} 的 boby 不是常见的字段名，页面没有这个字段时输出空白；是不是 body？ [unknown-field]"_s};
        QTest::newRow("an attribute a field tag ignores")
            << u"{dede:arclist row='5'}<a>[field:title len='20'/]</a>{/dede:arclist}"_s
            << QStringList{u"1:39: warning: [field:title/] 不读 len 属性，写了不起作用；要截短，用块标签的 titlelen、infolen，或写 function='cn_substr(@me,字节数)' [unknown-attribute]"_s};
        QTest::newRow("a tag in an HTML comment is read all the same")
            << u"<!-- {dede:arclist row='5a'}[field:title/]{/dede:arclist} -->"_s
            << QStringList{u"1:24: warning: {dede:arclist} 的 row 应为数字，却是 \"5a\"，会原样写进 SQL 语句（在 HTML 注释里，DedeCMS 照样解析） [not-a-number]"_s};
        // With no {dede: tag after the /}, the end tag is read as this tag's end. The next row
        // adds one tag after it and gets two different findings.
        QTest::newRow("a single tag followed by a body and its end tag, no tag after")
            << u"<ul>{dede:arclist row='5'/}<li>[field:title/]</li>{/dede:arclist}</ul>"_s
            << QStringList{u"1:51: warning: {/dede:arclist} 前面的 {dede:arclist …/} 是单标签，但其后再没有 {dede: 标签，DedeCMS 就不把 /} 当作它的结尾，而一直读到这个 {/dede:arclist}：中间的文字成了它的内容（加一个 {dede: 标签就变成单标签，中间的文字和结束标签原样出现在页面上）；是块就去掉 /，是单标签就删掉这个结束标签 [stray-end-tag]"_s};
        QTest::newRow("the same with a tag after it")
            << u"<ul>{dede:arclist row='5'/}<li>[field:title/]</li>{/dede:arclist}</ul>{dede:global.cfg_webname/}"_s
            << QStringList{u"1:32: warning: [field:title/] 不在任何块标签里：DedeCMS 只在块的内容里解析 [field:]，它会原样出现在页面上；页面的字段写 {dede:field.title/} [field-outside-block]"_s,
                           u"1:51: warning: {/dede:arclist} 前面没有对应的 {dede:arclist}，会原样留在页面上 [stray-end-tag]"_s};
        // The picture set field takes row and col, so this row expects no findings at all.
        QTest::newRow("the picture set field reads row and col")
            << u"{dede:field name='imgurls' row='1' col='4'}<li>[field:linkurl/]</li>{/dede:field}"_s << QStringList();
    }

    void readings()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, findings);
        // The template path is relative to the site and gives the checker the folder that includes
        // are looked up from.
        QCOMPARE(described(text, u"templets/default/index.htm"), findings);
    }

    // {dede:include} finds its file beside the template, under templets/ or under the style folder.
    void includedFiles_data()
    {
        QTest::addColumn<QString>("included");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("beside the template") << u"head.htm"_s << QStringList();
        QTest::newRow("under templets") << u"common/foot.htm"_s << QStringList();
        QTest::newRow("nowhere")
            << u"head.htm2"_s
            << QStringList{u"1:24: warning: {dede:include/} 的 head.htm2 在模板旁边和 templets/、templets/风格/ 下都找不到：DedeCMS "
                           u"会在页面上写出“无法在这个位置找到： head.htm2” [include-missing]"_s};
    }

    void includedFiles()
    {
        QFETCH(QString, included);
        QFETCH(QStringList, findings);
        QTemporaryDir site;
        QVERIFY(writeFile(site.filePath(u"templets/default/head.htm"_s), "<div></div>\n"));
        QVERIFY(writeFile(site.filePath(u"templets/common/foot.htm"_s), "<div></div>\n"));
        const QString text = u"{dede:include filename=\"%1\"/}"_s.arg(included);
        QCOMPARE(described(text, site.filePath(u"templets/default/index.htm"_s)), findings);
        // The template's path as the command line may give it: relative to the working folder,
        // from the site, from the template's own folder, from below it.
        QVERIFY(QDir(site.path()).mkpath(u"templets/default/style"_s));
        const QString working = QDir::currentPath();
        // Puts the working folder back however the slot ends, including a failed QCOMPARE inside
        // the loop.
        const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
        // Each pair is a working folder and the template path as given from it. All four name the
        // same templets/default/index.htm, the last one by climbing out of style.
        const std::pair<QString, QString> relative[] = {{site.path(), u"templets/default/index.htm"_s},
                                                        {site.filePath(u"templets/default"_s), u"index.htm"_s},
                                                        {site.filePath(u"templets/default"_s), u"./index.htm"_s},
                                                        {site.filePath(u"templets/default/style"_s), u"../index.htm"_s}};
        for (const auto &[folder, path] : relative) {
            QVERIFY(QDir::setCurrent(folder));
            QCOMPARE(described(text, path), findings);
        }
        // A text that is no file includes nothing the checker could look for.
        QCOMPARE(described(text), QStringList());
    }

    // Full-width braces and colon are fixed into the tag that was meant.
    void fullWidthOpeningsAreFixed()
    {
        const QString text = u"<h1>｛dede:field.title/｝</h1><p>{dede：global.cfg_webname/}</p>"_s;
        // The fixes are built from CheckTemplate's findings and applied to the same text, turning
        // both full-width openings into {dede:.
        QCOMPARE(ApplyFixes(text, CheckTemplate(text)).text, u"<h1>{dede:field.title/}</h1><p>{dede:global.cfg_webname/}</p>"_s);
    }

    // The slash that ends the parse's stop is fixed though the header after it, read again, has
    // an error of its own: that error was there before, unread.
    void fixingWhereTheParseStops()
    {
        const QString text = u"{dede:field.title}\n{dede:arclist keyword='it's'}x{/dede:arclist}\n"_s;
        // Default CheckSettings and UTF-8 header bytes are used. Only the missing / of the first
        // tag is fixed, and the quote error in the header it uncovers is left as written.
        const FixedText fixed = FixTemplate(text, HeaderBytes::Utf8, u"templets/default/index.htm", CheckSettings());
        QCOMPARE(fixed.text, u"{dede:field.title/}\n{dede:arclist keyword='it's'}x{/dede:arclist}\n"_s);
        // Exactly one fix was made.
        QCOMPARE(fixed.fixed, 1);
    }
};

// Runs the slots without an application object, as the settings tests do.
QTEST_APPLESS_MAIN(DedeCmsReadingsTest)
#include "tst_dedecmsreadings.moc"

// Rendering templates with a site's rows: templates of the tests' own on the fixture site
// (support/SiteFixture.h, MakeRenderDatabase), each compared whole with the page DedeCMS's own
// code made from the same rows (its PartView and ListView under php-cli, against a MariaDB
// holding the same rows; CR LF as DedeCMS writes them).
#include "core/render/TemplateRender.h"
#include "core/site/Site.h"
#include "support/SiteFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <memory>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A site folder on an SQLite database with the fixture's rows.
struct RenderSite {
    // Removed with its contents when the RenderSite goes, so each RenderSite gets a fresh folder
    // and a database of its own.
    QTemporaryDir dir;
    // Filled by LoadSite in the constructor; RenderTemplate takes its database settings and
    // charset from it.
    Site site;

    // softLang goes to MakeSiteFolder as the site's language; gbkPage passes "gb2312" and then
    // expects RenderTemplate to report the charset "gbk".
    explicit RenderSite(const QByteArray &softLang = "utf-8")
    {
        sitefixture::MakeSiteFolder(dir.path(), sitefixture::SqliteCommon("dedecms"), softLang);
        // The rows every expected page below was made from; changing them changes most expected
        // strings in this file.
        sitefixture::MakeRenderDatabase(dir.filePath(u"data/dedecms.db"_s));
        // part.htm is what the include row pulls in; its own global tag is rendered too, giving
        // <div>我的网站</div> inside the page.
        writeAll(dir.filePath(u"templets/default/part.htm"_s), "<div>{dede:global.cfg_webname/}</div>\n");
        // The home page's link and name and the position's separator, as the installer writes them.
        QFile config(dir.filePath(u"data/config.cache.inc.php"_s));
        if (!config.open(QIODevice::Append))
            qFatal("cannot add to the site's settings");
        // Append keeps what MakeSiteFolder already wrote and adds four settings after it; they
        // must be in the file before LoadSite reads the site below.
        config.write("$cfg_indexurl = '/';\n$cfg_indexname = '主页';\n$cfg_list_symbol = ' > ';\n$cfg_df_dutyadmin = 'admin';\n");
        config.close();
        writeAll(dir.filePath(u"templets/default/php.htm"_s), "<p>\n{dede:php}echo 1;{/dede:php}</p>\n");
        SiteRequest request;
        request.root = dir.path();
        // Loaded only after every file above is written, so the appended settings and both
        // templates are part of the site that is read.
        site = LoadSite(request);
        // qFatal ends the whole run, since no test in the class means anything without the
        // fixture's rows.
        if (!site.database || !site.database->problem.isEmpty())
            qFatal("the fixture site was not read: %s", site.database ? qUtf8Printable(site.database->problem) : "no database");
    }

    // aid and tid of 0 mean no archive and no column; pages passes an archive id for article pages
    // and a column id for list pages.
    RenderResult render(const QString &text, int aid = 0, int tid = 0)
    {
        RenderRequest request;
        // test.htm is never written: the text is handed over directly and the path only says which
        // file it stands for, in the default template folder where part.htm and php.htm lie.
        request.templatePath = dir.filePath(u"templets/default/test.htm"_s);
        request.text = text;
        request.archive = aid;
        request.column = tid;
        return RenderTemplate(site, request);
    }
};

} // namespace

// Every slot works on the one shared site, except problems' broken site, gbkPage and mariadb,
// which build sites of their own so their changes reach no other test.
class TemplateRenderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RenderSite> m_site;

private slots:
    // Made once for the class; writesNothing checks that rendering leaves the database's bytes
    // unchanged, which is what lets every row share the same site.
    void initTestCase() { m_site = std::make_unique<RenderSite>(); }

    void pages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("aid");
        QTest::addColumn<int>("tid");
        QTest::addColumn<QString>("expected");
        // Only shortens the rows: each is a template text, the archive and column ids, and the
        // exact page expected back.
        const auto row = [](const char *name, const QString &text, int aid, int tid, const QString &expected) {
            QTest::newRow(name) << text << aid << tid << expected;
        };
        // Default order is 7, 6, 5, 3, 2, 1, newest date first; titlelen='12' keeps 13 characters
        // of the English title ("A very long E") and five Chinese ones (15 bytes), the UTF-8
        // overrun the cut rows trace; id 6 links through /plus/view.php instead of a dated path.
        row("arclist default order, titles cut, dates", u"{dede:arclist row='10' titlelen='12'}<li><a href=\"[field:arcurl/]\">[field:title/]</a> [field:stime/] [field:click/]</li>{/dede:arclist}"_s, 0, 0, u"<li><a href=\"/a/c2/2023/1120/custom-page.html\">A very long E</a> 2023-11-20 7</li>\r\n<li><a href=\"/plus/view.php?aid=6\">付费阅读文</a> 2023-11-19 1</li>\r\n<li><a href=\"/a/c5/2023/1118/5.html\">新产品发布</a> 2023-11-18 30</li>\r\n<li><a href=\"/a/c3/2023/1117/3.html\">内部通知：</a> 2023-11-17 5</li>\r\n<li><a href=\"/a/c2/2023/1116/2.html\"><strong><font color='#FF0000'>Quarterly res</font></strong></a> 2023-11-16 50</li>\r\n<li><a href=\"/a/c2/2023/1115/1.html\">公司年会圆</a> 2023-11-15 10</li>\r\n"_s);
        // Both flags must be on a row: only 1 has h and c together.
        row("flags each ANDed", u"{dede:arclist flag='h,c'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"1|\r\n"_s);
        row("noflag", u"{dede:arclist noflag='h'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"6|\r\n5|\r\n2|\r\n"_s);
        // Gives exactly the rows noflag='h' leaves out, the ones with h, so att='1' stands for
        // flag h and flag='c' is not added to it.
        row("att 1 is h", u"{dede:arclist att='1' flag='c'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"7|\r\n3|\r\n1|\r\n"_s);
        // Rows of the column's children come out with its own, while 5, of column 5, does not.
        row("typeid with children", u"{dede:arclist typeid='1'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"7|\r\n6|\r\n3|\r\n2|\r\n1|\r\n"_s);
        row("notypeid", u"{dede:arclist notypeid='1'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"5|\r\n"_s);
        row("channelid with addfields", u"{dede:arclist channelid='2' addfields='imgurls'}[field:id/] [field:imgurls/]|{/dede:arclist}"_s, 0, 0, u"5 /uploads/p5-1.jpg|\r\n"_s);
        // Without a channelid, body stays empty for every row.
        row("addfields without channelid", u"{dede:arclist addfields='body' row='2'}[field:id/] [field:body/]|{/dede:arclist}"_s, 0, 0, u"7 |\r\n6 |\r\n"_s);
        // Clicks ascending: 6 has 1, 3 has 5, 7 has 7, 1 has 10, 5 has 30 and 2 has 50, the counts
        // the first row's page shows.
        row("orderby click asc", u"{dede:arclist orderby='click' orderway='ASC'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"6|\r\n3|\r\n7|\r\n1|\r\n5|\r\n2|\r\n"_s);
        // PubDate is matched whatever its case and sorts on sortrank; a lower-case asc is taken
        // too.
        row("orderby pubdate is sortrank", u"{dede:arclist orderby='PubDate' orderway='asc' row='3'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"1|\r\n2|\r\n3|\r\n"_s);
        // limit='1,2' skips the first row of the descending id order (7) and takes the next two, 6
        // and 5.
        row("orderby id, limit", u"{dede:arclist orderby='id' limit='1,2'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"6|\r\n5|\r\n"_s);
        // Each comma-separated word is matched on its own: 1 by 年会 and 2 by "results".
        row("keyword", u"{dede:arclist keyword='年会,results'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"2|\r\n1|\r\n"_s);
        row("imglist", u"{dede:imglist}[field:id/]|{/dede:imglist}"_s, 0, 0, u"5|\r\n"_s);
        // autoindex counts rows from 1 while global.autoindex stays empty; rows without a litpic
        // get /images/defaultpic.gif, and textlink holds a cut title while alt and fulltitle keep
        // the whole one.
        row("row fields", u"{dede:arclist row='3' infolen='12' imgwidth='80' imgheight='60'}[field:autoindex/]/[field:global.autoindex/] [field:info/] [field:litpic/] [field:image/] [field:imglink/] [field:textlink/] [field:typelink/] [field:typeurl/] [field:fulltitle/]\n{/dede:arclist}"_s, 0, 0, u"/1 long /images/defaultpic.gif <img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='A very long English title that will be cut somewhere'> <a href='/a/c2/2023/1120/custom-page.html'><img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='A very long English title that will be cut somewhere'></a> <a href='/a/c2/2023/1120/custom-page.html'>A very long English title that </a> <a href='/a/c2/list_2_1.html'>公司动态</a> /a/c2/list_2_1.html A very long English title that will be cut somewhere\r\n/2 付费 /images/defaultpic.gif <img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='付费阅读文章'> <a href='/plus/view.php?aid=6'><img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='付费阅读文章'></a> <a href='/plus/view.php?aid=6'>付费阅读文章</a> <a href='/a/c2/list_2_1.html'>公司动态</a> /a/c2/list_2_1.html 付费阅读文章\r\n/3 新品 /uploads/p5.jpg <img src='/uploads/p5.jpg' border='0' width='80' height='60' alt='新产品发布会'> <a href='/a/c5/2023/1118/5.html'><img src='/uploads/p5.jpg' border='0' width='80' height='60' alt='新产品发布会'></a> <a href='/a/c5/2023/1118/5.html'>新产品发布会</a> <a href='/a/c5/list_5_1.html'>产品展示</a> /a/c5/list_5_1.html 新产品发布会\r\n"_s);
        // Each function the preview knows runs on its field: MyDate formats the date, html2text
        // drops the tags, cn_substr cuts to 10 with the same overrun, and GetDateMk on money gives
        // 暂无 for both rows.
        row("functions", u"{dede:arclist row='2' orderby='id' orderway='asc'}[field:pubdate function=\"MyDate('Y-m-d H:i',@me)\"/] [field:description function='html2text(@me)'/] [field:title function='cn_substr(@me,10)'/] [field:pubdate function='GetDateTimeMK(@me)'/] [field:money function='GetDateMk(@me)'/]\n{/dede:arclist}"_s, 0, 0, u"2023-11-15 06:13  年会在北京举行圆满结束。  公司年会圆 2023-11-15 06:13:20 暂无\r\n2023-11-16 06:13 Results up 5% more <strong><fo 2023-11-16 06:13:20 暂无\r\n"_s);
        // The dotted form and name='cfg_tel' both read the site's settings.
        row("globals", u"{dede:global.cfg_webname/}|{dede:global name='cfg_tel'/}|{dede:global.cfg_templets_skin/}|{dede:global.cfg_phpurl/}"_s, 0, 0, u"我的网站|010-1234|/templets/default|/plus"_s);
        // With no column given (tid 0), currentstyle is not used and each top column comes out
        // through the body; the third links to its outside address.
        row("channel top", u"{dede:channel type='top' currentstyle=\"<b>~typename~</b>\"}<a href='[field:typelink/]'>[field:typename/]</a>{/dede:channel}"_s, 0, 0, u"<a href='/a/c1/'>新闻中心</a><a href='/a/c5/list_5_1.html'>产品展示</a><a href='http://links.example.invalid'>友情链接</a>"_s);
        row("channel son", u"{dede:channel type='son' typeid='1'}<a href='[field:typeurl/]'>[field:typename/]</a>{/dede:channel}"_s, 0, 0, u"<a href='/a/c2/list_2_1.html'>公司动态</a>"_s);
        // Column 2 has no children, so the row given is column 2 itself, written through
        // currentstyle with ~id~ and ~typelink~ filled in, and the body's brackets never show.
        row("channel son falls back to siblings", u"{dede:channel type='son' typeid='2' currentstyle=\"<i>~id~ ~typelink~</i>\"}[[field:id/]]{/dede:channel}"_s, 0, 0, u"<i>2 /a/c2/list_2_1.html</i>"_s);
        // Only the [field:] form is filled in a channel body; {field:id/} stays as text.
        row("channel self", u"{dede:channel type='self' typeid='2'}[field:typename/]({field:id/})[field:id/];{/dede:channel}"_s, 0, 0, u"公司动态({field:id/})2;"_s);
        row("type", u"{dede:type typeid='5'}<a href=\"[field:typelink/]\">[field:typename/]</a>{/dede:type}"_s, 0, 0, u"<a href=\"/a/c5/list_5_1.html\">产品展示</a>"_s);
        // Column 2's first page of two rows: the template's newline is not in the page, unlike the
        // CR LF arclist writes after each row.
        row("list page", u"{dede:list pagesize='2' titlelen='8'}<li>[field:title/] [field:arcurl/]</li>\n{/dede:list}"_s, 0, 2, u"<li>A very lo /a/c2/2023/1120/custom-page.html</li><li>付费阅读 /plus/view.php?aid=6</li>"_s);
        // Ordered by click descending (2, 1, 7); list titles come whole, and those of 2 and 1 are
        // wrapped in <b>, not the <strong> arclist gave 2.
        row("list page bold by c", u"{dede:list pagesize='3' orderby='click'}[field:id/]:[field:title/];{/dede:list}"_s, 0, 2, u"2:<b><font color='#FF0000'>Quarterly results & outlook</font></b>;1:<b>公司年会圆满结束，员工共庆新的一年</b>;7:A very long English title that will be cut somewhere;"_s);
        // Four rows in pages of two: page 1 shows 7 and 6, home has no link, and next and end link
        // to list_2_2.html; info comes last though listitem names it first.
        row("pagelist", u"{dede:list pagesize='2'}[field:id/]{/dede:list}|{dede:pagelist listitem='info,index,pre,pageno,next,end' listsize='2'/}"_s, 0, 2, u"76|<li>首页</li>\r\n<li class=\"thisclass\">1</li>\r\n<li><a href='list_2_2.html'>2</a></li>\r\n<li><a href='list_2_2.html'>下一页</a></li>\r\n<li><a href='list_2_2.html'>末页</a></li>\r\n<li><span class=\"pageinfo\">共 <strong>2</strong>页<strong>4</strong>条</span></li>\r\n"_s);
        // The included file is rendered with the page's rows, and its own newline is kept as LF.
        row("include", u"<body>{dede:include filename='part.htm'/}</body>"_s, 0, 0, u"<body><div>我的网站</div>\n</body>"_s);
        // HTML stored in a field comes out with its tags kept and & as &amp;, the way the site
        // shows it.
        row("html from the database as the site shows it", u"{dede:arclist orderby='id' orderway='asc' row='2'}[field:description/]|{/dede:arclist}"_s, 0, 0, u"<p>年会在北京举行&amp;圆满结束。</p>|\r\nResults <b>up</b> 5% &amp; more|\r\n"_s);
        // Only columns 1 and 5 give a pass; inside each, {dede:field} reads that column and the
        // inner arclist lists its rows, 7 and 6 for column 1 and 5 for column 5.
        row("channelartlist", u"{dede:channelartlist}<h2><a href='{dede:field name='typeurl'/}'>{dede:field.typename/}</a></h2>{dede:arclist row='2' orderby='id'}[field:id/]{/dede:arclist}|{/dede:channelartlist}"_s, 0, 0, u"<h2><a href='/a/c1/'>新闻中心</a></h2>7\r\n6\r\n|<h2><a href='/a/c5/list_5_1.html'>产品展示</a></h2>5\r\n|"_s);
        // pagesize wraps the first page in a div with tagid's id, so row='4' with pagesize='2'
        // shows only two rows.
        row("arclist pagesize", u"{dede:arclist row='4' tagid='news' pagesize='2'}[field:id/]{/dede:arclist}"_s, 0, 0, u"    <div id='news'>\r\n7\r\n6\r\n    </div>\r\n"_s);
        row("common globals", u"{dede:global.cfg_mobileurl/}|{dede:global.cfg_dataurl/}|{dede:global.cfg_memberurl/}|{dede:global.cfg_version/}"_s, 0, 0, u"/m|/data|/member|V57_UTF8_SP2"_s);
        // Archive 2 has 1 before it and 6 after; position joins with the appended cfg_list_symbol
        // ' > ', and adminname gives the appended cfg_df_dutyadmin.
        row("article prenext and shares", u"{dede:prenext get='pre'/}|{dede:prenext get='next'/}|{dede:prenext/}|{dede:field.goodper/}|{dede:field.phpurl/}|{dede:field.position/}|{dede:adminname/}"_s, 2, 0, u"上一篇：<a href='/a/c2/2023/1115/1.html'>公司年会圆满结束，员工共庆新的一年</a> |下一篇：<a href='/plus/view.php?aid=6'>付费阅读文章</a> |上一篇：<a href='/a/c2/2023/1115/1.html'>公司年会圆满结束，员工共庆新的一年</a>  &nbsp; 下一篇：<a href='/plus/view.php?aid=6'>付费阅读文章</a> |0|/plus|<a href='http://www.example.invalid/'>主页</a> > <a href='/a/c1/'>新闻中心</a> > <a href='/a/c2/list_2_1.html'>公司动态</a> > |admin"_s);
        // A list page's title is the parent column, then the column, joined by "  /  ".
        row("list page title and position", u"<title>{dede:field.title/}</title>{dede:field.position/}|{dede:field.typename/}"_s, 0, 2, u"<title>新闻中心  /  公司动态</title><a href='http://www.example.invalid/'>主页</a> > <a href='/a/c1/'>新闻中心</a> > <a href='/a/c2/list_2_1.html'>公司动态</a> > |公司动态"_s);
        // Three rows in two columns: the second table row ends with an empty cell.
        row("arclist col", u"{dede:arclist row='3' col='2' orderby='id'}[field:id/]{/dede:arclist}"_s, 0, 0, u"<table width='100%' border='0' cellspacing='0' cellpadding='0'>\r\n<tr>\r\n    <td width='50%'>\r\n7\r\n    </td>\r\n    <td width='50%'>\r\n6\r\n    </td>\r\n    </tr>\r\n<tr>\r\n    <td width='50%'>\r\n5\r\n    </td>\r\n    <td width='50%'>\r\n    </td>\r\n    </tr>\r\n    </table>\r\n"_s);
        // Id 99 has no row; 5 comes out though noflag='h' shows it lacks h, so flag does not
        // narrow an idlist here, and row='1' keeps the first in descending id order.
        row("arclist idlist", u"{dede:arclist idlist='2,5,99' flag='h' row='1'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"5|\r\n"_s);
        // An archive page: field.body is archive 1's body, and function runs on field.pubdate as
        // in lists.
        row("article fields", u"{dede:field.title/}|{dede:field name='typename'/}|{dede:field.body/}|{dede:field.author/}|{dede:field.pubdate function=\"MyDate('Y/m/d',@me)\"/}"_s, 1, 0, u"公司年会圆满结束，员工共庆新的一年|公司动态|<p>正文<b>一</b></p>|张三|2023/11/15"_s);
    }

    void pages()
    {
        QFETCH(QString, text);
        QFETCH(int, aid);
        QFETCH(int, tid);
        QFETCH(QString, expected);
        const RenderResult result = m_site->render(text, aid, tid);
        // Every row uses only what the preview runs, so no problem and nothing named.
        QCOMPARE(result.problem, QString());
        // html is bytes in the site's charset; this UTF-8 site's pages are decoded as UTF-8 before
        // comparing.
        QCOMPARE(QString::fromUtf8(result.html), expected);
        QCOMPARE(result.notPreviewed, QStringList());
    }

    // What is never run: {dede:php}, runphp and functions not known. Inside an HTML tag they
    // give nothing, elsewhere a mark; each is named with its line.
    void notPreviewed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("php block") << u"<p>{dede:php}echo 'x';{/dede:php}</p>"_s << u"<p>[not previewed: {dede:php}]</p>"_s
                                   << QStringList{u"{dede:php} (line 1)"_s};
        // Inside the href attribute the runphp field gives an empty value instead of a mark.
        QTest::newRow("runphp in an attribute")
            << u"{dede:arclist row='1'}<a href=\"[field:id runphp='yes']@me='/x/'.@me;[/field:id]\">[field:id/]</a>{/dede:arclist}"_s
            << u"<a href=\"\">7</a>\r\n"_s << QStringList{u"runphp on id (line 1)"_s};
        QTest::newRow("unknown function in text")
            << u"\n{dede:arclist row='1'}[field:title function='MyCut(@me)'/]{/dede:arclist}"_s
            << u"\n[not previewed: function=&quot;MyCut(@me)&quot;]\r\n"_s << QStringList{u"function=\"MyCut(@me)\" (line 2)"_s};
        // A tag with no code in the preview is marked and named like a php block.
        QTest::newRow("a tag of the site's own") << u"a{dede:mytypes/}b"_s << u"a[not previewed: {dede:mytypes}]b"_s
                                                 << QStringList{u"{dede:mytypes} (line 1)"_s};
        // The line named is php.htm's own, not the including template's.
        QTest::newRow("in an included file") << u"<div>\n{dede:include filename='php.htm'/}</div>"_s
                                             << u"<div>\n<p>\n[not previewed: {dede:php}]</p>\n</div>"_s
                                             << QStringList{u"{dede:php} (line 2 of php.htm)"_s};
        // A misspelt name is dropped without a mark and without being named.
        QTest::newRow("a tag no library has") << u"a{dede:arclsit/}b"_s << u"ab"_s << QStringList();
    }

    void notPreviewed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QStringList, named);
        // Rendered with no archive and no column.
        const RenderResult result = m_site->render(text);
        QCOMPARE(result.problem, QString());
        QCOMPARE(QString::fromUtf8(result.html), expected);
        QCOMPARE(result.notPreviewed, named);
    }

    // A {dede:sql} runs a single plain SELECT alone; anything else is named and not run, and the
    // rows are all there afterwards.
    void sqlStatements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("why");
        QTest::newRow("select") << u"SELECT id, title FROM #@__archives WHERE id < 3 ORDER BY id"_s
                                << u"1:公司年会圆满结束，员工共庆新的一年;2:Quarterly results & outlook;"_s << QString();
        QTest::newRow("delete") << u"DELETE FROM #@__archives"_s << u"[not previewed: {dede:sql}: only a SELECT is run, not &quot;DELETE&quot;]"_s
                                << u"{dede:sql}: only a SELECT is run, not \"DELETE\" (line 1)"_s;
        QTest::newRow("update") << u"update #@__archives set title='x'"_s << u"[not previewed: {dede:sql}: only a SELECT is run, not &quot;update&quot;]"_s
                                << u"{dede:sql}: only a SELECT is run, not \"update\" (line 1)"_s;
        QTest::newRow("two statements") << u"SELECT 1; DELETE FROM #@__archives"_s
                                        << u"[not previewed: {dede:sql}: more than one statement (&quot;;&quot;) is never run]"_s
                                        << u"{dede:sql}: more than one statement (\";\") is never run (line 1)"_s;
        QTest::newRow("into outfile") << u"SELECT * FROM #@__archives INTO OUTFILE '/tmp/x'"_s
                                      << u"[not previewed: {dede:sql}: a SELECT with INTO OUTFILE is not run]"_s
                                      << u"{dede:sql}: a SELECT with INTO OUTFILE is not run (line 1)"_s;
        QTest::newRow("sleep") << u"SELECT SLEEP(10)"_s << u"[not previewed: {dede:sql}: a SELECT with SLEEP is not run]"_s
                               << u"{dede:sql}: a SELECT with SLEEP is not run (line 1)"_s;
        QTest::newRow("hidden in a comment") << u"SELECT 1 /*!50000 , SLEEP(5) */"_s
                                             << u"[not previewed: {dede:sql}: a statement with comments is not run]"_s
                                             << u"{dede:sql}: a statement with comments is not run (line 1)"_s;
    }

    void sqlStatements()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QFETCH(QString, why);
        // The statement goes into a double-quoted sql attribute and each row fills id and title;
        // #@__ stands for the tables' prefix, dede_ in this fixture.
        const RenderResult result = m_site->render(u"{dede:sql sql=\"%1\"}[field:id/]:[field:title/];{/dede:sql}"_s.arg(statement));
        QCOMPARE(result.problem, QString());
        QCOMPARE(QString::fromUtf8(result.html), expected);
        // why is empty only for the SELECT row; every other row names exactly one reason.
        QCOMPARE(result.notPreviewed, why.isEmpty() ? QStringList() : QStringList{why});
        // After each row all 7 archives are still there and MIN(title) is unchanged, so no DELETE
        // or UPDATE took effect.
        const RenderResult count = m_site->render(u"{dede:sql sql='SELECT COUNT(*) AS n, MIN(title) AS t FROM #@__archives'}[field:n/] [field:t/]{/dede:sql}"_s);
        QCOMPARE(QString::fromUtf8(count.html), u"7 A very long English title that will be cut somewhere"_s);
    }

    // Rendering writes nothing: the database file's bytes are the same afterwards.
    void writesNothing()
    {
        const QString path = m_site->dir.filePath(u"data/dedecms.db"_s);
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        // A random order and a DELETE are both rendered before the file is read again.
        const RenderResult result = m_site->render(u"{dede:arclist orderby='rand'}[field:id/]{/dede:arclist}"
                                                   u"{dede:sql sql='DELETE FROM #@__archives'}{/dede:sql}"_s);
        QCOMPARE(result.problem, QString());
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    // A table missing, an archive or column missing, no database: one message, nothing rendered.
    void problems()
    {
        // Archive 99 and column 42 have no rows; each gives one message in place of a page.
        QCOMPARE(m_site->render(u"{dede:field.title/}"_s, 99).problem, u"the database has no archive 99"_s);
        QCOMPARE(m_site->render(u"{dede:list}{/dede:list}"_s, 0, 42).problem, u"the database has no column 42"_s);
        // A second site, so dropping its table leaves m_site's rows alone.
        RenderSite broken;
        {
            // A named connection keeps the default one untouched; the block ends db before
            // removeDatabase, which Qt warns about while a connection object still exists.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"drop"_s);
            db.setDatabaseName(broken.dir.filePath(u"data/dedecms.db"_s));
            QVERIFY(db.open());
            QSqlQuery(db).exec(u"DROP TABLE dede_archives"_s);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"drop"_s);
        // With the archives table gone, the message names the table and the database file.
        const RenderResult missing = broken.render(u"x{dede:arclist}[field:title/]{/dede:arclist}"_s);
        QCOMPARE(missing.problem, u"the table dede_archives is missing from the database %1"_s.arg(broken.dir.filePath(u"data/dedecms.db"_s)));
        // Nothing is rendered when there is a problem, not even the leading x.
        QCOMPARE(missing.html, QByteArray());
        QFile::remove(broken.dir.filePath(u"data/dedecms.db"_s));
        // With the file gone the message says the SQLite database is missing.
        QCOMPARE(broken.render(u"x"_s).problem, u"the SQLite database %1 is missing"_s.arg(broken.dir.filePath(u"data/dedecms.db"_s)));
    }

    // A GBK site's template file: read as GBK, titles cut on GBK bytes, the page written in GBK.
    void gbkPage()
    {
        // A site set to gb2312, which RenderTemplate reports as gbk.
        RenderSite site("gb2312");
        const QString path = site.dir.filePath(u"templets/default/gbk.htm"_s);
        // GB18030 encodes these characters as GBK does, so the file holds GBK bytes.
        QStringEncoder gbk("GB18030");
        writeAll(path, gbk.encode(u"<p>标题：{dede:arclist row='2' titlelen='6'}[field:title/]|{/dede:arclist}</p>"_s));
        RenderRequest request;
        request.templatePath = path;
        // No text is given: the template is read from the file and decoded as GBK.
        const RenderResult result = RenderTemplate(site.site, request);
        QCOMPARE(result.problem, QString());
        QCOMPARE(result.charset, u"gbk"_s);
        // titlelen='6' counts GBK bytes: "A very" is 6 one-byte characters, and 付费阅 three of two
        // bytes each.
        QCOMPARE(result.html, QByteArray(gbk.encode(u"<p>标题：A very|\r\n付费阅|\r\n</p>"_s)));
    }

    // A MySQL site read by a user with SELECT alone (the tests' MariaDB, VELLUMARK_TEST_MARIADB_SOCKET):
    // the same column names through utf8mb4, gbk and latin1-with-GBK-bytes tables; a {dede:sql}
    // DELETE is not run; a missing table is one message.
    void mariadb_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("charset");
        QTest::newRow("utf8mb4") << u"site_utf8"_s << u"utf8"_s << u"utf-8"_s;
        QTest::newRow("gbk") << u"site_gbk"_s << u"gbk"_s << u"gbk"_s;
        QTest::newRow("latin1 holding GBK bytes") << u"site_latin1"_s << u"latin1"_s << u"gbk"_s;
    }

    void mariadb()
    {
        QFETCH(QString, database);
        QFETCH(QString, language);
        QFETCH(QString, charset);
        const QString socket = qEnvironmentVariable("VELLUMARK_TEST_MARIADB_SOCKET");
        // The test is skipped unless the socket is given in the environment.
        if (socket.isEmpty())
            QSKIP("no MariaDB for the tests (VELLUMARK_TEST_MARIADB_SOCKET)");
        // Built by hand rather than by LoadSite: a user with SELECT alone on one of three
        // databases holding the same rows in different character sets.
        Site site;
        site.hasDatabase = true;
        // charset and language differ only in the latin1 row, whose tables hold GBK bytes and
        // whose page comes out as gbk.
        site.folder.charset = charset;
        site.folder.database.socket = socket;
        site.folder.database.name = database;
        site.folder.database.user = u"reader"_s;
        site.folder.database.password = u"reader-pass"_s;
        site.folder.database.language = language;
        RenderRequest request;
        // Never read: the text below is rendered in its place.
        request.templatePath = u"page.htm"_s;
        request.text = u"{dede:channel type='top'}[field:typename/],{/dede:channel}{dede:global.cfg_webname/}"
                       u"{dede:sql sql='DELETE FROM #@__arctype'}x{/dede:sql}"_s;
        const RenderResult result = RenderTemplate(site, request);
        QCOMPARE(result.problem, QString());
        // gbk pages come back as GBK bytes and are decoded with GB18030 before comparing.
        const QString html = charset == u"gbk"_s ? QStringDecoder("GB18030").decode(result.html) : QString::fromUtf8(result.html);
        QCOMPARE(html, u"新闻中心,产品展示,友情链接,我的网站[not previewed: {dede:sql}: only a SELECT is run, not &quot;DELETE&quot;]"_s);
        request.text = u"{dede:channel type='top'}[field:id/]{/dede:channel}"_s;
        // The three top columns' ids all come back after the refused DELETE.
        QCOMPARE(QString::fromUtf8(RenderTemplate(site, request).html), u"154"_s); // the rows are all there
        request.text = u"{dede:arclist}[field:title/]{/dede:arclist}"_s;
        // These databases have no archives table, so arclist gives the one message naming the
        // database.
        QCOMPARE(RenderTemplate(site, request).problem, u"the table dede_archives is missing from the database %1"_s.arg(database));
    }

    // cn_substr as DedeCMS cuts: GBK counts two bytes a Chinese character and never splits one;
    // UTF-8 adds characters while the bytes kept are fewer than the length plus the next one's.
    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("expected");
        // 6 GBK bytes hold three Chinese characters.
        QTest::newRow("gbk even") << u"公司年会圆满结束"_s << 6 << u"gbk"_s << u"公司年"_s;
        // 5 bytes hold two and a half; the half character is dropped, never split.
        QTest::newRow("gbk odd") << u"公司年会圆满结束"_s << 5 << u"gbk"_s << u"公司"_s;
        // a and b count one byte each: a, b and 公 make 4, and 司 would make 6.
        QTest::newRow("gbk mixed") << u"ab公司年会"_s << 5 << u"gbk"_s << u"ab公"_s;
        // A length past the text's end gives it back whole.
        QTest::newRow("gbk longer than the text") << u"ab公"_s << 30 << u"gbk"_s << u"ab公"_s;
        // UTF-8 Chinese characters are 3 bytes: seven kept make 21, under 20 plus 3, so an eighth
        // is added; 24 is not under 23, so eight come out.
        QTest::newRow("utf-8 20") << u"公司年会圆满结束，员工共庆新的一年"_s << 20 << u"utf-8"_s << u"公司年会圆满结束"_s;
        // Ten kept make 30, under 33, so the eleventh is added; 33 is not under 33, so it stops
        // there.
        QTest::newRow("utf-8 30") << u"公司年会圆满结束，员工共庆新的一年"_s << 30 << u"utf-8"_s << u"公司年会圆满结束，员工"_s;
        // Three kept make 3, under 3 plus 1, so d is added, one more than asked.
        QTest::newRow("utf-8 ascii overruns by one") << u"abcdef"_s << 3 << u"utf-8"_s << u"abcd"_s;
    }

    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, charset);
        QFETCH(QString, expected);
        QCOMPARE(CutLikeDedeCms(text, length, charset), expected);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TemplateRenderTest)
#include "tst_templaterender.moc"

// Rendering templates with a site's rows: templates of the tests' own on the fixture site
// (support/SiteFixture.h, MakeRenderDatabase), each compared whole with the page DedeCMS's own
// code made from the same rows (its PartView and ListView under php-cli, against a MariaDB
// holding the same rows; CR LF as DedeCMS writes them).
#include "core/render/TemplateRender.h"
#include "core/site/Site.h"
#include "support/SiteFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A site folder on an SQLite database with the fixture's rows.
struct RenderSite {
    QTemporaryDir dir;
    Site site;

    RenderSite()
    {
        sitefixture::MakeSiteFolder(dir.path(), sitefixture::SqliteCommon("dedecms"));
        sitefixture::MakeRenderDatabase(dir.filePath(u"data/dedecms.db"_s));
        writeAll(dir.filePath(u"templets/default/part.htm"_s), "<div>{dede:global.cfg_webname/}</div>\n");
        SiteRequest request;
        request.root = dir.path();
        site = LoadSite(request);
        if (!site.database || !site.database->problem.isEmpty())
            qFatal("the fixture site was not read: %s", site.database ? qUtf8Printable(site.database->problem) : "no database");
    }

    RenderResult render(const QString &text, int aid = 0, int tid = 0)
    {
        RenderRequest request;
        request.templatePath = dir.filePath(u"templets/default/test.htm"_s);
        request.text = text;
        request.archive = aid;
        request.column = tid;
        return RenderTemplate(site, request);
    }
};

} // namespace

class TemplateRenderTest : public QObject {
    Q_OBJECT
private slots:
    void pages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("aid");
        QTest::addColumn<int>("tid");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QString &text, int aid, int tid, const QString &expected) {
            QTest::newRow(name) << text << aid << tid << expected;
        };
        row("arclist default order, titles cut, dates", u"{dede:arclist row='10' titlelen='12'}<li><a href=\"[field:arcurl/]\">[field:title/]</a> [field:stime/] [field:click/]</li>{/dede:arclist}"_s, 0, 0, u"<li><a href=\"/a/c2/2023/1120/custom-page.html\">A very long E</a> 2023-11-20 7</li>\r\n<li><a href=\"/plus/view.php?aid=6\">付费阅读文</a> 2023-11-19 1</li>\r\n<li><a href=\"/a/c5/2023/1118/5.html\">新产品发布</a> 2023-11-18 30</li>\r\n<li><a href=\"/a/c3/2023/1117/3.html\">内部通知：</a> 2023-11-17 5</li>\r\n<li><a href=\"/a/c2/2023/1116/2.html\"><strong><font color='#FF0000'>Quarterly res</font></strong></a> 2023-11-16 50</li>\r\n<li><a href=\"/a/c2/2023/1115/1.html\">公司年会圆</a> 2023-11-15 10</li>\r\n"_s);
        row("flags each ANDed", u"{dede:arclist flag='h,c'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"1|\r\n"_s);
        row("noflag", u"{dede:arclist noflag='h'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"6|\r\n5|\r\n2|\r\n"_s);
        row("att 1 is h", u"{dede:arclist att='1' flag='c'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"7|\r\n3|\r\n1|\r\n"_s);
        row("typeid with children", u"{dede:arclist typeid='1'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"7|\r\n6|\r\n3|\r\n2|\r\n1|\r\n"_s);
        row("notypeid", u"{dede:arclist notypeid='1'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"5|\r\n"_s);
        row("channelid with addfields", u"{dede:arclist channelid='2' addfields='imgurls'}[field:id/] [field:imgurls/]|{/dede:arclist}"_s, 0, 0, u"5 /uploads/p5-1.jpg|\r\n"_s);
        row("addfields without channelid", u"{dede:arclist addfields='body' row='2'}[field:id/] [field:body/]|{/dede:arclist}"_s, 0, 0, u"7 |\r\n6 |\r\n"_s);
        row("orderby click asc", u"{dede:arclist orderby='click' orderway='ASC'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"6|\r\n3|\r\n7|\r\n1|\r\n5|\r\n2|\r\n"_s);
        row("orderby pubdate is sortrank", u"{dede:arclist orderby='PubDate' orderway='asc' row='3'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"1|\r\n2|\r\n3|\r\n"_s);
        row("orderby id, limit", u"{dede:arclist orderby='id' limit='1,2'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"6|\r\n5|\r\n"_s);
        row("keyword", u"{dede:arclist keyword='年会,results'}[field:id/]|{/dede:arclist}"_s, 0, 0, u"2|\r\n1|\r\n"_s);
        row("imglist", u"{dede:imglist}[field:id/]|{/dede:imglist}"_s, 0, 0, u"5|\r\n"_s);
        row("row fields", u"{dede:arclist row='3' infolen='12' imgwidth='80' imgheight='60'}[field:autoindex/]/[field:global.autoindex/] [field:info/] [field:litpic/] [field:image/] [field:imglink/] [field:textlink/] [field:typelink/] [field:typeurl/] [field:fulltitle/]\n{/dede:arclist}"_s, 0, 0, u"/1 long /images/defaultpic.gif <img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='A very long English title that will be cut somewhere'> <a href='/a/c2/2023/1120/custom-page.html'><img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='A very long English title that will be cut somewhere'></a> <a href='/a/c2/2023/1120/custom-page.html'>A very long English title that </a> <a href='/a/c2/list_2_1.html'>公司动态</a> /a/c2/list_2_1.html A very long English title that will be cut somewhere\r\n/2 付费 /images/defaultpic.gif <img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='付费阅读文章'> <a href='/plus/view.php?aid=6'><img src='/images/defaultpic.gif' border='0' width='80' height='60' alt='付费阅读文章'></a> <a href='/plus/view.php?aid=6'>付费阅读文章</a> <a href='/a/c2/list_2_1.html'>公司动态</a> /a/c2/list_2_1.html 付费阅读文章\r\n/3 新品 /uploads/p5.jpg <img src='/uploads/p5.jpg' border='0' width='80' height='60' alt='新产品发布会'> <a href='/a/c5/2023/1118/5.html'><img src='/uploads/p5.jpg' border='0' width='80' height='60' alt='新产品发布会'></a> <a href='/a/c5/2023/1118/5.html'>新产品发布会</a> <a href='/a/c5/list_5_1.html'>产品展示</a> /a/c5/list_5_1.html 新产品发布会\r\n"_s);
        row("functions", u"{dede:arclist row='2' orderby='id' orderway='asc'}[field:pubdate function=\"MyDate('Y-m-d H:i',@me)\"/] [field:description function='html2text(@me)'/] [field:title function='cn_substr(@me,10)'/] [field:pubdate function='GetDateTimeMK(@me)'/] [field:money function='GetDateMk(@me)'/]\n{/dede:arclist}"_s, 0, 0, u"2023-11-15 06:13  年会在北京举行圆满结束。  公司年会圆 2023-11-15 06:13:20 暂无\r\n2023-11-16 06:13 Results up 5% more <strong><fo 2023-11-16 06:13:20 暂无\r\n"_s);
        row("globals", u"{dede:global.cfg_webname/}|{dede:global name='cfg_tel'/}|{dede:global.cfg_templets_skin/}|{dede:global.cfg_phpurl/}"_s, 0, 0, u"我的网站|010-1234|/templets/default|/plus"_s);
        row("channel top", u"{dede:channel type='top' currentstyle=\"<b>~typename~</b>\"}<a href='[field:typelink/]'>[field:typename/]</a>{/dede:channel}"_s, 0, 0, u"<a href='/a/c1/'>新闻中心</a><a href='/a/c5/list_5_1.html'>产品展示</a><a href='http://links.example.invalid'>友情链接</a>"_s);
        row("channel son", u"{dede:channel type='son' typeid='1'}<a href='[field:typeurl/]'>[field:typename/]</a>{/dede:channel}"_s, 0, 0, u"<a href='/a/c2/list_2_1.html'>公司动态</a>"_s);
        row("channel son falls back to siblings", u"{dede:channel type='son' typeid='2' currentstyle=\"<i>~id~ ~typelink~</i>\"}[[field:id/]]{/dede:channel}"_s, 0, 0, u"<i>2 /a/c2/list_2_1.html</i>"_s);
        row("channel self", u"{dede:channel type='self' typeid='2'}[field:typename/]({field:id/})[field:id/];{/dede:channel}"_s, 0, 0, u"公司动态({field:id/})2;"_s);
        row("type", u"{dede:type typeid='5'}<a href=\"[field:typelink/]\">[field:typename/]</a>{/dede:type}"_s, 0, 0, u"<a href=\"/a/c5/list_5_1.html\">产品展示</a>"_s);
        row("list page", u"{dede:list pagesize='2' titlelen='8'}<li>[field:title/] [field:arcurl/]</li>\n{/dede:list}"_s, 0, 2, u"<li>A very lo /a/c2/2023/1120/custom-page.html</li><li>付费阅读 /plus/view.php?aid=6</li>"_s);
        row("list page bold by c", u"{dede:list pagesize='3' orderby='click'}[field:id/]:[field:title/];{/dede:list}"_s, 0, 2, u"2:<b><font color='#FF0000'>Quarterly results & outlook</font></b>;1:<b>公司年会圆满结束，员工共庆新的一年</b>;7:A very long English title that will be cut somewhere;"_s);
        row("pagelist", u"{dede:list pagesize='2'}[field:id/]{/dede:list}|{dede:pagelist listitem='info,index,pre,pageno,next,end' listsize='2'/}"_s, 0, 2, u"76|<li>首页</li>\r\n<li class=\"thisclass\">1</li>\r\n<li><a href='list_2_2.html'>2</a></li>\r\n<li><a href='list_2_2.html'>下一页</a></li>\r\n<li><a href='list_2_2.html'>末页</a></li>\r\n<li><span class=\"pageinfo\">共 <strong>2</strong>页<strong>4</strong>条</span></li>\r\n"_s);
        row("include", u"<body>{dede:include filename='part.htm'/}</body>"_s, 0, 0, u"<body><div>我的网站</div>\n</body>"_s);
        row("html from the database as the site shows it", u"{dede:arclist orderby='id' orderway='asc' row='2'}[field:description/]|{/dede:arclist}"_s, 0, 0, u"<p>年会在北京举行&amp;圆满结束。</p>|\r\nResults <b>up</b> 5% &amp; more|\r\n"_s);
        row("article fields", u"{dede:field.title/}|{dede:field name='typename'/}|{dede:field.body/}|{dede:field.author/}|{dede:field.pubdate function=\"MyDate('Y/m/d',@me)\"/}"_s, 1, 0, u"公司年会圆满结束，员工共庆新的一年|公司动态|<p>正文<b>一</b></p>|张三|2023/11/15"_s);
    }

    void pages()
    {
        QFETCH(QString, text);
        QFETCH(int, aid);
        QFETCH(int, tid);
        QFETCH(QString, expected);
        RenderSite fixture;
        const RenderResult result = fixture.render(text, aid, tid);
        QCOMPARE(result.problem, QString());
        if (expected.isEmpty())
            qWarning("%s", result.html.constData());
        QCOMPARE(QString::fromUtf8(result.html), expected);
    }
};

QTEST_GUILESS_MAIN(TemplateRenderTest)
#include "tst_templaterender.moc"

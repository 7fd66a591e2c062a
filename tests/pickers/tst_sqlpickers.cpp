// Page "SQL调用整理": thirteen picks into sqlOutput, each text checked whole.
#include "support/MainWindowFixture.h"
#include "support/SnippetIndex.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every pick on this page writes into this one box.
const QString kOutput = u"sqlOutput"_s;

// The radio buttons in screen order with the catalogue entries they pick.
const QList<std::pair<QString, QString>> kPicks = {
    {u"contentStatisticsPick"_s, u"sql/content-statistics"_s},
    {u"featuredMembersPick"_s, u"sql/recommended-members"_s},
    {u"memberScoresPick"_s, u"sql/member-score-ranking"_s},
    {u"newCompaniesPick"_s, u"sql/companies-trades"_s},
    {u"companyProductsPick"_s, u"sql/company-products"_s},
    {u"featuredCompaniesPick"_s, u"sql/recommended-companies"_s},
    {u"memberArticlesPick"_s, u"sql/member-latest-documents"_s},
    {u"clearKeywordsPick"_s, u"sql/clear-keywords"_s},
    {u"replaceContentPick"_s, u"sql/replace-body-text"_s},
    {u"ucenterHomeMembersPick"_s, u"sql/ucenter-home-members"_s},
    {u"uchomeBlogsPick"_s, u"sql/uchome-latest-blogs"_s},
    {u"discuzAttachmentsPick"_s, u"sql/discuz-attachments"_s},
    {u"discuzThreadsPick"_s, u"sql/discuz-latest-threads"_s},
};

} // namespace

// Unlike the list page there is one group and one box, so each pick replaces the previous one's
// text and unchecks it.
class SqlPickersTest : public QObject {
    Q_OBJECT

private slots:
    void opensEmpty();
    void pick_data();
    void pick();
    void picksItsCatalogueEntry_data();
    void picksItsCatalogueEntry();
    void entryShape_data();
    void entryShape();
    void noTwoPicksShareAText();
    void outsideAddressesKeepTheirPaths();
    void reclickRewritesEdits();
    void picksAreExclusive();
};

void SqlPickersTest::opensEmpty()
{
    MainWindowFixture f;
    const auto *tabs = f.widget<QTabWidget>(u"pageTabs");
    // The page is found by tab index 5; inserting or moving a tab breaks these checks before any
    // pick is tried.
    QCOMPARE(tabs->tabText(5), u"SQL调用整理"_s);
    // The empty box is compared with an empty literal, so any preset text fails.
    QCOMPARE(f.content(kOutput), QString(u""_s));
    // isHidden checks the widget's own visibility flag, not whether the window is on screen.
    QVERIFY(!f.widget(kOutput)->isHidden());
    // findChildren searches recursively here, so radios inside nested layouts widgets are counted
    // as well.
    const auto radios = tabs->widget(5)->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 13);
    for (const QRadioButton *radio : radios)
        QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
}

// Every radio button of the page: its caption and the whole text it writes.
void SqlPickersTest::pick_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");

    // Rows are named by object name; the expected texts keep their CRLFs and trailing spaces
    // exactly.
    const auto row = [](const QString &radio, const QString &caption, const QString &expected) {
        QTest::newRow(qPrintable(radio)) << radio << caption << expected;
    };
    row(u"contentStatisticsPick"_s, u"常用内容统计"_s,
        u"·共有文章：** 篇 \r\n"
        u"{dede:sql sql=\"select count(*) as c from dede_archives where channel=1\"}·共有文章：[field:c /]篇{/dede:sql} \r\n"
        u"·共有图集：** 个 \r\n"
        u"{dede:sql sql=\"select count(*) as c from dede_archives where channel=2\"}·共有图集：[field:c /]个{/dede:sql} \r\n"
        u"·共有软件：** 个 \r\n"
        u"{dede:sql sql=\"select count(*) as c from dede_archives where channel=3\"}·共有软件：[field:c /]个{/dede:sql} \r\n"
        u"·共有评论：**条 \r\n"
        u"{dede:sql sql=\"select count(*) as c from dede_feedback\"}·共有评论：[field:c /]条{/dede:sql} \r\n"
        u"·共有会员：**名 \r\n"
        u"{dede:sql sql=\"select count(mid) as c from dede_member \"}·共有会员：[field:c /]名{/dede:sql} \r\n"
        u"·文章阅读：** 人次 \r\n"
        u"{dede:sql sql=\"select sum(click) as c from dede_archives\"}文章阅读：[field:c /]人次{/dede:sql} \r\n"
        u"·今日更新：**篇 \r\n"
        u"{dede:sql sql=\"SELECT count( * ) AS c FROM dede_archives WHERE pubdate > UNIX_TIMESTAMP( CURDATE( ) ) \"}今日更新：[field:c /]篇{/dede:sql}\r\n"
        u"总共留言：{dede:sql sql=\"select count(*) as cc From dede_guestbook\"}[field:cc/]{/dede:sql}条"_s);
    row(u"featuredMembersPick"_s, u"推荐会员（带用户头像）"_s,
        u"{dede:sql sql=\"SELECT mid,mtype,userid,uname,matt,face\r\n"
        u"FROM dede_member \r\n"
        u"where matt = 1 and mtype='个人'\r\n"
        u"LIMIT 0 , 10\"} \r\n"
        u"头像：<img src=\"[field:face runphp='yes'] \r\n"
        u"if(!@me)@me = 'https://bbs.dedecms.com/attachment/upload/87/11787.gif'; \r\n"
        u"[/field:face]\" /> \r\n"
        u"用户名：<a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:uname/]</a> \r\n"
        u"{/dede:sql} \r\n"
        u"\r\n"
        u"[field:face runphp='yes'] \r\n"
        u"if(!@me)@me = 'https://bbs.dedecms.com/image/post/smile/default/14.gif'; \r\n"
        u"[/field:face] \r\n"
        u"为用户头像图片 \r\n"
        u"[img]https://bbs.dedecms.com/attachment/upload/87/11787.gif[/img] \r\n"
        u"\r\n"
        u"是如果用户头像为空的话要显示的图像 这个大家自己改吧"_s);
    row(u"memberScoresPick"_s, u"会员积分排行"_s,
        u"{dede:sql sql=\"Select mid,userid,uname,scores From dede_member order by scores desc limit 0,10\"} \r\n"
        u"<dd><span class=\"name\"><a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:uname/]</a> \r\n"
        u"</span><span class=\"jifen\">积分[field:scores/]</span></dd> \r\n"
        u"{/dede:sql} "_s);
    row(u"newCompaniesPick"_s, u"最新加入企业及企业所属行业"_s,
        u"{dede:sql sql=\"SELECT m.mid,m.mtype,m.userid,m.matt,c.mid,c.company,c.comface,d.ename,d.evalue,d.egroup FROM dede_sys_enum as d ,dede_member as m left join dede_member_company c on m.mid = c.mid where m.mtype ='企业' and m.matt = 1 and c.vocation=d.evalue and d.egroup='vocation' LIMIT 0 , 10\"} \r\n"
        u"[field:company/] \r\n"
        u"[field:ename/] \r\n"
        u"{/dede:sql} "_s);
    row(u"companyProductsPick"_s, u"企业最新产品调用方法（图片+标题）"_s,
        u"{dede:sql sql=\"SELECT a.id,a.litpic,a.title FROM dede_addonshop p left join dede_archives a on a.id = p.aid order by a.id desc LIMIT 0 , 4\"} \r\n"
        u"<li><div><a href=\"/plus/view.php?aid=[field:aid/]\" title=\"[field:title/]\"><img src=\"[field:litpic/]\" alt=\"[field:title/]\"/></a></div><a href=\"/plus/view.php?aid=[field:aid/]\" title=\"[field:title/]\">[field:title/]</a></li> \r\n"
        u"{/dede:sql} "_s);
    row(u"featuredCompaniesPick"_s, u"推荐企业 包含企业简介"_s,
        u"{dede:sql sql=\"SELECT m.userid,m.comname,c.cominfo \r\n"
        u"FROM #@__member m left join #@__member_cominfo c on m.ID = c.id \r\n"
        u"where m.type = 1 and m.matt = 1 \r\n"
        u"LIMIT 0 , 5\"} \r\n"
        u"\r\n"
        u"企业名称：<a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:comname/]</a> \r\n"
        u"企业简介：[field:cominfo function=\"cn_substr(Html2Text(@me),100)\"/] \r\n"
        u"{/dede:sql}"_s);
    row(u"memberArticlesPick"_s, u"会员发布的最新10条文档"_s,
        u"{dede:sql sql=\"SELECT f.title,f.url,m.uname,m.id as uid \r\n"
        u"FROM #@__archives a left join #@__full_search f on a.ID = f.aid \r\n"
        u"left join #@__member m on a.memberID = m.ID \r\n"
        u"WHERE memberID >0 \r\n"
        u"ORDER BY `sortrank` DESC \r\n"
        u"LIMIT 0 , 10\"} \r\n"
        u"<a href='[field:url/]'>[field:title function=\"cn_substr(@me,50)\"/]</a> \r\n"
        u"<a href='[field:global name='cfg_cmspath'/]/member/?[field:uid/]/'>[field:uname/]</a> \r\n"
        u"{/dede:sql}"_s);
    // The one single-line text: 36 ASCII bytes, no line break and no trailing space.
    row(u"clearKeywordsPick"_s, u"清空文章中关键字字段"_s,
        u"update dede_archives set keywords=''"_s);
    // First line ends with a space before its CRLF; the second line ends without one.
    row(u"replaceContentPick"_s, u"文章内容批量替换SQL语句"_s,
        u"update `dede_addonarticle` set body=REPLACE(body,'论坛','社区') where body like \"%论坛%\" \r\n"
        u"以上SQL语句作用是查找所有文章带有“论坛”的词组，并将论坛替换为“社区”"_s);
    row(u"ucenterHomeMembersPick"_s, u"UCenter Home会员调用（带头像）"_s,
        u"{dede:sql sql=\"SELECT * FROM `uchome_space` WHERE `avatar` =1 LIMIT 0 , 10\"} \r\n"
        u"<a href=\"你安装UCenter Home的地址/space.php?uid=[field:uid/]\"> \r\n"
        u"<img src='你安装UCenter的地址/avatar.php?uid=[field:uid/]&size=[field:small/]' border='0' width='99' height='88' > \r\n"
        u"<br /> \r\n"
        u"[field:username/]</a> \r\n"
        u"{/dede:sql} "_s);
    row(u"uchomeBlogsPick"_s, u"UCHOME最新日志"_s,
        u"{dede:sql sql=\"Select subject,viewnum,blogid,uid From uchome_blog order by blogid desc limit 0,8\"} \r\n"
        u"<li><A href=\"https://www.dedecms.com/space.php?uid=[field:uid/]&do=blog&id=[field:blogid/]\">[field:subject function=\"cn_substr('@me',24)\" /]</A></li> \r\n"
        u"{/dede:sql}"_s);
    row(u"discuzAttachmentsPick"_s, u"调用Discuz论坛附件带图片的贴子"_s,
        u"{dede:sql sql=\"SELECT `cdb_attachments`.`aid`, `cdb_attachments`.`attachment`,`cdb_threads`.`tid`, `cdb_threads`.`fid`, `cdb_threads`.`subject` FROM `cdb_attachments` LEFT JOIN `cdb_threads` ON `cdb_threads`.`tid`=`cdb_attachments`.`tid` WHERE `cdb_attachments`.`readperm`='0' AND `displayorder`>='0' AND `filetype`='image/pjpeg' GROUP BY tid LIMIT 0,2\"} \r\n"
        u"<li><A href=\"/bbs/viewthread.php?tid=[field:tid /]\"><IMG src=\"/bbs/attachments/[field:attachment/]\"></A></li> \r\n"
        u"<li><A href=\"/bbs/viewthread.php?tid=[field:tid /]\">[field:subject function=\"cn_substr('@me',30)\" /]</A></li> \r\n"
        u"{/dede:sql}"_s);
    row(u"discuzThreadsPick"_s, u"dz论坛最新主题"_s,
        u"{dede:loop table=\"cdb_threads\" sort=\"tid\" row=\"10\"}\r\n"
        u"<a href=\"/dz/viewthread.php?tid=[field:tid /]\">\r\n"
        u"·[field:subject function=\"cn_substr('@me',30)\" /]([field:lastpost function=\"date('m-d H:i','@me')\" /])\r\n"
        u"</a>\r\n"
        u"<br/>\r\n"
        u"{/dede:loop}"_s);
}

void SqlPickersTest::pick()
{
    QFETCH(QString, radio);
    QFETCH(QString, caption);
    QFETCH(QString, expected);

    MainWindowFixture f;
    QCOMPARE(f.widget<QRadioButton>(radio)->text(), caption);
    // Typing first makes the box non-empty, so the click must replace rather than append.
    f.type(kOutput, u"typed by hand"_s);
    // Snapshot of every edit box's text, taken after the typing so the only difference after the
    // click can be the output box.
    QHash<QString, QString> before = f.editBoxContents();
    f.click(radio);
    QVERIFY(f.checked(radio));
    QCOMPARE(f.content(kOutput), expected);
    // Nothing but the output box changes, the maintenance statements included: they are only shown.
    QHash<QString, QString> after = f.editBoxContents();
    // The output box is removed from both snapshots; it is the one box expected to change.
    before.remove(kOutput);
    after.remove(kOutput);
    // Any other box changed by the click fails here.
    QVERIFY(after == before);
    QVERIFY(f.messages.messages.isEmpty());
}

// Which catalogue entry each radio button picks, as the index lists it: the entry's text arrives
// as it is.
void SqlPickersTest::picksItsCatalogueEntry_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("entry");
    // One data row per kPicks entry, named after the radio.
    for (const auto &[radio, entry] : kPicks)
        QTest::newRow(qPrintable(radio)) << radio << entry;
}

void SqlPickersTest::picksItsCatalogueEntry()
{
    QFETCH(QString, radio);
    QFETCH(QString, entry);

    MainWindowFixture f;
    // Two buttons of one caption and entry (the software and product lists) share their rows.
    const QList<SnippetPick> rows = IndexRowsOf(*f.widget<QRadioButton>(radio));
    QVERIFY(!rows.isEmpty());
    // Only the first index row is checked for entry id and page.
    QCOMPARE(rows[0].entryId, entry);
    QCOMPARE(rows[0].page, u"SQL调用整理"_s);

    // Typed text ahead of the click again proves the entry text replaces, not joins, what was
    // there.
    f.type(kOutput, u"typed by hand"_s);
    f.click(radio);
    // The box must hold the catalogue text unaltered: no trimming, re-encoding of line ends or
    // added breaks.
    QCOMPARE(f.content(kOutput), SnippetCatalogue::instance().text(entry));
}

// Each picked text's GBK bytes, lines, the lines that end with one space and the empty lines.
// The two texts that carry an outside site's address have no fixed byte count.
void SqlPickersTest::entryShape_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<qsizetype>("gbkSize");
    QTest::addColumn<qsizetype>("lines");
    QTest::addColumn<QList<int>>("spaceEnded");
    QTest::addColumn<QList<int>>("empty");

    // Columns: GBK size (-1 skips the check), line count, 1-based lines ending in one space, and
    // 1-based empty lines.
    const auto row = [](const QString &radio, qsizetype gbkSize, qsizetype lines, const QList<int> &spaceEnded,
                        const QList<int> &empty) {
        QTest::newRow(qPrintable(radio)) << radio << gbkSize << lines << spaceEnded << empty;
    };
    row(u"contentStatisticsPick"_s, 992, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {});
    row(u"featuredMembersPick"_s, -1, 17, {2, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}, {10, 16});
    row(u"memberScoresPick"_s, 286, 4, {1, 2, 3, 4}, {});
    row(u"newCompaniesPick"_s, 345, 4, {1, 2, 3, 4}, {});
    row(u"companyProductsPick"_s, 379, 3, {1, 2, 3}, {});
    row(u"featuredCompaniesPick"_s, 355, 8, {1, 2, 3, 4, 6, 7}, {5});
    row(u"memberArticlesPick"_s, 406, 9, {1, 2, 3, 4, 5, 6, 7, 8}, {});
    // "update dede_archives set keywords=''" is 6+1+13+1+3+1+8+1+2 = 36 bytes on a single line.
    row(u"clearKeywordsPick"_s, 36, 1, {}, {});
    row(u"replaceContentPick"_s, 162, 2, {1}, {});
    row(u"ucenterHomeMembersPick"_s, 306, 6, {1, 2, 3, 4, 5, 6}, {});
    row(u"uchomeBlogsPick"_s, -1, 3, {1, 2}, {});
    row(u"discuzAttachmentsPick"_s, 592, 4, {1, 2, 3}, {});
    // Six lines, none ending in a space, 232 bytes.
    row(u"discuzThreadsPick"_s, 232, 6, {}, {});
}

void SqlPickersTest::entryShape()
{
    QFETCH(QString, radio);
    QFETCH(qsizetype, gbkSize);
    QFETCH(qsizetype, lines);
    QFETCH(QList<int>, spaceEnded);
    QFETCH(QList<int>, empty);

    MainWindowFixture f;
    // Two buttons of one caption and entry (the software and product lists) share their rows.
    const QList<SnippetPick> rows = IndexRowsOf(*f.widget<QRadioButton>(radio));
    QVERIFY(!rows.isEmpty());
    const QString text = SnippetCatalogue::instance().text(rows[0].entryId);
    // Rows with -1 carry an outside address and skip the size check; the line shape below is still
    // checked.
    if (gbkSize >= 0)
        QCOMPARE(GbkSize(text), gbkSize);
    // Splitting on CRLF yields one more part than there are CRLF pairs, so a text with no break
    // gives one line.
    const QStringList split = text.split(u"\r\n"_s);
    QCOMPARE(split.size(), lines);
    // The LF and CR counts each equal the CRLF count, which rules out any bare LF or lone CR in
    // the text.
    QCOMPARE(text.count(u'\n'), lines - 1);
    QCOMPARE(text.count(u'\r'), lines - 1);
    // Numbers run from 1 to match the spaceEnded and empty lists.
    for (int number = 1; number <= split.size(); ++number) {
        const QString &line = split[number - 1];
        // A line's single trailing space is required exactly where listed and forbidden elsewhere.
        QCOMPARE(line.endsWith(u' '), spaceEnded.contains(number));
        // At most one trailing space and never a trailing tab, on every line.
        QVERIFY2(!line.endsWith(u"  "_s) && !line.endsWith(u'\t'), qPrintable(line));
        // An empty line never counts as space-ended, so empty and spaceEnded never share a number.
        QCOMPARE(line.isEmpty(), empty.contains(number));
    }
}

void SqlPickersTest::noTwoPicksShareAText()
{
    MainWindowFixture f;
    // Texts from all picks made in one fixture; each click replaces the box, so each read holds
    // only that pick's text.
    QSet<QString> texts;
    for (const auto &[radio, entry] : kPicks) {
        f.click(radio);
        texts.insert(f.content(kOutput));
    }
    // A duplicate text would collapse in the set and leave it short of thirteen.
    QCOMPARE(texts.size(), kPicks.size());
}

// The outside sites' scheme and host are free; the paths after them are fixed, and the three
// forum addresses name one forum.
void SqlPickersTest::outsideAddressesKeepTheirPaths()
{
    MainWindowFixture f;
    // Capture group 1 holds scheme and host; the rest of each pattern pins the path and the line's
    // trailing space.
    const QString site = u"(https?://[A-Za-z0-9.-]+)"_s;
    f.click(u"featuredMembersPick");
    const QStringList members = f.content(kOutput).split(u"\r\n"_s);
    // Each pattern is anchored at both ends, so extra text before the address or after the
    // trailing space fails.
    const auto avatar = QRegularExpression(
        u"^if\\(!@me\\)@me = '"_s + site + u"/attachment/upload/87/11787\\.gif'; $"_s).match(members[5]);
    const auto smile = QRegularExpression(
        u"^if\\(!@me\\)@me = '"_s + site + u"/image/post/smile/default/14\\.gif'; $"_s).match(members[11]);
    const auto shown = QRegularExpression(
        u"^\\[img\\]"_s + site + u"/attachment/upload/87/11787\\.gif\\[/img\\] $"_s).match(members[14]);
    QVERIFY2(avatar.hasMatch(), qPrintable(members[5]));
    QVERIFY2(smile.hasMatch(), qPrintable(members[11]));
    QVERIFY2(shown.hasMatch(), qPrintable(members[14]));
    // All three addresses must share one host, whatever it is.
    QCOMPARE(smile.captured(1), avatar.captured(1));
    QCOMPARE(shown.captured(1), avatar.captured(1));

    f.click(u"uchomeBlogsPick");
    const QStringList blog = f.content(kOutput).split(u"\r\n"_s);
    // Second line of the blog text; the pattern escapes the field tags and requires the trailing
    // space.
    QVERIFY2(QRegularExpression(u"^<li><A href=\""_s + site
                                + u"/space\\.php\\?uid=\\[field:uid/\\]&do=blog&id=\\[field:blogid/\\]\">"
                                  u"\\[field:subject function=\"cn_substr\\('@me',24\\)\" /\\]</A></li> $"_s)
                 .match(blog[1])
                 .hasMatch(),
             qPrintable(blog[1]));
}

void SqlPickersTest::reclickRewritesEdits()
{
    MainWindowFixture f;
    f.click(u"memberScoresPick");
    const QString ranking = f.content(kOutput);
    // 286 GBK bytes as in entryShape; the text ends in a space after the closing tag.
    QCOMPARE(GbkSize(ranking), 286);
    QVERIFY(ranking.endsWith(u"{/dede:sql} "_s));
    // The hand edit holds a CRLF, so a re-click that merged rather than replaced would leave a
    // visible extra line.
    f.type(kOutput, u"edited\r\nby hand"_s);
    // Second click on an already checked radio must restore the exact text.
    f.click(u"memberScoresPick");
    QVERIFY(f.checked(u"memberScoresPick"));
    QCOMPARE(f.content(kOutput), ranking);
}

void SqlPickersTest::picksAreExclusive()
{
    MainWindowFixture f;
    // Two picks in a row in the single group.
    f.click(u"contentStatisticsPick");
    f.click(u"ucenterHomeMembersPick");
    QVERIFY(f.checked(u"ucenterHomeMembersPick"));
    // The first pick loses its check when the second is clicked.
    QVERIFY(!f.checked(u"contentStatisticsPick"));
    // Only a prefix is checked here; the full text is covered by pick.
    QVERIFY(f.content(kOutput).startsWith(u"{dede:sql sql=\"SELECT * FROM `uchome_space`"_s));
}

// Runs the slots in declaration order with the application object the widgets need.
QTEST_MAIN(SqlPickersTest)
#include "tst_sqlpickers.moc"

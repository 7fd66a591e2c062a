// Page "内容标签": 47 picks into contentOutput, each text checked whole, and the copy button copyContentButton.
#include "app/FormWidgets.h"
#include "support/MainWindowFixture.h"
#include "support/SnippetIndex.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Object name of the page's single output box. Every pick writes into it and the copy button reads
// from it.
const QString kOutput = u"contentOutput"_s;

// Date tag written by three buttons: the article, software-update and info publish-date picks. The
// catalogue and shared-text tests rely on all three giving this one string.
const QString kPublished =
    u"{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}"_s;

// One-line counter script shared by clickPick and shopPopularityPick. It measures 172 GBK bytes in
// entryFigures.
const QString kClickCounter =
    u"<script src=\"{dede:field name='phpurl'/}/count.php?view=yes&aid={dede:field name='id'/}&mid={dede:field name='mid'/}\" type='text/javascript' language=\"javascript\"></script>"_s;

// Voting box of 19 lines joined by CRLF, with no break after the last line. Its leading TABs
// follow kDiggTabs, the last line puts a space after its three TABs, and the whole text measures
// 1187 GBK bytes.
const QString kDigg =
    u"\t\t\t<div class=\"newdigg\" id=\"newdigg\">\r\n"
    u"\t\t\t\t<div class=\"diggbox digg_good\" onmousemove=\"this.style.backgroundPosition='left bottom';\" onmouseout=\"this.style.backgroundPosition='left top';\" onclick=\"javascript:postDigg('good',{dede:field.id/})\">\r\n"
    u"\t\t\t\t\t<div class=\"digg_act\">顶一下</div>\r\n"
    u"\t\t\t\t\t<div class=\"digg_num\">({dede:field.goodpost/})</div>\r\n"
    u"\t\t\t\t\t<div class=\"digg_percent\">\r\n"
    u"\t\t\t\t\t\t<div class=\"digg_percent_bar\"><span style=\"width:{dede:field.goodper/}%\"></span></div>\r\n"
    u"\t\t\t\t\t\t<div class=\"digg_percent_num\">{dede:field.goodper/}%</div>\r\n"
    u"\t\t\t\t\t</div>\r\n"
    u"\t\t\t\t</div>\r\n"
    u"\t\t\t\t<div class=\"diggbox digg_bad\" onmousemove=\"this.style.backgroundPosition='right bottom';\" onmouseout=\"this.style.backgroundPosition='right top';\" onclick=\"javascript:postDigg('bad',{dede:field.id/})\">\r\n"
    u"\t\t\t\t\t<div class=\"digg_act\">踩一下</div>\r\n"
    u"\t\t\t\t\t<div class=\"digg_num\">({dede:field.badpost/})</div>\r\n"
    u"\t\t\t\t\t<div class=\"digg_percent\">\r\n"
    u"\t\t\t\t\t\t<div class=\"digg_percent_bar\"><span style=\"width:{dede:field.badper/}%\"></span></div>\r\n"
    u"\t\t\t\t\t\t<div class=\"digg_percent_num\">{dede:field.badper/}%</div>\r\n"
    u"\t\t\t\t\t</div>\r\n"
    u"\t\t\t\t</div>\r\n"
    u"\t\t\t</div>\r\n"
    u"\t\t\t <script language=\"javascript\" type=\"text/javascript\">getDigg({dede:field.id/});</script>"_s;

// Cart form shared by shopCartPick and shopBuyPick. It has 8 CRLF-separated lines; the first
// starts with "<form " and every later line is indented by 16 spaces. It measures 701 GBK bytes.
const QString kCart =
    u"<form id=\"formcar\" name=\"formcar\" method=\"post\" action=\"{dede:field name='phpurl'/}/posttocar.php\">\r\n"
    u"                <input type=\"hidden\" name=\"id\" value=\"{dede:field.id/}\" />\r\n"
    u"                <input type=\"hidden\" name=\"title\" value=\"{dede:field.title/}\" />\r\n"
    u"                <input type=\"hidden\" name=\"price\" value=\"{dede:field.trueprice/}\" />\r\n"
    u"                <input type=\"hidden\" name=\"units\" value=\"{dede:field.units/}\" />\r\n"
    u"                <small>购物车：</small><span><a href=\"{dede:field name='phpurl'/}/car.php\" target=\"_blank\">查看购物车</a></span>\r\n"
    u"                <small>购买：</small><span><button type=\"submit\" name=\"button\" class=\"btn-2\">放入购物车</button></span>\r\n"
    u"                </form>"_s;

// Leading TABs of the voting box's nineteen lines; the last line adds one space after its TABs.
const QList<int> kDiggTabs = {3, 4, 5, 5, 5, 6, 6, 5, 4, 4, 5, 5, 5, 6, 6, 5, 4, 3, 3};

// Counts TABs only at the start of the line and stops at the first other character. For example
// "\t\t\t <script" gives 3, because the space ends the count. An empty line gives 0.
int LeadingTabs(const QString &line)
{
    int count = 0;
    while (count < line.size() && line[count] == u'\t')
        ++count;
    return count;
}

} // namespace

// QtTest runs each _data slot before the test of the same name, and runs that test once per added
// row, each time on a fresh MainWindowFixture.
class ContentPagePickersTest : public QObject {
    Q_OBJECT

private slots:
    void opensEmpty();
    void pick_data();
    void pick();
    void picksItsCatalogueEntry_data();
    void picksItsCatalogueEntry();
    void entryFigures_data();
    void entryFigures();
    void diggKeepsItsTabs();
    void cartKeepsItsIndentation();
    void sharedTexts_data();
    void sharedTexts();
    void reclickRewritesEdits();
    void groupsSelectIndependently();
    void copiesDiggByteForByte();
    void copiesEditedText();
    void copiesEmptyBox();
};

void ContentPagePickersTest::opensEmpty()
{
    MainWindowFixture f;
    const auto *tabs = f.widget<QTabWidget>(u"pageTabs");
    // The page is the third tab, at index 2.
    QCOMPARE(tabs->tabText(2), u"内容标签"_s);
    QCOMPARE(f.content(kOutput), QString(u""_s));
    QVERIFY(!f.widget(kOutput)->isHidden());
    // Collects radio buttons at any depth under the tab's page, across all its groups. The 47
    // equals the number of rows in pick_data, so every button there is covered.
    const auto radios = tabs->widget(2)->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 47);
    for (const QRadioButton *radio : radios)
        QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
    const auto *note = f.widget<AccentLabel>(u"contentPagesOnlyLabel");
    QCOMPARE(note->text(), u"本页标签只能在内容页面使用"_s);
    // The accent is compared as an exact colour value, so any change to the shade fails here.
    QCOMPARE(note->accent(), QColor(255, 0, 0)); // red, at a lightness that reads on the theme
}

// Every radio button of the page: its caption and the whole text it writes.
void ContentPagePickersTest::pick_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");

    // Each row is named by the radio's object name, so a failure names the button.
    const auto row = [](const QString &radio, const QString &caption, const QString &expected) {
        QTest::newRow(qPrintable(radio)) << radio << caption << expected;
    };
    row(u"titlePick"_s, u"文章标题"_s, u"{dede:field.title/}"_s);
    // kPublished is reused by softwareUpdatedPick and infoPubdatePick below. sharedTexts confirms
    // that all three give equal text.
    row(u"pubdatePick"_s, u"发布时间"_s, kPublished);
    row(u"sourcePick"_s, u"文章来源"_s, u"{dede:field.source/}"_s);
    row(u"writerPick"_s, u"文章作者"_s, u"{dede:field.writer/}"_s);
    row(u"clickPick"_s, u"点击次数"_s, kClickCounter);
    row(u"descriptionPick"_s, u"文章摘要"_s, u"{dede:field.description/}"_s);
    row(u"bodyPick"_s, u"文章主体"_s, u"{dede:field.body/}"_s);
    row(u"pageBreakPick"_s, u"内容分页"_s, u"{dede:pagebreak/}"_s);
    row(u"previousPick"_s, u"上一篇"_s, u"{dede:prenext get='pre'/}"_s);
    row(u"nextPick"_s, u"下一篇"_s, u"{dede:prenext get='next'/}"_s);
    row(u"commentsPick"_s, u"查看评论"_s,
        u"<a href=\"{dede:field name='phpurl'/}/feedback.php?aid={dede:field.id/}\">查看所有评论</a>"_s);
    // The only multi-line text with TABs; diggKeepsItsTabs and copiesDiggByteForByte check its
    // layout in detail.
    row(u"diggPick"_s, u"顶一下"_s, kDigg);
    row(u"softwareTypePick"_s, u"软件类型"_s, u"{dede:field.softtype/}"_s);
    row(u"softwareLicensePick"_s, u"授权方式"_s, u"{dede:field.accredit/}"_s);
    row(u"softwareSizePick"_s, u"软件大小"_s, u"{dede:field.softsize/}"_s);
    row(u"softwareFileTypePick"_s, u"文件类型"_s, u"{dede:field.filetype/}"_s);
    row(u"softwareEnvironmentPick"_s, u"运行环境"_s, u"{dede:field.os/}"_s);
    row(u"softwareLevelPick"_s, u"软件等级"_s, u"{dede:field.softrank function='GetRankStar(@me)'/}"_s);
    row(u"softwareDemoUrlPick"_s, u"演示地址"_s, u"{dede:field.officialdemo/}"_s);
    row(u"softwareHomepagePick"_s, u"官方网址"_s, u"{dede:field.officialurl/}"_s);
    row(u"softwareDownloadsPick"_s, u"下载次数"_s,
        u"<script src=\"{dede:field.phpurl/}/disdls.php?aid={dede:field.id/}\" language=\"javascript\"></script>"_s);
    row(u"softwarePicturePick"_s, u"软件图片"_s, u"{dede:field name='image'/}"_s);
    row(u"softwareIntroductionPick"_s, u"软件介绍"_s, u"{dede:field.introduce/}"_s);
    row(u"softwareUpdatedPick"_s, u"更新时间"_s, kPublished);
    row(u"softwareDownloadLinkPick"_s, u"下载地址"_s, u"{dede:field name='softlinks'/}"_s);
    row(u"softwareNotesPick"_s, u"软件说明"_s, u"{dede:softmsg/}"_s);
    row(u"softwareRatingPick"_s, u"软件好评"_s, u"{dede:field.goodpost/}"_s);
    // Several info rows keep a space before "/}". sharedTexts shows, for example, that
    // infoDescriptionPick differs from bodyPick by that space alone.
    row(u"infoAreaPick"_s, u"所属地区"_s, u"{dede:field.nativeplace /}"_s);
    row(u"infoTypePick"_s, u"信息类型"_s, u"{dede:field.infotype /}"_s);
    row(u"infoEndDatePick"_s, u"截止日期"_s, u"{dede:field.endtime function=\"MyDate('Y-m-d H:i',@me)\" /}"_s);
    row(u"infoPubdatePick"_s, u"发布时间"_s, kPublished);
    row(u"infoTelephonePick"_s, u"联系电话"_s, u"{dede:field.tel /}"_s);
    row(u"infoEmailPick"_s, u"电子邮箱"_s, u"{dede:field.email/}"_s);
    row(u"infoAddressPick"_s, u"地址"_s, u"{dede:field.address /}"_s);
    row(u"infoPicturePick"_s, u"图片"_s, u"{dede:field name='image'/}"_s);
    row(u"infoDescriptionPick"_s, u"描述"_s, u"{dede:field.body /}"_s);
    row(u"shopOriginalPricePick"_s, u"商品原价"_s, u"{dede:field.price/}"_s);
    row(u"shopDiscountPricePick"_s, u"优惠价格"_s, u"{dede:field.trueprice/}"_s);
    row(u"shopBrandPick"_s, u"品牌说明"_s, u"{dede:field.brand/}"_s);
    row(u"shopUnitPick"_s, u"单位说明"_s, u"{dede:field.units/}"_s);
    row(u"shopPopularityPick"_s, u"人气"_s, kClickCounter);
    // Both cart picks give the whole form, not just part of it.
    row(u"shopCartPick"_s, u"购物车"_s, kCart);
    row(u"shopBuyPick"_s, u"购买"_s, kCart);
    row(u"favouritePick"_s, u"收藏"_s,
        u"<a href=\"{dede:field name='phpurl'/}/stow.php?aid={dede:field.id/}\" target=\"_blank\">收藏</a>"_s);
    row(u"recommendPick"_s, u"推荐"_s,
        u"<a href=\"{dede:field name='phpurl'/}/recommend.php?aid={dede:field.id/}\" target=\"_blank\">推荐</a>"_s);
    row(u"reportErrorPick"_s, u"挑错"_s,
        u"<a href=\"{dede:field name='phpurl'/}/erraddsave.php?aid={dede:field.id/}&title={dede:field.title/}\" target=\"_blank\">挑错</a>"_s);
    // Unlike the other links, this one points at "#" and acts through window.print().
    row(u"printPick"_s, u"打印"_s, u"<a href=\"#\" target=\"_blank\" onClick=\"window.print();\">打印</a>"_s);
}

void ContentPagePickersTest::pick()
{
    QFETCH(QString, radio);
    QFETCH(QString, caption);
    QFETCH(QString, expected);

    MainWindowFixture f;
    QCOMPARE(f.widget<QRadioButton>(radio)->text(), caption);
    // Making the box non-empty first means the compare after the click proves the pick replaces
    // the text rather than appending to it.
    f.type(kOutput, u"typed by hand"_s);
    // Snapshot of the edit boxes' contents, in which kOutput keys the output box's entry, taken
    // before the click for comparison.
    QHash<QString, QString> before = f.editBoxContents();
    f.click(radio);
    QVERIFY(f.checked(radio));
    QCOMPARE(f.content(kOutput), expected);
    // Nothing but the output box changes.
    QHash<QString, QString> after = f.editBoxContents();
    before.remove(kOutput);
    after.remove(kOutput);
    // With the output box dropped from both snapshots, the rest must be equal, so a pick changes
    // no other box.
    QVERIFY(after == before);
    // A pick asks for no message.
    QVERIFY(f.messages.messages.isEmpty());
}

// Which catalogue entry each radio button with a longer or shared text picks, as the index lists
// it: the entry's text arrives as it is, line breaks, TABs and spaces at the ends included.
void ContentPagePickersTest::picksItsCatalogueEntry_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("entry");

    QTest::newRow("发布时间") << u"pubdatePick"_s << u"content/pubdate"_s;
    QTest::newRow("更新时间") << u"softwareUpdatedPick"_s << u"content/pubdate"_s;
    QTest::newRow("分类信息 发布时间") << u"infoPubdatePick"_s << u"content/pubdate"_s;
    QTest::newRow("点击次数") << u"clickPick"_s << u"content/click-counter"_s;
    QTest::newRow("人气") << u"shopPopularityPick"_s << u"content/click-counter"_s;
    QTest::newRow("查看评论") << u"commentsPick"_s << u"content/feedback-link"_s;
    QTest::newRow("顶一下") << u"diggPick"_s << u"content/digg"_s;
    QTest::newRow("下载次数") << u"softwareDownloadsPick"_s << u"content/download-count"_s;
    QTest::newRow("截止日期") << u"infoEndDatePick"_s << u"content/endtime"_s;
    QTest::newRow("购物车") << u"shopCartPick"_s << u"content/cart-form"_s;
    QTest::newRow("购买") << u"shopBuyPick"_s << u"content/cart-form"_s;
    QTest::newRow("收藏") << u"favouritePick"_s << u"content/stow"_s;
    QTest::newRow("推荐") << u"recommendPick"_s << u"content/recommend"_s;
    QTest::newRow("挑错") << u"reportErrorPick"_s << u"content/error-report"_s;
    QTest::newRow("打印") << u"printPick"_s << u"content/print"_s;
}

void ContentPagePickersTest::picksItsCatalogueEntry()
{
    QFETCH(QString, radio);
    QFETCH(QString, entry);

    MainWindowFixture f;
    // Two buttons of one caption and entry (the software and product lists) share their rows.
    const QList<SnippetPick> rows = IndexRowsOf(*f.widget<QRadioButton>(radio));
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows[0].entryId, entry);
    QCOMPARE(rows[0].page, u"内容标签"_s);

    // Typed text is written over before the click, so the compare below also shows replacement.
    f.type(kOutput, u"typed by hand"_s);
    f.click(radio);
    // Compared whole against the catalogue, so line breaks, TABs and spaces at either end all
    // count.
    QCOMPARE(f.content(kOutput), SnippetCatalogue::instance().text(entry));
}

// The figures of the long texts: GBK bytes and lines, no space at a line end and no line break
// at the end. The text is the catalogue entry the index lists for the radio button, and the
// click writes exactly that.
void ContentPagePickersTest::entryFigures_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<qsizetype>("gbkSize");
    QTest::addColumn<qsizetype>("lines");

    QTest::newRow("顶一下") << u"diggPick"_s << qsizetype(1187) << qsizetype(19);
    QTest::newRow("购物车") << u"shopCartPick"_s << qsizetype(701) << qsizetype(8);
    QTest::newRow("点击次数") << u"clickPick"_s << qsizetype(172) << qsizetype(1);
    QTest::newRow("人气") << u"shopPopularityPick"_s << qsizetype(172) << qsizetype(1);
}

void ContentPagePickersTest::entryFigures()
{
    QFETCH(QString, radio);
    QFETCH(qsizetype, gbkSize);
    QFETCH(qsizetype, lines);

    MainWindowFixture f;
    // Two buttons of one caption and entry (the software and product lists) share their rows.
    const QList<SnippetPick> rows = IndexRowsOf(*f.widget<QRadioButton>(radio));
    QVERIFY(!rows.isEmpty());
    // The text comes from the catalogue entry of the first index row, not from the constants
    // above, so these figures check the catalogue itself.
    const QString text = SnippetCatalogue::instance().text(rows[0].entryId);
    QCOMPARE(GbkSize(text), gbkSize);
    const QStringList split = text.split(u"\r\n"_s);
    // Splitting on CRLF gives the line count. For the voting box that is 19.
    QCOMPARE(split.size(), lines);
    QCOMPARE(text.count(u'\n'), lines - 1);
    // Exactly lines - 1 of each of '\n' and '\r', together with the CRLF split, means every break
    // is a CRLF pair and no break follows the last line. For 19 lines that is 18 of each.
    QCOMPARE(text.count(u'\r'), lines - 1);
    for (const QString &line : split)
        QVERIFY2(!line.isEmpty() && !line.endsWith(u' ') && !line.endsWith(u'\t'), qPrintable(line));

    f.click(radio);
    // The click writes exactly that catalogue text.
    QCOMPARE(f.content(kOutput), text);
}

void ContentPagePickersTest::diggKeepsItsTabs()
{
    MainWindowFixture f;
    f.click(u"diggPick");
    const QStringList lines = f.content(kOutput).split(u"\r\n"_s);
    // Both counts are 19, so the per-line loops below line up index by index.
    QCOMPARE(lines.size(), kDiggTabs.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(LeadingTabs(lines[i]), kDiggTabs[i]);
    // Every line but the last has '<' right after its TABs, so no space sits between them. The
    // last line is checked apart because a space follows its three TABs.
    for (int i = 0; i + 1 < lines.size(); ++i)
        QCOMPARE(lines[i][kDiggTabs[i]], u'<');
    QVERIFY(lines.last().startsWith(u"\t\t\t <script "_s));
    QVERIFY(lines.last().endsWith(u"</script>"_s));
}

void ContentPagePickersTest::cartKeepsItsIndentation()
{
    MainWindowFixture f;
    f.click(u"shopCartPick");
    const QStringList lines = f.content(kOutput).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 8);
    QVERIFY(lines.first().startsWith(u"<form "_s));
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY2(lines[i].startsWith(QString(16, u' ') + u'<'), qPrintable(lines[i]));
    // The closing tag stands alone on the last line, with the same 16 spaces and nothing after it.
    QCOMPARE(lines.last(), QString(16, u' ') + u"</form>"_s);
}

// Radio buttons that give the same text, and look-alikes that differ by a space or a letter.
void ContentPagePickersTest::sharedTexts_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("secondText");

    // Pairs whose texts are equal show two buttons writing one string.
    QTest::newRow("发布时间 and 分类信息 发布时间") << u"pubdatePick"_s << u"infoPubdatePick"_s << kPublished << kPublished;
    QTest::newRow("发布时间 and 更新时间") << u"pubdatePick"_s << u"softwareUpdatedPick"_s << kPublished << kPublished;
    QTest::newRow("购物车 and 购买") << u"shopCartPick"_s << u"shopBuyPick"_s << kCart << kCart;
    QTest::newRow("人气 and 点击次数") << u"shopPopularityPick"_s << u"clickPick"_s << kClickCounter << kClickCounter;
    QTest::newRow("软件图片 and 图片") << u"softwarePicturePick"_s << u"infoPicturePick"_s << u"{dede:field name='image'/}"_s
                                   << u"{dede:field name='image'/}"_s;
    // Differ only by the space before "/}", which must survive.
    QTest::newRow("文章主体 and 描述") << u"bodyPick"_s << u"infoDescriptionPick"_s << u"{dede:field.body/}"_s
                                   << u"{dede:field.body /}"_s;
    // Two date tags differing in field name and in the space before "/}".
    QTest::newRow("截止日期 and 发布时间") << u"infoEndDatePick"_s << u"pubdatePick"_s
                                     << u"{dede:field.endtime function=\"MyDate('Y-m-d H:i',@me)\" /}"_s
                                     << kPublished;
}

void ContentPagePickersTest::sharedTexts()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, firstText);
    QFETCH(QString, secondText);

    MainWindowFixture f;
    f.click(first);
    QCOMPARE(f.content(kOutput), firstText);
    // The second click replaces the first text outright.
    f.click(second);
    QCOMPARE(f.content(kOutput), secondText);
}

void ContentPagePickersTest::reclickRewritesEdits()
{
    MainWindowFixture f;
    f.click(u"diggPick");
    // The button is already checked when it is clicked again, yet the text is rewritten. So the
    // click itself writes, not only a change of selection.
    f.type(kOutput, u"edited\r\nby hand"_s);
    f.click(u"diggPick");
    QVERIFY(f.checked(u"diggPick"));
    QCOMPARE(f.content(kOutput), kDigg);

    f.click(u"descriptionPick");
    // Typing the very text the pick gives, then re-clicking, leaves it equal, with nothing
    // doubled.
    f.type(kOutput, u"{dede:field.description/}"_s);
    f.click(u"descriptionPick");
    QCOMPARE(f.content(kOutput), u"{dede:field.description/}"_s);
}

void ContentPagePickersTest::groupsSelectIndependently()
{
    MainWindowFixture f;
    // One button from each of five groups. All stay checked after the loop, so each group excludes
    // only its own members.
    const QStringList oneEach = {u"titlePick"_s, u"softwareTypePick"_s, u"infoAreaPick"_s, u"shopOriginalPricePick"_s, u"favouritePick"_s};
    for (const QString &radio : oneEach)
        f.click(radio);
    for (const QString &radio : oneEach)
        QVERIFY2(f.checked(radio), qPrintable(radio));
    // The output box holds the text of the last click, whichever group it came from.
    QCOMPARE(f.content(kOutput), SnippetCatalogue::instance().text(u"content/stow"));

    // sourcePick shares titlePick's group, so only titlePick is unchecked. The other four stay
    // checked, as the loop below shows.
    f.click(u"sourcePick");
    QVERIFY(!f.checked(u"titlePick"));
    for (const QStringView radio : {u"sourcePick", u"softwareTypePick", u"infoAreaPick", u"shopOriginalPricePick", u"favouritePick"})
        QVERIFY2(f.checked(radio), qPrintable(radio.toString()));
    QCOMPARE(f.content(kOutput), u"{dede:field.source/}"_s);
}

void ContentPagePickersTest::copiesDiggByteForByte()
{
    MainWindowFixture f;
    f.click(u"diggPick");
    QString clipboardWhileShown;
    // Records the clipboard while the success message is shown, proving the copy came before the
    // message.
    f.messages.onMessage = [&](const Message &) { clipboardWhileShown = ClipboardText(); };
    f.click(u"copyContentButton");

    QCOMPARE(ClipboardText(), kDigg);
    QCOMPARE(clipboardWhileShown, kDigg);
    QCOMPARE(GbkSize(ClipboardText()), 1187);
    // 18 CRLF pairs, one fewer than the 19 lines.
    QCOMPARE(ClipboardText().count(u"\r\n"_s), 18);
    // The TAB total equals the sum of kDiggTabs, 81 in all, so the copy adds or loses no TAB
    // anywhere.
    QCOMPARE(ClipboardText().count(u'\t'), std::accumulate(kDiggTabs.begin(), kDiggTabs.end(), 0));
    QCOMPARE(f.messages.messages.size(), 1);
    const Message shown = f.messages.messages.first();
    QCOMPARE(shown.text, u"复制成功！"_s);
    QCOMPARE(shown.icon, MessageIcon::Information);
    // The success message has a null title, not only an empty one.
    QVERIFY(shown.title.isNull());
}

void ContentPagePickersTest::copiesEditedText()
{
    MainWindowFixture f;
    f.click(u"diggPick");
    // The text has a leading TAB, a trailing space before the CRLF and a second line, to show that
    // nothing is trimmed or reflowed.
    f.type(kOutput, u"\t{dede:field.title/} \r\n第二行"_s);
    f.click(u"copyContentButton");
    QCOMPARE(ClipboardText(), u"\t{dede:field.title/} \r\n第二行"_s);
    // An edited, non-empty box still shows exactly one success message.
    QCOMPARE(f.messages.messages.size(), 1);
}

void ContentPagePickersTest::copiesEmptyBox()
{
    MainWindowFixture f;
    // Sets the clipboard straight through QGuiApplication to a known text, so an unchanged
    // clipboard proves no copy.
    QGuiApplication::clipboard()->setText(u"left over"_s);
    f.click(u"copyContentButton");
    QCOMPARE(ClipboardText(), u"left over"_s); // nothing to copy: no copy and no success
    QVERIFY(f.messages.messages.isEmpty());
}

QTEST_MAIN(ContentPagePickersTest)
#include "tst_contentpagepickers.moc"

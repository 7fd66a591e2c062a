// The fifteen picks of page "列表标签" and its copy button copyListButton.

#include "support/MainWindowFixture.h"
#include "support/SnippetIndex.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expected output of listPagerCssPick, kept verbatim with CRLF line ends and tab indents; picks
// and copiesStyleSheetByteForByte both need it to be 764 GBK bytes with 41 line breaks, so any
// change to a brace, tab or line end here must be matched in those size columns.
const QString kStyleSheet =
    u".dede_pages{\r\n"
    u"}\r\n"
    u".dede_pages ul{\r\n"
    u"\tfloat:left;\r\n"
    u"\tpadding:12px 0px 12px 16px;\r\n"
    u"}\r\n"
    u".dede_pages ul li{\r\n"
    u"\tfloat:left;\r\n"
    u"\tfont-family:Tahoma;\r\n"
    u"\tline-height:17px;\r\n"
    u"\tmargin-right:6px;\r\n"
    u"}\r\n"
    u".dede_pages ul li a{\r\n"
    u"\tfloat:left;\r\n"
    u"\tpadding:2px 4px 2px;\r\n"
    u"\tcolor:#666;\r\n"
    u"\tborder-bottom:1px solid #EEE;\r\n"
    u"}\r\n"
    u".dede_pages ul li a:hover{\r\n"
    u"\tcolor:#690;\r\n"
    u"\ttext-decoration:none;\r\n"
    u"\tpadding:2px 4px 1px;\r\n"
    u"\tborder-bottom:2px solid #690;\r\n"
    u"}\r\n"
    u".dede_pages ul li.thisclass a,.pagebox ul li.thisclass a:hover{\r\n"
    u"\tcolor:#F63;\r\n"
    u"\tpadding:2px 4px 1px;\r\n"
    u"\tborder-bottom:2px solid #F63;\r\n"
    u"\tfont-weight:bold;\r\n"
    u"}\r\n"
    u".dede_pages .pageinfo{\r\n"
    u"\tfloat:right;\r\n"
    u"\tline-height:21px;\r\n"
    u"\tpadding:12px 10px 12px 16px;\r\n"
    u"\tcolor:#999;\r\n"
    u"}\r\n"
    u".dede_pages .pageinfo strong{\r\n"
    u"\tcolor:#666;\r\n"
    u"\tfont-weight:normal;\r\n"
    u"\tmargin:0px 2px;\r\n"
    u"}\r\n"_s;

// Expected output of listPagerPick: it starts with one space and ends with a space after the
// closing comment, and holds 4 CRLF pairs, one after each of the first four lines; snippetEdges
// checks both edge spaces and the count.
const QString kPagerBlock =
    u" <div class=\"dede_pages\">\r\n"
    u"\t\t\t<ul class=\"pagelist\">\r\n"
    u"             {dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}\r\n"
    u"\t\t\t</ul>\r\n"
    u"\t\t</div><!-- /pages --> "_s;

// Expected output of classifiedFiltersPick, 590 GBK bytes and 28 line breaks; its last line has no
// CRLF, so the text ends right after the closing tag.
const QString kClassifiedBlock =
    u"{dede:infolink}\r\n"
    u"<table id='dedeinfolink'>\r\n"
    u"<tr>\r\n"
    u"\t<td colspan='3' class='iftitle'>\r\n"
    u"\t\t信息附加条件：\r\n"
    u"\t</td>\r\n"
    u"</tr>\r\n"
    u"<tr>\r\n"
    u"\t<td width='50'>&nbsp;地 区：</td>\r\n"
    u"\t<td align='center' nowrap='yes'>\r\n"
    u"\t\t<div>[field:linkallplace/]</div>\r\n"
    u"\t</td>\r\n"
    u"\t<td>\r\n"
    u"  \t[field:nativeplace /]&nbsp;\r\n"
    u"\t</td>\r\n"
    u"</tr>\r\n"
    u"<tr><td colspan='3' class='spline'>&nbsp;</td></tr>\r\n"
    u"<tr>\r\n"
    u"\t<td>&nbsp;类 型：</td>\r\n"
    u"  <td align='center' nowrap='yes'>\r\n"
    u"  \t<div>[field:linkalltype/]</div>\r\n"
    u"  </td>\r\n"
    u"  <td>\r\n"
    u"  \t[field:infotype /]&nbsp;\r\n"
    u"  </td>\r\n"
    u"</tr>\r\n"
    u"<tr><td colspan='3' class='spline'>&nbsp;</td></tr>\r\n"
    u"</table>\r\n"
    u"{/dede:infolink}"_s;

// Shared by productPubdatePick and softwarePubdatePick, so the same text is expected in two
// different output boxes.
const QString kPublishingDate = u"[field:pubdate function=\"GetDateTimeMK(@me)\"/]"_s;

// Output box names by group: index 0 is the list box (also written by the classified pick and read
// by copyListButton), 1 the product box, 2 the software box; the tests index this list rather than
// repeat the names.
const QStringList kOutputs = {u"listOutput"_s, u"productListOutput"_s, u"softwareListOutput"_s};

} // namespace

// Each slot builds its own MainWindowFixture, so no pick, typed text or clipboard check carries
// from one test to the next except the system clipboard, which the copy tests set first.
class ListPagePickersTest : public QObject {
    Q_OBJECT

private slots:
    void pageOpensUntouched();
    void picks_data();
    void picks();
    void snippetEdges_data();
    void snippetEdges();
    void pickAndGenerateReplaceEachOther();
    void reclickRewritesEdits_data();
    void reclickRewritesEdits();
    void groupsSelectIndependently();
    void copiesStyleSheetByteForByte();
    void copiesEmptyBox();
    void copiesOnlyTheListOutput();
};

void ListPagePickersTest::pageOpensUntouched()
{
    MainWindowFixture f;
    // All three boxes must start empty; a default-constructed QString is the expected value.
    for (const QString &output : kOutputs)
        QCOMPARE(f.content(output), QString());
    // Counts radios over the four groups so that an added or lost button fails the total even if
    // every found button is unchecked.
    qsizetype radios = 0;
    for (const QStringView group : {u"listGroup", u"softwareListGroup", u"productListGroup", u"classifiedListGroup"}) {
        // Only direct children are counted, so radios nested deeper in a group are neither checked
        // nor counted.
        for (const QRadioButton *radio : f.widget(group)->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
            ++radios;
        }
    }
    // 6 list picks + 1 classified + 4 product + 4 software = 15, matching the rows of picks_data.
    QCOMPARE(radios, 15);
}

void ListPagePickersTest::picks_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("expected");
    // Size of the expected text in GBK bytes; for pure ASCII rows it equals the length, e.g.
    // "[field:description/]..." is 20 + 3 = 23.
    QTest::addColumn<qsizetype>("gbkSize");

    // Names each data row by its radio's object name so a failure report points straight at the
    // button.
    const auto row = [](const QString &radio, const QString &caption, const QString &output, const QString &expected,
                        qsizetype size) {
        QTest::newRow(qPrintable(radio)) << radio << caption << output << expected << size;
    };
    // The classified pick writes into the list box, not a box of its own.
    const QString list = kOutputs[0];
    const QString shop = kOutputs[1];
    const QString software = kOutputs[2];
    // Six list picks follow, all into the list box; the caption column is compared against the
    // button text.
    row(u"listDescriptionPick"_s, u"内容摘要"_s, list, u"[field:description/]..."_s, 23);
    row(u"listChannelLinkPick"_s, u"当前频道链接"_s, list,
        u"<a href='{dede:field name='typeurl'/}'>{dede:field name='typename'/}</a>"_s, 72);
    row(u"listThumbnailPick"_s, u"缩略图"_s, list,
        u"<img src='[field:litpic/]' alt='[field:title function='html2text(@me)'/]'/>"_s, 75);
    row(u"listPositionPick"_s, u"当前位置"_s, list, u"{dede:field name='position'/}"_s, 29);
    // Multi-line snippets reuse the constants above so picks and snippetEdges compare the same
    // text.
    row(u"listPagerPick"_s, u"分页标签"_s, list, kPagerBlock, 173);
    row(u"listPagerCssPick"_s, u"分页CSS"_s, list, kStyleSheet, 764);
    row(u"classifiedFiltersPick"_s, u"本类比较特殊查看全部"_s, list, kClassifiedBlock, 590);
    // The two "浏览次数" rows below write the same field into different boxes; only the object name
    // and output column tell them apart.
    row(u"productPubdatePick"_s, u"上架日期"_s, shop, kPublishingDate, 46);
    row(u"productPricePick"_s, u"商品价格"_s, shop, u"[field:trueprice/]"_s, 18);
    row(u"productBrandPick"_s, u"品牌"_s, shop, u"[field:brand/]"_s, 14);
    row(u"productClickPick"_s, u"浏览次数"_s, shop, u"[field:click/]"_s, 14);
    // Same text as productPubdatePick, hence the same 46-byte size, but it goes to the software
    // box.
    row(u"softwarePubdatePick"_s, u"上传日期"_s, software, kPublishingDate, 46);
    row(u"softwareRankPick"_s, u"推荐级别"_s, software,
        u"[field:softrank function='GetRankStar(@me)'/]"_s, 45);
    row(u"softwareLanguagePick"_s, u"软件语言"_s, software, u"[field:language/]"_s, 17);
    row(u"softwareClickPick"_s, u"浏览次数"_s, software, u"[field:click/]"_s, 14);
}

void ListPagePickersTest::picks()
{
    QFETCH(QString, radio);
    QFETCH(QString, caption);
    QFETCH(QString, output);
    QFETCH(QString, expected);
    QFETCH(qsizetype, gbkSize);

    // The index lists the radio button with its box, and its entry holds the text.
    MainWindowFixture f;
    // Two buttons of one caption and entry (the software and product lists) share their rows.
    const QList<SnippetPick> rows = IndexRowsOf(*f.widget<QRadioButton>(radio));
    // Every pick must appear in the index; rows[0] is the only row used, so the page and entry of
    // later rows go unchecked.
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows[0].page, u"列表标签"_s);
    // Confirms the catalogue entry itself holds the expected text before the UI is exercised, so a
    // mismatch can be told apart from a wiring fault.
    QCOMPARE(SnippetCatalogue::instance().text(rows[0].entryId), expected);

    // The caption is read before the click so the button text is checked in its untouched state.
    QCOMPARE(f.widget<QRadioButton>(radio)->text(), caption);
    f.click(radio);
    QVERIFY(f.checked(radio));
    QCOMPARE(f.content(output), expected);
    // Catches changes that keep the text's look but alter its encoded size, such as a full-width
    // character swapped for an ASCII one.
    QCOMPARE(GbkSize(f.content(output)), gbkSize);
    // A pick writes only its own group's box; the other two must stay empty.
    for (const QString &other : kOutputs) {
        if (other != output)
            QCOMPARE(f.content(other), QString());
    }
    // Picking must not raise any message; only the copy button does.
    QVERIFY(f.messages.messages.isEmpty());
}

// The edges of the prepared snippets, where a lost line break or space would go unseen.
void ListPagePickersTest::snippetEdges_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<qsizetype>("gbkSize");
    QTest::addColumn<qsizetype>("lineBreaks");

    // Head and tail are chosen to straddle line breaks and edge spaces, the characters an editor
    // or trim would drop.
    QTest::newRow("style sheet") << u"listPagerCssPick"_s << u".dede_pages{\r\n}"_s << u"\tmargin:0px 2px;\r\n}\r\n"_s
                                 << qsizetype(764) << qsizetype(41);
    QTest::newRow("pager") << u"listPagerPick"_s << u" <div"_s << u"\t\t</div><!-- /pages --> "_s << qsizetype(173)
                           << qsizetype(4);
    QTest::newRow("classified") << u"classifiedFiltersPick"_s << u"{dede:infolink}\r\n<table"_s
                                << u"</table>\r\n{/dede:infolink}"_s << qsizetype(590) << qsizetype(28);
}

void ListPagePickersTest::snippetEdges()
{
    QFETCH(QString, radio);
    QFETCH(QString, head);
    QFETCH(QString, tail);
    QFETCH(qsizetype, gbkSize);
    QFETCH(qsizetype, lineBreaks);

    MainWindowFixture f;
    f.click(radio);
    const QString text = f.content(u"listOutput");
    // All three rows write into the list box, so the content is always read from listOutput.
    QVERIFY(text.startsWith(head));
    QVERIFY(text.endsWith(tail));
    QCOMPARE(GbkSize(text), gbkSize);
    // Counts CRLF pairs; the next check counts bare LFs, and the two agree only if every LF is
    // preceded by CR.
    QCOMPARE(text.count(u"\r\n"_s), lineBreaks);
    QCOMPARE(text.count(u'\n'), lineBreaks);
}

void ListPagePickersTest::pickAndGenerateReplaceEachOther()
{
    MainWindowFixture f;
    // Text the generate button is expected to write with default settings: two blank CRLF lines
    // around the link row, no trailing CRLF.
    const QString generated = u"{dede:list row='20' pagesize='20' titlelen='30'}\r\n\r\n"
                              u"<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n"
                              u"{/dede:list}"_s;
    // Generate first, then pick: the pick must replace the generated text, not append to it.
    f.click(u"generateListButton");
    f.click(u"listPositionPick");
    QCOMPARE(f.content(u"listOutput"), u"{dede:field name='position'/}"_s);
    // Generating again replaces the picked text, showing the box holds only the last writer's
    // output.
    f.click(u"generateListButton");
    QCOMPARE(f.content(u"listOutput"), generated);
    // The classified pick, though in its own group, also overwrites the list box's generated text.
    f.click(u"classifiedFiltersPick");
    QCOMPARE(f.content(u"listOutput"), kClassifiedBlock);
}

void ListPagePickersTest::reclickRewritesEdits_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("expected");

    // Rows cover a multi-line snippet, a one-line one and the text shared by two groups, each in
    // its own box.
    QTest::newRow("long text") << u"listPagerCssPick"_s << kOutputs[0] << kStyleSheet;
    QTest::newRow("short text") << u"productPricePick"_s << kOutputs[1] << u"[field:trueprice/]"_s;
    QTest::newRow("text of two groups") << u"softwarePubdatePick"_s << kOutputs[2] << kPublishingDate;
}

void ListPagePickersTest::reclickRewritesEdits()
{
    QFETCH(QString, radio);
    QFETCH(QString, output);
    QFETCH(QString, expected);

    MainWindowFixture f;
    f.click(radio);
    // The box is edited while the radio stays checked, so the second click hits an already
    // selected button.
    f.type(output, u"edited by hand"_s);
    // Re-clicking a checked radio must still write its text again, discarding the hand edit; a
    // handler that fired only on state change would leave "edited by hand".
    f.click(radio);
    QVERIFY(f.checked(radio));
    QCOMPARE(f.content(output), expected);
}

void ListPagePickersTest::groupsSelectIndependently()
{
    MainWindowFixture f;
    // One pick per group; all four stay checked afterwards because exclusivity holds only within a
    // group.
    const QStringList oneEach = {u"listDescriptionPick"_s, u"classifiedFiltersPick"_s, u"productPubdatePick"_s, u"softwarePubdatePick"_s};
    for (const QString &radio : oneEach)
        f.click(radio);
    for (const QString &radio : oneEach)
        QVERIFY2(f.checked(radio), qPrintable(radio));
    // The classified pick and the list pick share the output box: the later click wins.
    QCOMPARE(f.content(kOutputs[0]), kClassifiedBlock);

    // Within a group the selection moves; the other groups keep theirs.
    f.click(u"listChannelLinkPick");
    // Clicking another list pick unchecks the earlier one, and likewise for the product and
    // software groups below.
    QVERIFY(!f.checked(u"listDescriptionPick"));
    f.click(u"productClickPick");
    QVERIFY(!f.checked(u"productPubdatePick"));
    f.click(u"softwareClickPick");
    QVERIFY(!f.checked(u"softwarePubdatePick"));
    // The classified pick keeps its check through the list group's changes, although both write
    // the same box.
    for (const QStringView radio : {u"listChannelLinkPick", u"classifiedFiltersPick", u"productClickPick", u"softwareClickPick"})
        QVERIFY2(f.checked(radio), qPrintable(radio.toString()));
    QCOMPARE(f.content(kOutputs[0]), u"<a href='{dede:field name='typeurl'/}'>{dede:field name='typename'/}</a>"_s);
    // Both "浏览次数" buttons give the same field, each into its own group's box.
    QCOMPARE(f.content(kOutputs[1]), u"[field:click/]"_s);
    QCOMPARE(f.content(kOutputs[2]), u"[field:click/]"_s);
}

void ListPagePickersTest::copiesStyleSheetByteForByte()
{
    MainWindowFixture f;
    f.click(u"listPagerCssPick");
    QString clipboardWhileShown;
    // Captures the clipboard at the moment the message is shown, proving the copy has already
    // happened when the user sees success.
    f.messages.onMessage = [&](const Message &) { clipboardWhileShown = ClipboardText(); };
    f.click(u"copyListButton");

    // Compared with the whole constant, so CRLFs and tabs must reach the clipboard unchanged.
    QCOMPARE(ClipboardText(), kStyleSheet);
    QCOMPARE(GbkSize(ClipboardText()), 764);
    // The final CRLF survives the copy; a trim on the way would fail here but might pass a looser
    // compare.
    QVERIFY(ClipboardText().endsWith(u"}\r\n"_s));
    QCOMPARE(clipboardWhileShown, kStyleSheet);
    // Exactly one message per copy click: the title, icon-free box and text are checked below.
    QCOMPARE(f.messages.messages.size(), 1);
    const Message shown = f.messages.messages.first();
    QCOMPARE(shown.text, u"复制成功！"_s);
    QCOMPARE(shown.icon, MessageIcon::None);
    QCOMPARE(shown.title, u"复制"_s);
}

void ListPagePickersTest::copiesEmptyBox()
{
    MainWindowFixture f;
    // Seeds the clipboard so an unchanged value proves that copying an empty box wrote nothing.
    QGuiApplication::clipboard()->setText(u"left over"_s);
    f.click(u"copyListButton");
    QCOMPARE(ClipboardText(), u"left over"_s); // nothing to copy: no copy and no success
    QVERIFY(f.messages.messages.isEmpty());
}

void ListPagePickersTest::copiesOnlyTheListOutput()
{
    MainWindowFixture f;
    // Same seed as copiesEmptyBox, set through the fixture helper.
    SetClipboardText(u"left over"_s);
    // These two picks fill the product and software boxes while the list box stays empty.
    f.click(u"productBrandPick");
    f.click(u"softwareLanguagePick");
    // The copy button reads only the list box, so the filled product and software boxes must not
    // reach the clipboard.
    f.click(u"copyListButton");
    QCOMPARE(ClipboardText(), u"left over"_s);

    // Typed text with a CRLF and a trailing space, to show copying takes the box as typed.
    f.type(kOutputs[0], u"typed\r\nby hand "_s);
    f.click(u"copyListButton");
    QCOMPARE(ClipboardText(), u"typed\r\nby hand "_s);
    // Two copy clicks but only one message: the first, on an empty list box, showed none.
    QCOMPARE(f.messages.messages.size(), 1);
}

// Creates the application object Qt Test needs for widgets and runs every private slot in
// declaration order.
QTEST_MAIN(ListPagePickersTest)
#include "tst_listpagepickers.moc"

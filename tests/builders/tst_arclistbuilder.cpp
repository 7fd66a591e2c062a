// Arclist blocks of the home page: the generated texts byte for byte, the messages, the clear and
// copy buttons.
#include "support/MainWindowFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

using BoxTexts = QList<std::pair<QString, QString>>; // edit box, text typed
using ComboItems = QList<std::pair<QString, int>>;   // combo box, item selected (-1 for none)

namespace {

// Output box that both the arclist and the channel builders write into; every test here reads the
// generated block from it.
const QString kOutput = u"编辑框_标签输出1"_s;

// The block of the window as it opens, style 2: 134 bytes.
const QString kInitialBlock =
    u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"
    u"\r\n"
    u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n"
    u"\r\n"
    u"{/dede:arclist}"_s;

// Body that style 3 puts between the opening tag and {/dede:arclist}; it ends without a line
// break, so the block ends "</table>\r\n{/dede:arclist}".
const QString kPictureTemplate =
    u"<table cellspacing=2 cellpadding=0 width=\"98%\" border=0>\r\n"
    u"<tbody>\r\n"
    u"<tr>\r\n"
    u"<td align=middle>[field:imglink/]</td></tr>\r\n"
    u"<tr>\r\n"
    u"<td align=middle>[field:textlink/]</td></tr></tbody></table>"_s;

// Body of style 4. Unlike the other two templates it ends with "\r\n", which together with the
// "\r\n" added after it leaves a blank line before the closing tag.
const QString kPictureSummaryTemplate =
    u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
    u"<tbody>\r\n"
    u"<tr>\r\n"
    u"<td align=middle width=\"30%\" rowspan=2>[field:imglink/]</td>\r\n"
    u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
    u"<tr>\r\n"
    u"<td>[field:info/]</td></tr></tbody></table>\r\n"_s;

// Body of style 5: the summary table without the picture cell, ending without a line break.
const QString kSummaryTemplate =
    u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
    u"<tbody>\r\n"
    u"<tr>\r\n"
    u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
    u"<tr>\r\n"
    u"<td>[field:info/]</td></tr></tbody></table>"_s;

// The nine input boxes of the arclist form; the clear test types "7" into each and expects each to
// be empty afterwards.
const QStringList kInputBoxes = {
    u"编辑框_栏目ID"_s, u"编辑框_标题字数"_s, u"编辑框_调用条数"_s, u"编辑框_摘要字数"_s, u"编辑框_图片高"_s,
    u"编辑框_图片宽"_s, u"编辑框_列数"_s, u"编辑框_天数"_s, u"编辑框_关键词"_s,
};
// The four combos whose items set flag, channelid, orderby and the date piece; selecting -1 in one
// of them leaves its part out of the block.
const QStringList kCombos = {u"组合框_文章属性"_s, u"组合框_内容频道"_s, u"组合框_排列方式"_s, u"组合框_时间样式"_s};

// Types every box's text first and then selects every combo item, each list in its given order, so
// one test row describes the whole form before the click.
void fill(MainWindowFixture &f, const BoxTexts &boxes, const ComboItems &items)
{
    for (const auto &[box, text] : boxes)
        f.type(box, text);
    for (const auto &[combo, index] : items)
        f.select(combo, index);
}

// The opening tag: the output box's first line.
QString firstLine(const QString &text)
{
    // When the text has no "\r\n", indexOf gives -1 and left(-1) returns the whole string, so a
    // one-line text is compared in full.
    return text.left(text.indexOf(u"\r\n"));
}

// The radio buttons form an exclusive group, which never lets its checked button go by itself.
void uncheckEveryStyle(MainWindowFixture &f)
{
    for (int style = 1; style <= 5; ++style) {
        auto *radio = f.widget<QRadioButton>(u"单选框_"_s + QString::number(style));
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        // Auto-exclusivity is turned back on right away so that later clicks on the style buttons
        // still switch between them.
        radio->setAutoExclusive(true);
    }
}

void compareMessage(const Message &message, const QString &text, MessageIcon icon)
{
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, icon);
    // The title must be a null QString, not merely empty; the channel conflict warning is the
    // message that carries a title.
    QVERIFY(message.title.isNull());
}

} // namespace

// Each test slot builds a fresh MainWindowFixture, so no form state carries over, and reads the
// messages raised during that test from f.messages.
class ArclistBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // Clicking generate on the untouched form gives the style 2 block: typeid 1, row 5, title
    // length 10 doubled to 20, and orderby 'pubdate' followed by a space before "}".
    void initialFormGivesTheStyleTwoBlock()
    {
        MainWindowFixture f;
        f.click(u"生成_标签");
        QCOMPARE(f.content(kOutput), kInitialBlock);
        QCOMPARE(GbkSize(f.content(kOutput)), 134);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // With item -1 in all four combos, flag, channelid, orderby and the date piece vanish, and so
    // does the space after orderby, leaving "titlelen=20}".
    void noItemSelectedLeavesOutOrderFlagChannelAndDate()
    {
        MainWindowFixture f;
        for (const QString &combo : kCombos)
            f.select(combo, -1);
        f.click(u"生成_标签");
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist typeid=1 row=5 titlelen=20}\r\n"
                 u"\r\n"
                 u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
    }

    void styleOneWithMostOptions()
    {
        MainWindowFixture f;
        // Style 1 puts [field:typelink/] before the link. The numbers show the doubling: title 30
        // becomes titlelen=60 and summary 120 becomes infolen=240, while width, height, keyword
        // and day limit are copied. The attributes come out as typeid, row, channelid, col,
        // titlelen, infolen, flag, orderby, imgwidth, imgheight, keyword, subday, although the
        // column box is filled last.
        f.click(u"单选框_1");
        fill(f,
             {{u"编辑框_栏目ID"_s, u"3"_s}, {u"编辑框_调用条数"_s, u"10"_s}, {u"编辑框_标题字数"_s, u"30"_s},
              {u"编辑框_摘要字数"_s, u"120"_s}, {u"编辑框_图片宽"_s, u"120"_s}, {u"编辑框_图片高"_s, u"90"_s},
              {u"编辑框_关键词"_s, u"新闻"_s}, {u"编辑框_天数"_s, u"7"_s}, {u"编辑框_列数"_s, u"2"_s}},
             {{u"组合框_文章属性"_s, 2}, {u"组合框_内容频道"_s, 1}, {u"组合框_排列方式"_s, 2}, {u"组合框_时间样式"_s, 3}});
        f.click(u"生成_标签");
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist typeid=3 row=10 channelid=1 col=2 titlelen=60 infolen=240 flag ='c' "
                 u"orderby='click' imgwidth=120 imgheight=90 keyword='新闻' subday=7}\r\n"
                 u"\r\n"
                 u"[field:typelink/]<a href='[field:arcurl/]'>[field:title/]</a>"
                 u"[field:pubdate function='strftime(\"%y-%m-%d %H:%M:%S\",@me)'/]   <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Style 4 with an empty summary box raises a reminder and builds the block in two steps; the
    // test reads the form from inside the message callback to see the first step.
    void styleFourRemindsOfTheSummaryLength()
    {
        MainWindowFixture f;
        f.click(u"单选框_4");
        fill(f,
             {{u"编辑框_栏目ID"_s, u"2"_s}, {u"编辑框_调用条数"_s, u"4"_s}, {u"编辑框_标题字数"_s, u"12"_s},
              {u"编辑框_图片宽"_s, u"100"_s}, {u"编辑框_图片高"_s, u"75"_s}},
             {{u"组合框_内容频道"_s, 2}, {u"组合框_排列方式"_s, 4}, {u"组合框_时间样式"_s, 2}});
        QString outputDuringMessage;
        QString summaryDuringMessage;
        // The callback runs while the message is raised, so it captures the form between the
        // builder's two steps.
        f.messages.onMessage = [&](const Message &) {
            outputDuringMessage = f.content(kOutput);
            summaryDuringMessage = f.content(u"编辑框_摘要字数");
        };
        f.click(u"生成_标签");

        QCOMPARE(f.messages.messages.size(), 1);
        compareMessage(f.messages.messages[0], u"记得写上摘要字数哦，不然是默认的250."_s, MessageIcon::None);
        // While the message is up the box shows the title list, with its date; the box of the
        // summary length is still empty.
        QCOMPARE(outputDuringMessage,
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 orderby='rand' imgwidth=100 imgheight=75}\r\n"
                 u"\r\n"
                 u"<a href='[field:arcurl/]'>[field:title/]</a>([field:pubdate function=MyDate('y-m-d',@me)/])  <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
        QCOMPARE(summaryDuringMessage, u"");
        // After the message the summary box holds "40" and the output is replaced by the
        // picture-summary template, still without infolen and without the date that the title list
        // carried.
        QCOMPARE(f.content(u"编辑框_摘要字数"), u"40");
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 orderby='rand' imgwidth=100 imgheight=75}\r\n"
                 u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
                 u"<tbody>\r\n"
                 u"<tr>\r\n"
                 u"<td align=middle width=\"30%\" rowspan=2>[field:imglink/]</td>\r\n"
                 u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
                 u"<tr>\r\n"
                 u"<td>[field:info/]</td></tr></tbody></table>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");

        // The next click reads the "40" and shows no message.
        f.click(u"生成_标签");
        QCOMPARE(f.messages.messages.size(), 1);
        // The 40 is doubled to infolen=80 and placed between titlelen and orderby.
        QCOMPARE(firstLine(f.content(kOutput)),
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 infolen=80 orderby='rand' imgwidth=100 "
                 u"imgheight=75}");
    }

    // Each row fills some boxes and combos on the default form and gives the expected first line
    // of the block; the rows cover number parsing, float precision, attribute values and the
    // spaces between attributes.
    void openingTag_data()
    {
        QTest::addColumn<BoxTexts>("boxes");
        QTest::addColumn<ComboItems>("items");
        QTest::addColumn<QString>("expected");

        QTest::newRow("title length 10 is doubled") << BoxTexts{} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }"_s;
        // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to 16777216 before doubling,
        // giving 33554432.
        QTest::newRow("title length rounded to single before doubling")
            << BoxTexts{{u"编辑框_标题字数"_s, u"16777217"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=33554432 orderby='pubdate' }"_s;
        // Here the doubling comes first: 16777217 × 2 = 33554434 lies midway between the floats
        // 33554432 and 33554436 and rounds to the even one, 33554432.
        QTest::newRow("summary length rounded to single after doubling")
            << BoxTexts{{u"编辑框_摘要字数"_s, u"16777217"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=33554432 orderby='pubdate' }"_s;
        // A fraction shows where each value is held in single precision and how it is rendered.
        QTest::newRow("fractional title length doubled after single rounding")
            << BoxTexts{{u"编辑框_标题字数"_s, u"0.1"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=0.20000000298023224 orderby='pubdate' }"_s;
        // The float nearest 0.1 is 0.100000001490116…; the title length doubles that value and
        // prints it in full as 0.20000000298023224, whereas the summary length is doubled first
        // and the float 0.2 prints as 0.2.
        QTest::newRow("fractional summary length rendered in single precision")
            << BoxTexts{{u"编辑框_摘要字数"_s, u"0.1"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=0.2 orderby='pubdate' }"_s;
        // Column ID and row count are trimmed and truncated: " 12 " gives 12 and 8.9 gives 8, not
        // 9.
        QTest::newRow("column ID and row count read as whole numbers")
            << BoxTexts{{u"编辑框_栏目ID"_s, u" 12 "_s}, {u"编辑框_调用条数"_s, u"8.9"_s}} << ComboItems{}
            << u"{dede:arclist typeid=12 row=8 titlelen=20 orderby='pubdate' }"_s;
        // Text that does not parse, an empty box included, reads as 0 for column ID, row count and
        // title length.
        QTest::newRow("non-numeric numbers read as 0")
            << BoxTexts{{u"编辑框_栏目ID"_s, u"abc"_s}, {u"编辑框_调用条数"_s, u""_s}, {u"编辑框_标题字数"_s, u"x"_s}}
            << ComboItems{} << u"{dede:arclist typeid=0 row=0 titlelen=0 orderby='pubdate' }"_s;
        // Items 0 and 1 of the order combo both give 'pubdate'; items 2, 3 and 4 give 'click',
        // 'lastpost' and 'rand'.
        QTest::newRow("order item 1 same as item 0") << BoxTexts{} << ComboItems{{u"组合框_排列方式"_s, 1}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }"_s;
        QTest::newRow("order by clicks") << BoxTexts{} << ComboItems{{u"组合框_排列方式"_s, 2}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='click' }"_s;
        QTest::newRow("order by last comment") << BoxTexts{} << ComboItems{{u"组合框_排列方式"_s, 3}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='lastpost' }"_s;
        QTest::newRow("order at random") << BoxTexts{} << ComboItems{{u"组合框_排列方式"_s, 4}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='rand' }"_s;
        // Flag items 1 to 4 give 'h', 'c', 'f' and 'p', each written as "flag ='x'" with a space
        // before the equals sign.
        QTest::newRow("flag headline") << BoxTexts{} << ComboItems{{u"组合框_文章属性"_s, 1}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='h' orderby='pubdate' }"_s;
        QTest::newRow("flag slide") << BoxTexts{} << ComboItems{{u"组合框_文章属性"_s, 3}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='f' orderby='pubdate' }"_s;
        QTest::newRow("flag picture") << BoxTexts{} << ComboItems{{u"组合框_文章属性"_s, 4}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='p' orderby='pubdate' }"_s;
        // Item 3 of the channel combo gives channelid=3, and the column box adds col right after
        // it, before titlelen.
        QTest::newRow("software channel with column count")
            << BoxTexts{{u"编辑框_列数"_s, u"4"_s}} << ComboItems{{u"组合框_内容频道"_s, 3}}
            << u"{dede:arclist typeid=1 row=5 channelid=3 col=4 titlelen=20 orderby='pubdate' }"_s;
        // The space that follows orderby='pubdate' serves as the separator, so imgwidth follows it
        // directly and the tag closes with no trailing space.
        QTest::newRow("picture width after the order's space")
            << BoxTexts{{u"编辑框_图片宽"_s, u"120"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' imgwidth=120}"_s;
        // With the order left out, imgwidth brings its own leading space after titlelen.
        QTest::newRow("picture width without order brings its own space")
            << BoxTexts{{u"编辑框_图片宽"_s, u"120"_s}} << ComboItems{{u"组合框_排列方式"_s, -1}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 imgwidth=120}"_s;
        // A flag without an order still gets exactly one space before imgwidth.
        QTest::newRow("picture width after a flag without order")
            << BoxTexts{{u"编辑框_图片宽"_s, u"120"_s}}
            << ComboItems{{u"组合框_文章属性"_s, 2}, {u"组合框_排列方式"_s, -1}}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='c' imgwidth=120}"_s;
        // Picture height is copied as typed, "90px" included; without a width it brings its own
        // space, which follows the order's trailing space, so two spaces precede it.
        QTest::newRow("picture height without width")
            << BoxTexts{{u"编辑框_图片高"_s, u"90px"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  imgheight=90px}"_s;
        // A day limit of one space counts as filled, giving "subday= " after a double space.
        QTest::newRow("day limit of one space") << BoxTexts{{u"编辑框_天数"_s, u" "_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  subday= }"_s;
        // The keyword goes between single quotes unescaped, so a typed quote gives 'it's'.
        QTest::newRow("keyword with a quote copied as typed")
            << BoxTexts{{u"编辑框_关键词"_s, u"it's"_s}} << ComboItems{}
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  keyword='it's'}"_s;
    }

    // Runs each openingTag_data row on a fresh form and checks the first line only; none of these
    // inputs raises a message.
    void openingTag()
    {
        QFETCH(BoxTexts, boxes);
        QFETCH(ComboItems, items);
        QFETCH(QString, expected);
        MainWindowFixture f;
        fill(f, boxes, items);
        f.click(u"生成_标签");
        QCOMPARE(firstLine(f.content(kOutput)), expected);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // The date combo item chooses the piece placed after the title link in the style 2 line; items
    // -1 and 0 add nothing.
    void datePiece_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("titleLine");
        const QString link = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s;
        QTest::newRow("no selection") << -1 << link + u"  <br/>"_s;
        QTest::newRow("0 no date") << 0 << link + u"  <br/>"_s;
        QTest::newRow("1 03-17") << 1 << link + u"([field:pubdate function=MyDate('m-d',@me)/])  <br/>"_s;
        QTest::newRow("2 09-03-17") << 2 << link + u"([field:pubdate function=MyDate('y-m-d',@me)/])  <br/>"_s;
        // Items 1 and 2 wrap MyDate in parentheses; items 3 to 8 use strftime without them and are
        // followed by three spaces before <br/> for 3, 5, 6 and 7, and by two for 4 and 8.
        QTest::newRow("3 09-03-30 18:21:30")
            << 3 << link + u"[field:pubdate function='strftime(\"%y-%m-%d %H:%M:%S\",@me)'/]   <br/>"_s;
        QTest::newRow("4 03-30 18:30:12")
            << 4 << link + u"[field:pubdate function='strftime(\"%m-%d %H:%M:%S\",@me)'/]  <br/>"_s;
        QTest::newRow("5 03-30 18:34")
            << 5 << link + u"[field:pubdate function='strftime(\"%m-%d %H:%M\",@me)'/]   <br/>"_s;
        QTest::newRow("6 09年03月30日")
            << 6 << link + u"[field:pubdate function='strftime(\"%y年%m月%d日\",@me)'/]   <br/>"_s;
        QTest::newRow("7 2009年03月30日 11点17分36秒")
            << 7 << link + u"[field:pubdate function='strftime(\"%Y年%m月%d日 %H点%M分%S秒\",@me)'/]   <br/>"_s;
        QTest::newRow("8 Mar 30, 2009")
            << 8 << link + u"[field:pubdate function='strftime(\"%b %d, %Y\",@me)'/]  <br/>"_s;
    }

    void datePiece()
    {
        QFETCH(int, item);
        QFETCH(QString, titleLine);
        MainWindowFixture f;
        f.select(u"组合框_时间样式", item);
        f.click(u"生成_标签");
        // Only the title line changes with the date item; the opening tag and the blank lines
        // around the title line stay as in the initial block.
        QCOMPARE(f.content(kOutput),
                 u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n\r\n"_s + titleLine
                     + u"\r\n\r\n{/dede:arclist}"_s);
    }

    // Styles 3, 4 and 5 place their template after the opening tag; summary lengths 100 and 60
    // double to infolen 200 and 120, and an empty box leaves infolen out.
    void templateStyles_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("expected");
        QTest::newRow("style 3") << u"单选框_3"_s << u""_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"_s + kPictureTemplate
                   + u"\r\n{/dede:arclist}"_s;
        QTest::newRow("style 4 with a summary length") << u"单选框_4"_s << u"100"_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=200 orderby='pubdate' }\r\n"_s
                   + kPictureSummaryTemplate + u"\r\n{/dede:arclist}"_s;
        QTest::newRow("style 5 without a summary length") << u"单选框_5"_s << u""_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"_s + kSummaryTemplate
                   + u"\r\n{/dede:arclist}"_s;
        QTest::newRow("style 5 with a summary length") << u"单选框_5"_s << u"60"_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=120 orderby='pubdate' }\r\n"_s + kSummaryTemplate
                   + u"\r\n{/dede:arclist}"_s;
    }

    // The template styles take no date, whatever the date style, and show no message.
    void templateStyles()
    {
        QFETCH(QString, radio);
        QFETCH(QString, summary);
        QFETCH(QString, expected);
        MainWindowFixture f;
        f.click(radio);
        f.type(u"编辑框_摘要字数", summary);
        f.select(u"组合框_时间样式", 3);
        f.click(u"生成_标签");
        QCOMPARE(f.content(kOutput), expected);
        QVERIFY(f.messages.messages.isEmpty());
        // The summary box keeps what was typed: none of these rows is style 4 with an empty box,
        // the one case that fills it with "40".
        QCOMPARE(f.content(u"编辑框_摘要字数"), summary);
    }

    // With no style checked the builder raises a message and afterwards still generates the style
    // 2 block.
    void noStyleCheckedBuildsStyleTwo()
    {
        MainWindowFixture f;
        uncheckEveryStyle(f);
        // Starts as "not shown", so an empty capture proves the callback ran while the output box
        // was still empty.
        QString outputDuringMessage = u"not shown"_s;
        f.messages.onMessage = [&](const Message &) { outputDuringMessage = f.content(kOutput); };
        f.click(u"生成_标签");
        QCOMPARE(f.messages.messages.size(), 1);
        compareMessage(f.messages.messages[0], u"请选择样式。"_s, MessageIcon::None);
        QCOMPARE(outputDuringMessage, u""); // the message comes before the block
        QCOMPARE(f.content(kOutput), kInitialBlock);
    }

    // Generation overwrites the output box instead of appending to it, so hand edits are lost.
    void generatingReplacesHandEdits()
    {
        MainWindowFixture f;
        f.type(kOutput, u"hand-written\ntext"_s);
        f.click(u"生成_标签");
        QCOMPARE(f.content(kOutput), kInitialBlock);
    }

    // The clear button resets the arclist form and the output box only; the style choice, the
    // navigation boxes and the 编辑框_时间3 and 编辑框_图片摘要 boxes are left as they were.
    void clearEmptiesTheFormAndKeepsTheStyle()
    {
        MainWindowFixture f;
        f.click(u"单选框_4");
        for (const QString &box : kInputBoxes)
            f.type(box, u"7"_s);
        // The second combo is set to -1 to show that clearing selects item 0 even in a combo with
        // no selection.
        fill(f, {}, {{kCombos[0], 3}, {kCombos[1], -1}, {kCombos[2], 4}, {kCombos[3], 8}});
        f.type(u"编辑框_导航栏目ID", u"5"_s);
        f.type(u"编辑框_导航栏目数", u"8"_s);
        f.select(u"组合框_导航属性", 2);
        // Captured before any click, so the test shows clearing leaves these two boxes alone,
        // whatever they hold.
        const QString dateHolder = f.content(u"编辑框_时间3");
        const QString templateHolder = f.content(u"编辑框_图片摘要");
        f.click(u"生成_标签");
        QVERIFY(!f.content(kOutput).isEmpty());

        f.click(u"按钮_清空");
        for (const QString &box : kInputBoxes)
            QVERIFY2(f.content(box).isEmpty(), qPrintable(box));
        QCOMPARE(f.content(kOutput), u"");
        for (const QString &combo : kCombos)
            QVERIFY2(f.widget<QComboBox>(combo)->currentIndex() == 0, qPrintable(combo));
        QVERIFY(f.widget<QRadioButton>(u"单选框_4")->isChecked());
        QCOMPARE(f.content(u"编辑框_导航栏目ID"), u"5");
        QCOMPARE(f.content(u"编辑框_导航栏目数"), u"8");
        QCOMPARE(f.widget<QComboBox>(u"组合框_导航属性")->currentIndex(), 2);
        QCOMPARE(f.content(u"编辑框_时间3"), dateHolder);
        QCOMPARE(f.content(u"编辑框_图片摘要"), templateHolder);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Each row fills the output box by one of the two builders, or leaves it empty, and expects
    // the copy button to put exactly that text on the clipboard.
    void copy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arclist block") << u"生成_标签"_s << kInitialBlock;
        QTest::newRow("channel block") << u"按钮_生成导航"_s
            << u"{dede:channel type='top'}\r\n\r\n<a href='[field:typelink/]'>[field:typename/]</a> "
               u"\r\n\r\n\r\n\r\n{/dede:channel}"_s;
        // A null button name skips the click, so the empty output box is copied and is still
        // reported as a success.
        QTest::newRow("empty box") << QString() << u""_s;
    }

    void copy()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        MainWindowFixture f;
        // The clipboard is seeded with other text so that a copy which changed nothing fails the
        // comparison, in the empty row as well.
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        if (!button.isNull())
            f.click(button);
        f.click(u"按钮_输出复制");
        QCOMPARE(ClipboardText(), expected);
        QCOMPARE(f.messages.messages.size(), 1);
        compareMessage(f.messages.messages[0], u"复制成功！"_s, MessageIcon::Information);
    }
};

// QTEST_MAIN supplies main() and creates the application object that the widgets and
// QGuiApplication::clipboard() need.
QTEST_MAIN(ArclistBuilderTest)
#include "tst_arclistbuilder.moc"

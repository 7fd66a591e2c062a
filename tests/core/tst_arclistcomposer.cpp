// The home page's arclist blocks from the composer: whole texts byte for byte, the messages and
// what the window is asked to show around them.
#include "core/ArclistComposer.h"
#include "core/SnippetCatalogue.h"
#include "support/ArclistTexts.h"
#include "support/GbkSize.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// These registrations let data rows carry whole requests, date styles and styles through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(ArclistRequest)
Q_DECLARE_METATYPE(ArclistDateStyle)
Q_DECLARE_METATYPE(ArclistStyle)

namespace {

// What follows the opening tag in style 2 without a date.
const QString kTitleListRest =
    u"\r\n"
    u"\r\n"
    u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n"
    u"\r\n"
    u"{/dede:arclist}"_s;

// The form's initial request with a row's changes.
ArclistRequest Request(const std::function<void(ArclistRequest &)> &change)
{
    // The row's lambda edits a default request, so each row states only what it changes from the
    // initial form before the request is returned by value.
    ArclistRequest request;
    change(request);
    return request;
}

// No message, so nothing to show before the text and no summary length to write.
bool Quiet(const ArclistResult &result)
{
    // A null textWhileMessages, not merely an empty one, is what marks "nothing to show before the
    // text". summaryLength is an optional that stays unset when no value is proposed for the box.
    return result.messages.isEmpty() && result.textWhileMessages.isNull() && !result.summaryLength;
}

void CompareMessage(const Message &message, const QString &text)
{
    // Every message these tests expect has exactly this shape: the given text, no icon and a null
    // title.
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, MessageIcon::None);
    QVERIFY(message.title.isNull()); // the box carries the program's name
}

} // namespace

class ArclistComposerTest : public QObject {
    Q_OBJECT

private slots:
    void initialRequestGivesTheStyleTwoBlock()
    {
        const ArclistResult result = ComposeArclist(ArclistRequest());
        QCOMPARE(result.text, kInitialBlock);
        // Size: the default request gives a 60-character opening tag (typeid=1, row=5, title
        // length 10 doubled to titlelen=20, orderby='pubdate' with its trailing space). Then two
        // breaks (4), the 51-character link line, two breaks (4) and the 15-byte closing tag: 60 +
        // 4 + 51 + 4 + 15 = 134.
        QCOMPARE(GbkSize(result.text), 134);
        QVERIFY(Quiet(result));
    }

    void noItemSelectedLeavesOutOrderFlagChannelAndDate()
    {
        const ArclistResult result = ComposeArclist(Request([](ArclistRequest &r) {
            r.flag = ArclistFlag::None;
            r.channel = ArclistChannel::All;
            r.order = ArclistOrder::None;
            r.dateStyle = ArclistDateStyle::None;
        }));
        // The closing brace follows titlelen directly. The space seen before it in other rows
        // comes with the order piece, so it goes when the order does.
        QCOMPARE(result.text,
                 u"{dede:arclist typeid=1 row=5 titlelen=20}\r\n"
                 u"\r\n"
                 u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
        QVERIFY(Quiet(result));
    }

    void styleOneWithMostOptions()
    {
        const ArclistResult result = ComposeArclist(Request([](ArclistRequest &r) {
            r.style = ArclistStyle::TitlesWithColumn;
            r.columnId = u"3"_s;
            r.rowCount = u"10"_s;
            r.titleLength = u"30"_s;
            r.summaryLength = u"120"_s;
            r.imageWidth = u"120"_s;
            r.imageHeight = u"90"_s;
            r.keyword = u"新闻"_s;
            r.days = u"7"_s;
            r.columns = u"2"_s;
            r.flag = ArclistFlag::Recommended;
            r.channel = ArclistChannel::Articles;
            r.order = ArclistOrder::Clicks;
            r.dateStyle = ArclistDateStyle::YearMonthDayTime;
        }));
        // Title length 30 doubles to titlelen=60 and summary length 120 to infolen=240. col,
        // imgwidth, imgheight, keyword and subday are copied as given, in the order written here.
        // Date style 3 puts its strftime piece after the column link, with three spaces before
        // <br/>.
        QCOMPARE(result.text,
                 u"{dede:arclist typeid=3 row=10 channelid=1 col=2 titlelen=60 infolen=240 flag ='c' "
                 u"orderby='click' imgwidth=120 imgheight=90 keyword='新闻' subday=7}\r\n"
                 u"\r\n"
                 u"[field:typelink/]<a href='[field:arcurl/]'>[field:title/]</a>"
                 u"[field:pubdate function='strftime(\"%y-%m-%d %H:%M:%S\",@me)'/]   <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
        QVERIFY(Quiet(result));
    }

    // Style 4 without a summary length: a reminder, shown while the box holds the title list with
    // its date; then "40" for the summary-length box and the style 4 block, whose opening tag has
    // no infolen yet.
    void styleFourRemindsOfTheSummaryLength()
    {
        ArclistRequest request = Request([](ArclistRequest &r) {
            r.style = ArclistStyle::PicturesTitlesSummaries;
            r.columnId = u"2"_s;
            r.rowCount = u"4"_s;
            r.titleLength = u"12"_s;
            r.imageWidth = u"100"_s;
            r.imageHeight = u"75"_s;
            r.channel = ArclistChannel::Pictures;
            r.order = ArclistOrder::Random;
            r.dateStyle = ArclistDateStyle::YearMonthDay;
        });
        const ArclistResult result = ComposeArclist(request);

        // Only style 4 without a summary length gives this reminder; it has the same plain shape
        // as every other message here.
        QCOMPARE(result.messages.size(), 1);
        CompareMessage(result.messages[0], u"记得写上摘要字数哦，不然是默认的250."_s);
        // The text shown meanwhile is the style 2 title list with the chosen 'y-m-d' date.
        // titlelen is 12 doubled to 24.
        QCOMPARE(result.textWhileMessages,
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 orderby='rand' imgwidth=100 imgheight=75}\r\n"
                 u"\r\n"
                 u"<a href='[field:arcurl/]'>[field:title/]</a>([field:pubdate function=MyDate('y-m-d',@me)/])  <br/>\r\n"
                 u"\r\n"
                 u"{/dede:arclist}");
        QVERIFY(result.summaryLength.has_value());
        QCOMPARE(*result.summaryLength, u"40"_s);
        QCOMPARE(result.text,
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 orderby='rand' imgwidth=100 imgheight=75}\r\n"_s
                     + kPictureSummaryTemplate + u"\r\n{/dede:arclist}"_s);

        // With the "40" the reminder is not given again, and the tag asks for 80 bytes.
        request.summaryLength = *result.summaryLength;
        // The reminder is tied to an empty summary length. Once the proposed "40" is fed back, the
        // result is quiet and 40 doubles to infolen=80.
        const ArclistResult next = ComposeArclist(request);
        QVERIFY(Quiet(next));
        QCOMPARE(next.text,
                 u"{dede:arclist typeid=2 row=4 channelid=2 titlelen=24 infolen=80 orderby='rand' imgwidth=100 "
                 u"imgheight=75}\r\n"_s
                     + kPictureSummaryTemplate + u"\r\n{/dede:arclist}"_s);
    }

    // Each row changes a few fields of the initial request and expects the whole opening tag.
    // openingTag then appends the dateless title list, so every row stays a style 2 block.
    void openingTag_data()
    {
        QTest::addColumn<ArclistRequest>("request");
        QTest::addColumn<QString>("tag");

        // Each call builds a fresh request through Request, so no row's changes leak into the
        // next.
        const auto row = [](const char *name, const std::function<void(ArclistRequest &)> &change,
                            const QString &tag) { QTest::newRow(name) << Request(change) << tag; };
        row("title length 10 is doubled", [](ArclistRequest &) {},
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }"_s);
        // 16777217 is 2^24 + 1, the first integer a float cannot hold. It rounds to 16777216
        // before doubling, giving 33554432 rather than 33554434.
        row("title length rounded to single before doubling",
            [](ArclistRequest &r) { r.titleLength = u"16777217"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=33554432 orderby='pubdate' }"_s);
        // Here the doubling comes first. 33554434 then rounds to a float, whose neighbours at that
        // size are 4 apart; the tie between 33554432 and 33554436 goes to the even 33554432.
        row("summary length rounded to single after doubling",
            [](ArclistRequest &r) { r.summaryLength = u"16777217"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=33554432 orderby='pubdate' }"_s);
        // A fraction shows where each value is held in single precision and how it is rendered.
        row("fractional title length doubled after single rounding",
            [](ArclistRequest &r) { r.titleLength = u"0.1"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=0.20000000298023224 orderby='pubdate' }"_s);
        row("fractional summary length rendered in single precision",
            [](ArclistRequest &r) { r.summaryLength = u"0.1"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=0.2 orderby='pubdate' }"_s);
        // Numbers the tag cannot hold read as 0: never "inf".
        row("title length beyond single precision", [](ArclistRequest &r) { r.titleLength = QString(39, u'9'); },
            u"{dede:arclist typeid=1 row=5 titlelen=0 orderby='pubdate' }"_s);
        row("negative title length beyond single precision",
            [](ArclistRequest &r) { r.titleLength = u"-"_s + QString(39, u'9'); },
            u"{dede:arclist typeid=1 row=5 titlelen=0 orderby='pubdate' }"_s);
        // This is exactly the largest float, so it is accepted. Its double,
        // 680564693277057719623408366969033850880, lies past float range yet is still written: the
        // title length is range-checked only before doubling.
        row("title length at the single edge", [](ArclistRequest &r) { r.titleLength = u"340282346638528859811704183484516925440"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=680564693277057719623408366969033850880 orderby='pubdate' }"_s);
        // 2e38 fits a float, but doubled to 4e38 it does not, so infolen is 0. The summary length
        // is range-checked after doubling.
        row("summary length beyond single precision once doubled",
            [](ArclistRequest &r) { r.summaryLength = u"2"_s + QString(38, u'0'); },
            u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=0 orderby='pubdate' }"_s);
        // 1e308 fits a double, but doubled it overflows even a double, and infolen still reads as
        // 0.
        row("summary length beyond double precision once doubled",
            [](ArclistRequest &r) { r.summaryLength = u"1"_s + QString(308, u'0'); },
            u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=0 orderby='pubdate' }"_s);
        // Spaces around the column ID are ignored. The row count is cut to its whole part (8.9 to
        // 8), not rounded.
        row("column ID and row count read as whole numbers",
            [](ArclistRequest &r) {
                r.columnId = u" 12 "_s;
                r.rowCount = u"8.9"_s;
            },
            u"{dede:arclist typeid=12 row=8 titlelen=20 orderby='pubdate' }"_s);
        // Text that is not a number, including an empty row count, becomes 0 in each of these
        // fields.
        row("non-numeric numbers read as 0",
            [](ArclistRequest &r) {
                r.columnId = u"abc"_s;
                r.rowCount = u""_s;
                r.titleLength = u"x"_s;
            },
            u"{dede:arclist typeid=0 row=0 titlelen=0 orderby='pubdate' }"_s);
        // EntryDate writes the same orderby='pubdate' as the default order.
        row("order item 1 same as item 0", [](ArclistRequest &r) { r.order = ArclistOrder::EntryDate; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }"_s);
        row("order by clicks", [](ArclistRequest &r) { r.order = ArclistOrder::Clicks; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='click' }"_s);
        row("order by last comment", [](ArclistRequest &r) { r.order = ArclistOrder::LastComment; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='lastpost' }"_s);
        row("order at random", [](ArclistRequest &r) { r.order = ArclistOrder::Random; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='rand' }"_s);
        // Flags are written as "flag ='x'", with a space before the equals sign, between titlelen
        // and orderby.
        row("flag headline", [](ArclistRequest &r) { r.flag = ArclistFlag::Headline; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='h' orderby='pubdate' }"_s);
        row("flag slide", [](ArclistRequest &r) { r.flag = ArclistFlag::Slide; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='f' orderby='pubdate' }"_s);
        row("flag picture", [](ArclistRequest &r) { r.flag = ArclistFlag::Picture; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='p' orderby='pubdate' }"_s);
        // The software channel is channelid=3. col follows channelid and comes before titlelen.
        row("software channel with column count",
            [](ArclistRequest &r) {
                r.columns = u"4"_s;
                r.channel = ArclistChannel::Software;
            },
            u"{dede:arclist typeid=1 row=5 channelid=3 col=4 titlelen=20 orderby='pubdate' }"_s);
        // Spacing is pinned exactly here. imgwidth reuses the space that ends the order piece, or
        // brings one when no order precedes it. imgheight, subday, keyword and orderway each add a
        // leading space, so they sit two spaces after orderby='pubdate'.
        row("picture width after the order's space", [](ArclistRequest &r) { r.imageWidth = u"120"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' imgwidth=120}"_s);
        row("picture width without order brings its own space",
            [](ArclistRequest &r) {
                r.imageWidth = u"120"_s;
                r.order = ArclistOrder::None;
            },
            u"{dede:arclist typeid=1 row=5 titlelen=20 imgwidth=120}"_s);
        row("picture width after a flag without order",
            [](ArclistRequest &r) {
                r.imageWidth = u"120"_s;
                r.flag = ArclistFlag::Recommended;
                r.order = ArclistOrder::None;
            },
            u"{dede:arclist typeid=1 row=5 titlelen=20 flag ='c' imgwidth=120}"_s);
        row("picture height without width", [](ArclistRequest &r) { r.imageHeight = u"90px"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  imgheight=90px}"_s);
        // The day limit is copied as typed, even a single space, leaving "subday= " before the
        // brace.
        row("day limit of one space", [](ArclistRequest &r) { r.days = u" "_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  subday= }"_s);
        row("ascending order at the end", [](ArclistRequest &r) { r.orderWay = ArclistOrderWay::Ascending; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  orderway='asc'}"_s);
        // orderway='asc' is written last, after subday.
        row("ascending order after the day limit without order",
            [](ArclistRequest &r) {
                r.orderWay = ArclistOrderWay::Ascending;
                r.order = ArclistOrder::None;
                r.days = u"30"_s;
            },
            u"{dede:arclist typeid=1 row=5 titlelen=20 subday=30 orderway='asc'}"_s);
        // The keyword is not escaped: its quote lands inside the quoted value.
        row("keyword with a quote copied as typed", [](ArclistRequest &r) { r.keyword = u"it's"_s; },
            u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate'  keyword='it's'}"_s);
    }

    // Style 2 blocks: the opening tag, then the title line without a date.
    void openingTag()
    {
        QFETCH(ArclistRequest, request);
        QFETCH(QString, tag);
        const ArclistResult result = ComposeArclist(request);
        // kTitleListRest supplies the dateless style 2 body, so each expected tag must be followed
        // by exactly that text.
        QCOMPARE(result.text, tag + kTitleListRest);
        QVERIFY(Quiet(result));
    }

    // Row names show a sample of each date format. The MyDate styles 1, 2 and 9 wrap the date in
    // parentheses; the strftime styles do not. Before <br/> there are two spaces for styles 4 and
    // 8 and three for 3, 5, 6 and 7.
    void datePiece_data()
    {
        QTest::addColumn<ArclistDateStyle>("dateStyle");
        QTest::addColumn<QString>("titleLine");
        const QString link = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s;
                QTest::newRow("0 no date") << ArclistDateStyle::None << link + u"  <br/>"_s;
        QTest::newRow("1 03-17")
            << ArclistDateStyle::MonthDay << link + u"([field:pubdate function=MyDate('m-d',@me)/])  <br/>"_s;
        QTest::newRow("2 09-03-17")
            << ArclistDateStyle::YearMonthDay << link + u"([field:pubdate function=MyDate('y-m-d',@me)/])  <br/>"_s;
        QTest::newRow("3 09-03-30 18:21:30")
            << ArclistDateStyle::YearMonthDayTime << link + u"[field:pubdate function='strftime(\"%y-%m-%d %H:%M:%S\",@me)'/]   <br/>"_s;
        QTest::newRow("4 03-30 18:30:12")
            << ArclistDateStyle::MonthDayTime << link + u"[field:pubdate function='strftime(\"%m-%d %H:%M:%S\",@me)'/]  <br/>"_s;
        QTest::newRow("5 03-30 18:34")
            << ArclistDateStyle::MonthDayHourMinute << link + u"[field:pubdate function='strftime(\"%m-%d %H:%M\",@me)'/]   <br/>"_s;
        QTest::newRow("6 09年03月30日")
            << ArclistDateStyle::ChineseDate << link + u"[field:pubdate function='strftime(\"%y年%m月%d日\",@me)'/]   <br/>"_s;
        QTest::newRow("7 2009年03月30日 11点17分36秒")
            << ArclistDateStyle::ChineseDateTime << link + u"[field:pubdate function='strftime(\"%Y年%m月%d日 %H点%M分%S秒\",@me)'/]   <br/>"_s;
        QTest::newRow("8 Mar 30, 2009")
            << ArclistDateStyle::EnglishDate << link + u"[field:pubdate function='strftime(\"%b %d, %Y\",@me)'/]  <br/>"_s;
        QTest::newRow("9 2009-03-17")
            << ArclistDateStyle::FullYearMonthDay << link + u"([field:pubdate function=MyDate('Y-m-d',@me)/])  <br/>"_s;
    }

    void datePiece()
    {
        QFETCH(ArclistDateStyle, dateStyle);
        QFETCH(QString, titleLine);
        // Only the date style changes, so the opening tag is the default one in every row.
        const ArclistResult result = ComposeArclist(Request([dateStyle](ArclistRequest &r) { r.dateStyle = dateStyle; }));
        QCOMPARE(result.text, u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n\r\n"_s + titleLine
                                  + u"\r\n\r\n{/dede:arclist}"_s);
        QVERIFY(Quiet(result));
    }

    void templateStyles_data()
    {
        QTest::addColumn<ArclistStyle>("style");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("expected");
        // Style 4 with 100 gives infolen=200 and no reminder. Style 5 gives no reminder even with
        // the box empty, so of these styles only style 4 asks for a summary length.
        QTest::newRow("style 3") << ArclistStyle::PicturesWithTitles << u""_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"_s + kPictureTemplate
                   + u"\r\n{/dede:arclist}"_s;
        QTest::newRow("style 4 with a summary length") << ArclistStyle::PicturesTitlesSummaries << u"100"_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=200 orderby='pubdate' }\r\n"_s
                   + kPictureSummaryTemplate + u"\r\n{/dede:arclist}"_s;
        QTest::newRow("style 5 without a summary length") << ArclistStyle::TitlesWithSummaries << u""_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"_s + kSummaryTemplate
                   + u"\r\n{/dede:arclist}"_s;
        QTest::newRow("style 5 with a summary length") << ArclistStyle::TitlesWithSummaries << u"60"_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=120 orderby='pubdate' }\r\n"_s + kSummaryTemplate
                   + u"\r\n{/dede:arclist}"_s;
    }

    // The template styles take no date, whatever the date style, and give no message.
    void templateStyles()
    {
        QFETCH(ArclistStyle, style);
        QFETCH(QString, summary);
        QFETCH(QString, expected);
        const ArclistResult result = ComposeArclist(Request([&](ArclistRequest &r) {
            r.style = style;
            r.summaryLength = summary;
            // A date style that would add a date to the title list is set, to show that these
            // styles use their fixed template instead.
            r.dateStyle = ArclistDateStyle::YearMonthDayTime;
        }));
        QCOMPARE(result.text, expected);
        QVERIFY(Quiet(result));
    }

    void customStyle_data()
    {
        QTest::addColumn<QString>("customTemplate");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("expected");
        // A lone \n typed in the window becomes CR LF, and a CR LF is added after the template
        // before the closing tag.
        QTest::newRow("lines typed in the window")
            << u"<li><a href='[field:arcurl/]'>[field:title/]</a>\n<span>[field:pubdate function=MyDate('Y-m-d',@me)/]</span></li>"_s
            << u""_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"
               u"<li><a href='[field:arcurl/]'>[field:title/]</a>\r\n"
               u"<span>[field:pubdate function=MyDate('Y-m-d',@me)/]</span></li>\r\n"
               u"{/dede:arclist}"_s;
        // An existing CR LF stays one break, and a lone CR also becomes CR LF. Summary length 30
        // doubles to infolen=60.
        QTest::newRow("CR LF and CR breaks, a summary length")
            << u"<p>[field:title/]</p>\r\n<p>[field:info/]</p>\r<hr/>"_s << u"30"_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 infolen=60 orderby='pubdate' }\r\n"
               u"<p>[field:title/]</p>\r\n<p>[field:info/]</p>\r\n<hr/>\r\n"
               u"{/dede:arclist}"_s;
        // An empty template still leaves the tag's CR LF and the one before the closing tag.
        QTest::newRow("an empty template") << u""_s << u""_s
            << u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n\r\n{/dede:arclist}"_s;
    }

    // The user's own template is the loop's, whatever the date style, with CR LF line breaks; no
    // message, not even without a summary length.
    void customStyle()
    {
        QFETCH(QString, customTemplate);
        QFETCH(QString, summary);
        QFETCH(QString, expected);
        const ArclistResult result = ComposeArclist(Request([&](ArclistRequest &r) {
            r.style = ArclistStyle::Custom;
            r.customTemplate = customTemplate;
            r.summaryLength = summary;
            // MonthDay is set to show that a date style does not alter the user's template.
            r.dateStyle = ArclistDateStyle::MonthDay;
        }));
        QCOMPARE(result.text, expected);
        QVERIFY(Quiet(result));
    }

    // Another style leaves the user's template out.
    void titleListWithoutTheCustomTemplate()
    {
        const ArclistResult result =
            ComposeArclist(Request([](ArclistRequest &r) { r.customTemplate = u"<li>[field:title/]</li>"_s; }));
        // The default style is the title list, so the template set above is ignored and the result
        // equals the initial block.
        QCOMPARE(result.text, kInitialBlock);
    }

    // The templates of styles 3 to 5 are catalogue entries, byte for byte.
    void templateEntries_data()
    {
        // The byte counts are GBK sizes. The composer tests and the catalogue are both checked
        // against these same constants, so a change in either shows up.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("style 3") << u"arclist/style-3"_s << kPictureTemplate << 184;
        QTest::newRow("style 4") << u"arclist/style-4"_s << kPictureSummaryTemplate << 261;
        QTest::newRow("style 5") << u"arclist/style-5"_s << kSummaryTemplate << 197;
    }

    void templateEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(int, bytes);
        const QString stored = SnippetCatalogue::instance().text(entry);
        QCOMPARE(stored, text);
        QCOMPARE(GbkSize(stored), bytes);
    }

    // No style checked: a request to pick one, then the style 2 block. Nothing is shown in the
    // box while the message is up, and no summary length is written.
    void noStyleGivesAMessageAndTheStyleTwoBlock()
    {
        // After asking for a style the composer falls back to the style 2 block. Unlike the style
        // 4 reminder, it sets no interim text and proposes no summary length.
        const ArclistResult result = ComposeArclist(Request([](ArclistRequest &r) { r.style = ArclistStyle::None; }));
        QCOMPARE(result.messages.size(), 1);
        CompareMessage(result.messages[0], u"请选择样式。"_s);
        QVERIFY(result.textWhileMessages.isNull());
        QVERIFY(!result.summaryLength);
        QCOMPARE(result.text, kInitialBlock);
    }
};

QTEST_APPLESS_MAIN(ArclistComposerTest)
#include "tst_arclistcomposer.moc"

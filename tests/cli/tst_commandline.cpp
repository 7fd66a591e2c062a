// The command line in-process: every builder's worked examples through "vellumark tag" give the
// composer's text for the same request (what the window writes), as UTF-8 bytes with nothing
// added; exit codes, choices by index and by text, the snippet catalogue, and the help.
#include "cli/CommandLine.h"
#include "cli/CommandOutput.h"
#include "cli/SnippetCommand.h"
#include "cli/TagCommand.h"
#include "core/AddfieldsComposer.h"
#include "core/ArclistComposer.h"
#include "core/ChannelComposer.h"
#include "core/Html5SlideshowComposer.h"
#include "core/ListComposer.h"
#include "core/SlideshowComposer.h"
#include "core/SnippetCatalogue.h"
#include "core/Version.h"
#include "support/ArclistTexts.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One run of the program's command line: what it wrote to stdout and stderr, as bytes.
struct Run {
    // The value -1 marks a run whose exit code was never set. Every test compares against 0, 1 or
    // 2, so a run that never returned fails loudly.
    int code = -1;
    // Stdout is kept as raw bytes, so tests can compare UTF-8 byte for byte and can detect a stray
    // CR or an added trailing newline.
    QByteArray out = {};
    QByteArray err = {};

    // Decodes stderr as UTF-8, so whole-text comparisons and substring checks on Chinese messages
    // work on characters rather than bytes.
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

// Runs the arguments through text streams on devices, as the program does on stdout and stderr.
Run Vellumark(const QStringList &arguments)
{
    // In-memory devices collect what RunCommand writes, so nothing reaches the real console and
    // both streams can be inspected afterwards.
    QBuffer outDevice;
    QBuffer errDevice;
    // Both devices are opened before the streams attach. A QTextStream on a device that is not
    // open cannot write anything.
    outDevice.open(QIODevice::WriteOnly);
    errDevice.open(QIODevice::WriteOnly);
    Run run;
    {
        // The streams live in an inner scope so they are destroyed before the buffers are read.
        // QTextStream flushes its buffer when destroyed, so reading data() while they still
        // existed could miss text.
        QTextStream out(&outDevice);
        QTextStream err(&errDevice);
        // RunCommand gets the argument list without the program name, the same as every caller in
        // this test passes it.
        run.code = RunCommand(arguments, out, err);
    }
    // This read happens only after the streams have flushed and gone, so the bytes are complete.
    run.out = outDevice.data();
    run.err = errDevice.data();
    return run;
}

// Turns composer messages into the lines the command line prints on stderr. A message with a title
// becomes "title：text" with a full-width colon; one with an empty title becomes the text alone.
// The channel conflict test expects the same shape.
QStringList MessageTexts(const QList<Message> &messages)
{
    QStringList texts;
    for (const Message &message : messages)
        texts.append(message.title.isEmpty() ? message.text : message.title + u"："_s + message.text);
    return texts;
}

// The initial blocks, byte for byte, of the kinds other than arclist (kInitialBlock).
const QString kInitialList = u"{dede:list row='20' pagesize='20' titlelen='30'}\r\n\r\n"
                             u"<a href='[field:arcurl/]'>[field:title/]</a>\r\n\r\n"
                             u"{/dede:list}"_s;

// The channel block byte for byte: CR LF line ends, a space after </a>, and several empty CR LF
// lines before the closing tag.
const QString kInitialChannel = u"{dede:channel type='top'}\r\n"
                                u"\r\n"
                                u"<a href='[field:typelink/]'>[field:typename/]</a> \r\n"
                                u"\r\n"
                                u"\r\n"
                                u"\r\n"
                                u"{/dede:channel}"_s;

// The addfields block has empty addfields and channelid attributes and a run of empty CR LF lines
// between header and closing tag. The empty channelid is why its initial row expects a message.
const QString kInitialAddfields = u"{dede:arclist addfields='' row='10' channelid='' orderby='pubdate'}"
                                  u"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n{/dede:arclist}"_s;

// The whole initial slideshow script, each line ending in CR LF except the last. Nothing follows
// </script>, which initialTextsAreTheComposers checks as "no trailing newline".
const QString kInitialSlideshow =
    u"<script language='javascript'>\r\n"
    u"linkarr = new Array();\r\n"
    u"picarr = new Array();\r\n"
    u"textarr = new Array();\r\n"
    u"var swf_width=280;\r\n"
    u"var swf_height=192;\r\n"
    u"var files = \"\";\r\n"
    u"var links = \"\";\r\n"
    u"var texts = \"\";\r\n"
    u"//这里设置调用标记\r\n"
    u"{dede:arclist flag='f' row='5'}\r\n"
    u"linkarr[[field:global.autoindex/]] = \"[field:arcurl/]\";\r\n"
    u"picarr[[field:global.autoindex/]]  = \"[field:litpic/]\";\r\n"
    u"textarr[[field:global.autoindex/]] = \"[field:title function='html2text(@me)'/]\";\r\n"
    u"{/dede:arclist}\r\n"
    u"for(i=1;i<picarr.length;i++){\r\n"
    u"  if(files==\"\") files = picarr[i];\r\n"
    u"  else files += \"|\"+picarr[i];\r\n"
    u"}\r\n"
    u"for(i=1;i<linkarr.length;i++){\r\n"
    u"  if(links==\"\") links = linkarr[i];\r\n"
    u"  else links += \"|\"+linkarr[i];\r\n"
    u"}\r\n"
    u"for(i=1;i<textarr.length;i++){\r\n"
    u"  if(texts==\"\") texts = textarr[i];\r\n"
    u"  else texts += \"|\"+textarr[i];\r\n"
    u"}\r\n"
    u"document.write('<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\">');\r\n"
    u"document.write('<param name=\"movie\" value=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\"><param name=\"quality\" value=\"high\">');\r\n"
    u"document.write('<param name=\"menu\" value=\"false\"><param name=wmode value=\"opaque\">');\r\n"
    u"document.write('<param name=\"FlashVars\" value=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'\">');\r\n"
    u"document.write('<embed src=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\" wmode=\"opaque\" FlashVars=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'\" menu=\"false\" quality=\"high\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\" type=\"application/x-shockwave-flash\" pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />'); document.write('</object>'); \r\n"
    u"</script>"_s;

// The text half of the refusal; channelConflictIsRefused expects kConflictTitle, a full-width
// colon, this text and a newline as the whole of stderr.
const QString kConflictText = u"搞混了！上级栏目和本级栏目请不要一次出现，只能填一个空。"_s;
// The title half of the same message, written first on the stderr line.
const QString kConflictTitle = u"导航栏目调用野心太大，失败"_s;

// Rows of the worked examples: the options after "tag KIND", the composer's text for the request
// the page would read from the same inputs, and the messages it shows before writing it.
void ArclistRow(const char *name, const QStringList &options, const std::function<void(ArclistRequest &)> &change)
{
    // Each row helper computes its expected text from the composer, for the request its lambda
    // builds. A row therefore checks that the options map onto the same request fields, not a
    // hand-written text.
    ArclistRequest request;
    change(request);
    // The result carries both text and messages. The messages become the stderr lines the row
    // expects, after workedExamples drops the notes tested elsewhere.
    const ArclistResult result = ComposeArclist(request);
    // Arguments are "tag arclist" followed by the options. The three values go in the column order
    // workedExamples_data declares: arguments, expected, messages.
    QTest::newRow(name) << (QStringList{u"tag"_s, u"arclist"_s} + options) << result.text
                        << MessageTexts(result.messages);
}

void ListRow(const char *name, const QStringList &options, const std::function<void(ListRequest &)> &change)
{
    ListRequest request;
    change(request);
    // ComposeList returns plain text with no messages, so the row expects nothing on stderr beyond
    // the filtered notes.
    QTest::newRow(name) << (QStringList{u"tag"_s, u"list"_s} + options) << ComposeList(request) << QStringList();
}

void ChannelRow(const char *name, const QStringList &options, const std::function<void(ChannelRequest &)> &change)
{
    ChannelRequest request;
    change(request);
    const ChannelResult result = ComposeChannel(request);
    // The channel composer can return no text, as for the conflict case. On failure QVERIFY
    // returns from this helper, so the row is not added and the data function is marked failed.
    QVERIFY(result.text.has_value());
    // The optional single message is wrapped in a one-item list, or an empty list, before becoming
    // stderr lines.
    QTest::newRow(name) << (QStringList{u"tag"_s, u"channel"_s} + options) << *result.text
                        << MessageTexts(result.message ? QList<Message>{*result.message} : QList<Message>());
}

void AddfieldsRow(const char *name, const QStringList &options, const std::function<void(AddfieldsRequest &)> &change)
{
    AddfieldsRequest request;
    change(request);
    // Addfields also yields at most one message. The initial request gets one because the channel
    // type id is empty.
    const AddfieldsResult result = ComposeAddfields(request);
    QTest::newRow(name) << (QStringList{u"tag"_s, u"addfields"_s} + options) << result.text
                        << MessageTexts(result.message ? QList<Message>{*result.message} : QList<Message>());
}

void SlideshowRow(const char *name, const QStringList &options, const std::function<void(SlideshowRequest &)> &change)
{
    SlideshowRequest request;
    change(request);
    // The slideshow composer returns only text, so no stderr lines are expected.
    QTest::newRow(name) << (QStringList{u"tag"_s, u"slideshow"_s} + options) << ComposeSlideshow(request)
                        << QStringList();
}

void Html5SlideshowRow(const char *name, const QStringList &options,
                       const std::function<void(SlideshowRequest &)> &change)
{
    // The HTML5 slideshow reads the same SlideshowRequest type as the other slideshow but goes
    // through its own composer, so the same fields can give different text.
    SlideshowRequest request;
    change(request);
    // Kind name "html5-slideshow" is the option spelling; the help and optionNames tests use the
    // same name.
    QTest::newRow(name) << (QStringList{u"tag"_s, u"html5-slideshow"_s} + options) << ComposeHtml5Slideshow(request)
                        << QStringList();
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data()
    {
        // Three columns: the full argument list, the exact stdout text, and the expected stderr
        // lines.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("messages");

        // The initial values of each kind, with the exact texts.
        QTest::newRow("arclist initial") << QStringList{u"tag"_s, u"arclist"_s} << kInitialBlock << QStringList();
        // With no options, each kind must write its initial text exactly; the constants pin that
        // text independently of the composers.
        QTest::newRow("list initial") << QStringList{u"tag"_s, u"list"_s} << kInitialList << QStringList();
        QTest::newRow("channel initial") << QStringList{u"tag"_s, u"channel"_s} << kInitialChannel << QStringList();
        // The initial addfields request has an empty channel type id, so the window's message is
        // expected on stderr while the exit code stays 0.
        QTest::newRow("addfields initial")
            << QStringList{u"tag"_s, u"addfields"_s} << kInitialAddfields
            << QStringList{u"频道类型ID(channelid)没有填：请到 内容模型管理 查看该频道的ID "_s};
        QTest::newRow("slideshow initial") << QStringList{u"tag"_s, u"slideshow"_s} << kInitialSlideshow
                                           << QStringList();

        // Index options map to enum values in item order: style 1 is TitlesWithColumn, flag 2 is
        // Recommended, channel 1 is Articles, order 2 is Clicks and date-style 3 is
        // YearMonthDayTime.
        ArclistRow("arclist style 1 with most options",
                   {u"--style"_s, u"1"_s, u"--column-id"_s, u"3"_s, u"--rows"_s, u"10"_s, u"--title-length"_s, u"30"_s,
                    u"--summary-length"_s, u"120"_s, u"--image-width"_s, u"120"_s, u"--image-height"_s, u"90"_s,
                    u"--keyword"_s, u"新闻"_s, u"--days"_s, u"7"_s, u"--columns"_s, u"2"_s, u"--flag"_s, u"2"_s,
                    u"--channel"_s, u"1"_s, u"--order"_s, u"2"_s, u"--date-style"_s, u"3"_s},
                   [](ArclistRequest &r) {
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
                   });
        // Shared by two rows that differ only in the summary length option.
        const QStringList styleFour = {u"--style"_s, u"4"_s, u"--column-id"_s, u"2"_s, u"--rows"_s, u"4"_s,
                                       u"--title-length"_s, u"12"_s, u"--image-width"_s, u"100"_s,
                                       u"--image-height"_s, u"75"_s, u"--channel"_s, u"2"_s, u"--order"_s, u"4"_s,
                                       u"--date-style"_s, u"2"_s};
        // Reused by the next row's lambda. That lambda captures it by reference, but ArclistRow
        // calls the change at once, while this local still exists.
        const auto styleFourRequest = [](ArclistRequest &r) {
            r.style = ArclistStyle::PicturesTitlesSummaries;
            r.columnId = u"2"_s;
            r.rowCount = u"4"_s;
            r.titleLength = u"12"_s;
            r.imageWidth = u"100"_s;
            r.imageHeight = u"75"_s;
            r.channel = ArclistChannel::Pictures;
            r.order = ArclistOrder::Random;
            r.dateStyle = ArclistDateStyle::YearMonthDay;
        };
        // Without a summary length, style 4 gets a message from the composer (the row name calls
        // it a reminder), so this row expects a stderr line.
        ArclistRow("arclist style 4 reminds of the summary length", styleFour, styleFourRequest);
        ArclistRow("arclist style 4 with summary length 40", styleFour + QStringList{u"--summary-length"_s, u"40"_s},
                   [&](ArclistRequest &r) {
                       styleFourRequest(r);
                       r.summaryLength = u"40"_s;
                   });
        // The "--summary-length=40" form is mixed with spaced options. The "UTF-8" charset sets
        // HeaderBytes::Utf8 in the request.
        ArclistRow("arclist lengths for a UTF-8 site",
                   {u"--title-length"_s, u"30"_s, u"--summary-length=40"_s, u"--charset"_s, u"UTF-8"_s},
                   [](ArclistRequest &r) {
                       r.titleLength = u"30"_s;
                       r.summaryLength = u"40"_s;
                       r.charset = HeaderBytes::Utf8;
                   });
        // The lambda leaves the charset at its initial value. So "--charset=gbk", lower case, must
        // give the same text as the request's initial charset.
        ArclistRow("arclist lengths for a GBK site", {u"--title-length"_s, u"30"_s, u"--charset=gbk"_s},
                   [](ArclistRequest &r) { r.titleLength = u"30"_s; });
        // "utf-8" in lower case selects HeaderBytes::Utf8, matching the upper-case spelling in the
        // arclist row.
        ListRow("list title length for a UTF-8 site", {u"--charset=utf-8"_s, u"--title-length"_s, u"10"_s},
                [](ListRequest &r) {
                    r.titleLength = u"10"_s;
                    r.charset = HeaderBytes::Utf8;
                });
        // 16777217 is 2^24 + 1, the smallest positive integer a single-precision float cannot hold
        // exactly. That is why the row names speak of rounding to single.
        ArclistRow("arclist title length rounded to single", {u"--title-length"_s, u"16777217"_s},
                   [](ArclistRequest &r) { r.titleLength = u"16777217"_s; });
        ArclistRow("arclist summary length rounded to single", {u"--summary-length"_s, u"16777217"_s},
                   [](ArclistRequest &r) { r.summaryLength = u"16777217"_s; });
        // A fraction below one, to pin how the composer writes a length that is not whole.
        ArclistRow("arclist fractional title length", {u"--title-length"_s, u"0.1"_s},
                   [](ArclistRequest &r) { r.titleLength = u"0.1"_s; });
        ArclistRow("arclist fractional summary length", {u"--summary-length"_s, u"0.1"_s},
                   [](ArclistRequest &r) { r.summaryLength = u"0.1"_s; });
        // Values are passed exactly as typed, spaces and fraction included. The composer, not the
        // parser, decides what whole number the tag gets.
        ArclistRow("arclist whole numbers", {u"--column-id"_s, u" 12 "_s, u"--rows"_s, u"8.9"_s},
                   [](ArclistRequest &r) {
                       r.columnId = u" 12 "_s;
                       r.rowCount = u"8.9"_s;
                   });
        // Non-numeric and empty values also produce "not a number" notes on stderr. workedExamples
        // filters those out, so only composer messages are compared here.
        ArclistRow("arclist non-numeric numbers",
                   {u"--column-id"_s, u"abc"_s, u"--rows"_s, u""_s, u"--title-length"_s, u"x"_s},
                   [](ArclistRequest &r) {
                       r.columnId = u"abc"_s;
                       r.rowCount = u""_s;
                       r.titleLength = u"x"_s;
                   });
        // Each order index is checked on its own against the enum value of the same position.
        ArclistRow("arclist order 1", {u"--order"_s, u"1"_s},
                   [](ArclistRequest &r) { r.order = ArclistOrder::EntryDate; });
        ArclistRow("arclist order 2", {u"--order"_s, u"2"_s},
                   [](ArclistRequest &r) { r.order = ArclistOrder::Clicks; });
        ArclistRow("arclist order 3", {u"--order"_s, u"3"_s},
                   [](ArclistRequest &r) { r.order = ArclistOrder::LastComment; });
        ArclistRow("arclist order 4", {u"--order"_s, u"4"_s},
                   [](ArclistRequest &r) { r.order = ArclistOrder::Random; });
        ArclistRow("arclist flag 1", {u"--flag"_s, u"1"_s}, [](ArclistRequest &r) { r.flag = ArclistFlag::Headline; });
        ArclistRow("arclist flag 3", {u"--flag"_s, u"3"_s}, [](ArclistRequest &r) { r.flag = ArclistFlag::Slide; });
        ArclistRow("arclist flag 4", {u"--flag"_s, u"4"_s}, [](ArclistRequest &r) { r.flag = ArclistFlag::Picture; });
        ArclistRow("arclist software channel with columns", {u"--columns"_s, u"4"_s, u"--channel"_s, u"3"_s},
                   [](ArclistRequest &r) {
                       r.columns = u"4"_s;
                       r.channel = ArclistChannel::Software;
                   });
        ArclistRow("arclist picture width", {u"--image-width"_s, u"120"_s},
                   [](ArclistRequest &r) { r.imageWidth = u"120"_s; });
        ArclistRow("arclist picture height", {u"--image-height"_s, u"90px"_s},
                   [](ArclistRequest &r) { r.imageHeight = u"90px"_s; });
        // A days value of a single space goes through untouched to the composer.
        ArclistRow("arclist days of one space", {u"--days"_s, u" "_s}, [](ArclistRequest &r) { r.days = u" "_s; });
        // The quote also triggers a value-problem line on stderr. workedExamples drops that line,
        // since valueProblemsAreSaid covers it.
        ArclistRow("arclist keyword with a quote", {u"--keyword"_s, u"it's"_s},
                   [](ArclistRequest &r) { r.keyword = u"it's"_s; });
        // The date styles in the order of their items.
        const QList<ArclistDateStyle> dateStyles = {
            ArclistDateStyle::None,         ArclistDateStyle::MonthDay,           ArclistDateStyle::YearMonthDay,
            ArclistDateStyle::YearMonthDayTime, ArclistDateStyle::MonthDayTime, ArclistDateStyle::MonthDayHourMinute,
            ArclistDateStyle::ChineseDate,  ArclistDateStyle::ChineseDateTime,    ArclistDateStyle::EnglishDate};
        // item runs from 0 to 8, the nine entries of dateStyles. The command-line index equals the
        // position in that list.
        for (int item = 0; item <= 8; ++item) {
            // A tag name is built per iteration, for example "arclist date style 4".
            const QByteArray name = "arclist date style " + QByteArray::number(item);
            ArclistRow(name.constData(), {u"--date-style"_s, QString::number(item)},
                       [style = dateStyles[item]](ArclistRequest &r) { r.dateStyle = style; });
        }
        ArclistRow("arclist style 3", {u"--style"_s, u"3"_s, u"--date-style"_s, u"3"_s}, [](ArclistRequest &r) {
            r.style = ArclistStyle::PicturesWithTitles;
            r.dateStyle = ArclistDateStyle::YearMonthDayTime;
        });
        ArclistRow("arclist style 4 with a summary length",
                   {u"--style"_s, u"4"_s, u"--summary-length"_s, u"100"_s, u"--date-style"_s, u"3"_s},
                   [](ArclistRequest &r) {
                       r.style = ArclistStyle::PicturesTitlesSummaries;
                       r.summaryLength = u"100"_s;
                       r.dateStyle = ArclistDateStyle::YearMonthDayTime;
                   });
        ArclistRow("arclist style 5", {u"--style"_s, u"5"_s, u"--date-style"_s, u"3"_s}, [](ArclistRequest &r) {
            r.style = ArclistStyle::TitlesWithSummaries;
            r.dateStyle = ArclistDateStyle::YearMonthDayTime;
        });
        ArclistRow("arclist style 5 with a summary length",
                   {u"--style"_s, u"5"_s, u"--summary-length"_s, u"60"_s, u"--date-style"_s, u"3"_s},
                   [](ArclistRequest &r) {
                       r.style = ArclistStyle::TitlesWithSummaries;
                       r.summaryLength = u"60"_s;
                       r.dateStyle = ArclistDateStyle::YearMonthDayTime;
                   });
        // Index 0 selects ArclistStyle::None, so the style list starts at zero like the other
        // choices.
        ArclistRow("arclist no style", {u"--style"_s, u"0"_s}, [](ArclistRequest &r) { r.style = ArclistStyle::None; });

        // The list rows vary one box at a time. Each value, empty or non-numeric included, is
        // compared against ComposeList for that same text.
        ListRow("list title doubled", {u"--title-length"_s, u"10"_s}, [](ListRequest &r) { r.titleLength = u"10"_s; });
        ListRow("list whole product", {u"--title-length"_s, u"7.5"_s}, [](ListRequest &r) { r.titleLength = u"7.5"_s; });
        ListRow("list fractional product", {u"--title-length"_s, u"2.25"_s},
                [](ListRequest &r) { r.titleLength = u"2.25"_s; });
        // An empty option value clears the field rather than leaving the initial one.
        ListRow("list empty title", {u"--title-length"_s, u""_s}, [](ListRequest &r) { r.titleLength.clear(); });
        ListRow("list non-numeric title", {u"--title-length"_s, u"abc"_s},
                [](ListRequest &r) { r.titleLength = u"abc"_s; });
        ListRow("list empty row count", {u"--rows"_s, u""_s}, [](ListRequest &r) { r.rowCount.clear(); });
        ListRow("list row count with a space", {u"--rows"_s, u" 8"_s}, [](ListRequest &r) { r.rowCount = u" 8"_s; });
        ListRow("list row count with a quote", {u"--rows"_s, u"5'"_s}, [](ListRequest &r) { r.rowCount = u"5'"_s; });
        ListRow("list page size as typed", {u"--page-size"_s, u"abc"_s}, [](ListRequest &r) { r.pageSize = u"abc"_s; });
        ListRow("list all three", {u"--rows"_s, u"8"_s, u"--title-length"_s, u"12"_s, u"--page-size"_s, u"10"_s},
                [](ListRequest &r) {
                    r.rowCount = u"8"_s;
                    r.titleLength = u"12"_s;
                    r.pageSize = u"10"_s;
                });

        // --date takes the item text 是 while --summary takes index 1. Both set their booleans
        // true, showing text and index forms mix freely.
        ListRow("list date and summary", {u"--date"_s, u"是"_s, u"--summary"_s, u"1"_s, u"--summary-length"_s, u"30"_s},
                [](ListRequest &r) {
                    r.date = true;
                    r.summary = true;
                    r.summaryLength = u"30"_s;
                });
        // The style value holds single quotes. The value-problem check does not complain about
        // them in this box (see valueProblemsAreSaid).
        ChannelRow("channel current style", {u"--current-style"_s, u"<li class='thisclass'>~typename~</li>"_s},
                   [](ChannelRequest &r) { r.currentStyle = u"<li class='thisclass'>~typename~</li>"_s; });
        // The style and order way are chosen by text. The template's \n becomes CR LF in the
        // output, as lineBreaksInValuesAsTheBoxCopiesThem shows for values.
        ArclistRow("arclist own template, ascending",
                   {u"--style"_s, u"自定义"_s, u"--template"_s, u"<li>[field:title/]</li>\n<li>[field:pubdate/]</li>"_s,
                    u"--order-way"_s, u"升序"_s},
                   [](ArclistRequest &r) {
                       r.style = ArclistStyle::Custom;
                       r.customTemplate = u"<li>[field:title/]</li>\n<li>[field:pubdate/]</li>"_s;
                       r.orderWay = ArclistOrderWay::Ascending;
                   });
        // Type 1 is SameLevel and 2 is Children, in the item order of the type choice.
        ChannelRow("channel same level", {u"--type"_s, u"1"_s},
                   [](ChannelRequest &r) { r.type = ChannelType::SameLevel; });
        ChannelRow("channel sub-columns", {u"--type"_s, u"2"_s},
                   [](ChannelRequest &r) { r.type = ChannelType::Children; });
        // A parent id without a column id is accepted. Only both together are refused, as in
        // channelConflictIsRefused.
        ChannelRow("channel parent column and count",
                   {u"--parent-id"_s, u"3"_s, u"--count"_s, u"8"_s, u"--type"_s, u"2"_s}, [](ChannelRequest &r) {
                       r.parentId = u"3"_s;
                       r.count = u"8"_s;
                       r.type = ChannelType::Children;
                   });
        ChannelRow("channel column", {u"--column-id"_s, u"5"_s, u"--type"_s, u"1"_s}, [](ChannelRequest &r) {
            r.columnId = u"5"_s;
            r.type = ChannelType::SameLevel;
        });
        // A column id of one space alone composes normally. With a parent id as well, it counts as
        // filled and causes the conflict.
        ChannelRow("channel column of one space", {u"--column-id"_s, u" "_s},
                   [](ChannelRequest &r) { r.columnId = u" "_s; });
        ChannelRow("channel count as typed", {u"--count"_s, u"abc"_s}, [](ChannelRequest &r) { r.count = u"abc"_s; });
        ChannelRow("channel quote as typed", {u"--column-id"_s, u"5'"_s}, [](ChannelRequest &r) { r.columnId = u"5'"_s; });
        ChannelRow("channel type, column, count", {u"--column-id"_s, u"7"_s, u"--count"_s, u"4"_s, u"--type"_s, u"1"_s},
                   [](ChannelRequest &r) {
                       r.columnId = u"7"_s;
                       r.count = u"4"_s;
                       r.type = ChannelType::SameLevel;
                   });

        // --field1 to --field5 map onto fieldNames[0] to fieldNames[4] in order.
        AddfieldsRow("addfields all five fields, column 5",
                     {u"--channel-type-id"_s, u"17"_s, u"--column-id"_s, u"5"_s, u"--field1"_s, u"price"_s,
                      u"--field2"_s, u"brand"_s, u"--field3"_s, u"size"_s, u"--field4"_s, u"color"_s, u"--field5"_s,
                      u"weight"_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         r.columnId = u"5"_s;
                         r.fieldNames = {u"price"_s, u"brand"_s, u"size"_s, u"color"_s, u"weight"_s};
                     });
        AddfieldsRow("addfields one field, 顺序排列",
                     {u"--channel-type-id"_s, u"17"_s, u"--field1"_s, u"price"_s, u"--sort"_s, u"1"_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         // The initial request already holds five field names, so single entries
                         // can be assigned by index. Box n is index n - 1.
                         r.fieldNames[0] = u"price"_s;
                         r.sort = AddfieldsSort::InOrder;
                     });
        AddfieldsRow("addfields boxes 1 and 2",
                     {u"--channel-type-id"_s, u"17"_s, u"--field1"_s, u"a"_s, u"--field2"_s, u"b"_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         // Unused boxes are written as empty strings, so gaps between filled boxes
                         // stay in their positions.
                         r.fieldNames = {u"a"_s, u"b"_s, {}, {}, {}};
                     });
        AddfieldsRow("addfields boxes 1, 3 and 5",
                     {u"--channel-type-id"_s, u"17"_s, u"--field1"_s, u"a"_s, u"--field3"_s, u"c"_s, u"--field5"_s,
                      u"e"_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         r.fieldNames = {u"a"_s, {}, u"c"_s, {}, u"e"_s};
                     });
        AddfieldsRow("addfields box 2 alone", {u"--channel-type-id"_s, u"17"_s, u"--field2"_s, u"b"_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         r.fieldNames[1] = u"b"_s;
                     });
        // Field names are taken as typed, spaces, commas and quotes included; the composer decides
        // how they appear.
        AddfieldsRow("addfields names as typed",
                     {u"--channel-type-id"_s, u"17"_s, u"--field4"_s, u" x "_s, u"--field5"_s, u"a,'b'"_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         r.fieldNames[3] = u" x "_s;
                         r.fieldNames[4] = u"a,'b'"_s;
                     });
        // The sorts in the order of their items.
        const QList<AddfieldsSort> sorts = {AddfieldsSort::ByDate, AddfieldsSort::InOrder, AddfieldsSort::Reversed};
        // sort runs over the three items 0 to 2. Each is tried both without and with a column id.
        for (int sort = 0; sort <= 2; ++sort) {
            const QByteArray name = "addfields sort " + QByteArray::number(sort);
            AddfieldsRow(name.constData(), {u"--channel-type-id"_s, u"17"_s, u"--sort"_s, QString::number(sort)},
                         [value = sorts[sort]](AddfieldsRequest &r) {
                             r.channelTypeId = u"17"_s;
                             r.sort = value;
                         });
            const QByteArray withColumn = name + " with a column";
            // The column id comes after the sort here, so option order on the command line does
            // not matter.
            AddfieldsRow(withColumn.constData(),
                         {u"--channel-type-id"_s, u"17"_s, u"--sort"_s, QString::number(sort), u"--column-id"_s, u"5"_s},
                         [value = sorts[sort]](AddfieldsRequest &r) {
                             r.channelTypeId = u"17"_s;
                             r.sort = value;
                             r.columnId = u"5"_s;
                         });
        }
        AddfieldsRow("addfields column of one space", {u"--channel-type-id"_s, u"17"_s, u"--column-id"_s, u" "_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         r.columnId = u" "_s;
                     });
        AddfieldsRow("addfields empty row count", {u"--channel-type-id"_s, u"17"_s, u"--rows"_s, u""_s},
                     [](AddfieldsRequest &r) {
                         r.channelTypeId = u"17"_s;
                         r.rowCount.clear();
                     });
        // A channel type id of "0" is a value, not an empty box, so it is compared on its own.
        AddfieldsRow("addfields channel type 0", {u"--channel-type-id"_s, u"0"_s},
                     [](AddfieldsRequest &r) { r.channelTypeId = u"0"_s; });
        // Fields with no channel type id: whatever message the composer gives for that is the
        // expected stderr.
        AddfieldsRow("addfields fields without a channel type", {u"--field1"_s, u"price"_s},
                     [](AddfieldsRequest &r) { r.fieldNames[0] = u"price"_s; });

        // The flash slideshow writes its sizes and count as typed, so no "not a number" notes
        // appear for these rows.
        SlideshowRow("slideshow ten pictures", {u"--pictures"_s, u"10"_s},
                     [](SlideshowRequest &r) { r.pictureCount = u"10"_s; });
        SlideshowRow("slideshow no number", {u"--pictures"_s, u""_s}, [](SlideshowRequest &r) { r.pictureCount.clear(); });
        SlideshowRow("slideshow width with spaces", {u"--width"_s, u" 300 "_s},
                     [](SlideshowRequest &r) { r.width = u" 300 "_s; });
        SlideshowRow("slideshow no width", {u"--width"_s, u""_s}, [](SlideshowRequest &r) { r.width.clear(); });
        SlideshowRow("slideshow height not a number", {u"--height"_s, u"abc"_s},
                     [](SlideshowRequest &r) { r.height = u"abc"_s; });
        SlideshowRow("slideshow all three", {u"--width"_s, u"640"_s, u"--height"_s, u"360"_s, u"--pictures"_s, u"8"_s},
                     [](SlideshowRequest &r) {
                         r.width = u"640"_s;
                         r.height = u"360"_s;
                         r.pictureCount = u"8"_s;
                     });

        // No options at all must give the composer's text for an untouched request.
        Html5SlideshowRow("html5 slideshow as the form starts", {}, [](SlideshowRequest &) {});
        // The "--height=360px" form carries a unit. The HTML5 slideshow reads it as a size, with
        // no stderr note (see unreadNumberIsSaid).
        Html5SlideshowRow("html5 slideshow all three",
                          {u"--width"_s, u"640"_s, u"--height=360px"_s, u"--pictures"_s, u"8"_s},
                          [](SlideshowRequest &r) {
                              r.width = u"640"_s;
                              r.height = u"360px"_s;
                              r.pictureCount = u"8"_s;
                          });
        Html5SlideshowRow("html5 slideshow in column 3", {u"--column-id"_s, u"3"_s},
                          [](SlideshowRequest &r) { r.columnId = u"3"_s; });
        // An empty width brings the "gives no size in pixels" note, which workedExamples filters
        // because it ends in ", as the window does".
        Html5SlideshowRow("html5 slideshow without a width", {u"--width"_s, u""_s},
                          [](SlideshowRequest &r) { r.width.clear(); });
    }

    // The text on stdout, UTF-8 bytes with nothing added; each message the window would show on
    // a line of stderr, and exit code 0 even then: the window writes the text all the same.
    void workedExamples()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QFETCH(QStringList, messages);

        const Run run = Vellumark(arguments);
        // Exit 0 holds even when messages are expected, since the text is written regardless.
        QCOMPARE(run.code, 0);
        // Comparing bytes checks the UTF-8 encoding and that no newline was appended.
        QCOMPARE(run.out, expected.toUtf8());
        // The notes on numbers not read are tested on their own (unreadNumberIsSaid).
        QStringList said = run.errText().split(u'\n', Qt::SkipEmptyParts);
        // So are the value problems the window's status line says (valueProblemsAreSaid).
        said.removeIf([](const QString &line) {
            // Unread-number notes end with ", as the window does"; value problems contain
            // "会截断标签：". Both are compared whole in their own tests.
            return line.endsWith(u", as the window does"_s) || line.contains(u"会截断标签："_s);
        });
        // What remains must be exactly the composer's messages, in order.
        QCOMPARE(said, messages);
    }

    // The exact texts above are what the composers give for a fresh form's request.
    void initialTextsAreTheComposers()
    {
        // Ties each constant to its composer, so the worked-example rows for initial values test
        // the command line and not the constants alone.
        QCOMPARE(ComposeArclist(ArclistRequest()).text, kInitialBlock);
        QCOMPARE(ComposeList(ListRequest()), kInitialList);
        QCOMPARE(*ComposeChannel(ChannelRequest()).text, kInitialChannel);
        QCOMPARE(ComposeAddfields(AddfieldsRequest()).text, kInitialAddfields);
        QCOMPARE(ComposeSlideshow(SlideshowRequest()), kInitialSlideshow);
        // kInitialBlock is defined outside this file. Its UTF-8 length of 134 pins its contents
        // from here.
        QCOMPARE(kInitialBlock.toUtf8().size(), 134);
        // The command line adds no trailing newline after the text.
        QVERIFY(!Vellumark({u"tag"_s, u"slideshow"_s}).out.endsWith('\n'));
    }

    void lineFeeds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // --lf turns every CR LF of the output into LF and needs no value.
        QTest::newRow("arclist") << QStringList{u"tag"_s, u"arclist"_s, u"--lf"_s} << kInitialBlock;
        // --lf comes before another option. "--rows 20" equals the initial row='20', so the text
        // stays kInitialList.
        QTest::newRow("list, --lf first") << QStringList{u"tag"_s, u"list"_s, u"--lf"_s, u"--rows"_s, u"20"_s}
                                          << kInitialList;
        QTest::newRow("channel") << QStringList{u"tag"_s, u"channel"_s, u"--lf"_s} << kInitialChannel;
        QTest::newRow("addfields") << QStringList{u"tag"_s, u"addfields"_s, u"--lf"_s} << kInitialAddfields;
        QTest::newRow("slideshow") << QStringList{u"tag"_s, u"slideshow"_s, u"--lf"_s} << kInitialSlideshow;
        // --lf also applies to snippets, given before the entry id.
        QTest::newRow("snippet") << QStringList{u"snippet"_s, u"--lf"_s, u"sql/content-statistics"_s}
                                 << SnippetCatalogue::instance().text(u"sql/content-statistics");
    }

    void lineFeeds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const Run run = Vellumark(arguments);
        QCOMPARE(run.code, 0);
        // The check only means something if the expected text has CR LF to replace.
        QVERIFY(expected.contains(u"\r\n"_s));
        // The expected text is copied before replace(), which edits in place. Every CR LF becomes
        // LF.
        QCOMPARE(run.outText(), QString(expected).replace(u"\r\n"_s, u"\n"_s));
        // No lone CR is left anywhere in the bytes.
        QVERIFY(!run.out.contains('\r'));
    }

    // A line break typed into a value comes out as the output box copies it: CR LF.
    void lineBreaksInValuesAsTheBoxCopiesThem()
    {
        // LF and lone CR inside a value both come out as CR LF in the written keyword.
        const Run run = Vellumark({u"tag"_s, u"arclist"_s, u"--keyword"_s, u"a\nb\rc"_s});
        QCOMPARE(run.code, 0);
        QVERIFY(run.outText().contains(u" keyword='a\r\nb\r\nc'}"_s));
        // Trace: "\r\r\n" collapses to one CR LF; "\n" after it is a second break; "\n\r" counts
        // as two breaks; U+2028 and U+2029 each become CR LF.
        QCOMPARE(CopiedText(u"a\r\r\nb\r\r\n\nc\n\rd\u2028e\u2029f"_s), u"a\r\nb\r\n\r\nc\r\n\r\nd\r\ne\r\nf"_s);
        // Text already in CR LF form passes through CopiedText unchanged.
        QCOMPARE(CopiedText(kInitialSlideshow), kInitialSlideshow);
    }

    void choicesByIndexOrText_data()
    {
        // Each row holds two argument lists that must give identical stdout, one choosing by index
        // and one by the item's text.
        QTest::addColumn<QStringList>("byIndex");
        QTest::addColumn<QStringList>("byText");
        const QStringList arclist = {u"tag"_s, u"arclist"_s};
        QTest::newRow("order") << arclist + QStringList{u"--order"_s, u"2"_s}
                               << arclist + QStringList{u"--order"_s, u"点击排列"_s};
        QTest::newRow("flag") << arclist + QStringList{u"--flag"_s, u"4"_s} << arclist + QStringList{u"--flag"_s, u"图片"_s};
        QTest::newRow("channel") << arclist + QStringList{u"--channel"_s, u"2"_s}
                                 << arclist + QStringList{u"--channel"_s, u"图片"_s};
        // The item text carries a trailing space, and passing it with that space matches index 3.
        QTest::newRow("date style, its trailing space") << arclist + QStringList{u"--date-style"_s, u"3"_s}
                                                        << arclist + QStringList{u"--date-style"_s, u"09-03-30 18:21:30 "_s};
        // Item 7's text has no trailing space, so an exact match works here too.
        QTest::newRow("date style without the trailing space")
            << arclist + QStringList{u"--date-style"_s, u"7"_s}
            << arclist + QStringList{u"--date-style"_s, u"2009年03月30日 11点17分36秒"_s};
        // The "--opt=text" form also takes a choice by text, even one containing a comma and
        // spaces.
        QTest::newRow("date style after =") << arclist + QStringList{u"--date-style=8"_s}
                                            << arclist + QStringList{u"--date-style=Mar 30, 2009"_s};
        QTest::newRow("style") << arclist + QStringList{u"--style"_s, u"3"_s}
                               << arclist + QStringList{u"--style"_s, u"图片加标题"_s};
        QTest::newRow("order way") << arclist + QStringList{u"--order-way"_s, u"1"_s}
                                   << arclist + QStringList{u"--order-way"_s, u"升序"_s};
        // List's --date is a choice as well; 1 and 是 name the same item.
        QTest::newRow("list date") << QStringList{u"tag"_s, u"list"_s, u"--date"_s, u"1"_s}
                                   << QStringList{u"tag"_s, u"list"_s, u"--date"_s, u"是"_s};
        QTest::newRow("channel type") << QStringList{u"tag"_s, u"channel"_s, u"--type"_s, u"2"_s}
                                      << QStringList{u"tag"_s, u"channel"_s, u"--type"_s, u"下级栏目"_s};
        QTest::newRow("sort") << QStringList{u"tag"_s, u"addfields"_s, u"--sort"_s, u"2"_s}
                              << QStringList{u"tag"_s, u"addfields"_s, u"--sort"_s, u"倒序排列"_s};
    }

    void choicesByIndexOrText()
    {
        QFETCH(QStringList, byIndex);
        QFETCH(QStringList, byText);
        const Run index = Vellumark(byIndex);
        const Run text = Vellumark(byText);
        QCOMPARE(index.code, 0);
        QCOMPARE(text.code, 0);
        // Byte equality of stdout proves both spellings picked the same item.
        QCOMPARE(text.out, index.out);
        // Taking only "tag KIND" gives the initial text. A differing result shows the chosen item
        // was not the initial one, so the comparison above was not vacuous.
        QVERIFY(index.out != Vellumark(byIndex.mid(0, 2)).out); // the choice made a difference
    }

    void valuesAfterEquals()
    {
        // "--rows=8" and "--rows 8" must produce the same bytes.
        QCOMPARE(Vellumark({u"tag"_s, u"list"_s, u"--rows=8"_s}).out,
                 Vellumark({u"tag"_s, u"list"_s, u"--rows"_s, u"8"_s}).out);
        ArclistRequest keyword;
        keyword.keyword = u"a=b"_s;
        // Only the first '=' splits name from value, so "--keyword=a=b" gives the keyword "a=b".
        QCOMPARE(Vellumark({u"tag"_s, u"arclist"_s, u"--keyword=a=b"_s}).out, ComposeArclist(keyword).text.toUtf8());
        // A value is taken as it is, a leading dash included.
        QCOMPARE(Vellumark({u"tag"_s, u"list"_s, u"--rows"_s, u"-5"_s}).out,
                 ComposeList({.rowCount = u"-5"_s}).toUtf8());
        // The last of an option given twice counts, as the last text typed into a box.
        QCOMPARE(Vellumark({u"tag"_s, u"list"_s, u"--rows"_s, u"1"_s, u"--rows"_s, u"8"_s}).out,
                 ComposeList({.rowCount = u"8"_s}).toUtf8());
    }

    // The window refuses a column together with a parent column: a warning, the box unchanged.
    void channelConflictIsRefused_data()
    {
        // Each row carries the options after "tag channel". All of them set both a column id and a
        // parent id.
        QTest::addColumn<QStringList>("options");
        QTest::newRow("both with count and type")
            << QStringList{u"--column-id"_s, u"5"_s, u"--parent-id"_s, u"3"_s, u"--count"_s, u"8"_s, u"--type"_s, u"2"_s};
        QTest::newRow("both alone") << QStringList{u"--column-id"_s, u"5"_s, u"--parent-id"_s, u"3"_s};
        // A column id of one space counts as filled, so it conflicts with the parent id too.
        QTest::newRow("column of one space") << QStringList{u"--column-id"_s, u" "_s, u"--parent-id"_s, u"3"_s};
    }

    void channelConflictIsRefused()
    {
        QFETCH(QStringList, options);
        const Run run = Vellumark(QStringList{u"tag"_s, u"channel"_s} + options);
        // Exit 1, unlike the 2 of an argument mistake. The arguments parse, but the composer
        // refuses.
        QCOMPARE(run.code, 1);
        // Nothing is written on refusal, as the window leaves its box unchanged.
        QVERIFY(run.out.isEmpty());
        // The whole of stderr is one line: the title, a full-width colon, the text and LF.
        QCOMPARE(run.errText(), kConflictTitle + u"："_s + kConflictText + u"\n"_s);
    }

    void mistakesExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        // Each row pairs arguments with a substring stderr must contain.
        QTest::newRow("no command") << QStringList() << u"no command"_s;
        QTest::newRow("unknown command") << QStringList{u"tags"_s} << u"unknown command \"tags\""_s;
        // "tag" alone names the kinds. The check is a substring, so more names may follow.
        QTest::newRow("no kind") << QStringList{u"tag"_s} << u"arclist, list, channel, addfields, slideshow"_s;
        QTest::newRow("unknown kind") << QStringList{u"tag"_s, u"arclists"_s} << u"unknown kind \"arclists\""_s;
        // "--row" is not taken as a prefix of "--rows"; option names must match whole.
        QTest::newRow("unknown option") << QStringList{u"tag"_s, u"arclist"_s, u"--row"_s, u"5"_s}
                                        << u"unknown option --row"_s;
        // Options belong to their kind. --keyword exists for arclist but not for list.
        QTest::newRow("option of another kind") << QStringList{u"tag"_s, u"list"_s, u"--keyword"_s, u"x"_s}
                                                << u"unknown option --keyword"_s;
        QTest::newRow("missing value") << QStringList{u"tag"_s, u"arclist"_s, u"--rows"_s} << u"--rows needs a value"_s;
        // A flag rejects a value given after '='.
        QTest::newRow("value of a flag") << QStringList{u"tag"_s, u"arclist"_s, u"--lf=1"_s}
                                         << u"--lf takes no value"_s;
        QTest::newRow("stray argument") << QStringList{u"tag"_s, u"list"_s, u"20"_s} << u"unexpected argument \"20\""_s;
        // A single-dash word is not an option, so it is reported as a stray argument.
        QTest::newRow("single dash") << QStringList{u"tag"_s, u"list"_s, u"-rows"_s, u"20"_s}
                                     << u"unexpected argument \"-rows\""_s;
        QTest::newRow("unknown item text") << QStringList{u"tag"_s, u"arclist"_s, u"--order"_s, u"点击"_s}
                                           << u"\"点击\" is none of the items of 排列方式"_s;
        // The order choice has five items, 0 to 4, so 5 is out of range.
        QTest::newRow("item index out of range") << QStringList{u"tag"_s, u"arclist"_s, u"--order"_s, u"5"_s}
                                                 << u"\"5\" is none of the items of 排列方式"_s;
        QTest::newRow("negative item index") << QStringList{u"tag"_s, u"arclist"_s, u"--flag"_s, u"-1"_s}
                                             << u"\"-1\" is none of the items of 文章属性"_s;
        // Style items stop before 7; the custom style is reached as 6 in valueProblemsAreSaid.
        QTest::newRow("style 7") << QStringList{u"tag"_s, u"arclist"_s, u"--style"_s, u"7"_s}
                                 << u"\"7\" is none of the items of 样式"_s;
        // An empty value matches no item, unlike an empty text box.
        QTest::newRow("empty item") << QStringList{u"tag"_s, u"channel"_s, u"--type"_s, u""_s}
                                    << u"\"\" is none of the items of 栏目属性"_s;
        // The snippet command needs exactly one entry unless --list is given, and --list refuses
        // an entry.
        QTest::newRow("snippet without an entry") << QStringList{u"snippet"_s} << u"name an entry"_s;
        QTest::newRow("snippet with two entries") << QStringList{u"snippet"_s, u"a"_s, u"b"_s} << u"one entry"_s;
        QTest::newRow("snippet list and entry") << QStringList{u"snippet"_s, u"--list"_s, u"content/title"_s}
                                                << u"--list takes no entry"_s;
        QTest::newRow("snippet unknown option") << QStringList{u"snippet"_s, u"--all"_s} << u"unknown option --all"_s;
    }

    // A mistake in the arguments: a message on stderr, nothing on stdout, exit code 2.
    void mistakesExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const Run run = Vellumark(arguments);
        QCOMPARE(run.code, 2);
        QVERIFY(run.out.isEmpty());
        // A substring check; on failure QVERIFY2 prints the actual stderr.
        QVERIFY2(run.errText().contains(said), qPrintable(run.errText()));
    }

    // A choice that names no item lists the items with their indices.
    void unknownItemListsTheItems()
    {
        // "hot" matches neither an index nor an item text, so exit code 2 is expected.
        const Run run = Vellumark({u"tag"_s, u"arclist"_s, u"--order"_s, u"hot"_s});
        QCOMPARE(run.code, 2);
        // The five order items in index order. Each stderr line is two spaces, the index, two
        // spaces, the text and LF.
        const QStringList items = {u"发布时间"_s, u"录入时间"_s, u"点击排列"_s, u"最后评论"_s, u"随机排列"_s};
        for (qsizetype index = 0; index < items.size(); ++index)
            QVERIFY(run.errText().contains(u"  "_s + QString::number(index) + u"  "_s + items[index] + u"\n"_s));
    }

    void snippetById()
    {
        const Run run = Vellumark({u"snippet"_s, u"content/title"_s});
        QCOMPARE(run.code, 0);
        // A snippet is written as stored, compared as UTF-8 bytes.
        QCOMPARE(run.out, SnippetCatalogue::instance().text(u"content/title").toUtf8());
        // A found snippet leaves stderr empty.
        QVERIFY(run.err.isEmpty());
    }

    // Every entry by its id, byte for byte: CR LF, TABs and trailing spaces as stored.
    void everySnippetById()
    {
        const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
        // Every id the catalogue reports must be reachable by that id on the command line.
        for (const QString &id : catalogue.ids()) {
            const Run run = Vellumark({u"snippet"_s, id});
            QCOMPARE(run.code, 0);
            // Byte comparison keeps TABs, trailing spaces and CR LF exactly as stored.
            QCOMPARE(run.out, catalogue.text(id).toUtf8());
        }
    }

    void snippetByCaptionOrName_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("entry");
        // A lone key may be an id, a caption, or the last part of an id. --page narrows by page
        // name.
        QTest::newRow("caption") << QStringList{u"文章标题"_s} << u"content/title"_s;
        // The stored caption ends in a space; a key typed without it still matches.
        QTest::newRow("caption of a builder's piece, its space aside") << QStringList{u"09-03-30 18:21:30"_s}
                                                                       << u"arclist/date-3"_s;
        // Two picks carry this caption but both belong to list/click, so there is one entry and no
        // ambiguity.
        QTest::newRow("caption of two picks of one entry") << QStringList{u"浏览次数"_s} << u"list/click"_s;
        QTest::newRow("last part of the id") << QStringList{u"friend-links"_s} << u"header/friend-links"_s;
        QTest::newRow("name narrowed to a page") << QStringList{u"description"_s, u"--page"_s, u"列表标签"_s}
                                                 << u"list/description"_s;
        // --page may come before the key, in its "=" form.
        QTest::newRow("name narrowed after =") << QStringList{u"--page=内容标签"_s, u"pubdate"_s}
                                               << u"content/pubdate"_s;
        // The page name is given without the space it carries in the index.
        QTest::newRow("page with its space aside") << QStringList{u"end"_s, u"--page"_s, u"幻灯片"_s}
                                                   << u"slideshow/end"_s;
    }

    void snippetByCaptionOrName()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, entry);
        const Run run = Vellumark(QStringList{u"snippet"_s} + options);
        QCOMPARE(run.code, 0);
        // The expected text comes from the catalogue by id, so each row proves the key found that
        // one entry.
        QCOMPARE(run.out, SnippetCatalogue::instance().text(entry).toUtf8());
    }

    void unknownSnippet()
    {
        const Run run = Vellumark({u"snippet"_s, u"content/titles"_s});
        // No match exits with 1, while an ambiguous key exits with 2.
        QCOMPARE(run.code, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.errText().contains(u"no entry is named \"content/titles\""_s));
        // A caption that exists, narrowed to a page that lacks it, also finds nothing.
        QCOMPARE(Vellumark({u"snippet"_s, u"文章标题"_s, u"--page"_s, u"列表标签"_s}).code, 1);
    }

    // A key that several entries answer to: the rows that matched on stderr, no text, and the
    // exit code of a mistake in the arguments.
    void ambiguousSnippet()
    {
        const Run run = Vellumark({u"snippet"_s, u"pubdate"_s});
        // Ambiguity gets the argument-mistake code, since the user must give a narrower key.
        QCOMPARE(run.code, 2);
        QVERIFY(run.out.isEmpty());
        // Each row once, though two radio buttons of 内容标签 carry the caption 发布时间.
        QCOMPARE(run.errText(), u"vellumark snippet: \"pubdate\" names 2 entries; give one of their ids, or --page:\n"
                                u"list/pubdate\t列表标签\t上架日期\n"
                                u"list/pubdate\t列表标签\t上传日期\n"
                                u"content/pubdate\t内容标签\t发布时间\n"
                                u"content/pubdate\t内容标签\t更新时间\n"_s);
        // The id picks one exactly, and the help says so.
        QCOMPARE(Vellumark({u"snippet"_s, u"content/pubdate"_s}).out,
                 SnippetCatalogue::instance().text(u"content/pubdate").toUtf8());
        // The snippet help text names the id form as the way to pick exactly one entry.
        QVERIFY(Vellumark({u"snippet"_s, u"--help"_s})
                    .outText()
                    .contains(u"An id always picks\nexactly one entry (vellumark snippet content/pubdate)."_s));
    }

    // A caption that two entries carry, in an index made for the test (the program's captions
    // are told apart by their pages).
    void ambiguousCaption()
    {
        // A hand-made index, so ambiguity can be shown with captions that differ only by a
        // trailing space.
        const QList<SnippetPick> index = {
            {.entryId = u"a/one"_s, .page = u"甲"_s, .isPick = true, .caption = u"标题"_s},
            {.entryId = u"b/two"_s, .page = u"乙"_s, .isPick = true, .caption = u"标题 "_s},
            {.entryId = u"b/three"_s, .page = u"乙"_s, .isPick = true, .caption = u"其他"_s},
        };
        // "标题 " with its trailing space matches "标题", so two ids come back, in index order.
        QCOMPARE(FindSnippet(index, u"标题"_s).ids, (QStringList{u"a/one"_s, u"b/two"_s}));
        // picks holds the matching rows themselves, one per match here.
        QCOMPARE(FindSnippet(index, u"标题"_s).picks.size(), 2);
        // The page " 乙" matches with its leading space ignored, narrowing to one id.
        QCOMPARE(FindSnippet(index, u"标题"_s, u" 乙"_s).ids, QStringList{u"b/two"_s});
        // A full id matches even when --page names another page.
        QCOMPARE(FindSnippet(index, u"b/three"_s, u"甲"_s).ids, QStringList{u"b/three"_s}); // an id is an id
        // The part after the last '/' of an id matches as well.
        QCOMPARE(FindSnippet(index, u"three"_s).ids, QStringList{u"b/three"_s});
        // A caption prefix is no match.
        QVERIFY(FindSnippet(index, u"标"_s).ids.isEmpty());
        // A key of only a space matches nothing, though captions differ by trailing spaces.
        QVERIFY(FindSnippet(index, u" "_s).ids.isEmpty());
    }

    // A box the tag takes a number from reads text that is no number as 0 (the HTML5 slideshow's
    // sizes fall back to the place's width and to the initial proportions), as the window does;
    // the command line says so on stderr, naming the option, and still writes the tag.
    void unreadNumberIsSaid_data()
    {
        // Arguments here come after "tag"; "said" is compared against all of stderr, empty when no
        // note is due.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said"); // the whole of stderr
        QTest::newRow("letters") << QStringList{u"arclist"_s, u"--rows"_s, u"abc"_s}
                                 << u"vellumark tag arclist: --rows: \"abc\" is not a number; the tag takes 0, as "
                                    u"the window does\n"_s;
        QTest::newRow("empty") << QStringList{u"arclist"_s, u"--column-id"_s, u""_s}
                               << u"vellumark tag arclist: --column-id: \"\" is not a number; the tag takes 0, as "
                                  u"the window does\n"_s;
        // An exponent form is not taken as a number, so the tag gets 0.
        QTest::newRow("exponent") << QStringList{u"arclist"_s, u"--title-length=1e3"_s}
                                  << u"vellumark tag arclist: --title-length: \"1e3\" is not a number; the tag takes "
                                     u"0, as the window does\n"_s;
        // One note per option, in the order given.
        QTest::newRow("two options") << QStringList{u"arclist"_s, u"--rows"_s, u"x"_s, u"--summary-length"_s, u"y"_s}
                                     << u"vellumark tag arclist: --rows: \"x\" is not a number; the tag takes 0, as "
                                        u"the window does\n"
                                        u"vellumark tag arclist: --summary-length: \"y\" is not a number; the tag "
                                        u"takes 0, as the window does\n"_s;
        QTest::newRow("list title") << QStringList{u"list"_s, u"--title-length"_s, u"x"_s}
                                    << u"vellumark tag list: --title-length: \"x\" is not a number; the tag takes 0, "
                                       u"as the window does\n"_s;
        // For the HTML5 slideshow the note differs: a width that is no size means the block takes
        // the width of its place.
        QTest::newRow("html5 width") << QStringList{u"html5-slideshow"_s, u"--width"_s, u"abc"_s}
                                     << u"vellumark tag html5-slideshow: --width: \"abc\" gives no size in pixels; "
                                        u"the block is as wide as the place it is put in, as the window does\n"_s;
        // A height of 0 also gives no size; the block keeps the 280 by 192 proportions.
        QTest::newRow("html5 height of zero")
            << QStringList{u"html5-slideshow"_s, u"--height"_s, u"0"_s}
            << u"vellumark tag html5-slideshow: --height: \"0\" gives no size in pixels; the block keeps the "
               u"proportions of 280 by 192, as the window does\n"_s;
        // A pixel size with its unit is read without a note.
        QTest::newRow("html5 size with its unit") << QStringList{u"html5-slideshow"_s, u"--width"_s, u"300px"_s}
                                                  << QString();
        QTest::newRow("zero") << QStringList{u"arclist"_s, u"--rows"_s, u"0"_s} << QString();
        // Spaces, a sign and decimals around zero still read as a number, so no note.
        QTest::newRow("zero written otherwise") << QStringList{u"arclist"_s, u"--rows"_s, u" -0.0 "_s} << QString();
        QTest::newRow("a number") << QStringList{u"arclist"_s, u"--summary-length"_s, u" 12.5"_s} << QString();
        // An empty summary length leaves the attribute out rather than writing 0, so no note.
        QTest::newRow("an empty summary leaves it out")
            << QStringList{u"arclist"_s, u"--summary-length"_s, u""_s} << QString();
        // Boxes written into the tag as typed are never read as numbers and never noted.
        QTest::newRow("a box written as typed") << QStringList{u"channel"_s, u"--count"_s, u"abc"_s} << QString();
        QTest::newRow("the flash sizes written as typed")
            << QStringList{u"slideshow"_s, u"--width"_s, u"abc"_s} << QString();
    }

    void unreadNumberIsSaid()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        // The "tag" command word is prepended to each row's arguments.
        const Run run = Vellumark(QStringList{u"tag"_s} + arguments);
        QCOMPARE(run.code, 0);
        // A note never stops the tag from being written.
        QVERIFY(!run.out.isEmpty());
        // Whole-text comparison: extra or missing lines both fail.
        QCOMPARE(run.errText(), said);
    }

    // What the window's status line says of a value (a quote of the value's kind or a } in it),
    // the command line says on stderr, in the same words, and still writes the tag (exit 0). A
    // header past 1,024 bytes in the site's charset DedeCMS drops whole: the checker's words, the
    // tag written, exit 1.
    void valueProblemsAreSaid_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said"); // the whole of stderr
        QTest::addColumn<int>("code");
        // %1 is the box's caption and %2 the quote character that ends the value.
        const QString quote = u"错误：「%1」里的 %2 会截断标签：DedeCMS 在这个引号处结束值，其后的文字成了多余的属性\n"_s;
        const QString brace = u"错误：「%1」里的 } 会截断标签：DedeCMS 在这里结束标签头，其后的文字成了标签的内容\n"_s;
        // The keyword holds both a quote and a brace, but only the quote line is expected: one
        // problem per value.
        QTest::newRow("quote, then brace") << QStringList{u"arclist"_s, u"--keyword"_s, u"it's}"_s}
                                           << u"vellumark tag arclist: "_s + quote.arg(u"关键词"_s, u"'"_s) << 0;
        QTest::newRow("brace") << QStringList{u"channel"_s, u"--count"_s, u"3}"_s}
                               << u"vellumark tag channel: "_s + brace.arg(u"栏目数"_s) << 0;
        // In this box a double quote is the problem character, so the value must be delimited by
        // double quotes.
        QTest::newRow("a value in double quotes")
            << QStringList{u"channel"_s, u"--current-style"_s, u"<b class=\"on\">"_s}
            << u"vellumark tag channel: "_s + quote.arg(u"当前栏目样式"_s, u"\""_s) << 0;
        // A single quote inside that double-quoted value raises nothing.
        QTest::newRow("a single quote in double quotes")
            << QStringList{u"channel"_s, u"--current-style"_s, u"<b class='on'>"_s} << QString() << 0;
        // Rows is typed before the column id, but the column id's problem is reported first,
        // following the form's order of boxes (see optionNames).
        QTest::newRow("two boxes, in the form's order")
            << QStringList{u"addfields"_s, u"--channel-type-id"_s, u"1"_s, u"--rows"_s, u"1'"_s, u"--column-id"_s, u"2}"_s}
            << u"vellumark tag addfields: "_s + brace.arg(u"栏目ID(调用全频道可忽略)"_s)
                   + u"vellumark tag addfields: "_s + quote.arg(u"调用"_s, u"'"_s)
            << 0;
        QTest::newRow("the html5 slideshow's column")
            << QStringList{u"html5-slideshow"_s, u"--column-id"_s, u"1'"_s}
            << u"vellumark tag html5-slideshow: "_s + quote.arg(u"栏目ID"_s, u"'"_s) << 0;
        // The template is the tag's content, not its header, so a brace there is no problem.
        QTest::newRow("the template is the tag's content")
            << QStringList{u"arclist"_s, u"--style"_s, u"6"_s, u"--template"_s, u"<a href='[field:arcurl/]'>}"_s}
            << QString() << 0;
        // The header is 100,063 bytes in GBK, so all but the 100,000 keyword bytes are the other
        // 63. Exit 1, yet stdout still gets the tag.
        QTest::newRow("100,000 characters")
            << QStringList{u"arclist"_s, u"--keyword"_s, QString(100'000, u'k')}
            << u"vellumark tag arclist: {dede:arclist} 的标签头有 100063 字节（按 GBK 计），超过 1024 字节，"
               u"DedeCMS 会丢掉整个标签\n"_s
            << 1;
        // 450 Chinese characters: 900 bytes in GBK, 1,350 in UTF-8.
        QTest::newRow("GBK within the limit")
            << QStringList{u"arclist"_s, u"--keyword"_s, QString(450, u'新')} << QString() << 0;
        // 450 characters take 1,350 bytes in UTF-8; plus the same 63 other bytes gives 1,413, past
        // 1,024.
        QTest::newRow("UTF-8 past it")
            << QStringList{u"arclist"_s, u"--charset"_s, u"utf-8"_s, u"--keyword"_s, QString(450, u'新')}
            << u"vellumark tag arclist: {dede:arclist} 的标签头有 1413 字节（按 UTF-8 计），超过 1024 字节，"
               u"DedeCMS 会丢掉整个标签\n"_s
            << 1;
        // Every kind's header is counted in the charset given, not only those that write lengths.
        QTest::newRow("a channel header, UTF-8 past it")
            << QStringList{u"channel"_s, u"--charset=utf-8"_s, u"--current-style"_s, QString(450, u'新')}
            << u"vellumark tag channel: {dede:channel} 的标签头有 1384 字节（按 UTF-8 计），超过 1024 字节，"
               u"DedeCMS 会丢掉整个标签\n"_s
            << 1;
        // The channel header without the style is 34 bytes (1,384 − 1,350). In GBK that makes 934,
        // within 1,024.
        QTest::newRow("a channel header, GBK within it")
            << QStringList{u"channel"_s, u"--charset"_s, u"GBK"_s, u"--current-style"_s, QString(450, u'新')}
            << QString() << 0;
    }

    void valueProblemsAreSaid()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QFETCH(int, code);
        const Run run = Vellumark(QStringList{u"tag"_s} + arguments);
        // stderr is compared before the code so a failure shows the text first.
        QCOMPARE(run.errText(), said);
        QCOMPARE(run.code, code);
        // Even exit 1 for an oversized header still writes the tag.
        QVERIFY(!run.out.isEmpty());
    }

    // One line per row of the index: id, page and caption between TABs, in the index's order.
    void snippetList()
    {
        // Every pick of the catalogue is listed, not just every entry.
        const Run run = Vellumark({u"snippet"_s, u"--list"_s});
        QCOMPARE(run.code, 0);
        QStringList expected;
        for (const SnippetPick &pick : SnippetCatalogue::instance().picks())
            expected.append(pick.entryId + u'\t' + pick.page + u'\t' + pick.caption + u'\n');
        QCOMPARE(run.outText(), expected.join(QString()));
        QVERIFY(run.outText().startsWith(u"header/webname\t首页标签\t网站名称\n"_s));
        // list/pubdate appears on two lines, one per caption, so an id can repeat.
        QVERIFY(run.outText().contains(u"list/pubdate\t列表标签\t上架日期\n"_s));
        QVERIFY(run.outText().contains(u"list/pubdate\t列表标签\t上传日期\n"_s));
        // Every id has at least one row, so the list reaches every entry.
        for (const QString &id : SnippetCatalogue::instance().ids())
            QVERIFY(run.outText().contains(id + u'\t'));
    }

    void snippetListOfOnePage()
    {
        // --page restricts the list to the picks of that page.
        const Run run = Vellumark({u"snippet"_s, u"--list"_s, u"--page"_s, u"SQL调用整理"_s});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
        // SkipEmptyParts drops the empty piece after the last LF, so this counts lines.
        QCOMPARE(lines.size(), 13); // the page's thirteen picks
        for (const QString &line : lines)
            QVERIFY(line.startsWith(u"sql/"_s));
        // The 幻灯片 page has four rows, counted by their LFs.
        QCOMPARE(Vellumark({u"snippet"_s, u"--list"_s, u"--page"_s, u"幻灯片"_s}).outText().count(u'\n'), 4);
    }

    void help()
    {
        // The long and short forms must print the same kind of help with exit 0 and nothing on
        // stderr.
        for (const QString &option : {u"--help"_s, u"-h"_s}) {
            const Run run = Vellumark({option});
            QCOMPARE(run.code, 0);
            QVERIFY(run.err.isEmpty());
            QVERIFY(run.outText().contains(u"Usage: vellumark [options]"_s));
            QVERIFY(run.outText().contains(u"the window starts"_s));
            QVERIFY(run.outText().contains(u"  tag KIND"_s));
            QVERIFY(run.outText().contains(u"  snippet "_s));
            QVERIFY(run.outText().contains(u"--version"_s));
        }
        // Among Qt's options for the window too.
        QCOMPARE(Vellumark({u"-platform"_s, u"offscreen"_s, u"--help"_s}).out, Vellumark({u"--help"_s}).out);
        // Help after the snippet command is the snippet's own help.
        QVERIFY(Vellumark({u"snippet"_s, u"--help"_s}).outText().contains(u"--list"_s));
        // "tag --help" lists the kinds instead of complaining about the missing kind.
        const Run kinds = Vellumark({u"tag"_s, u"--help"_s});
        QCOMPARE(kinds.code, 0);
        // Two leading spaces and a trailing space make each check match a whole name. "  list "
        // does not occur inside "  arclist ", nor "  slideshow " inside "  html5-slideshow ".
        for (const TagKind &kind : TagKinds())
            QVERIFY(kinds.outText().contains(u"  "_s + kind.name + u' '));
    }

    void version()
    {
        // "Vellumark", a space, the version macro's text and LF on stdout.
        const QString expected = u"Vellumark "_s + QString::fromLatin1(kVellumarkVersion) + u"\n"_s;
        QCOMPARE(Vellumark({u"--version"_s}).outText(), expected);
        QCOMPARE(Vellumark({u"-v"_s}).outText(), expected);
        // A window option with its value, placed before --version, does not stop the version from
        // being printed.
        QCOMPARE(Vellumark({u"-style"_s, u"fusion"_s, u"--version"_s}).code, 0);
    }

    // Each kind's help: every option with the caption beside its box, a choice's items with their
    // indices, and the initial value.
    void kindHelp()
    {
        const QList<TagKind> kinds = TagKinds();
        // Six kinds, the five of the error list plus html5-slideshow.
        QCOMPARE(kinds.size(), 6);
        for (const TagKind &kind : kinds) {
            // Each kind's help must mention --lf and every input of that kind.
            const Run run = Vellumark({u"tag"_s, kind.name, u"--help"_s});
            QCOMPARE(run.code, 0);
            const QString help = run.outText();
            QVERIFY(help.contains(u"--lf"_s));
            for (const TagInput &input : kind.inputs) {
                // The help line is LF, two spaces, "--option", a space, TEXT or ITEM, one or more
                // spaces, the caption, two spaces and "(initial: ". Option and caption are escaped
                // as literal text.
                const QRegularExpression line(u"\n  --"_s + QRegularExpression::escape(input.option)
                                              + u" (TEXT|ITEM) +"_s + QRegularExpression::escape(input.caption)
                                              + u"  \\(initial: "_s);
                QVERIFY2(line.match(help).hasMatch(), qPrintable(kind.name + u" --"_s + input.option));
                // Each item line is a space, the index, two spaces, the item text and LF.
                for (qsizetype index = 0; index < input.items.size(); ++index)
                    QVERIFY(help.contains(u' ' + QString::number(index) + u"  "_s + input.items[index] + u'\n'));
            }
        }
        const QString arclist = Vellumark({u"tag"_s, u"arclist"_s, u"--help"_s}).outText();
        // A text input shows its initial value in double quotes; the caption keeps its full-width
        // colon.
        QVERIFY(arclist.contains(u"栏目ID：  (initial: \"1\")"_s));
        QVERIFY(arclist.contains(u"标题字数  (initial: \"10\")"_s));
        // A choice shows its initial index followed by the item text.
        QVERIFY(arclist.contains(u"排列方式  (initial: 0 发布时间)"_s));
        QVERIFY(arclist.contains(u"样式  (initial: 2 带日期的标题列表)"_s));
        // An empty text box shows "empty" rather than a pair of quotes.
        QVERIFY(arclist.contains(u"关键词  (initial: empty)"_s));
        // "-h" works after a kind too.
        QVERIFY(Vellumark({u"tag"_s, u"slideshow"_s, u"-h"_s}).outText().contains(u"FLASH的宽度  (initial: \"280\")"_s));
        // Help wins over the other options, whatever they are.
        QCOMPARE(Vellumark({u"tag"_s, u"list"_s, u"--rows"_s, u"8"_s, u"--help"_s}).code, 0);
    }

    // The options' names, one to one with the inputs of each page.
    void optionNames()
    {
        // Collects a kind's option names in the order its inputs are declared.
        const auto names = [](const QString &kindName) {
            QStringList options;
            for (const TagKind &kind : TagKinds()) {
                if (kind.name == kindName) {
                    for (const TagInput &input : kind.inputs)
                        options.append(input.option);
                }
            }
            return options;
        };
        // The order matters: it is the form's order, which decides the order of value-problem
        // lines.
        QCOMPARE(names(u"arclist"_s),
                 (QStringList{u"style"_s, u"column-id"_s, u"flag"_s, u"channel"_s, u"order"_s, u"order-way"_s,
                              u"title-length"_s,
                              u"rows"_s, u"summary-length"_s, u"image-height"_s, u"image-width"_s, u"date-style"_s,
                              u"columns"_s, u"days"_s, u"keyword"_s, u"template"_s}));
        QCOMPARE(names(u"list"_s), (QStringList{u"rows"_s, u"title-length"_s, u"page-size"_s, u"date"_s, u"summary"_s,
                                                u"summary-length"_s}));
        QCOMPARE(names(u"channel"_s),
                 (QStringList{u"column-id"_s, u"parent-id"_s, u"count"_s, u"type"_s, u"current-style"_s}));
        QCOMPARE(names(u"addfields"_s),
                 (QStringList{u"channel-type-id"_s, u"column-id"_s, u"field1"_s, u"field2"_s, u"field3"_s, u"field4"_s,
                              u"field5"_s, u"sort"_s, u"rows"_s}));
        QCOMPARE(names(u"slideshow"_s), (QStringList{u"width"_s, u"height"_s, u"pictures"_s}));
        // The HTML5 slideshow adds column-id to the three inputs of the flash slideshow.
        QCOMPARE(names(u"html5-slideshow"_s), (QStringList{u"width"_s, u"height"_s, u"pictures"_s, u"column-id"_s}));
    }

    // No command: the window starts. Decided before any application object is made.
    void windowArgumentsAreLeftToTheWindow_data()
    {
        // Each row is a list of window options only; none names a command.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("platform") << QStringList{u"-platform"_s, u"offscreen"_s};
        QTest::newRow("style") << QStringList{u"-style"_s, u"fusion"_s};
        QTest::newRow("style after =") << QStringList{u"-style=fusion"_s};
        QTest::newRow("both") << QStringList{u"-platform"_s, u"offscreen"_s, u"-style"_s, u"fusion"_s};
    }

    void windowArgumentsAreLeftToTheWindow()
    {
        QFETCH(QStringList, arguments);
        // Options the window understands, with their values, do not count as a command.
        QVERIFY(!NamesACommand(arguments));
        // argv is built as the platform would pass it, with the program name first.
        QList<QByteArray> bytes = {QByteArrayLiteral("vellumark")};
        for (const QString &argument : arguments)
            bytes.append(argument.toLocal8Bit());
        QList<char *> argv;
        // argv points into the QByteArrays held by bytes, so bytes must stay alive and unchanged
        // while argv is used.
        for (QByteArray &argument : bytes)
            argv.append(argument.data());
        // A null pointer after the last argument, as a conventional argv has.
        argv.append(nullptr);
        // No value means the command line handled nothing and the window should start.
        QVERIFY(!RunCommandLine(int(bytes.size()), argv.data()).has_value());
    }

    void commandsAreNamedFirst()
    {
        // Any first word counts as a command; an unknown one is then reported as a mistake.
        QVERIFY(NamesACommand({u"tag"_s, u"arclist"_s}));
        QVERIFY(NamesACommand({u"snippet"_s}));
        QVERIFY(NamesACommand({u"unknown"_s}));
        QVERIFY(NamesACommand({u"--version"_s}));
        // Help after window options still counts as a command.
        QVERIFY(NamesACommand({u"-platform"_s, u"offscreen"_s, u"-h"_s}));
        // A command word after window options does not; only help and version may follow them.
        QVERIFY(!NamesACommand({u"-platform"_s, u"offscreen"_s, u"tag"_s}));
    }
};

// No application object is created, matching command handling that runs before any such object
// exists.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"

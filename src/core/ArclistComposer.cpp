#include "core/ArclistComposer.h"

#include "core/Numbers.h"
#include "core/SnippetCatalogue.h"
#include "core/Utf8CutLength.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kTitleLink = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s;
const QString kClosingTag = u"{/dede:arclist}"_s;

QString flagPiece(ArclistFlag flag)
{
    switch (flag) {
    case ArclistFlag::None:
        return {};
    case ArclistFlag::Headline:
        return u" flag ='h'"_s;
    case ArclistFlag::Recommended:
        return u" flag ='c'"_s;
    case ArclistFlag::Slide:
        return u" flag ='f'"_s;
    case ArclistFlag::Picture:
        return u" flag ='p'"_s;
    }
    return {};
}

QString channelPiece(ArclistChannel channel)
{
    switch (channel) {
    case ArclistChannel::All:
        return {};
    case ArclistChannel::Articles:
        return u" channelid=1"_s;
    case ArclistChannel::Pictures:
        return u" channelid=2"_s;
    case ArclistChannel::Software:
        return u" channelid=3"_s;
    }
    return {};
}

// Each order text ends with a space; the entry date orders by publication date like the
// publication date itself. No order gives a null text.
QString orderPiece(ArclistOrder order)
{
    switch (order) {
    case ArclistOrder::None:
        return {};
    case ArclistOrder::PublicationDate:
    case ArclistOrder::EntryDate:
        return u" orderby='pubdate' "_s;
    case ArclistOrder::Clicks:
        return u" orderby='click' "_s;
    case ArclistOrder::LastComment:
        return u" orderby='lastpost' "_s;
    case ArclistOrder::Random:
        return u" orderby='rand' "_s;
    }
    return {};
}

// The date after each title: three fixed texts, and the catalogue entries "arclist/date-3" to
// "arclist/date-8", numbered as the items of 组合框_时间样式.
QString datePiece(ArclistDateStyle style)
{
    switch (style) {
    case ArclistDateStyle::None:
        return {};
    case ArclistDateStyle::MonthDay:
        return u"([field:pubdate function=MyDate('m-d',@me)/])"_s;
    case ArclistDateStyle::YearMonthDay:
        return u"([field:pubdate function=MyDate('y-m-d',@me)/])"_s;
    case ArclistDateStyle::FullYearMonthDay:
        return u"([field:pubdate function=MyDate('Y-m-d',@me)/])"_s;
    case ArclistDateStyle::YearMonthDayTime:
    case ArclistDateStyle::MonthDayTime:
    case ArclistDateStyle::MonthDayHourMinute:
    case ArclistDateStyle::ChineseDate:
    case ArclistDateStyle::ChineseDateTime:
    case ArclistDateStyle::EnglishDate:
        return SnippetCatalogue::instance().text(u"arclist/date-"_s + QString::number(static_cast<int>(style)));
    }
    return {};
}

// The style's number, 1 to 5, as the catalogue names its templates, 6 for the user's own; 0 for
// none.
int styleNumber(ArclistStyle style)
{
    return static_cast<int>(style);
}

// The text with CR LF line breaks, whatever breaks it was typed with.
QString WithCrLf(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return text.replace(u"\n"_s, u"\r\n"_s);
}

// A piece present only when its box is not empty: the label, the text as typed, the end.
QString optionalPiece(const QString &label, const QString &text, const QString &end = QString())
{
    return text.isEmpty() ? QString() : label + text + end;
}

QString openingTag(const ArclistRequest &request)
{
    // GBK: the title length is held in single precision, then doubled and written in double
    // precision; the summary length is doubled in double precision, then held and written in
    // single precision. UTF-8: both are the UTF-8 cut's length for the characters typed.
    const bool utf8 = request.charset == HeaderBytes::Utf8;
    const double titleCharacters = ReadNumber(request.titleLength);
    const QString title = utf8 ? NumberText(Utf8CutLength(titleCharacters))
                               : NumberText(Twice(double(ToSingle(titleCharacters))));
    const double summaryCharacters = ReadNumber(request.summaryLength);
    const QString summary = request.summaryLength.isEmpty() ? QString()
        : utf8 ? u" infolen="_s + NumberText(Utf8CutLength(summaryCharacters))
               : u" infolen="_s + NumberText(ToSingle(Twice(summaryCharacters)));
    const QString order = orderPiece(request.order);
    // The order text's trailing space separates the picture width from it. Without an order piece
    // the picture width brings its own space, or DedeCMS would read it as part of the attribute
    // before it ("titlelen=20imgwidth=120").
    const QString widthLabel = order.isNull() ? u" imgwidth="_s : u"imgwidth="_s;

    return u"{dede:arclist typeid="_s + NumberText(ReadInteger(request.columnId)) + u" row="_s
        + NumberText(ReadInteger(request.rowCount)) + channelPiece(request.channel)
        + optionalPiece(u" col="_s, request.columns) + u" titlelen="_s + title
        + summary + flagPiece(request.flag) + order
        + optionalPiece(widthLabel, request.imageWidth) + optionalPiece(u" imgheight="_s, request.imageHeight)
        + optionalPiece(u" keyword='"_s, request.keyword, u"'"_s) + optionalPiece(u" subday="_s, request.days)
        + (request.orderWay == ArclistOrderWay::Ascending ? u" orderway='asc'"_s : QString()) + u"}"_s;
}

} // namespace

ArclistResult ComposeArclist(const ArclistRequest &request)
{
    ArclistResult result;
    const int style = styleNumber(request.style);
    if (style < 1 || style > 6)
        result.messages.append({u"请选择样式。"_s, MessageIcon::None, QString()}); // then built as style 2
    const QString tag = openingTag(request);
    if (request.style == ArclistStyle::Custom) {
        result.text = tag + u"\r\n"_s + WithCrLf(request.customTemplate) + u"\r\n"_s + kClosingTag;
        return result;
    }

    // Styles 1 and 2 list titles, style 1 with the column link before each title.
    const QString typeLink = request.style == ArclistStyle::TitlesWithColumn ? u"[field:typelink/]"_s : QString();
    const QString titleList = tag + u"\r\n\r\n"_s + typeLink + kTitleLink + datePiece(request.dateStyle)
        + u"  <br/>"_s + u"\r\n\r\n"_s + kClosingTag;
    if (style < 3 || style > 5) {
        result.text = titleList;
        return result;
    }

    // Style 4 shows summaries: an empty summary length gets a reminder and "40" for the next
    // click, while the box shows the title list; this block keeps the opening tag it already has.
    if (request.style == ArclistStyle::PicturesTitlesSummaries && request.summaryLength.isEmpty()) {
        result.messages.append({u"记得写上摘要字数哦，不然是默认的250."_s, MessageIcon::None, QString()});
        result.textWhileMessages = titleList;
        result.summaryLength = u"40"_s;
    }
    const QString body = SnippetCatalogue::instance().text(u"arclist/style-"_s + QString::number(style));
    result.text = tag + u"\r\n"_s + body + u"\r\n"_s + kClosingTag;
    return result;
}

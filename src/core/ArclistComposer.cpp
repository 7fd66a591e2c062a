#include "core/ArclistComposer.h"

#include "core/Numbers.h"
#include "core/SnippetCatalogue.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kTitleLink = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s;
const QString kClosingTag = u"{/dede:arclist}"_s;

// Attribute pieces by combo box item. No selection (-1) gives no piece, and so does a null entry.
const QStringList kFlagPieces = {
    QString(), u" flag ='h'"_s, u" flag ='c'"_s, u" flag ='f'"_s, u" flag ='p'"_s,
};
const QStringList kChannelPieces = {
    QString(), u" channelid=1"_s, u" channelid=2"_s, u" channelid=3"_s,
};
// Each order text ends with a space; "录入时间" orders by publication date like "发布时间".
const QStringList kOrderPieces = {
    u" orderby='pubdate' "_s, u" orderby='pubdate' "_s, u" orderby='click' "_s, u" orderby='lastpost' "_s,
    u" orderby='rand' "_s,
};

// The date after each title, by item of 组合框_时间样式: items 1 and 2 are fixed texts, items 3
// to 8 catalogue entries. Item 0 and no selection give none.
QString datePiece(int item)
{
    if (item == 1)
        return u"([field:pubdate function=MyDate('m-d',@me)/])"_s;
    if (item == 2)
        return u"([field:pubdate function=MyDate('y-m-d',@me)/])"_s;
    if (item >= 3 && item <= 8)
        return SnippetCatalogue::instance().text(u"arclist/date-"_s + QString::number(item));
    return {};
}

// A piece present only when its box is not empty: the label, the text as typed, the end.
QString optionalPiece(const QString &label, const QString &text, const QString &end = QString())
{
    return text.isEmpty() ? QString() : label + text + end;
}

QString openingTag(const ArclistRequest &request)
{
    // The title length is held in single precision, then doubled and written in double precision.
    const float titleLength = ToSingle(ReadNumber(request.titleLength));
    // The summary length is doubled in double precision, then held and written in single precision.
    const QString summary = request.summaryLength.isEmpty()
        ? QString()
        : u" infolen="_s + NumberText(ToSingle(Twice(ReadNumber(request.summaryLength))));
    const QString order = kOrderPieces.value(request.orderIndex);
    // The order text's trailing space separates the picture width from it. Without an order piece
    // the picture width brings its own space, or DedeCMS would read it as part of the attribute
    // before it ("titlelen=20imgwidth=120").
    const QString widthLabel = order.isNull() ? u" imgwidth="_s : u"imgwidth="_s;

    return u"{dede:arclist typeid="_s + NumberText(ReadInteger(request.columnId)) + u" row="_s
        + NumberText(ReadInteger(request.rowCount)) + kChannelPieces.value(request.channelIndex)
        + optionalPiece(u" col="_s, request.columns) + u" titlelen="_s
        + NumberText(Twice(double(titleLength))) + summary + kFlagPieces.value(request.flagIndex) + order
        + optionalPiece(widthLabel, request.imageWidth) + optionalPiece(u" imgheight="_s, request.imageHeight)
        + optionalPiece(u" keyword='"_s, request.keyword, u"'"_s) + optionalPiece(u" subday="_s, request.days)
        + u"}"_s;
}

} // namespace

ArclistResult ComposeArclist(const ArclistRequest &request)
{
    ArclistResult result;
    if (request.style < 1 || request.style > 5)
        result.messages.append({u"请选择样式。"_s, MessageIcon::None, QString()}); // then built as style 2
    const QString tag = openingTag(request);

    // Styles 1 and 2 list titles, style 1 with the column link before each title.
    const QString typeLink = request.style == 1 ? u"[field:typelink/]"_s : QString();
    const QString titleList = tag + u"\r\n\r\n"_s + typeLink + kTitleLink + datePiece(request.dateStyleIndex)
        + u"  <br/>"_s + u"\r\n\r\n"_s + kClosingTag;
    if (request.style < 3 || request.style > 5) {
        result.text = titleList;
        return result;
    }

    // Style 4 shows summaries: an empty summary length gets a reminder and "40" for the next
    // click, while the box shows the title list; this block keeps the opening tag it already has.
    if (request.style == 4 && request.summaryLength.isEmpty()) {
        result.messages.append({u"记得写上摘要字数哦，不然是默认的250."_s, MessageIcon::None, QString()});
        result.textWhileMessages = titleList;
        result.summaryLength = u"40"_s;
    }
    const QString body = SnippetCatalogue::instance().text(u"arclist/style-"_s + QString::number(request.style));
    result.text = tag + u"\r\n"_s + body + u"\r\n"_s + kClosingTag;
    return result;
}

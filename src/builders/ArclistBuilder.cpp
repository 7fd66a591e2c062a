#include "builders/ArclistBuilder.h"

#include "pickers/SnippetPick.h"
#include "runtime/Services.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString kOutput = u"编辑框_标签输出1"_s;
const QString kSummaryBox = u"编辑框_摘要字数"_s;
const QString kTitleLink = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s;
const QString kClosingTag = u"{/dede:arclist}"_s;

// The style radio buttons, style 1 first.
const QStringList kStyleRadios = {u"单选框_1"_s, u"单选框_2"_s, u"单选框_3"_s, u"单选框_4"_s, u"单选框_5"_s};

// The holders of the loop bodies of the template styles.
const QHash<int, QString> kTemplateHolders = {
    {3, u"编辑框_带图片"_s},
    {4, u"编辑框_图片摘要"_s},
    {5, u"编辑框_带摘要"_s},
};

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

// The date after each title, by item of 组合框_时间样式: a fixed text, or the content of the
// holder named. Item 0 and no selection give none.
struct DateStyle {
    QString text;
    QString holder;
};
const QList<DateStyle> kDateStyles = {
    {},
    {u"([field:pubdate function=MyDate('m-d',@me)/])"_s, {}},
    {u"([field:pubdate function=MyDate('y-m-d',@me)/])"_s, {}},
    {{}, u"编辑框_时间3"_s},
    {{}, u"编辑框_时间4"_s},
    {{}, u"编辑框_时间5"_s},
    {{}, u"编辑框_时间6"_s},
    {{}, u"编辑框_时间7"_s},
    {{}, u"编辑框_时间8"_s},
};

// The checked style, 1 to 5, or 0 when none is checked.
int CheckedStyle(const Window &window)
{
    for (int index = 0; index < kStyleRadios.size(); ++index) {
        if (ReadProperty(window, kStyleRadios[index], Checked))
            return index + 1;
    }
    return 0;
}

// A piece present only when its box is not empty: the label, the text as typed, the end.
QString OptionalPiece(const QString &label, const QString &text, const QString &end = QString())
{
    return IsEmptyText(text) ? QString() : JoinText({label, text, end});
}

QString OpeningTag(const Window &window)
{
    const auto box = [&window](QStringView name) { return ReadProperty(window, name, Content); };
    const auto item = [&window](QStringView name) { return ReadProperty(window, name, SelectedIndex); };

    const std::int32_t typeId = ToInteger(box(u"编辑框_栏目ID"));
    const std::int32_t rows = ToInteger(box(u"编辑框_调用条数"));
    // The title length is held in single precision, then doubled and rendered in double precision.
    const float titleLength = static_cast<float>(ToNumber(box(u"编辑框_标题字数")));
    // The summary length is doubled in double precision, then held and rendered in single precision.
    const QString summaryText = box(kSummaryBox);
    const QString summary = IsEmptyText(summaryText)
        ? QString()
        : JoinText({u" infolen="_s, ToText(static_cast<float>(ToNumber(summaryText) * 2.0))});
    const QString order = kOrderPieces.value(item(u"组合框_排列方式"));
    // The order text's trailing space separates the picture width from it. Without an order piece
    // the picture width brings its own space, or DedeCMS would read it as part of the attribute
    // before it ("titlelen=20imgwidth=120").
    const QString widthLabel = order.isNull() ? u" imgwidth="_s : u"imgwidth="_s;

    return JoinText({
        u"{dede:arclist typeid="_s,
        ToText(typeId),
        u" row="_s,
        ToText(rows),
        kChannelPieces.value(item(u"组合框_内容频道")),
        OptionalPiece(u" col="_s, box(u"编辑框_列数")),
        u" titlelen="_s,
        ToText(2.0 * static_cast<double>(titleLength)),
        summary,
        kFlagPieces.value(item(u"组合框_文章属性")),
        order,
        OptionalPiece(widthLabel, box(u"编辑框_图片宽")),
        OptionalPiece(u" imgheight="_s, box(u"编辑框_图片高")),
        OptionalPiece(u" keyword='"_s, box(u"编辑框_关键词"), u"'"_s),
        OptionalPiece(u" subday="_s, box(u"编辑框_天数")),
        u"}"_s,
    });
}

QString DatePiece(const Window &window)
{
    const DateStyle date = kDateStyles.value(ReadProperty(window, u"组合框_时间样式", SelectedIndex));
    return date.holder.isEmpty() ? date.text : ReadProperty(window, date.holder, Content);
}

} // namespace

void BuildArclistTag(Window &window)
{
    const int style = CheckedStyle(window);
    if (style == 0)
        ShowMessage(u"请选择样式。"_s, NoIcon); // then built as style 2
    const QString openingTag = OpeningTag(window);

    // Every click writes the title list first; styles 1 and 2 keep it, style 1 with the column
    // link before each title.
    const QString typeLink = style == 1 ? u"[field:typelink/]"_s : QString();
    WriteProperty(window, kOutput, Content,
                  JoinText({openingTag, u"\r\n\r\n"_s, typeLink, kTitleLink, DatePiece(window), u"  <br/>"_s,
                            u"\r\n\r\n"_s, kClosingTag}));

    const QString holder = kTemplateHolders.value(style);
    if (holder.isEmpty())
        return;
    // Style 4 shows summaries: an empty summary length gets a reminder and "40" for the next
    // click; this block keeps the opening tag it already has.
    if (style == 4 && IsEmptyText(ReadProperty(window, kSummaryBox, Content))) {
        ShowMessage(u"记得写上摘要字数哦，不然是默认的250."_s, NoIcon);
        WriteProperty(window, kSummaryBox, Content, u"40"_s);
    }
    WriteProperty(window, kOutput, Content,
                  JoinText({openingTag, u"\r\n"_s, ReadProperty(window, holder, Content), u"\r\n"_s, kClosingTag}));
}

void ClearArclistForm(Window &window)
{
    // The initial "1", "5" and "10" are not restored; the checked style stays.
    const auto empty = [&window](QStringView box) { WriteProperty(window, box, Content, QString()); };
    const auto firstItem = [&window](QStringView combo) { WriteProperty(window, combo, SelectedIndex, 0); };
    empty(u"编辑框_栏目ID");
    firstItem(u"组合框_文章属性");
    firstItem(u"组合框_内容频道");
    firstItem(u"组合框_排列方式");
    for (QStringView box : {u"编辑框_标题字数", u"编辑框_调用条数", u"编辑框_摘要字数", u"编辑框_图片高", u"编辑框_图片宽"})
        empty(box);
    firstItem(u"组合框_时间样式");
    for (QStringView box : {u"编辑框_列数", u"编辑框_天数", u"编辑框_关键词"})
        empty(box);
    empty(kOutput);
}

void CopyArclistOutput(Window &window)
{
    CopyOutputBox(window, kOutput, InformationIcon);
}

QList<Binding> ArclistBindings()
{
    return {
        {u"生成_标签"_s, BuildArclistTag},
        {u"按钮_输出复制"_s, CopyArclistOutput},
        {u"按钮_清空"_s, ClearArclistForm},
    };
}

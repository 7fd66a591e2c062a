#pragma once
// The home page's arclist block in five styles, or with a loop template of the user's own, from
// the inputs of group "首页内容区".

#include "core/Message.h"
#include "core/TemplateTokens.h"

#include <QList>
#include <QString>

#include <optional>

// The five styles, numbered as the style buttons and the catalogue's "arclist/style-N" entries, and
// the user's own template (自定义); None when no style button is checked.
enum class ArclistStyle {
    None = 0,
    TitlesWithColumn = 1,
    TitlesWithDate = 2,
    PicturesWithTitles = 3,
    PicturesTitlesSummaries = 4,
    TitlesWithSummaries = 5,
    Custom = 6,
};

// The documents' flag; None writes no flag attribute.
enum class ArclistFlag { None, Headline, Recommended, Slide, Picture };

// The channel of the documents; All writes no channel attribute.
enum class ArclistChannel { All, Articles, Pictures, Software };

// The order of the documents; None (no item selected) writes no order attribute.
enum class ArclistOrder { None, PublicationDate, EntryDate, Clicks, LastComment, Random };

// The date after each title in the title lists; None writes no date.
enum class ArclistDateStyle {
    None,
    MonthDay,            // 03-17
    YearMonthDay,        // 09-03-17
    YearMonthDayTime,    // 09-03-30 18:21:30
    MonthDayTime,        // 03-30 18:30:12
    MonthDayHourMinute,  // 03-30 18:34
    ChineseDate,         // 09年03月30日
    ChineseDateTime,     // 2009年03月30日 11点17分36秒
    EnglishDate,         // Mar 30, 2009
    FullYearMonthDay,    // 2009-03-17
};

// The direction of the order: Descending writes nothing, as DedeCMS orders downwards by default.
enum class ArclistOrderWay { Descending, Ascending };

// The inputs as the form holds them; the defaults are the form's initial state.
struct ArclistRequest {
    ArclistStyle style = ArclistStyle::TitlesWithDate;
    QString columnId = QStringLiteral("1");
    QString rowCount = QStringLiteral("5");
    QString titleLength = QStringLiteral("10"); // in characters; the tag counts bytes of the charset
    QString summaryLength;                      // likewise
    QString imageHeight;
    QString imageWidth;
    QString columns;
    QString days;
    QString keyword;
    ArclistFlag flag = ArclistFlag::None;                   // 组合框_文章属性
    ArclistChannel channel = ArclistChannel::All;           // 组合框_内容频道
    ArclistOrder order = ArclistOrder::PublicationDate;     // 组合框_排列方式
    ArclistDateStyle dateStyle = ArclistDateStyle::None;    // 组合框_时间样式
    HeaderBytes charset = HeaderBytes::Gbk;                 // the site's
    ArclistOrderWay orderWay = ArclistOrderWay::Descending;
    QString customTemplate = {}; // the loop's template with style Custom, any line breaks

    bool operator==(const ArclistRequest &) const = default;
};

struct ArclistResult {
    QString text; // the output box's new content
    // Shown in order before the text is written.
    QList<Message> messages;
    // What the output box shows while the messages are up; null when the box stays as it was.
    QString textWhileMessages;
    // Written into the summary-length box after the messages: the reminder's default of style 4.
    std::optional<QString> summaryLength;
};

ArclistResult ComposeArclist(const ArclistRequest &request);

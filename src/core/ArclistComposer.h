#pragma once
// The home page's arclist block in five styles, from the inputs of group "首页内容区".

#include "core/Message.h"

#include <QList>
#include <QString>

#include <optional>

// The inputs as the form holds them; the defaults are the form's initial state. A combo index
// of -1 means no item is selected.
struct ArclistRequest {
    int style = 2; // the checked style radio button, 1 to 5; 0 when none is checked
    QString columnId = QStringLiteral("1");
    QString rowCount = QStringLiteral("5");
    QString titleLength = QStringLiteral("10"); // in characters; the tag counts bytes, twice as many
    QString summaryLength;
    QString imageHeight;
    QString imageWidth;
    QString columns;
    QString days;
    QString keyword;
    int flagIndex = 0;      // 组合框_文章属性
    int channelIndex = 0;   // 组合框_内容频道
    int orderIndex = 0;     // 组合框_排列方式
    int dateStyleIndex = 0; // 组合框_时间样式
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

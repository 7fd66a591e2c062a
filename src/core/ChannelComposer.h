#pragma once
// The navigation group's channel block: a column's own level, its children, or the top level.

#include "core/Message.h"

#include <QString>

#include <optional>

// The inputs as typed; the defaults are the form's initial state.
struct ChannelRequest {
    QString columnId;
    QString parentId;
    QString count;
    int typeIndex = 0; // 组合框_导航属性: 0 top level, 1 same level, 2 children; -1 none
};

struct ChannelResult {
    std::optional<QString> text; // none: the request is refused and the output box stays as it is
    std::optional<Message> message;
};

ChannelResult ComposeChannel(const ChannelRequest &request);

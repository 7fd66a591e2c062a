#pragma once
// The navigation group's channel block: a column's own level, its children, or the top level.

#include "core/Message.h"

#include <QString>

#include <optional>

// The columns listed: the top level, the column's own level or its children; None (no item
// selected) writes no type attribute.
enum class ChannelType { None, Top, SameLevel, Children };

// The inputs as typed; the defaults are the form's initial state.
struct ChannelRequest {
    QString columnId;
    QString parentId;
    QString count;
    ChannelType type = ChannelType::Top; // 组合框_导航属性
    // The row of the column being shown, in place of the others' (~typelink~, ~typename~); written
    // in double quotes, as it holds single ones. Empty writes nothing.
    QString currentStyle = {};

    bool operator==(const ChannelRequest &) const = default;
};

struct ChannelResult {
    std::optional<QString> text; // none: the request is refused and the output box stays as it is
    std::optional<Message> message;
};

ChannelResult ComposeChannel(const ChannelRequest &request);

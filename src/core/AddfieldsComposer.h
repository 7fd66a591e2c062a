#pragma once
// The custom-model page's arclist block with addfields.

#include "core/Message.h"

#include <QString>

#include <array>
#include <optional>

// The sort combo box's items: by date, "顺序排列" and "倒序排列"; None (no item selected) writes
// no sort attribute.
enum class AddfieldsSort { None, ByDate, InOrder, Reversed };

// The inputs of page "自定义字段", as typed; the defaults are the form's initial state.
struct AddfieldsRequest {
    QString channelTypeId;
    QString columnId;
    std::array<QString, 5> fieldNames; // boxes 字段名1 to 字段名5; empty ones are skipped
    AddfieldsSort sort = AddfieldsSort::ByDate; // 组合框_自定义字段排序
    QString rowCount = QStringLiteral("10");

    bool operator==(const AddfieldsRequest &) const = default;
};

struct AddfieldsResult {
    QString text;
    std::optional<Message> message; // shown before the text is written; the text is written all the same
};

// The opening tag with addfields, one call line per field-name box (empty for an empty box) and
// the closing tag, all separated by two line breaks. A missing channel type ID gets a reminder.
AddfieldsResult ComposeAddfields(const AddfieldsRequest &request);

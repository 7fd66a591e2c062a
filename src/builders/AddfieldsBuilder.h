#pragma once
// Custom-model arclist blocks with addfields: 按钮_自定义生成.

#include "runtime/Window.h"

#include <QString>

#include <array>
#include <cstdint>

// The inputs of page "自定义字段", as typed.
struct AddfieldsRequest {
    QString channelTypeId;
    QString columnId;
    std::array<QString, 5> fieldNames; // boxes 字段名1 to 字段名5; empty ones are skipped
    std::int32_t sortIndex = -1;       // item of 组合框_自定义字段排序, -1 for none
    QString rowCount;
};

// The arclist block: the opening tag with addfields, one call line per field-name box (empty for
// an empty box) and the closing tag, all separated by two line breaks.
QString ComposeAddfieldsTag(const AddfieldsRequest &request);

// Reports a missing channel type ID, then writes the block into 编辑框_自定义字段 all the same.
void BuildAddfieldsTag(Window &window);
// The sort order is read only when the block is built: changing it does nothing.
void AddfieldsSortChanged(Window &window);

QList<Binding> AddfieldsBindings();

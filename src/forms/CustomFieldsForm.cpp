/*
 * Builds the custom-fields page as one group box holding two ID inputs, five field-name boxes, a
 * sort combo box, a count box that starts at 10, an output box and a generate button. Three
 * lambdas capture the group's name and stamp it as each row's parent, and the group row is listed
 * first so that it precedes its children.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

QList<ControlDefinition> CustomFieldsPageControls()
{
    // The group row sets no caption; all other rows are parented to it by this name.
    const QString group = u"分组框9"_s;
    // Captions only; the text colour stays invalid, so these labels use the default colour.
    const auto label = [&group](const QString &name, const QString &caption, QRect geometry) {
        return ControlDefinition{.kind = ControlKind::Label, .name = name, .parent = group, .geometry = geometry,
                           .text = caption};
    };
    // Channel type ID, column ID and row count: short centred input boxes.
    const auto numberBox = [&group](const QString &name, QRect geometry, const QString &text = {}) {
        // The optional text is given only for the row-count box, "10"; the two ID boxes start
        // empty.
        return ControlDefinition{.kind = ControlKind::EditBox, .name = name, .parent = group, .geometry = geometry,
                           .text = text, .centred = true, .border = Border::Single};
    };
    // The field-name boxes keep the platform's plain look, left-aligned.
    const auto fieldBox = [&group](const QString &name, QRect geometry) {
        // The five boxes step 112 pixels apart (left 72, 184, 296, 408, 520), on the same row as
        // their labels.
        return ControlDefinition{.kind = ControlKind::EditBox, .name = name, .parent = group, .geometry = geometry};
    };
    // The group box is page-level, at 24, 36 relative to the tab control; every other row is
    // placed relative to it.
    return {
        {.kind = ControlKind::GroupBox, .name = group, .parent = {}, .geometry = {24, 36, 584, 440}},
        label(u"标签43"_s, u"频道类型ID(channelid)"_s, {16, 24, 128, 24}),
        numberBox(u"编辑框_频道类型ID"_s, {152, 24, 40, 24}),
        label(u"标签44"_s, u"栏目ID(调用全频道可忽略)"_s, {200, 24, 152, 24}),
        numberBox(u"编辑框_自定义栏目"_s, {352, 24, 48, 24}),
        label(u"标签27"_s, u"字段名1"_s, {16, 72, 48, 24}),
        fieldBox(u"编辑框_字段名1"_s, {72, 72, 56, 24}),
        label(u"标签34"_s, u"字段名2"_s, {136, 72, 48, 24}),
        fieldBox(u"编辑框_字段名2"_s, {184, 72, 56, 24}),
        label(u"标签35"_s, u"字段名3"_s, {248, 72, 48, 24}),
        fieldBox(u"编辑框_字段名3"_s, {296, 72, 56, 24}),
        label(u"标签36"_s, u"字段名4"_s, {360, 72, 48, 24}),
        fieldBox(u"编辑框_字段名4"_s, {408, 72, 56, 24}),
        label(u"标签37"_s, u"字段名5"_s, {472, 72, 48, 24}),
        fieldBox(u"编辑框_字段名5"_s, {520, 72, 56, 24}),
        label(u"标签33"_s, u"排序方式"_s, {16, 112, 56, 24}),
        {.kind = ControlKind::ComboBox, .name = u"组合框_自定义字段排序"_s, .parent = group,
         .geometry = {72, 112, 80, 20}, .items = {u"日期排列"_s, u"顺序排列"_s, u"倒序排列"_s}},
        label(u"标签31"_s, u"调用"_s, {200, 112, 32, 24}),
        numberBox(u"编辑框_自定义条数"_s, {240, 112, 32, 24}, u"10"_s),
        label(u"标签39"_s, u"条"_s, {280, 116, 24, 16}),
        // Unlike the other pages' output boxes, this one has no scroll bar.
        {.kind = ControlKind::EditBox, .name = u"编辑框_自定义字段"_s, .parent = group, .geometry = {24, 144, 544, 224},
         .multiLine = true, .border = Border::Sunken},
        {.kind = ControlKind::Button, .name = u"按钮_自定义生成"_s, .parent = group, .geometry = {200, 384, 120, 32},
         .text = u"生成"_s},
    };
}

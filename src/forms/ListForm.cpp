/*
 * Builds the list page as data: four captioned groups holding number boxes, radio buttons and
 * small output boxes, one caption-only group, and a page-level output box with its copy button.
 * Helpers fix the kind and border of each control and, for the number rows, the parent 分组框4, so
 * only the group name varies from row to row. Each group row precedes its children, and the
 * page-level controls come last.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

// A radio button of a group box; no radio button is selected when the page opens.
ControlDefinition Radio(const QString &group, const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::RadioButton, .name = name, .parent = group, .geometry = geometry, .text = caption};
}

// A centred single-line number box of the list form.
ControlDefinition NumberBox(const QString &name, const QString &text, QRect geometry)
{
    // The parent is written here as 分组框4, the same name ListPageControls keeps in `list`; the two
    // must stay equal.
    return {.kind = ControlKind::EditBox, .name = name, .parent = u"分组框4"_s, .geometry = geometry, .text = text,
            .centred = true, .border = Border::Single};
}

// The label to the left of a number box.
ControlDefinition NumberLabel(const QString &name, const QString &caption, QRect geometry)
{
    // Also parented to 分组框4 by a written name.
    return {.kind = ControlKind::Label, .name = name, .parent = u"分组框4"_s, .geometry = geometry, .text = caption};
}

// A small single-line output box of a field group.
ControlDefinition FieldOutputBox(const QString &group, const QString &name, QRect geometry)
{
    // No text and no multiLine: a single line with the sunken border of an output box.
    return {.kind = ControlKind::EditBox, .name = name, .parent = group, .geometry = geometry,
            .border = Border::Sunken};
}

// Every group is page-level, so its geometry is relative to the tab control.
ControlDefinition Group(const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::GroupBox, .name = name, .parent = {}, .geometry = geometry, .text = caption};
}




} // namespace

// Starting values: 20 rows per list, 15 title characters, page size 20.
QList<ControlDefinition> ListPageControls()
{
    // The group names each child row uses as its parent; each group row is built before the rows
    // that name it.
    const QString list = u"分组框4"_s;
    const QString software = u"分组框10"_s;
    const QString shop = u"分组框11"_s;
    const QString classified = u"分组框12"_s;
    // The software and shop radio buttons are named 单选框_上传日期 with a suffix whatever their
    // captions, the shop ones counting down 7, 6, 5, 4 from the top.
    return {
        Group(list, u"列表页面常用"_s, {8, 30, 400, 158}),
        NumberLabel(u"标签26"_s, u"列表条数"_s, {8, 32, 48, 24}),
        NumberBox(u"编辑框_列表条数"_s, u"20"_s, {64, 32, 56, 24}),
        NumberLabel(u"标签41"_s, u"标题字数"_s, {144, 32, 48, 24}),
        NumberBox(u"编辑框_列表标题字数"_s, u"15"_s, {200, 32, 56, 24}),
        NumberLabel(u"标签32"_s, u"分页大小"_s, {264, 32, 48, 24}),
        NumberBox(u"编辑框_分页大小"_s, u"20"_s, {328, 32, 56, 24}),
        {.kind = ControlKind::Button, .name = u"按钮4"_s, .parent = list, .geometry = {8, 94, 112, 32},
         .text = u"生 成"_s},
        Radio(list, u"单选框5"_s, u"内容摘要"_s, {168, 102, 72, 24}),
        Radio(list, u"单选框1"_s, u"当前频道链接"_s, {8, 126, 96, 24}),
        Radio(list, u"单选框4"_s, u"缩略图"_s, {104, 126, 56, 24}),
        Radio(list, u"单选框3"_s, u"当前位置"_s, {168, 126, 72, 24}),
        Radio(list, u"单选框19"_s, u"分页标签"_s, {248, 126, 72, 24}),
        Radio(list, u"单选框20"_s, u"分页CSS"_s, {328, 130, 64, 16}),

        // Only a frame and a caption.
        Group(u"分组框13"_s, u"通用标签"_s, {416, 30, 192, 158}),

        Group(software, u"软件常用"_s, {9, 193, 192, 144}),
        Radio(software, u"单选框_上传日期"_s, u"上传日期"_s, {23, 27, 96, 16}),
        Radio(software, u"单选框_上传日期1"_s, u"推荐级别"_s, {23, 47, 96, 16}),
        Radio(software, u"单选框_上传日期2"_s, u"软件语言"_s, {23, 67, 96, 16}),
        Radio(software, u"单选框_上传日期3"_s, u"浏览次数"_s, {23, 88, 96, 16}),
        FieldOutputBox(software, u"编辑框_软件常用"_s, {13, 111, 162, 24}),

        Group(shop, u"商品常用"_s, {213, 193, 195, 144}),
        Radio(shop, u"单选框_上传日期7"_s, u"上架日期"_s, {18, 24, 96, 16}),
        Radio(shop, u"单选框_上传日期6"_s, u"商品价格"_s, {18, 44, 96, 16}),
        Radio(shop, u"单选框_上传日期5"_s, u"品牌"_s, {18, 64, 96, 16}),
        Radio(shop, u"单选框_上传日期4"_s, u"浏览次数"_s, {18, 85, 96, 16}),
        FieldOutputBox(shop, u"编辑框_商品常用"_s, {8, 108, 162, 24}),

        Group(classified, u"分类"_s, {417, 193, 192, 144}),
        Radio(classified, u"单选框18"_s, u"本类比较特殊查看全部"_s, {15, 43, 160, 32}),

        // The page's output box, shared by the list builder and the picks.
        {.kind = ControlKind::EditBox, .name = u"编辑框_列表页面"_s, .parent = {}, .geometry = {9, 344, 599, 116},
         .multiLine = true, .scrollBar = true, .border = Border::Sunken},
        {.kind = ControlKind::Button, .name = u"按钮5"_s, .parent = {}, .geometry = {240, 468, 112, 32},
         .text = u"复 制"_s},
    };
}

/*
 * Builds the home page's content-area group box as data: five style previews with a radio button
 * under each, three rows of settings boxes and combo boxes, a multi-line output box and three
 * buttons. Each helper in the anonymous namespace fills the fields one kind of control needs and
 * parents it to kGroup, so only the group box row, the keyword box and the output box are written
 * out in full. The group box row comes first because parents must precede their children, and the
 * order of the other rows sets how they stack.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

// The group box row and every helper use this one constant, as name and as parent, so renaming it
// here keeps the children matched to their group.
const QString kGroup = u"分组框2"_s;

// A plain caption; the text colour stays invalid, which the form definition reads as the default
// colour.
ControlDefinition Label(const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::Label, .name = name, .parent = kGroup, .geometry = geometry, .text = caption};
}

// A preview of one layout style above its radio button.
ControlDefinition Preview(const QString &name, const QString &picture, QRect geometry)
{
    // Each preview is 80 by 64 pixels, and the five step 104 pixels apart (left 48, 152, 256, 360,
    // 464).
    return {.kind = ControlKind::PictureBox, .name = name, .parent = kGroup, .geometry = geometry,
            .picture = picture};
}

// With indicatorOnly the caption passed in never shows; `checked` marks the default style, which
// ArclistControls sets on the second button only.
ControlDefinition StyleRadio(const QString &name, const QString &caption, QRect geometry, bool checked = false)
{
    return {.kind = ControlKind::RadioButton, .name = name, .parent = kGroup, .geometry = geometry, .text = caption,
            .checked = checked, .indicatorOnly = true};
}

// A centred single-line input box.
ControlDefinition InputBox(const QString &name, const QString &text, QRect geometry)
{
    // Border::Single is the border style 1 that the form gives input boxes.
    return {.kind = ControlKind::EditBox, .name = name, .parent = kGroup, .geometry = geometry, .text = text,
            .centred = true, .border = Border::Single};
}

// Items keep their order, and a combo box opens on item 0, so each list's first item is its
// default.
ControlDefinition Combo(const QString &name, const QStringList &items, QRect geometry)
{
    return {.kind = ControlKind::ComboBox, .name = name, .parent = kGroup, .geometry = geometry, .items = items};
}

ControlDefinition Button(const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::Button, .name = name, .parent = kGroup, .geometry = geometry, .text = caption};
}

} // namespace

// Each radio button sits 30 pixels right of its preview's left edge (48 → 78, 152 → 182), keeping
// the same 104-pixel step.
QList<ControlDefinition> ArclistControls()
{
    // Starting values: column ID 1, title length 10, count 5, the second style checked; the
    // summary, picture, column-count, day and keyword boxes start empty.
    return {
        {.kind = ControlKind::GroupBox, .name = kGroup, .parent = {}, .geometry = {6, 138, 610, 370},
         .text = u"首页内容区"_s},
        Label(u"标签19"_s, u"样式"_s, {10, 26, 32, 56}),
        Preview(u"图片框1"_s, u":/pictures/arclist-style1.svg"_s, {48, 16, 80, 64}),
        Preview(u"图片框2"_s, u":/pictures/arclist-style2.svg"_s, {152, 16, 80, 64}),
        Preview(u"图片框3"_s, u":/pictures/arclist-style3.svg"_s, {256, 16, 80, 64}),
        Preview(u"图片框4"_s, u":/pictures/arclist-style4.svg"_s, {360, 16, 80, 64}),
        Preview(u"图片框5"_s, u":/pictures/arclist-style5.svg"_s, {464, 16, 80, 64}),
        // At 16 by 16 pixels only the buttons themselves show, captions or not.
        StyleRadio(u"单选框_1"_s, u"单选框"_s, {78, 80, 16, 16}),
        StyleRadio(u"单选框_2"_s, u"单选框"_s, {182, 80, 16, 16}, true),
        StyleRadio(u"单选框_3"_s, {}, {286, 80, 16, 16}),
        StyleRadio(u"单选框_4"_s, {}, {390, 80, 16, 16}),
        StyleRadio(u"单选框_5"_s, {}, {494, 80, 16, 16}),

        Label(u"标签2"_s, u"栏目ID："_s, {8, 104, 48, 20}),
        InputBox(u"编辑框_栏目ID"_s, u"1"_s, {69, 104, 64, 20}),
        Label(u"标签4"_s, u"文章属性"_s, {146, 104, 48, 20}),
        Combo(u"组合框_文章属性"_s, {u"无属性"_s, u"头条"_s, u"推荐"_s, u"幻灯"_s, u"图片"_s}, {207, 104, 72, 20}),
        Label(u"标签3"_s, u"内容频道"_s, {296, 104, 48, 20}),
        Combo(u"组合框_内容频道"_s, {u"全部"_s, u"文章"_s, u"图片"_s, u"软件"_s}, {360, 104, 90, 20}),
        Label(u"标签5"_s, u"排列方式"_s, {456, 104, 48, 20}),
        Combo(u"组合框_排列方式"_s, {u"发布时间"_s, u"录入时间"_s, u"点击排列"_s, u"最后评论"_s, u"随机排列"_s},
              {520, 104, 74, 20}),

        Label(u"标签9"_s, u"标题字数"_s, {8, 132, 48, 20}),
        InputBox(u"编辑框_标题字数"_s, u"10"_s, {69, 132, 64, 20}),
        Label(u"标签13"_s, u"调用条数"_s, {146, 132, 48, 20}),
        InputBox(u"编辑框_调用条数"_s, u"5"_s, {207, 132, 72, 20}),
        Label(u"标签10"_s, u"摘要字数"_s, {296, 132, 48, 20}),
        InputBox(u"编辑框_摘要字数"_s, {}, {360, 132, 34, 20}),
        Label(u"标签14"_s, u"图片高"_s, {400, 132, 48, 20}),
        InputBox(u"编辑框_图片高"_s, {}, {448, 132, 48, 20}),
        Label(u"标签15"_s, u"图片宽"_s, {508, 132, 40, 20}),
        InputBox(u"编辑框_图片宽"_s, {}, {546, 132, 48, 20}),

        Label(u"标签8"_s, u"时间样式"_s, {8, 160, 48, 20}),
        // Items 3, 4, 5 and 7 end with a space.
        Combo(u"组合框_时间样式"_s,
              {u"时间无显示"_s, u"03-17"_s, u"09-03-17"_s, u"09-03-30 18:21:30 "_s, u"03-30 18:30:12 "_s,
               u"03-30 18:34 "_s, u"09年03月30日"_s, u"2009年03月30日 11点17分36秒 "_s, u"Mar 30, 2009"_s},
              {69, 162, 104, 20}),
        Label(u"标签16"_s, u"列数"_s, {177, 160, 32, 24}),
        InputBox(u"编辑框_列数"_s, {}, {207, 160, 72, 20}),
        Label(u"标签7"_s, u"限定天数"_s, {296, 159, 48, 20}),
        InputBox(u"编辑框_天数"_s, {}, {360, 159, 34, 20}),
        Label(u"标签6"_s, u"关键词"_s, {400, 159, 48, 20}),
        // The keyword box keeps the default look of an edit box, left-aligned.
        {.kind = ControlKind::EditBox, .name = u"编辑框_关键词"_s, .parent = kGroup, .geometry = {448, 159, 146, 20}},

        {.kind = ControlKind::EditBox, .name = u"编辑框_标签输出1"_s, .parent = kGroup, .geometry = {10, 185, 584, 137},
         .multiLine = true, .scrollBar = true, .border = Border::Sunken},
        Button(u"生成_标签"_s, u"*生 成*"_s, {98, 338, 110, 24}),
        Button(u"按钮_输出复制"_s, u"复 制"_s, {226, 338, 110, 24}),
        Button(u"按钮_清空"_s, u"清 空"_s, {354, 338, 110, 24}),
    };
}

/*
 * Builds the content page as data: five page-level group boxes, a multi-line output box with its
 * copy button, then each group's radio buttons, ending with a red note in the picture group. All
 * group rows come before any radio button, so every parent already exists when a child row is
 * reached, as the form definition requires. Each radio button names its group as parent, and
 * geometry inside a group is relative to that group.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

// Every group here is page-level (empty parent), so its geometry is relative to the tab control,
// tab strip included.
ControlDefinition group(const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::GroupBox, .name = name, .parent = {}, .geometry = geometry, .text = caption};
}

// `checked` stays false, so each group opens with no radio button selected.
ControlDefinition radio(const QString &parent, const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::RadioButton, .name = name, .parent = parent, .geometry = geometry, .text = caption};
}

} // namespace

// Rows are listed by position, left to right then top to bottom, so the numbers in the names do
// not run in order: the software group's first row is 单选框22, 25 and 27.
QList<ControlDefinition> ContentPageControls()
{
    // The 分组框5 buttons form two rows at top 17 and 49, each at left 38, 118, 214, 294, 374 and
    // 454; the software group's three columns step 112 pixels (24, 136, 248) and its five rows 24
    // pixels; the picture group sets an empty caption.
    return {
        group(u"分组框5"_s, u"内容通用"_s, {8, 32, 592, 76}),
        group(u"分组框6"_s, u"软件页面"_s, {8, 112, 352, 144}),
        group(u"分组框7"_s, u"分类信息"_s, {368, 112, 232, 144}),
        group(u"分组框_图片页面"_s, u""_s, {7, 260, 353, 104}),
        group(u"分组框8"_s, u"商店"_s, {368, 260, 232, 104}),
        {.kind = ControlKind::EditBox, .name = u"编辑框_文章页面"_s, .parent = {}, .geometry = {8, 372, 592, 92}, .multiLine = true,
         .scrollBar = true, .border = Border::Sunken},
        {.kind = ControlKind::Button, .name = u"按钮2"_s, .parent = {}, .geometry = {192, 476, 104, 32}, .text = u"直接复制"_s},

        radio(u"分组框5"_s, u"单选框6"_s, u"文章标题"_s, {38, 17, 80, 16}),
        radio(u"分组框5"_s, u"单选框7"_s, u"发布时间"_s, {118, 17, 80, 16}),
        radio(u"分组框5"_s, u"单选框8"_s, u"文章来源"_s, {214, 17, 80, 16}),
        radio(u"分组框5"_s, u"单选框9"_s, u"文章作者"_s, {294, 17, 80, 16}),
        radio(u"分组框5"_s, u"单选框10"_s, u"点击次数"_s, {374, 17, 80, 16}),
        radio(u"分组框5"_s, u"单选框11"_s, u"文章摘要"_s, {454, 17, 80, 16}),
        radio(u"分组框5"_s, u"单选框12"_s, u"文章主体"_s, {38, 49, 80, 16}),
        radio(u"分组框5"_s, u"单选框13"_s, u"内容分页"_s, {118, 49, 80, 16}),
        radio(u"分组框5"_s, u"单选框14"_s, u"上一篇"_s, {214, 49, 80, 16}),
        radio(u"分组框5"_s, u"单选框15"_s, u"下一篇"_s, {294, 49, 80, 16}),
        radio(u"分组框5"_s, u"单选框16"_s, u"查看评论"_s, {374, 49, 80, 16}),
        radio(u"分组框5"_s, u"单选框17"_s, u"顶一下"_s, {454, 49, 80, 16}),

        radio(u"分组框6"_s, u"单选框22"_s, u"软件类型"_s, {24, 24, 96, 16}),
        radio(u"分组框6"_s, u"单选框25"_s, u"授权方式"_s, {136, 24, 96, 16}),
        radio(u"分组框6"_s, u"单选框27"_s, u"软件大小"_s, {248, 24, 96, 16}),
        radio(u"分组框6"_s, u"单选框23"_s, u"文件类型"_s, {24, 48, 96, 16}),
        radio(u"分组框6"_s, u"单选框26"_s, u"运行环境"_s, {136, 48, 96, 16}),
        radio(u"分组框6"_s, u"单选框28"_s, u"软件等级"_s, {248, 48, 96, 16}),
        radio(u"分组框6"_s, u"单选框24"_s, u"演示地址"_s, {24, 72, 96, 16}),
        radio(u"分组框6"_s, u"单选框30"_s, u"官方网址"_s, {136, 72, 96, 16}),
        radio(u"分组框6"_s, u"单选框29"_s, u"下载次数"_s, {248, 72, 96, 16}),
        radio(u"分组框6"_s, u"单选框31"_s, u"软件图片"_s, {24, 96, 96, 16}),
        radio(u"分组框6"_s, u"单选框33"_s, u"软件介绍"_s, {136, 96, 96, 16}),
        radio(u"分组框6"_s, u"单选框34"_s, u"更新时间"_s, {248, 96, 96, 16}),
        radio(u"分组框6"_s, u"单选框32"_s, u"下载地址"_s, {24, 120, 96, 16}),
        radio(u"分组框6"_s, u"单选框35"_s, u"软件说明"_s, {136, 120, 96, 16}),
        radio(u"分组框6"_s, u"单选框36"_s, u"软件好评"_s, {248, 120, 96, 16}),

        radio(u"分组框7"_s, u"单选框37"_s, u"所属地区"_s, {16, 16, 90, 24}),
        radio(u"分组框7"_s, u"单选框41"_s, u"信息类型"_s, {128, 16, 90, 24}),
        radio(u"分组框7"_s, u"单选框38"_s, u"截止日期"_s, {16, 40, 90, 24}),
        radio(u"分组框7"_s, u"单选框42"_s, u"发布时间"_s, {128, 40, 90, 24}),
        radio(u"分组框7"_s, u"单选框39"_s, u"联系电话"_s, {16, 64, 90, 24}),
        radio(u"分组框7"_s, u"单选框43"_s, u"电子邮箱"_s, {128, 64, 90, 24}),
        radio(u"分组框7"_s, u"单选框40"_s, u"地址"_s, {16, 104, 56, 24}),
        radio(u"分组框7"_s, u"单选框44"_s, u"图片"_s, {76, 104, 56, 24}),
        radio(u"分组框7"_s, u"单选框45"_s, u"描述"_s, {152, 104, 56, 24}),

        radio(u"分组框8"_s, u"单选框46"_s, u"商品原价"_s, {16, 16, 80, 16}),
        radio(u"分组框8"_s, u"单选框49"_s, u"优惠价格"_s, {128, 16, 80, 16}),
        radio(u"分组框8"_s, u"单选框50"_s, u"品牌说明"_s, {16, 48, 80, 16}),
        radio(u"分组框8"_s, u"单选框48"_s, u"单位说明"_s, {128, 48, 80, 16}),
        radio(u"分组框8"_s, u"单选框47"_s, u"人气"_s, {16, 80, 56, 16}),
        radio(u"分组框8"_s, u"单选框52"_s, u"购物车"_s, {88, 80, 56, 16}),
        radio(u"分组框8"_s, u"单选框53"_s, u"购买"_s, {168, 80, 56, 16}),

        radio(u"分组框_图片页面"_s, u"单选框_收藏"_s, u"收藏"_s, {17, 16, 48, 24}),
        radio(u"分组框_图片页面"_s, u"单选框_推荐"_s, u"推荐"_s, {104, 16, 48, 24}),
        radio(u"分组框_图片页面"_s, u"单选框_挑错"_s, u"挑错"_s, {192, 16, 48, 24}),
        radio(u"分组框_图片页面"_s, u"单选框_打印"_s, u"打印"_s, {264, 16, 48, 24}),
        {.kind = ControlKind::Label, .name = u"标签29"_s, .parent = u"分组框_图片页面"_s, .geometry = {9, 64, 160, 16},
         .text = u"本页标签只能在内容页面使用"_s, .textColour = QColor(255, 0, 0)},
    };
}

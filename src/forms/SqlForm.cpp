/*
 * Builds the SQL page: a captioned group of radio buttons, one per prepared query, and a group
 * without a caption holding the multi-line SQL box. The second group's row precedes its edit box,
 * whose geometry is relative to that group.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

// Every radio button of this page belongs to 分组框14; widths range from 118 to 222 pixels to fit the
// captions.
ControlDefinition radio(const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::RadioButton, .name = name, .parent = u"分组框14"_s, .geometry = geometry,
            .text = caption};
}

} // namespace

// The radio buttons form two columns, at left 56 and 312; the left column steps about 29 pixels
// (33, 62, 91, …), the right one 32 (32, 64, 96, …).
QList<ControlDefinition> SqlPageControls()
{
    return {
        {.kind = ControlKind::GroupBox, .name = u"分组框14"_s, .parent = {}, .geometry = {10, 32, 600, 244},
         .text = u"常用SQL"_s},
        {.kind = ControlKind::GroupBox, .name = u"分组框15"_s, .parent = {}, .geometry = {11, 276, 600, 200}},
        {.kind = ControlKind::EditBox, .name = u"编辑框_SQL"_s, .parent = u"分组框15"_s, .geometry = {4, 13, 590, 179},
         .multiLine = true, .scrollBar = true, .border = Border::Sunken},

        radio(u"单选框_内容统计"_s, u"常用内容统计"_s, {56, 33, 185, 16}),
        radio(u"单选框_内容统计2"_s, u"推荐会员（带用户头像）"_s, {56, 62, 185, 16}),
        radio(u"单选框_内容统计5"_s, u"会员积分排行"_s, {56, 91, 185, 16}),
        radio(u"单选框_内容统计10"_s, u"最新加入企业及企业所属行业"_s, {56, 120, 222, 16}),
        radio(u"单选框_内容统计9"_s, u"企业最新产品调用方法（图片+标题）"_s, {56, 149, 222, 16}),
        radio(u"单选框_内容统计11"_s, u"推荐企业 包含企业简介"_s, {56, 178, 150, 16}),
        radio(u"单选框_内容统计7"_s, u"会员发布的最新10条文档"_s, {56, 208, 158, 16}),
        radio(u"单选框_内容统计12"_s, u"清空文章中关键字字段"_s, {312, 32, 150, 16}),
        radio(u"单选框_内容统计4"_s, u"文章内容批量替换SQL语句"_s, {312, 64, 161, 16}),
        radio(u"单选框_UCenterHome会员"_s, u"UCenter Home会员调用（带头像）"_s, {312, 96, 206, 16}),
        radio(u"单选框_内容统计1"_s, u"UCHOME最新日志"_s, {312, 128, 118, 16}),
        radio(u"单选框_内容统计8"_s, u"调用Discuz论坛附件带图片的贴子"_s, {312, 160, 206, 16}),
        radio(u"单选框_内容统计3"_s, u"dz论坛最新主题"_s, {312, 192, 118, 16}),

        // The default avatar and the smiley are pictures on the DedeCMS community forum.
        // Each entry links to the writer's space page on the DedeCMS web site.
    };
}

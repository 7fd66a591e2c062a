/*
 * Builds the home page's header-and-footer group box: seven radio buttons, a copy button, a pink
 * output label and a single-line output box. The same group 分组框1 also encloses the navigation
 * group, whose rows ChannelNavigationControls adds after these.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

QList<ControlDefinition> HeaderFooterControls()
{
    // Every radio button is parented to 分组框1; they stand in two rows 24 pixels apart, at left 8,
    // 94, 191 and 274 on the first row and the first three of these on the second.
    const auto radio = [](const QString &name, const QString &caption, QRect geometry) {
        return ControlDefinition{.kind = ControlKind::RadioButton, .name = name, .parent = u"分组框1"_s,
                           .geometry = geometry, .text = caption};
    };
    return {
        {.kind = ControlKind::GroupBox, .name = u"分组框1"_s, .parent = {}, .geometry = {6, 30, 610, 104},
         .text = u"头尾标签"_s},
        radio(u"单选框_网站名称"_s, u"网站名称"_s, {8, 24, 80, 16}),
        radio(u"单选框_站点默认关键字"_s, u"默认关键字"_s, {94, 24, 80, 16}),
        radio(u"单选框_网站版权"_s, u"网站版权"_s, {191, 24, 80, 16}),
        radio(u"单选框2"_s, u"友情链接"_s, {274, 24, 80, 16}),
        radio(u"单选框_网站地址"_s, u"网站地址"_s, {8, 48, 80, 16}),
        radio(u"单选框_站点描述"_s, u"站点描述"_s, {94, 48, 80, 16}),
        radio(u"单选框_网站备案号"_s, u"网站备案号"_s, {191, 48, 80, 16}),
        {.kind = ControlKind::Button, .name = u"按钮_头尾复制"_s, .parent = u"分组框1"_s, .geometry = {7, 70, 83, 30},
         .text = u"复 制"_s},
        {.kind = ControlKind::Label, .name = u"标签1"_s, .parent = u"分组框1"_s, .geometry = {85, 79, 72, 20},
         .text = u"输 出"_s, .textColour = QColor(255, 80, 128)},
        // The output box overlaps the label by 3 pixels and stacks above it.
        {.kind = ControlKind::EditBox, .name = u"编辑框_头尾"_s, .parent = u"分组框1"_s, .geometry = {154, 80, 184, 20},
         .border = Border::Sunken},
    };
}

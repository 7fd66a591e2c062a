/*
 * Builds the home page's navigation group box as data: ID and count inputs, an attribute combo
 * box, red labels stating its rules and a generate button. The group is nested in 分组框1, so that
 * group's rows must come first, which homePageControls does by appending these after
 * HeaderFooterControls.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

const QString kGroup = u"分组框16"_s;

// The labels that state the rules of the group stand out in red.
const QColor kRuleColour(255, 0, 0);

// A default QColor is invalid and stands for the default colour; only the rule labels pass
// kRuleColour.
ControlDefinition Label(const QString &name, const QString &caption, QRect geometry, QColor colour = {})
{
    return {.kind = ControlKind::Label, .name = name, .parent = kGroup, .geometry = geometry, .text = caption,
            .textColour = colour};
}

// A centred single-line input box, empty at first.
ControlDefinition InputBox(const QString &name, QRect geometry)
{
    // No initial text is set, so every input of this group opens empty.
    return {.kind = ControlKind::EditBox, .name = name, .parent = kGroup, .geometry = geometry, .centred = true,
            .border = Border::Single};
}

} // namespace

QList<ControlDefinition> ChannelNavigationControls()
{
    return {
        {.kind = ControlKind::GroupBox, .name = kGroup, .parent = u"分组框1"_s, .geometry = {346, 0, 264, 104},
         .text = u"导航栏目生成"_s},
        Label(u"标签38"_s, u"栏目ID"_s, {8, 20, 40, 16}),
        InputBox(u"编辑框_导航栏目ID"_s, {56, 20, 40, 20}),
        Label(u"标签25"_s, u"或"_s, {99, 18, 13, 20}, kRuleColour),
        Label(u"标签40"_s, u"上级栏目ID"_s, {120, 21, 64, 16}),
        InputBox(u"编辑框_导航上级栏目"_s, {192, 18, 60, 20}),
        Label(u"标签42"_s, u"栏目数"_s, {8, 50, 40, 16}),
        InputBox(u"编辑框_导航栏目数"_s, {56, 48, 40, 20}),
        Label(u"标签45"_s, u"栏目属性"_s, {115, 48, 56, 16}),
        {.kind = ControlKind::ComboBox, .name = u"组合框_导航属性"_s, .parent = kGroup, .geometry = {173, 46, 80, 20},
         .items = {u"顶级栏目"_s, u"同级栏目"_s, u"下级栏目"_s}},
        Label(u"标签46"_s, u"栏目ID与上级栏目选一个"_s, {8, 69, 136, 16}, kRuleColour),
        Label(u"标签47"_s, u"全空则生成顶级栏目菜单"_s, {8, 86, 136, 16}, kRuleColour),
        {.kind = ControlKind::Button, .name = u"按钮_生成导航"_s, .parent = kGroup, .geometry = {157, 74, 96, 24},
         .text = u"生成栏目调用"_s},
    };
}

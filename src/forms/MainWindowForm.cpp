/*
 * Assembles the main window's definition from the page builders: the window with its program menu,
 * the tab control with its seven pages, and a hide button placed in front of the tab control.
 */
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

// HeaderFooterControls comes first because it creates 分组框1, the parent of the navigation group's
// box.
QList<ControlDefinition> homePageControls()
{
    QList<ControlDefinition> controls = HeaderFooterControls();
    controls += ChannelNavigationControls();
    controls += ArclistControls();
    return controls;
}

} // namespace

// The slideshow page's caption begins with a space, kept as written.
WindowDefinition MainWindowForm()
{
    return {
        .name = u"MainWindow"_s,
        .caption = u"Vellumark"_s,
        .geometry = {50, 50, 627, 571},
        .icon = u":/icons/vellumark-128.png"_s,
        .menu = {.name = u"ProgramMenu"_s, .caption = u"程序菜单"_s, .items = {u"显示"_s, u"隐藏"_s, u"关闭"_s}},
        .tabName = u"选择夹1"_s,
        .tabGeometry = {0, 4, 624, 524},
        .pages = {
            {u"首页标签"_s, homePageControls()},
            {u"列表标签"_s, ListPageControls()},
            {u"内容标签"_s, ContentPageControls()},
            {u" 幻灯片"_s, SlideshowPageControls()},
            {u"自定义字段"_s, CustomFieldsPageControls()},
            {u"SQL调用整理"_s, SqlPageControls()},
            {u"联系作者"_s, ContactPageControls()},
        },
        .controls = {
            {.kind = ControlKind::Button, .name = u"按钮1"_s, .parent = {}, .geometry = {520, 480, 90, 29},
             .text = u"隐藏我"_s},
        },
    };
}

#pragma once
// The groups and pages of the main window, each defined in its own file.

#include "forms/FormSpec.h"

WindowSpec MainWindowForm();

// Page "首页标签"
QList<ControlSpec> HeaderFooterControls();      // group 分组框1 "头尾标签", its navigation group excepted
QList<ControlSpec> ChannelNavigationControls(); // group 分组框16 "导航栏目生成" inside 分组框1
QList<ControlSpec> ArclistControls();           // group 分组框2 "首页内容区"

QList<ControlSpec> ListPageControls();         // page "列表标签"
QList<ControlSpec> ContentPageControls();      // page "内容标签"
QList<ControlSpec> SlideshowPageControls();    // page " 幻灯片"
QList<ControlSpec> CustomFieldsPageControls(); // page "自定义字段"
QList<ControlSpec> SqlPageControls();          // page "SQL调用整理"
QList<ControlSpec> ContactPageControls();      // page "联系作者"

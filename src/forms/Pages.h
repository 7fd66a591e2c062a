#pragma once
// The groups and pages of the main window, each defined in its own file.

#include "forms/FormDefinition.h"

WindowDefinition MainWindowForm();

// Page "首页标签"
QList<ControlDefinition> HeaderFooterControls();      // group 分组框1 "头尾标签", its navigation group excepted
QList<ControlDefinition> ChannelNavigationControls(); // group 分组框16 "导航栏目生成" inside 分组框1
QList<ControlDefinition> ArclistControls();           // group 分组框2 "首页内容区"

QList<ControlDefinition> ListPageControls();         // page "列表标签"
QList<ControlDefinition> ContentPageControls();      // page "内容标签"
QList<ControlDefinition> SlideshowPageControls();    // page " 幻灯片"
QList<ControlDefinition> CustomFieldsPageControls(); // page "自定义字段"
QList<ControlDefinition> SqlPageControls();          // page "SQL调用整理"
QList<ControlDefinition> ContactPageControls();      // page "联系作者"

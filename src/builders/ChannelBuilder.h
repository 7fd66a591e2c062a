#pragma once
// Home page channel navigation blocks: 按钮_生成导航.

#include "runtime/Window.h"

QList<Binding> ChannelBindings();

// Composes a channel block from 分组框16 into 编辑框_标签输出1, the arclist output box.
void BuildChannelTag(Window &window);

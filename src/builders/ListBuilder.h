#pragma once
// List page list blocks: 按钮4.

#include "runtime/Window.h"

QList<Binding> ListBuilderBindings();

// Writes a list block of the three numbers of 分组框4 into 编辑框_列表页面.
void BuildListTag(Window &window);

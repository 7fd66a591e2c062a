#pragma once
// Content page snippets: 47 radio buttons in five groups put a prepared tag or fragment into
// 编辑框_文章页面; 按钮2 copies it.

#include "runtime/Window.h"

QList<Binding> ContentPagePickerBindings();
void CopyContentPageOutput(Window &window);
